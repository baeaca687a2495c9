#include "host_runtime/Rt_forms.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Reads any bytes as a help id file: every name of a line with "=" is found again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    rt::THelpTopicMap map;
    map.Parse(text);
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        int value = 0;
        if (!map.Find(QString::fromUtf8(line.left(equals)), value))
            __builtin_trap();
    }
    return 0;
}

#include "host_runtime/Rt_RecentExpressions.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <string_view>

// Reads any bytes as an expression file, in either format, and checks what the list holds.
namespace {
rt::TRecentExpressionList* List = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    // The list saves itself into the maker's folder and the registry: both in a folder of
    // the run's own.
    static QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath("config")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath("registry"));
    static rt::TRecentExpressionList list("Fuzz");
    List = &list;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rt::TRecentExpressionList& list = *List;
    while (list.Count() > 1)
        list.DeleteExpression(list.Count() - 1);
    list.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (list.Count() < 1 || list.Count() > rt::TRecentExpressionList::MaxCount
        || list.GetExpression(0)->Fixed != 1)
        __builtin_trap();
    for (int32_t i = 1; i < list.Count(); ++i) {
        const std::string& expression = list.GetExpression(i)->Expression;
        if (expression.empty() || list.GetExpression(i)->Fixed != 0)
            __builtin_trap();
        // Loaded expressions break lines only with CR LF, which the encoding keeps.
        if (rt::DecodeExpression(rt::EncodeExpression(expression),
                                 rt::TExpressionEncoding::Unambiguous) != expression)
            __builtin_trap();
    }
    return 0;
}

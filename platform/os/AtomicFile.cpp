#include "platform/os/AtomicFile.h"

#include <QSaveFile>

namespace os {

bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error)
{
    // Unbuffered: a buffered save file commits a file that a failed flush left cut short.
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    if (written && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    file.cancelWriting();
    return false;
}

} // namespace os

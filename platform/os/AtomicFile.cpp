/*
 * Writes a whole file through QSaveFile. OpenToReplace opens the temporary file and copies the old
 * file's ownership and mode to it; WriteFileAtomically then writes the bytes and either commits or
 * cancels.
 */
#include "platform/os/AtomicFile.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

namespace os {

bool OpenToReplace(QSaveFile& file)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    struct stat replaced {};
    if (::stat(QFile::encodeName(file.fileName()).constData(), &replaced) == 0) {
        const int temporary = file.handle();
        // The owner goes first because changing it can clear the set-user-ID and set-group-ID
        // bits, which the mode then restores. A refusal is ignored.
        [[maybe_unused]] const int owned = ::fchown(temporary, replaced.st_uid, replaced.st_gid);
        ::fchmod(temporary, replaced.st_mode & 07777);
    }
    return true;
}

bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error)
{
    QSaveFile file(path);
    // A short write counts as a failure, so it never reaches commit.
    const bool written = OpenToReplace(file)
        && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    if (written && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    file.cancelWriting();
    return false;
}

} // namespace os

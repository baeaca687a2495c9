// Replacing a file without ever leaving it half written: helpers over file descriptors first
// (the written file of a path, unique new files, whole writes and copies, the sync of a
// folder, the folder of old copies), then TFileReplacement (opening beside or in place, writing, commit and cancel with
// the old bytes put back), then the message of a failed save and WriteFileAtomically.
#include "platform/os/AtomicFile.h"

#include "platform/os/UserData.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {
namespace {

QByteArray Name(const QString& path) { return QFile::encodeName(path); }

// The file that writing the path writes: the end of its chain of links (QSaveFile's rule).
QString WrittenFile(const QString& path)
{
    QFileInfo file(path);
    int depth = 40;
    while (file.isSymLink() && --depth > 0)
        file.setFile(file.symLinkTarget());
    return depth > 0 ? file.filePath() : path;
}

// Creates a new file "<prefix>.<random>" for writing only; -1 with errno when none can be made.
// The mode is the process's for new files unless another is given.
int CreateUniqueFile(const QString& prefix, QString& name, mode_t mode = 0666)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + '.' + QString::number(QRandomGenerator::global()->generate(), 36);
        const int file = ::open(Name(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
    return -1;
}

bool WriteAll(int file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR)
            return false;
        if (written > 0)
            bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

// Copies what remains of one open file into another and syncs it.
bool CopyBytes(int from, int to)
{
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count == 0)
            return ::fsync(to) == 0;
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0 && !WriteAll(to, std::string_view(buffer, std::size_t(count))))
            return false;
    }
}

// Makes the entries of the path's folder outlive a power cut, as a rename into it needs. A
// folder that cannot be opened for it (the user may not read it) or synced (a file system
// that does not sync folders) is passed over: the new file stands in place, synced itself.
void SyncFolderOf(const QString& path)
{
    const int folder = ::open(Name(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

// The folder, the user's own, of the old bytes of files written in place; made when missing,
// empty when it cannot be.
QString CopiesFolder()
{
    const std::string folder = UserDataFolder() + "/Old copies";
    MakeUserFolder(folder);
    const QString name = QFile::decodeName(folder.c_str());
    return QFileInfo(name).isDir() ? name : QString();
}

} // namespace

TFileReplacement::TFileReplacement(QString path) : FPath(WrittenFile(path)) {}

TFileReplacement::~TFileReplacement() { Cancel(); }

bool TFileReplacement::Open()
{
    struct stat old {};
    const bool exists = ::stat(Name(FPath).constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        FError = EISDIR;
        return false;
    }
    // A file that the user may not write is not replaced either.
    if (exists && ::access(Name(FPath).constData(), W_OK) != 0)
        return Fail();
    // In place where a temporary file cannot stand for the file; as before, owner and links
    // apart, where the file cannot be written in place (no copy of its old bytes can be kept).
    const bool regular = exists && S_ISREG(old.st_mode);
    if (regular && old.st_nlink > 1 && OpenInPlace())
        return true;
    const TTemporary temporary = OpenTemporary(true);
    if (temporary == TTemporary::Made)
        return true;
    if (regular && OpenInPlace())
        return true;
    return temporary == TTemporary::WithoutTheOwner && OpenTemporary(false) == TTemporary::Made;
}

// A temporary file beside the file that takes its mode and, where the process may give it
// them, its owner and group.
TFileReplacement::TTemporary TFileReplacement::OpenTemporary(bool withTheOwner)
{
    FError = 0;
    const QFileInfo file(FPath);
    FFile = CreateUniqueFile(file.absolutePath() + "/." + file.fileName(), FTemporary);
    if (FFile < 0) {
        Fail();
        FTemporary.clear();
        return TTemporary::NotMade;
    }
    struct stat old {};
    if (::stat(Name(FPath).constData(), &old) != 0)
        return TTemporary::Made;
    const bool owned = ::fchown(FFile, old.st_uid, old.st_gid) == 0;
    if ((owned || !withTheOwner) && ::fchmod(FFile, old.st_mode & 07777) == 0)
        return TTemporary::Made;
    Fail();
    Close();
    ::unlink(Name(FTemporary).constData());
    FTemporary.clear();
    return owned ? TTemporary::NotMade : TTemporary::WithoutTheOwner;
}

bool TFileReplacement::OpenInPlace()
{
    FInPlace = true;
    FError = 0;
    FFile = ::open(Name(FPath).constData(), O_WRONLY | O_CLOEXEC);
    if (FFile >= 0 && KeepCopyOfOldBytes())
        return true;
    Fail();
    Close();
    FInPlace = false;
    return false;
}

bool TFileReplacement::KeepCopyOfOldBytes()
{
    const QString folder = CopiesFolder();
    if (folder.isEmpty())
        return Fail();
    const int from = ::open(Name(FPath).constData(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return Fail();
    const int to = CreateUniqueFile(folder + '/' + QFileInfo(FPath).fileName(), FCopy, 0600);
    const bool copied = to >= 0 && CopyBytes(from, to);
    if (!copied)
        Fail();
    ::close(from);
    if (to >= 0 && ::close(to) != 0)
        Fail();
    if (!FError)
        return true;
    if (to >= 0)
        ::unlink(Name(FCopy).constData());
    FCopy.clear();
    return false;
}

// A file written in place is cut to nothing before its first change.
bool TFileReplacement::StartWriting()
{
    if (FError || FFile < 0)
        return false;
    if (!FInPlace || FStarted)
        return true;
    FStarted = true;
    return ::ftruncate(FFile, 0) == 0 || Fail();
}

bool TFileReplacement::Write(std::string_view bytes)
{
    return StartWriting() && (WriteAll(FFile, bytes) || Fail());
}

bool TFileReplacement::Seek(int64_t position)
{
    return StartWriting() && position >= 0 && ::lseek(FFile, off_t(position), SEEK_SET) == position;
}

bool TFileReplacement::Resize(int64_t size)
{
    return StartWriting() && size >= 0 && (::ftruncate(FFile, off_t(size)) == 0 || Fail());
}

int64_t TFileReplacement::Position() const
{
    return FFile < 0 || (FInPlace && !FStarted) ? 0 : int64_t(::lseek(FFile, 0, SEEK_CUR));
}

int64_t TFileReplacement::Size() const
{
    struct stat file {};
    return FFile < 0 || (FInPlace && !FStarted) || ::fstat(FFile, &file) != 0 ? 0 : int64_t(file.st_size);
}

bool TFileReplacement::Commit()
{
    if (!FError && FFile < 0)
        return false;
    if (!FError && ::fsync(FFile) != 0)
        Fail();
    if (const int file = std::exchange(FFile, -1); file >= 0 && ::close(file) != 0)
        Fail();
    if (!FError && !FInPlace && ::rename(Name(FTemporary).constData(), Name(FPath).constData()) != 0)
        Fail();
    if (FError) {
        Cancel();
        return false;
    }
    if (FInPlace)
        ::unlink(Name(FCopy).constData());
    else
        SyncFolderOf(FPath);
    FDone = true;
    return true;
}

void TFileReplacement::Cancel()
{
    if (std::exchange(FDone, true))
        return;
    Close();
    const QString& leftOver = FInPlace ? FCopy : FTemporary;
    if (FInPlace && FStarted && !PutOldBytesBack()) {
        FKeptCopy = FCopy;
        return;
    }
    if (!leftOver.isEmpty())
        ::unlink(Name(leftOver).constData());
}

bool TFileReplacement::PutOldBytesBack()
{
    const int from = ::open(Name(FCopy).constData(), O_RDONLY | O_CLOEXEC);
    const int to = ::open(Name(FPath).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    const bool back = from >= 0 && to >= 0 && CopyBytes(from, to);
    if (from >= 0)
        ::close(from);
    return to >= 0 && ::close(to) == 0 && back;
}

bool TFileReplacement::Fail()
{
    if (!FError)
        FError = errno ? errno : EIO;
    return false;
}

void TFileReplacement::Close()
{
    if (FFile >= 0)
        ::close(std::exchange(FFile, -1));
}

namespace {

std::string KeptCopyText(const TFileReplacement& file)
{
    return file.KeptCopy().isEmpty() ? std::string() : '"' + file.KeptCopy().toStdString() + '"';
}

} // namespace

std::string SaveFailureMessage(std::string_view path, int error, std::string_view keptCopy)
{
    std::string message = "Cannot write file \"" + std::string(path) + '"';
    if (error)
        message += std::string(": ") + std::strerror(error);
    if (keptCopy.empty())
        return message + ". The file on disk is unchanged.";
    return message + ". Its old bytes could not be put back either; they are in " + std::string(keptCopy) + '.';
}

bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error)
{
    TFileReplacement file(path);
    if (file.Open() && file.Write(bytes) && file.Commit())
        return true;
    file.Cancel();
    if (error)
        *error = QString::fromStdString(SaveFailureMessage(path.toStdString(), file.Error(), KeptCopyText(file)));
    return false;
}

} // namespace os

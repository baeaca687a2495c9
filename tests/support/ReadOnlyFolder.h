#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Makes a folder refuse new files for its lifetime: by its permissions, and where those do
// not bind (a test run as root) by the file system's immutable flag. Active() is false
// when neither works here; a test then skips.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder)
        : FPath(QFile::encodeName(folder)), FPermissions(QFile::permissions(folder))
    {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup);
        if (!Refuses() && SetImmutable(true))
            FImmutable = true;
        FActive = Refuses();
    }
    ~ReadOnlyFolder()
    {
        if (FImmutable)
            SetImmutable(false);
        QFile::setPermissions(QFile::decodeName(FPath), FPermissions);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Active() const { return FActive; }

private:
    bool Refuses() const
    {
        const QByteArray probe = FPath + "/.probe";
        const int fd = ::open(probe.constData(), O_CREAT | O_WRONLY, 0600);
        if (fd < 0)
            return true;
        ::close(fd);
        ::unlink(probe.constData());
        return false;
    }
    bool SetImmutable(bool on) const
    {
        const int fd = ::open(FPath.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QByteArray FPath;
    QFile::Permissions FPermissions;
    bool FImmutable = false;
    bool FActive = false;
};

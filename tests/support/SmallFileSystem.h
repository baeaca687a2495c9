#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

#include <sys/mount.h>

// A file system of a few kilobytes on the folder for the object's lifetime, to be filled up
// as a full disk. Active() is false where this process may not mount one; a test then skips.
class TSmallFileSystem {
public:
    TSmallFileSystem(const QString& folder, int kilobytes)
        : FFolder(QFile::encodeName(folder)),
          FActive(::mount("tmpfs", FFolder.constData(), "tmpfs", 0,
                          ("size=" + std::to_string(kilobytes) + "k,mode=0755").c_str()) == 0)
    {
    }
    ~TSmallFileSystem()
    {
        if (FActive)
            ::umount2(FFolder.constData(), MNT_DETACH);
    }
    TSmallFileSystem(const TSmallFileSystem&) = delete;
    TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;

    bool Active() const { return FActive; }

private:
    QByteArray FFolder;
    bool FActive;
};

#include "editor_window/DiskWatch.h"

#include <QFile>
#include <QFileInfo>

TDiskWatch::TDiskWatch(QObject* parent) : QObject(parent), FWatcher(*new QFileSystemWatcher(this))
{
    connect(&FWatcher, &QFileSystemWatcher::fileChanged, this, &TDiskWatch::Check);
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, &TDiskWatch::Check);
}

void TDiskWatch::Follow(const std::string& path, std::optional<os::TFileStamp> known)
{
    if (path != FPath) {
        if (const QStringList watched = FWatcher.files() + FWatcher.directories(); !watched.isEmpty())
            FWatcher.removePaths(watched);
        FPath = path;
    }
    FKnown = FSeen = known;
    Arm(true);
}

bool TDiskWatch::ChangedSinceKnown(const std::string& path) const
{
    if (path != FPath)
        return false;
    const std::optional<os::TFileStamp> now = os::FileStampOf(path);
    return now && now != FKnown;
}

void TDiskWatch::Check()
{
    if (FPath.empty())
        return;
    const std::optional<os::TFileStamp> now = os::FileStampOf(FPath);
    Arm(!now || !FSeen || now->Inode != FSeen->Inode || now->Device != FSeen->Device);
    if (now == FSeen)
        return;
    FSeen = now;
    emit Changed(!now);
}

// A watch on a file follows the file it was made on, not its name: when another file took
// the name (renamed over it, or deleted and made again) the watch is made anew.
void TDiskWatch::Arm(bool anotherFile)
{
    if (FPath.empty())
        return;
    const QString file = QFile::decodeName(FPath.c_str());
    const QString folder = QFileInfo(file).absolutePath();
    if (!FWatcher.directories().contains(folder) && QFileInfo(folder).isDir())
        FWatcher.addPath(folder);
    if (anotherFile && FWatcher.files().contains(file))
        FWatcher.removePath(file);
    if (!FWatcher.files().contains(file) && QFileInfo(file).isFile())
        FWatcher.addPath(file);
}

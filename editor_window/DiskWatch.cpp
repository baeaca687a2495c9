#include "editor_window/DiskWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <map>
#include <vector>

namespace {

QString FolderOf(const QString& file) { return QFileInfo(file).absolutePath(); }

// The one watch on the file system for every TDiskWatch of the process: the files that
// they follow and their folders, each watched while one of them follows it. An event on a
// path checks every watch that follows it or a file in it.
class TSharedWatcher {
public:
    TSharedWatcher()
    {
        QObject::connect(&FWatcher, &QFileSystemWatcher::fileChanged, [this](const QString& path) { Tell(path); });
        QObject::connect(&FWatcher, &QFileSystemWatcher::directoryChanged, [this](const QString& path) { Tell(path); });
    }

    // The watch follows the file from now on (nothing for an empty name).
    void Follow(TDiskWatch* watch, const QString& file)
    {
        const auto before = FFollowed.find(watch);
        const QString previous = before == FFollowed.end() ? QString() : before->second;
        if (file.isEmpty())
            FFollowed.erase(watch);
        else
            FFollowed[watch] = file;
        if (!previous.isEmpty() && previous != file) {
            Unwatch(previous, [](const QString& followed) { return followed; });
            Unwatch(FolderOf(previous), FolderOf);
        }
    }
    // Watches the file and its folder where they exist and are not watched yet. A watch on a
    // file follows the file it was made on, not its name: when another file took the name
    // (renamed over it, or deleted and made again), it is made anew.
    void Arm(const QString& file, bool anotherFile)
    {
        if (const QString folder = FolderOf(file); !FWatcher.directories().contains(folder) && QFileInfo(folder).isDir())
            FWatcher.addPath(folder);
        if (anotherFile && FWatcher.files().contains(file))
            FWatcher.removePath(file);
        if (!FWatcher.files().contains(file) && QFileInfo(file).isFile())
            FWatcher.addPath(file);
    }

private:
    void Tell(const QString& path)
    {
        std::vector<TDiskWatch*> concerned;
        for (const auto& [watch, file] : FFollowed)
            if (file == path || FolderOf(file) == path)
                concerned.push_back(watch);
        for (TDiskWatch* watch : concerned)
            watch->Check();
    }
    // Stops watching the path unless a watch still follows it (`pathOf` its file).
    template <typename PathOf>
    void Unwatch(const QString& path, PathOf pathOf)
    {
        for (const auto& [watch, file] : FFollowed)
            if (pathOf(file) == path)
                return;
        if (FWatcher.files().contains(path) || FWatcher.directories().contains(path))
            FWatcher.removePath(path);
    }

    QFileSystemWatcher FWatcher;
    std::map<TDiskWatch*, QString> FFollowed;
};

// Made for the first TDiskWatch and gone with the last, so that none outlives the module.
TSharedWatcher* SharedWatcher = nullptr;
int DiskWatchCount = 0;

} // namespace

TDiskWatch::TDiskWatch(QObject* parent) : QObject(parent)
{
    if (DiskWatchCount++ == 0)
        SharedWatcher = new TSharedWatcher;
}

TDiskWatch::~TDiskWatch()
{
    SharedWatcher->Follow(this, QString());
    if (--DiskWatchCount == 0) {
        delete SharedWatcher;
        SharedWatcher = nullptr;
    }
}

void TDiskWatch::Follow(const std::string& path, std::optional<os::TFileStamp> known)
{
    FPath = path;
    FKnown = FSeen = known;
    const QString file = QFile::decodeName(path.c_str());
    SharedWatcher->Follow(this, file);
    if (!path.empty())
        SharedWatcher->Arm(file, true);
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
    SharedWatcher->Arm(QFile::decodeName(FPath.c_str()),
                       !now || !FSeen || now->Inode != FSeen->Inode || now->Device != FSeen->Device);
    if (now == FSeen)
        return;
    FSeen = now;
    emit Changed(!now);
}

#include "editor_window/DiskWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

QString FolderOf(const QString& file) { return QFileInfo(file).absolutePath(); }

// What a watch on a file and on a folder tells of.
constexpr uint32_t FileEvents = IN_ATTRIB | IN_MODIFY | IN_MOVE | IN_MOVE_SELF | IN_DELETE_SELF;
constexpr uint32_t FolderEvents = IN_ATTRIB | IN_MOVE | IN_CREATE | IN_DELETE | IN_DELETE_SELF;
// A watch that ends with these: its file or folder is gone from its path.
constexpr uint32_t GoneEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

// The one watch on the file system for every TDiskWatch of the process, on the system's
// change notices read in the event loop: the files that they follow and their folders, each
// watched while one of them follows it. An event on a path checks every watch that follows
// it or a file in it. Without notices from the system (none left to the user) nothing is
// watched, and the window's checks when it gets the focus still find changes.
class TSharedWatcher {
public:
    TSharedWatcher() : FHandle(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (FHandle < 0)
            return;
        FNotifier = std::make_unique<QSocketNotifier>(FHandle, QSocketNotifier::Read);
        QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { ReadEvents(); });
    }
    ~TSharedWatcher()
    {
        FNotifier.reset();
        if (FHandle >= 0)
            ::close(FHandle);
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
        if (const QString folder = FolderOf(file); !FWatches.count(folder) && QFileInfo(folder).isDir())
            Watch(folder, FolderEvents);
        if (anotherFile && FWatches.count(file))
            RemoveWatch(file);
        if (!FWatches.count(file) && QFileInfo(file).isFile())
            Watch(file, FileEvents);
    }

private:
    void Watch(const QString& path, uint32_t events)
    {
        if (FHandle < 0)
            return;
        const int id = inotify_add_watch(FHandle, QFile::encodeName(path).constData(), events);
        if (id >= 0)
            FWatches[path] = id;
    }
    // Two paths of one file (hard links) share the system's watch: it ends with the last.
    void RemoveWatch(const QString& path)
    {
        const int id = FWatches.at(path);
        FWatches.erase(path);
        if (PathsOf(id).empty())
            inotify_rm_watch(FHandle, id);
    }
    // The paths of the system's watch; every path for -1, the watch of a full queue's notice
    // (notices were lost: every path may have changed).
    std::vector<QString> PathsOf(int id) const
    {
        std::vector<QString> paths;
        for (const auto& [path, watched] : FWatches)
            if (id == -1 || watched == id)
                paths.push_back(path);
        return paths;
    }
    // Every notice waiting; each path told once, once its watches are up to date.
    void ReadEvents()
    {
        alignas(inotify_event) char buffer[4096];
        std::set<QString> changed;
        for (ssize_t got; (got = ::read(FHandle, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                for (const QString& path : PathsOf(event->wd)) {
                    changed.insert(path);
                    if (event->mask & GoneEvents)
                        FWatches.erase(path);
                }
                if (event->mask & GoneEvents && !(event->mask & IN_IGNORED))
                    inotify_rm_watch(FHandle, event->wd);
            }
        for (const QString& path : changed)
            Tell(path);
    }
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
        if (FWatches.count(path))
            RemoveWatch(path);
    }

    int FHandle;
    std::unique_ptr<QSocketNotifier> FNotifier;
    std::map<QString, int> FWatches;  // the paths watched, and their watch on the system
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

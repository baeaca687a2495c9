#pragma once

#include "platform/os/FileStamp.h"

#include <QObject>

#include <optional>
#include <string>

// Follows a document's file on disk: a file-system watch on the file and on its folder (a
// file replaced by a rename or deleted and made again is seen there), and the file's stamp
// as the document last read or wrote it. Every watch event and every Check compares the
// stamp on disk with the last one known and tells of a new one once. Idle it does nothing:
// no timer runs. All watches of the process share one watch on the file system, so that
// many open documents take one of the system's watch instances.
class TDiskWatch : public QObject {
    Q_OBJECT
public:
    explicit TDiskWatch(QObject* parent = nullptr);
    ~TDiskWatch() override;

    // Follows the file from now on, as the document holds it in the version of `known` (none
    // for a file that does not exist). An empty path follows nothing.
    void Follow(const std::string& path, std::optional<os::TFileStamp> known);
    const std::string& Path() const { return FPath; }
    // Whether saving to the path would replace a version of the file other than the one
    // the document read or wrote last. A path not followed, or a file gone, is not.
    bool ChangedSinceKnown(const std::string& path) const;
    // Compares the file on disk with the last version known or told of, and tells of a new
    // one. The watch calls it on its events; the window calls it when it gets the focus,
    // since watches miss some changes (a file on a network file system, a full queue).
    void Check();

signals:
    // The file on disk is another version than the last one known or told of.
    void Changed(bool deleted);

private:
    std::string FPath;
    std::optional<os::TFileStamp> FKnown;  // the version the document read or wrote last
    std::optional<os::TFileStamp> FSeen;   // the last version known or told of
};

/*
 * Copies a folder's files into a ".part" folder and renames that as the last step, so the target
 * appears only when it is complete.
 */
#include "platform/os/FolderCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace os {

bool CopyFolderOnce(const QString& original, const QString& copy)
{
    // Drops a trailing slash: "a/b/" must give "a/b.part" beside the folder, not "a/b/.part"
    // inside it.
    const QString target = QDir::cleanPath(copy);
    if (QFileInfo(target).isDir())
        return true;
    const QDir from(original);
    if (!from.exists())
        return false;
    // Left by a copy that was cut short.
    const QString part = target + ".part";
    QDir(part).removeRecursively();
    if (!QDir().mkpath(part))
        return false;
    bool copied = true;
    // Subfolders are left out. After one failure the && skips the remaining files.
    for (const QString& name : from.entryList(QDir::Files | QDir::Hidden))
        copied = copied && QFile::copy(from.filePath(name), part + '/' + name);
    if (copied && QDir().rename(part, target))
        return true;
    QDir(part).removeRecursively();
    // The rename also fails when another process has made the target meanwhile, and that counts as
    // success.
    return QFileInfo(target).isDir();
}

} // namespace os

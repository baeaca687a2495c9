/*
 * Updates a user-editable copy of a folder by comparing up to three hashes for a file: of the
 * shipped bytes, of the bytes now in the copy, and of those the manifest says were last brought.
 * An existing copy is updated in place, file by file; a missing one is built beside its final path
 * and then renamed. The manifest is written after the files, from what the loop found, so a file
 * that could not be brought keeps its earlier line and is tried again at the next call.
 */
#include "platform/os/FolderCopy.h"

#include "platform/os/AtomicFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>
#include <string_view>

namespace os {
namespace {

// The manifest: each file's path and the hash of the bytes last brought there.
using TManifest = QHash<QString, QByteArray>;

std::optional<QByteArray> Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt;
}

QByteArray Hash(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(); }

// A missing or unreadable manifest reads as empty. The hash is hex and holds no space, so the
// first space ends it and the path may contain others.
TManifest ReadManifest(const QString& path)
{
    TManifest manifest;
    for (const QByteArray& line : Bytes(path).value_or(QByteArray()).split('\n'))
        if (const qsizetype space = line.indexOf(' '); space > 0)
            manifest.insert(QString::fromUtf8(line.mid(space + 1)), line.left(space));
    return manifest;
}

// The paths of the shipped files from their folder, in order.
QStringList ShippedFiles(const QString& folder)
{
    QStringList files;
    for (QDirIterator entry(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); entry.hasNext();) {
        const QString path = QDir(folder).relativeFilePath(entry.next());
        if (path != ShippedManifestName)
            files.append(path);
    }
    // A fixed order gives equal manifests for equal states, which lets Update skip the rewrite.
    files.sort();
    return files;
}

bool Bring(const QByteArray& bytes, const QString& target)
{
    return QDir().mkpath(QFileInfo(target).absolutePath())
        && WriteFileAtomically(target, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// Brings the shipped files into the existing folder; true when every one to be brought was.
bool Update(const QString& shipped, const QString& copy, QStringList* kept)
{
    const QString manifestPath = copy + '/' + ShippedManifestName;
    const TManifest last = ReadManifest(manifestPath);
    QByteArray manifest;
    bool brought = true;
    for (const QString& path : ShippedFiles(shipped)) {
        const QByteArray lastHash = last.value(path);
        QByteArray recorded = lastHash;
        if (const std::optional<QByteArray> bytes = Bytes(shipped + '/' + path); !bytes) {
            brought = false;
        } else {
            const QByteArray shippedHash = Hash(*bytes);
            const QString target = copy + '/' + path;
            const bool exists = QFileInfo::exists(target);
            const std::optional<QByteArray> present = exists ? Bytes(target) : std::nullopt;
            const QByteArray presentHash = present ? Hash(*present) : QByteArray();
            // Equal bytes need no write but are still recorded, so a file without a manifest line
            // follows the shipped one from here on.
            if (present && presentHash == shippedHash) {
                recorded = shippedHash;
            } else if ((!exists && lastHash.isEmpty()) || (present && presentHash == lastHash)) {
                // Either new to the copy or untouched since it was last brought: with A recorded
                // and A present, a shipped B replaces it; a present C would be kept.
                if (Bring(*bytes, target))
                    recorded = shippedHash;
                else
                    brought = false;
            } else if (kept) {
                kept->append(target);  // changed or deleted by the user
            }
        }
        if (!recorded.isEmpty())
            manifest += recorded + ' ' + path.toUtf8() + '\n';
    }
    if (Bytes(manifestPath) == manifest)
        return brought;
    return WriteFileAtomically(manifestPath, std::string_view(manifest.constData(), std::size_t(manifest.size())))
        && brought;
}

} // namespace

bool UpdateFolderCopy(const QString& shipped, const QString& copy, QStringList* kept)
{
    if (!QFileInfo(shipped).isDir())
        return false;
    // Drops a trailing slash, so that the ".part" folder lies beside the copy and not inside it.
    const QString target = QDir::cleanPath(copy);
    if (QFileInfo(target).isDir())
        return Update(shipped, target, kept);
    // Left by a copy that was cut short.
    const QString part = target + ".part";
    QDir(part).removeRecursively();
    // Update also writes the manifest into the part folder, so the rename puts files and manifest
    // in place together.
    if (QDir().mkpath(part) && Update(shipped, part, nullptr) && QDir().rename(part, target))
        return true;
    QDir(part).removeRecursively();
    return false;
}

} // namespace os

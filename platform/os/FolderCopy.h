#pragma once

#include <QString>
#include <QStringList>

namespace os {

// The name of the manifest in a copy: a line "<hash> <path>" for each file, the MD5 of the
// bytes last brought there and its path from the copy's folder.
inline constexpr char ShippedManifestName[] = ".shipped-data";

// Brings the files of the folder `shipped` and of its subfolders into the folder `copy`
// without undoing what the user changed there. A file is brought when the copy's one still
// holds the bytes last brought, or when it is missing and was never brought; a file whose
// bytes differ from those is the user's and stays, as does the absence of one the user
// deleted (or renamed), each keeping its line of the manifest so that it follows the shipped
// file again once it holds those bytes again. Without a manifest, a file that differs from
// the shipped one stays as well. A missing copy is made whole or not at all: the files go to
// a folder beside it that is renamed into place only when every one was copied. The names of
// the files kept as the user's go to `kept` when given. True when every file to be brought
// was; a missing `shipped` brings nothing and answers false.
bool UpdateFolderCopy(const QString& shipped, const QString& copy, QStringList* kept = nullptr);

} // namespace os

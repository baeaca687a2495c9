#pragma once

#include <QString>

namespace os {

// Makes the folder `copy` (and the folders above it) as a copy of the files that the folder
// `original` holds, unless `copy` exists already. All files or none: the files go to a
// folder beside it that is renamed into place only when every one was copied. True when
// `copy` exists afterwards; a missing original is copied as nothing and answers false.
bool CopyFolderOnce(const QString& original, const QString& copy);

} // namespace os

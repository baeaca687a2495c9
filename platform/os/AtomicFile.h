#pragma once

#include <QString>

class QSaveFile;

#include <string_view>

namespace os {

// Replaces the file with the bytes: they go to a temporary file beside it, which is renamed
// into place only when every byte was written, so a failed write (a full disk, a size limit,
// a folder that is not writable) leaves the old file as it was. On failure the answer is
// false and error, when given, says why.
bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error = nullptr);

// Opens the save file for unbuffered writing (a buffered one commits a file that a failed
// flush left cut short). Its temporary file takes the owner, group and mode of the file it
// will replace, so that a replaced file stays executable, private or read-only and keeps its
// owner when the super-user saves it; what the process may not set stays its own.
bool OpenToReplace(QSaveFile& file);

} // namespace os

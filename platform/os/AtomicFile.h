#pragma once

#include <QString>

#include <string_view>

namespace os {

// Replaces the file with the bytes: they go to a temporary file beside it, which is renamed
// into place only when every byte was written, so a failed write (a full disk, a size limit,
// a folder that is not writable) leaves the old file as it was. On failure the answer is
// false and error, when given, says why.
bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error = nullptr);

} // namespace os

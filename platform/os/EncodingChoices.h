#pragma once

#include "platform/text/TextEncoding.h"

#include <optional>
#include <string>

// The encodings that the user chose to read files in, remembered across sessions in a small
// file of their own in the user's data folder ("Encodings" beside the recovery journals):
// a line a file, its encoding's name, a tab and its path with '%' and control bytes written
// as %XX, the latest choice first and at most MaxEncodingChoices of them.
namespace os {

inline constexpr size_t MaxEncodingChoices = 200;

std::string EncodingChoicesFile();
// The encoding chosen for the file, by any path that leads to it; nothing when none is kept.
std::optional<text::TEncodingKind> ChosenEncoding(const std::string& path);
// Keeps the choice as the latest one, replacing the file's earlier one, the oldest beyond
// the limit dropped; written atomically, false when it could not be.
bool KeepEncodingChoice(const std::string& path, text::TEncodingKind kind);

} // namespace os

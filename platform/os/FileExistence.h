#pragma once

#include <string>

// Whether a path (in the file system's encoding) names something; an empty path names
// nothing.
namespace os {

// A file, not a folder.
bool FileExists(const std::string& path);

// A file or a folder.
bool FileOrFolderExists(const std::string& path);

} // namespace os

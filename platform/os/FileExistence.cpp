/*
 * Answers whether a path leads to something on disk; symbolic links are followed, so a dangling
 * one counts as nothing.
 */
#include "platform/os/FileExistence.h"

#include <QFile>
#include <QFileInfo>

namespace os {

bool FileExists(const std::string& path)
{
    return !path.empty() && QFileInfo(QFile::decodeName(path.c_str())).isFile();
}

bool FileOrFolderExists(const std::string& path)
{
    return !path.empty() && QFileInfo::exists(QFile::decodeName(path.c_str()));
}

} // namespace os

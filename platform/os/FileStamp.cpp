/*
 * Reads a file's metadata through system calls that follow symbolic links, to tell versions apart
 * and test write access.
 */
#include "platform/os/FileStamp.h"

#include <sys/stat.h>
#include <unistd.h>

namespace os {

std::optional<TFileStamp> FileStampOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return TFileStamp{uint64_t(status.st_dev), uint64_t(status.st_ino),
                      int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
                      int64_t(status.st_size)};
}

bool MayWrite(const std::string& path)
{
    // The effective user counts here; access() would test the real one.
    return ::euidaccess(path.c_str(), W_OK) == 0;
}

} // namespace os

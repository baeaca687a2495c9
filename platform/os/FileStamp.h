#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace os {

// What tells one version of a file from the next: its identity on the file system, its
// modification time and its size. A file replaced atomically always gets a new identity,
// so two versions written within the same clock tick still differ.
struct TFileStamp {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t ModifiedNanoseconds = 0;
    int64_t Size = 0;

    bool operator==(const TFileStamp&) const = default;
};

// None when the file does not exist.
std::optional<TFileStamp> FileStampOf(const std::string& path);

// Whether the process, as the user it runs as now, may write the existing file: false
// for a file that its permissions or a read-only file system keep from that user.
bool MayWrite(const std::string& path);

} // namespace os

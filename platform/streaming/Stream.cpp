#include "platform/streaming/Stream.h"

#include <algorithm>
#include <limits>

namespace streaming {

std::string TStream::ReadToEnd()
{
    constexpr int32_t ChunkSize = 64 * 1024;
    std::string bytes;
    for (;;) {
        const std::size_t filled = bytes.size();
        bytes.resize(filled + ChunkSize);
        const int32_t read = Read(bytes.data() + filled, ChunkSize);
        if (read < 0 || read > ChunkSize)
            throw EStreamError("Stream read error");
        bytes.resize(filled + std::size_t(read));
        if (read == 0)
            return bytes;
    }
}

void TStream::WriteBuffer(std::string_view bytes)
{
    // An empty text is written too, with one write of 0 bytes: a stream learns that it was
    // written, and a file written so becomes empty.
    if (bytes.empty() && Write("", 0) != 0)
        throw EStreamError("Stream write error");
    while (!bytes.empty()) {
        const int32_t count = int32_t(std::min<std::size_t>(bytes.size(), std::numeric_limits<int32_t>::max()));
        const int32_t written = Write(bytes.data(), count);
        if (written != count)
            throw EStreamError("Stream write error");
        bytes.remove_prefix(std::size_t(count));
    }
}

} // namespace streaming

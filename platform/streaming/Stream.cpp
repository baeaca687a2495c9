#include "platform/streaming/Stream.h"

#include <algorithm>
#include <limits>

namespace streaming {

std::string TStream::ReadToEnd()
{
    constexpr int32_t ChunkSize = 64 * 1024;
    std::string bytes;
    // A stream that tells its size is read into a buffer of that size, without regrowing;
    // past the room left, a chunk on the side finds the end or what follows.
    const int64_t position = Seek(0, soCurrent);
    if (position >= 0) {
        const int64_t end = Seek(0, soEnd);
        if (Seek(position, soBeginning) != position)
            throw EStreamError("Stream read error");  // the bytes from the position are out of reach
        if (end > position)
            bytes.reserve(std::size_t(end - position));
    }
    char chunk[ChunkSize];
    for (;;) {
        const std::size_t filled = bytes.size();
        const std::size_t room = std::min<std::size_t>(bytes.capacity() - filled, ChunkSize);
        if (room > 0)
            bytes.resize(filled + room);
        char* target = room > 0 ? bytes.data() + filled : chunk;
        const int32_t wanted = room > 0 ? int32_t(room) : ChunkSize;
        const int32_t read = Read(target, wanted);
        if (read < 0 || read > wanted)
            throw EStreamError("Stream read error");
        if (room > 0)
            bytes.resize(filled + std::size_t(read));
        else
            bytes.append(chunk, std::size_t(read));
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

#include "platform/streaming/Stream.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace streaming {

int64_t TStream::BytesLeft()
{
    const int64_t position = Seek(0, soCurrent);
    if (position < 0)
        return -1;
    const int64_t end = Seek(0, soEnd);
    if (Seek(position, soBeginning) != position)
        throw EStreamError("Stream read error");  // the bytes from the position are out of reach
    return end >= position ? end - position : -1;
}

void TStream::ReadPieces(const std::function<void(std::string_view)>& take)
{
    constexpr int32_t PieceSize = 1 << 20;
    const std::unique_ptr<char[]> piece(new char[PieceSize]);
    for (;;) {
        const int32_t read = Read(piece.get(), PieceSize);
        if (read < 0 || read > PieceSize)
            throw EStreamError("Stream read error");
        if (read == 0)
            return;
        take(std::string_view(piece.get(), std::size_t(read)));
    }
}

std::string TStream::ReadToEnd()
{
    std::string bytes;
    // A stream that tells its size is read into a buffer of that size, without regrowing.
    if (const int64_t left = BytesLeft(); left > 0)
        bytes.reserve(std::size_t(left));
    ReadPieces([&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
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

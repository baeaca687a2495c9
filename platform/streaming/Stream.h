#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// A stream of bytes with a position: the base of file, host and adapter streams.
namespace streaming {

enum TSeekOrigin : int32_t { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// A stream refused an operation.
class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TStream {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream() = default;

    // The number of bytes read or written; below count when the stream could not do all,
    // negative when it could do nothing.
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    // The position after the move.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual void SetSize(int64_t size) = 0;

    // The number of bytes from the position to the end, as the stream tells it by seeking;
    // -1 when it cannot tell. Throws EStreamError ("Stream read error") when the stream
    // cannot go back to the position after telling it.
    int64_t BytesLeft();
    // Every byte from the position to the end, handed to `take` piece by piece (a piece is
    // valid during its call). Throws EStreamError ("Stream read error") when the stream fails
    // to read; what `take` throws goes on.
    void ReadPieces(const std::function<void(std::string_view)>& take);
    // Every byte from the position to the end, read as ReadPieces reads.
    std::string ReadToEnd();
    // Writes all of the bytes, an empty text as one write of 0 bytes. Throws EStreamError
    // ("Stream write error") when the stream writes fewer.
    void WriteBuffer(std::string_view bytes);
};

} // namespace streaming

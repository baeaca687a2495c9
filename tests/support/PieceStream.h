#pragma once

#include "platform/streaming/Stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

// Bytes in memory, read in pieces of at most `Piece`; the size it tells by seeking may be
// wrong, as for a file that grows while it is read, or missing (-1). A read that would go
// past `failAt` bytes fails, as a file whose disk goes away does.
class TPieceStream : public streaming::TStream {
public:
    TPieceStream(std::string bytes, int64_t toldSize, int32_t piece,
                 std::size_t failAt = std::numeric_limits<std::size_t>::max())
        : FBytes(std::move(bytes)), FToldSize(toldSize), FPiece(piece), FFailAt(failAt) {}
    int32_t Read(void* buffer, int32_t count) override
    {
        const int32_t n = int32_t(std::min<std::size_t>({std::size_t(count), std::size_t(FPiece), FBytes.size() - FPosition}));
        if (FPosition + std::size_t(n) > FFailAt)
            return -1;
        std::memcpy(buffer, FBytes.data() + FPosition, std::size_t(n));
        FPosition += std::size_t(n);
        return n;
    }
    int32_t Write(const void*, int32_t) override { return -1; }
    int64_t Seek(int64_t offset, streaming::TSeekOrigin origin) override
    {
        if (FToldSize < 0)
            return -1;
        const int64_t base = origin == streaming::soBeginning ? 0 : origin == streaming::soCurrent ? int64_t(FPosition) : FToldSize;
        FPosition = std::size_t(std::clamp<int64_t>(base + offset, 0, int64_t(FBytes.size())));
        return base + offset;
    }
    void SetSize(int64_t) override {}

private:
    std::string FBytes;
    std::size_t FPosition = 0;
    int64_t FToldSize;
    int32_t FPiece;
    std::size_t FFailAt;
};

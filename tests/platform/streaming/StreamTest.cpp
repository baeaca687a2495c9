#include "platform/streaming/Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Bytes in memory, read in pieces of at most `Piece`; the size it tells by seeking may be
// wrong, as for a file that grows while it is read, or missing (-1).
class TPieceStream : public streaming::TStream {
public:
    TPieceStream(std::string bytes, int64_t toldSize, int32_t piece)
        : FBytes(std::move(bytes)), FToldSize(toldSize), FPiece(piece) {}
    int32_t Read(void* buffer, int32_t count) override
    {
        const int32_t n = int32_t(std::min<std::size_t>({std::size_t(count), std::size_t(FPiece), FBytes.size() - FPosition}));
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
};

} // namespace

TEST(StreamReadToEnd, ReadsEveryByteWhateverSizeTheStreamTells)
{
    std::string bytes(200 * 1024 + 7, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 31 % 251);
    const struct {
        const char* Pins;
        int64_t ToldSize;
        int32_t Piece;
    } cases[] = {
        {"the true size", int64_t(bytes.size()), 1 << 20},
        {"the true size, short reads", int64_t(bytes.size()), 1000},
        {"a size too small: the rest still comes", 10, 1 << 20},
        {"a size too large", int64_t(bytes.size()) * 2, 4096},
        {"no size", -1, 1 << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pins);
        TPieceStream stream(bytes, c.ToldSize, c.Piece);
        EXPECT_EQ(stream.ReadToEnd(), bytes);
    }
}

TEST(StreamReadToEnd, AStreamThatCannotGoBackAfterTellingItsSizeFailsToRead)
{
    // Seeks to its end, then refuses every other move.
    class TOneWayStream : public TPieceStream {
    public:
        using TPieceStream::TPieceStream;
        int64_t Seek(int64_t offset, streaming::TSeekOrigin origin) override
        {
            if (origin == streaming::soBeginning)
                return -1;
            return TPieceStream::Seek(offset, origin);
        }
    } stream("some bytes", 10, 4);
    EXPECT_THROW(stream.ReadToEnd(), streaming::EStreamError);
}

/*
 * Checks that ReadToEnd returns the same bytes whatever size the stream reports, and throws
 * EStreamError when a read or the seek back fails. The streams hand out their content in limited
 * pieces, so one result takes several reads.
 */
#include "platform/streaming/Stream.h"

#include "tests/support/PieceStream.h"

#include <gtest/gtest.h>

TEST(StreamReadToEnd, ReadsEveryByteWhateverSizeTheStreamTells)
{
    std::string bytes(200 * 1024 + 7, '\0');
    // The pattern repeats after 251 bytes, so a block of 1000 or 4096 bytes that is lost or
    // doubled shows up as a difference.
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

TEST(StreamReadToEnd, AStreamThatFailsMidwayFailsToRead)
{
    TPieceStream stream(std::string(3000, 'x'), 3000, 1000, 2500);
    EXPECT_THROW(stream.ReadToEnd(), streaming::EStreamError);
}

TEST(StreamReadToEnd, AStreamThatCannotGoBackAfterTellingItsSizeFailsToRead)
{
    // Seeks to its end, then refuses every other move.
    class TOneWayStream : public TPieceStream {
    public:
        using TPieceStream::TPieceStream;
        int64_t Seek(int64_t offset, streaming::TSeekOrigin origin) override
        {
            // The seek to the end still works, so the size can be learnt; only the return to the
            // start answers -1.
            if (origin == streaming::soBeginning)
                return -1;
            return TPieceStream::Seek(offset, origin);
        }
    } stream("some bytes", 10, 4);
    EXPECT_THROW(stream.ReadToEnd(), streaming::EStreamError);
}

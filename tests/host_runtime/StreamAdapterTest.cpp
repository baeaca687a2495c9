/*
 * Checks the adapter that lets an IStream be used as one of the program's own streams. Behind it
 * stands a stream in memory whose bytes and position are open to the tests, so what the adapter
 * answers can be compared with what it did. Switches make single operations fail, which shows how
 * result codes turn into positions, counts or raised errors.
 */
#include "host_runtime/InterfacedObject.h"
#include "host_runtime/StreamAdapter.h"

#include "tests/support/StreamErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// The constant does not fit a signed 32-bit number, hence the cast; the result is negative, as
// failure codes are.
constexpr int32_t E_FAIL = int32_t(0x80004005u);

// A byte stream in memory that can be told to refuse moves, size changes and reads.
class TMemoryStream : public rt::TImplements<rt::TInterfacedObject, IStream> {
public:
    std::string Bytes;
    uint64_t Position = 0;
    bool RefuseSeek = false, RefuseSetSize = false, FailRead = false;
    // As structured-storage streams do: a read that does less than asked answers S_FALSE.
    bool FalseAtEnd = false;

    int32_t Read(void* Buffer, uint32_t Count, uint32_t* Done) override
    {
        *Done = 0;
        if (FailRead)
            return E_FAIL;
        // The position may lie beyond the end after a seek or a cut. Subtracting then would wrap
        // round to a huge unsigned number, so it counts as nothing left.
        const uint64_t available = Position < Bytes.size() ? Bytes.size() - Position : 0;
        *Done = uint32_t(std::min<uint64_t>(Count, available));
        std::memcpy(Buffer, Bytes.data() + Position, *Done);
        Position += *Done;
        return FalseAtEnd && *Done < Count ? S_FALSE : S_OK;
    }
    int32_t Write(const void* Buffer, uint32_t Count, uint32_t* Done) override
    {
        // Grows the bytes just as far as needed: 4 bytes at position 3 of a 5-byte text make 7. A
        // write inside the text leaves the rest in place.
        if (Bytes.size() < Position + Count)
            Bytes.resize(Position + Count);
        std::memcpy(Bytes.data() + Position, Buffer, Count);
        Position += Count;
        *Done = Count;
        return S_OK;
    }
    int32_t Seek(int64_t Move, uint32_t Origin, uint64_t* NewPosition) override
    {
        const int64_t base = Origin == SeekSet ? 0 : Origin == SeekCurrent ? int64_t(Position) : int64_t(Bytes.size());
        // A move by zero still works, so the current position can be asked for while real moves
        // are refused.
        if (RefuseSeek && Move != 0)
            return E_FAIL;
        // A target before the start is refused and leaves the position as it was.
        if (base + Move < 0)
            return E_FAIL;
        Position = uint64_t(base + Move);
        *NewPosition = Position;
        return S_OK;
    }
    int32_t SetSize(uint64_t NewSize) override
    {
        if (RefuseSetSize)
            return E_FAIL;
        // The position does not follow, so it may end up beyond the new end.
        Bytes.resize(NewSize);
        return S_OK;
    }
};

} // namespace

TEST(StreamAdapter, ReadsWritesAndMovesThroughTheStream)
{
    const TRef<TMemoryStream> stream(new TMemoryStream);
    const auto adapter = rt::CreateStreamAdapter(stream.get());
    adapter->WriteBuffer("hello world");
    EXPECT_EQ(stream->Bytes, "hello world");
    EXPECT_EQ(adapter->Seek(0, streaming::soBeginning), 0);
    EXPECT_EQ(adapter->ReadToEnd(), "hello world");
    // The text has 11 bytes: 5 back from the end is 6, and 2 further is 8, which leaves "rld" to
    // read.
    EXPECT_EQ(adapter->Seek(-5, streaming::soEnd), 6);
    EXPECT_EQ(adapter->Seek(2, streaming::soCurrent), 8);
    char three[3];
    EXPECT_EQ(adapter->Read(three, 3), 3);
    EXPECT_EQ(std::string(three, 3), "rld");
    EXPECT_EQ(adapter->Read(three, 3), 0);
    adapter->SetSize(5);
    EXPECT_EQ(stream->Bytes, "hello");
}

TEST(StreamAdapter, TheEndAnsweredWithSFalseIsTheEndAndNoFailure)
{
    const TRef<TMemoryStream> stream(new TMemoryStream);
    // S_FALSE is a success code. The read that reaches the end may bring fewer bytes than asked
    // for, and those must be kept.
    stream->Bytes = std::string(10000, 'x') + "end";
    stream->FalseAtEnd = true;
    const auto adapter = rt::CreateStreamAdapter(stream.get());
    EXPECT_EQ(adapter->ReadToEnd(), stream->Bytes);
    char byte;
    EXPECT_EQ(adapter->Read(&byte, 1), 0);
}

TEST(StreamAdapter, RefusedMoveAnswersTheCurrentPosition)
{
    const TRef<TMemoryStream> stream(new TMemoryStream);
    stream->Bytes = "0123456789";
    stream->Position = 4;
    stream->RefuseSeek = true;
    const auto adapter = rt::CreateStreamAdapter(stream.get());
    // Answers 4, where the stream still stands, and not the 2 that was asked for; no error is
    // raised.
    EXPECT_EQ(adapter->Seek(2, streaming::soBeginning), 4);
    EXPECT_EQ(stream->Position, 4u);
}

TEST(StreamAdapter, FailuresRaiseTheirErrors)
{
    const TRef<TMemoryStream> stream(new TMemoryStream);
    stream->Bytes = "abc";
    stream->RefuseSetSize = true;
    stream->FailRead = true;
    const auto adapter = rt::CreateStreamAdapter(stream.get());
    // The value 3 is outside the three known origins and raises an error.
    EXPECT_EQ(StreamErrorOf([&] { adapter->Seek(0, streaming::TSeekOrigin(3)); }), "Unknown seek origin");
    EXPECT_EQ(StreamErrorOf([&] { adapter->SetSize(1); }), "Error setting stream size");
    EXPECT_EQ(stream->Bytes, "abc");
    char byte;
    // A plain Read reports the failure as -1, while ReadToEnd raises an error for it.
    EXPECT_EQ(adapter->Read(&byte, 1), -1);
    EXPECT_EQ(StreamErrorOf([&] { adapter->ReadToEnd(); }), "Stream read error");
}

TEST(StreamAdapter, HoldsAReferenceToTheStream)
{
    const TRef<TMemoryStream> stream(new TMemoryStream);
    {
        const auto adapter = rt::CreateStreamAdapter(stream.get());
        // One reference is the test's and one the adapter's, which is given back when the adapter
        // is destroyed.
        EXPECT_EQ(stream->RefCount(), 2);
    }
    EXPECT_EQ(stream->RefCount(), 1);
}

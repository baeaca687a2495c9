// Recovery journals written and read back: the edits in order, a last record cut short or
// torn dropped, damage and hostile records refused, sessions told live or ended, and the
// journals that ended sessions left found by their file.
#include "platform/os/RecoveryJournal.h"
#include "tests/support/EndedSession.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class RecoveryJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        Header.Path = Folder.filePath("a.c").toStdString();
        // Size and hash describe "hello", the text the edits start from and the default of
        // Replayed.
        Header.Size = 5;
        Header.Hash = os::FastHash("hello");
        Header.Session = os::CurrentSession();
        Header.StartedMs = 1700000000000;
        // Each offset refers to the text as the edits before it left it: "hello" becomes "hello
        // world", then "ello world", and then three bytes go in at the front. The last text holds
        // a zero and an FF byte, to show that edits carry raw bytes.
        os::AppendInsertRecord(Records, 5, " world");
        os::AppendDeleteRecord(Records, 0, 1);
        os::AppendInsertRecord(Records, 0, std::string("H\0\xff", 3));
    }
    // A journal of the header and records; its path.
    std::string Write(const std::string& records)
    {
        // The path is the same for each call, and Create refuses a file that exists, so the
        // journal of the call before is removed first.
        const std::string path = Folder.filePath("j.journal").toStdString();
        ::unlink(path.c_str());
        os::TJournalWriter writer;
        EXPECT_TRUE(writer.Create(path, Header));
        EXPECT_TRUE(writer.Append(records));
        writer.Sync();
        return path;
    }
    // Applies the edits in the order read; another order would meet other offsets and give another
    // text.
    std::string Replayed(const os::TJournal& journal, std::string text = "hello")
    {
        for (const os::TJournalEdit& edit : journal.Edits)
            EXPECT_TRUE(os::ApplyJournalEdit(text, edit));
        return text;
    }

    QTemporaryDir Folder;
    os::TJournalHeader Header;
    std::string Records;
};

TEST_F(RecoveryJournal, ReadsBackTheHeaderAndTheEditsInOrder)
{
    std::string error;
    const auto journal = os::ReadJournal(Write(Records), error);
    ASSERT_TRUE(journal) << error;
    EXPECT_EQ(journal->Header.Path, Header.Path);
    EXPECT_EQ(journal->Header.Size, 5);
    EXPECT_EQ(journal->Header.Hash, Header.Hash);
    EXPECT_EQ(journal->Header.Session, Header.Session);
    EXPECT_EQ(journal->Header.StartedMs, Header.StartedMs);
    EXPECT_FALSE(journal->Header.NeverSaved);
    EXPECT_FALSE(journal->DroppedTornRecord);
    EXPECT_EQ(Replayed(*journal), std::string("H\0\xff", 3) + "ello world");
}

// Every cut inside the last record (a kill in the middle of a write), and a last record
// whose bytes a crash of the machine left wrong, lose that record only.
TEST_F(RecoveryJournal, DropsATornLastRecordAndKeepsTheOthers)
{
    // Repeats the first two records of SetUp to learn where the third begins, so the two places
    // must change together.
    std::string firstTwo;
    os::AppendInsertRecord(firstTwo, 5, " world");
    os::AppendDeleteRecord(firstTwo, 0, 1);
    std::vector<std::string> torn;
    // Starts one byte into the last record: a cut exactly at its beginning would leave a whole
    // journal of two records, with nothing torn.
    for (size_t cut = firstTwo.size() + 1; cut < Records.size(); ++cut)
        torn.push_back(Records.substr(0, cut));
    std::string wrongLast = Records;
    // The last eight bytes of a record are its hash, so this flips a bit in the payload just
    // before it. The record has its full length and is given away by the hash alone.
    wrongLast[wrongLast.size() - 10] ^= 0x40;
    torn.push_back(wrongLast);
    for (const std::string& records : torn) {
        std::string error;
        const auto journal = os::ReadJournal(Write(records), error);
        ASSERT_TRUE(journal) << error;
        EXPECT_TRUE(journal->DroppedTornRecord);
        EXPECT_EQ(Replayed(*journal), "ello world") << records.size();
    }
}

TEST_F(RecoveryJournal, NeverWritesOverAnotherJournal)
{
    const std::string path = Write(Records);
    os::TJournalWriter writer;
    // Create fails because the file exists, and the three edits read back below show that it was
    // not truncated on the way.
    EXPECT_FALSE(writer.Create(path, Header));
    std::string error;
    const auto journal = os::ReadJournal(path, error);
    ASSERT_TRUE(journal) << error;
    EXPECT_EQ(journal->Edits.size(), 3u);
}

TEST_F(RecoveryJournal, RefusesDamageBeforeTheLastRecordAndWhatIsNoJournal)
{
    std::string damaged = Records;
    // A record starts with four bytes ahead of its payload, so byte 6 is the third of the payload.
    // Whole records follow, so this cannot pass for a torn end and the journal is refused.
    damaged[6] ^= 0x01;  // inside the first record
    std::string unknownKind;
    {
        std::string record;
        os::AppendInsertRecord(record, 0, "x");
        // The payload begins at byte 4 with the kind of edit. The hash is computed anew below, low
        // byte first, so that the refusal comes from the unknown kind and not from a wrong hash.
        // The 12 bytes taken off the size are the four in front and the eight of the hash.
        const size_t kind = 4;
        record[kind] = 'Z';
        // a whole frame again: its hash over the changed payload
        std::string payload = record.substr(4, record.size() - 12);
        unknownKind = record.substr(0, 4) + payload;
        const uint64_t hash = os::FastHash(payload);
        for (int i = 0; i < 8; ++i)
            unknownKind.push_back(char(hash >> (8 * i)));
    }
    // The record of unknown kind is followed by good ones, so it is not the last record, which
    // could be dropped as torn.
    const std::string cases[] = {damaged, unknownKind + Records};
    for (const std::string& records : cases) {
        std::string error;
        EXPECT_FALSE(os::ReadJournal(Write(records), error));
        EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    }
    const std::string other = Folder.filePath("other").toStdString();
    WriteBytes(other, "not a journal at all");
    std::string error;
    EXPECT_FALSE(os::ReadJournal(other, error));
    EXPECT_FALSE(os::ReadJournalHeader(other));
    EXPECT_FALSE(os::ReadJournal(Folder.filePath("missing").toStdString(), error));
    // For a file that cannot be opened, the error carries the system's own message.
    EXPECT_NE(error.find(std::strerror(ENOENT)), std::string::npos) << error;
}

// A journal read back is outside input: edits beyond the text change nothing.
TEST(RecoveryJournalEdits, LeaveTheTextAsItWasWhenOutsideIt)
{
    // On the five bytes of "hello": an insert at 6, one past the end; a delete of six bytes; a
    // delete that starts at the end; and a delete from 2 whose length, added to the offset, would
    // overflow a signed 64-bit number. An insert at 5 is allowed, as the fixture's first record
    // shows.
    const os::TJournalEdit edits[] = {
        {true, 6, 1, "x"},
        {false, 0, 6, {}},
        {false, 5, 1, {}},
        {false, 2, INT64_MAX, {}},
    };
    for (const os::TJournalEdit& edit : edits) {
        std::string text = "hello";
        EXPECT_FALSE(os::ApplyJournalEdit(text, edit));
        EXPECT_EQ(text, "hello");
    }
}

TEST(RecoveryJournalSessions, TellsTheRunningProcessFromOneThatEnded)
{
    EXPECT_TRUE(os::SessionIsLive(os::CurrentSession()));
    EXPECT_FALSE(os::SessionIsLive(EndedSession()));
    os::TJournalSession later = os::CurrentSession();
    // Process ids are used again, so the id alone cannot tell a session; the start ticks must
    // match too, and one tick of difference means it has ended.
    ++later.StartTicks;  // the same id, another process
    EXPECT_FALSE(os::SessionIsLive(later));
}

TEST_F(RecoveryJournal, FindsTheJournalsOfEndedSessionsOfTheFileOnly)
{
    const std::string other = Folder.filePath("b.c").toStdString();
    const auto write = [&](const std::string& path, bool neverSaved, const os::TJournalSession& session) {
        os::TJournalHeader header = Header;
        header.Path = path;
        header.NeverSaved = neverSaved;
        header.Session = session;
        os::TJournalWriter writer;
        // The path is made from the header, so path, session and the never-saved mark have to be
        // set before this call.
        const std::string journal = os::NewJournalPath(header);
        EXPECT_TRUE(writer.Create(journal, header));
        return journal;
    };
    // kept open: the writers remove nothing while they live
    const std::string ended = write(Header.Path, false, EndedSession());
    // The same file but a live session: its journal is still in use and must not be offered as
    // left behind.
    write(Header.Path, false, os::CurrentSession());
    write(other, false, EndedSession());
    const std::string untitled = write("Untitled1.txt", true, EndedSession());
    EXPECT_EQ(os::OrphanedJournals(Header.Path), std::vector<std::string>{ended});
    // An untitled text has no file to look it up by, so the empty path asks for the journals
    // marked as never saved.
    EXPECT_EQ(os::OrphanedJournals(""), std::vector<std::string>{untitled});
}

TEST(RecoveryJournalFolder, IsTheDataHomesRecoveryFolder)
{
    // The environment belongs to the whole process, so the value is kept here and put back at the
    // end for the tests that follow.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/somewhere/data");
    EXPECT_EQ(os::RecoveryFolder(), "/somewhere/data/Corvane/Recovery");
    qputenv("XDG_DATA_HOME", "relative");  // not absolute: ignored
    // With a relative value the folder falls back to .local/share under HOME, not to a place that
    // depends on the working directory.
    EXPECT_EQ(os::RecoveryFolder(), std::string(qgetenv("HOME")) + "/.local/share/Corvane/Recovery");
    qputenv("XDG_DATA_HOME", saved);
}

TEST(RecoveryJournalHash, TellsTextsApartAtEveryLength)
{
    std::string text(100, 'a');
    // For lengths 1 to 100 the text is compared with one that differs in its last byte, and with
    // the text one byte shorter. All the bytes are equal in the second pair, so just the length
    // can tell them apart; a hash that skipped its tail bytes would fail the first.
    for (size_t length = 0; length < text.size(); ++length) {
        std::string changed = text.substr(0, length + 1);
        changed[length] = 'b';
        EXPECT_NE(os::FastHash(text.substr(0, length + 1)), os::FastHash(changed)) << length;
        EXPECT_NE(os::FastHash(text.substr(0, length)), os::FastHash(text.substr(0, length + 1))) << length;
    }
}

} // namespace

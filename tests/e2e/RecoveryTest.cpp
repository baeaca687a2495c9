// Crash recovery through the real module: a journal that an ended session left for a file
// is offered when the file opens; recovered onto the unchanged file, onto a changed one as a
// new document beside it, discarded, kept for later, or refused when damaged. The host's
// offer of never-saved documents at start-up is in the host application's tests.
#include "E2eSupport.h"

#include "platform/os/RecoveryJournal.h"
#include "tests/support/EndedSession.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QAbstractButton>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Binary mode keeps the bytes exactly as stored, so comparisons see every line ending. A file that
// can't be opened yields an empty string instead of an error.
std::string ReadBytes(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Must keep a '0' in it: LeaveJournal and Expected look that digit up, and without it the replace
// would throw. It is 33 bytes long with the '0' at offset 28.
const std::string Original = "int main(void)\n{\n    return 0;\n}\n";

class Recovery : public ::testing::Test {
protected:
    Recovery()
    {
        // a data folder of its own: the journals it finds are the ones it made
        qputenv("XDG_DATA_HOME", QFile::encodeName(Folder.filePath("data")));
        Host.SetWindow(&Window);
        EXPECT_TRUE(Host.LoadModule(NORVIK_MODULE));
        Path = Folder.filePath("main.c").toStdString();
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before a test opens it.
        std::ofstream(Path, std::ios::binary) << Original;
    }
    ~Recovery() override
    {
        // Loops over a copy of the list, because closing a document may change the host's own list
        // in the middle of the walk.
        for (const TRef<IServerDocument>& document : std::vector(Host.Documents()))
            Host.CloseDocument(document.get());
    }

    // A journal of the file as it is now, left by an ended session: "X" typed at the start,
    // then "0" deleted and "1" inserted in its place.
    std::string LeaveJournal(const std::string& Records = "")
    {
        os::TJournalHeader header;
        header.Path = Path;
        // Size and hash come from the constant, not from the disk. A test that rewrites the file
        // after this call therefore gets a journal that no longer matches it.
        header.Size = int64_t(Original.size());
        header.Hash = os::FastHash(Original);
        header.Session = EndedSession();
        header.StartedMs = 1767225600000;
        std::string records = Records;
        // Empty means "use the default edits", so this helper can't make a journal without
        // records.
        if (records.empty()) {
            os::AppendInsertRecord(records, 0, "X");
            // Each offset counts in the text left by the edits before it. The '0' is at 28 in
            // Original; the "X" inserted at 0 moves it to 29.
            const auto zero = int64_t(Original.find('0')) + 1;
            os::AppendDeleteRecord(records, zero, 1);
            os::AppendInsertRecord(records, zero, "1");
        }
        os::TJournalWriter writer;
        const std::string journal = os::NewJournalPath(header);
        EXPECT_TRUE(writer.Create(journal, header));
        EXPECT_TRUE(writer.Append(records));
        return journal;
    }
    // Built by plain string edits instead of the journal functions, so it checks them
    // independently: the text starts "Xint main" and returns 1.
    static std::string Expected() { return "X" + std::string(Original).replace(Original.find('0'), 1, "1"); }
    std::string Text(const TRef<IServerDocument>& Document)
    {
        // Each call overwrites the same file, but the text is returned by value. Tests read
        // GetModified afterwards, so they rely on SaveToFile leaving that flag alone.
        const std::string copy = Folder.filePath("copy").toStdString();
        QueryRef<ITextDocumentAccess>(Document)->SaveToFile(copy.c_str());
        return ReadBytes(copy);
    }
    static bool Exists(const std::string& File) { return QFileInfo::exists(QString::fromStdString(File)); }
    // Presses the buttons, in order, each on the next modal box that shows it; the text of
    // the first box goes into Question.
    void Answer(QStringList Buttons, QString* Question = nullptr)
    {
        // Call Answer before the action that opens the box: a modal box holds up the caller, and
        // only the timer can then press its buttons. The window owns the timer, so one with
        // unanswered buttons goes with it.
        auto* timer = new QTimer(&Window.Window);
        // The lambda holds its own copy of Buttons, and mutable lets that copy shrink from tick to
        // tick. Question is copied as a pointer, so its target must outlive the timer.
        QObject::connect(timer, &QTimer::timeout, timer, [=]() mutable {
            QWidget* box = QApplication::activeModalWidget();
            // With no modal box the list is empty and the tick does nothing. Removing '&' drops
            // the shortcut marker, so "&Recover" would match "Recover".
            for (QAbstractButton* button : box ? box->findChildren<QAbstractButton*>() : QList<QAbstractButton*>())
                if (button->isVisible() && button->text().remove('&') == Buttons.front()) {
                    if (Question && Question->isEmpty())
                        *Question = box->findChild<QLabel*>("Message")->text();
                    // Shortened before the click, since click runs the button's handlers before it
                    // returns. The timer goes by deleteLater because this code is running inside
                    // its own signal.
                    Buttons.removeFirst();
                    if (Buttons.isEmpty())
                        timer->deleteLater();
                    button->click();
                    return;
                }
        });
        timer->start(5);
    }

    // Declared first and so destroyed last: the folder outlives the host and its documents. Window
    // likewise outlives Host, which was given its address.
    QTemporaryDir Folder;
    TRecordingWindow Window;
    host::THost Host;
    std::string Path;
};

TEST_F(Recovery, RecoversTheEditsOntoTheUnchangedFileAsAModifiedDocument)
{
    const std::string journal = LeaveJournal();
    // Read now, because a successful recovery deletes this journal.
    const QString written = QFileInfo(QString::fromStdString(journal)).lastModified().toString("yyyy-MM-dd HH:mm");
    QString question;
    Answer({"Recover"}, &question);
    const TRef<IServerDocument> document = Host.OpenDocument("Text", Path);
    ASSERT_TRUE(document);
    EXPECT_TRUE(question.contains("main.c")) << question.toStdString();
    EXPECT_TRUE(question.contains(written)) << question.toStdString();
    EXPECT_EQ(Text(document), Expected());
    EXPECT_NE(document->GetModified(), 0);
    EXPECT_EQ(ReadBytes(Path), Original) << "the file stays as it was until saved";
    EXPECT_FALSE(Exists(journal));
    EXPECT_EQ(Host.Documents().size(), 1u);
    const QStringList journals = QDir(QString::fromStdString(os::RecoveryFolder())).entryList(QDir::Files);
    ASSERT_EQ(journals.size(), 1) << "the document's own journal, written before the old one went";
    std::string error;
    const auto own = os::ReadJournal(os::RecoveryFolder() + "/" + journals[0].toStdString(), error);
    ASSERT_TRUE(own) << error;
    // Replays the new journal onto what is still on disk and compares the resulting text, not the
    // records, which may split the same change differently.
    std::string replayed = Original;
    for (const os::TJournalEdit& edit : own->Edits)
        ASSERT_TRUE(os::ApplyJournalEdit(replayed, edit));
    EXPECT_EQ(replayed, Expected());

    ASSERT_NE(document->SaveDocument(""), 0);
    EXPECT_EQ(ReadBytes(Path), Expected());
    QApplication::processEvents();
    EXPECT_TRUE(QDir(QString::fromStdString(os::RecoveryFolder())).entryList(QDir::Files).isEmpty())
        << "saved: no journal left";
}

TEST_F(Recovery, OntoAChangedFileOpensANewDocumentBesideIt)
{
    const std::string journal = LeaveJournal();
    // The addition is at the end and contains no '0', so the journal's offsets 0 and 29 still hit
    // the same places.
    const std::string changed = Original + "// appended by another program\n";
    std::ofstream(Path, std::ios::binary | std::ios::trunc) << changed;
    // Two boxes are expected here: the offer, then a notice to acknowledge.
    Answer({"Recover", "OK"});
    const TRef<IServerDocument> document = Host.OpenDocument("Text", Path);
    ASSERT_TRUE(document);
    EXPECT_EQ(Text(document), changed);
    EXPECT_EQ(document->GetModified(), 0);
    ASSERT_EQ(Host.Documents().size(), 2u);
    const TRef<IServerDocument> beside = Host.Documents().back();
    EXPECT_STREQ(beside->GetFileName(), "Recovered main.c");
    EXPECT_NE(beside->GetModified(), 0);
    EXPECT_EQ(Text(beside), "X" + std::string(changed).replace(changed.find('0'), 1, "1"));
    EXPECT_FALSE(Exists(journal));
}

TEST_F(Recovery, DiscardRemovesTheJournalAndLaterKeepsIt)
{
    // Each pass makes its own journal, then closes the document and unlinks the file, so the
    // second answer doesn't meet leftovers of the first.
    for (const auto& [answer, kept] : {std::pair{"Discard", false}, std::pair{"Later", true}}) {
        const std::string journal = LeaveJournal();
        Answer({answer});
        const TRef<IServerDocument> document = Host.OpenDocument("Text", Path);
        ASSERT_TRUE(document);
        EXPECT_EQ(Text(document), Original) << answer;
        EXPECT_EQ(document->GetModified(), 0) << answer;
        EXPECT_EQ(Exists(journal), kept) << answer;
        Host.CloseDocument(document.get());
        ::unlink(journal.c_str());
    }
}

TEST_F(Recovery, ADamagedOrMisfittingJournalIsRefusedAndKept)
{
    std::string beyond;
    // Deletes 34 bytes from a 33-byte file: the record itself is well formed, so recovery is
    // offered and fails only when the edit is applied.
    os::AppendDeleteRecord(beyond, 0, int64_t(Original.size()) + 1);
    std::string damaged;
    os::AppendInsertRecord(damaged, 0, "X");
    os::AppendInsertRecord(damaged, 0, "Y");
    // One flipped bit spoils otherwise valid records. This journal is refused outright, so the
    // only button to press is "OK".
    damaged[6] ^= 1;
    for (const auto& [records, recoverAsked] : {std::pair{beyond, true}, std::pair{damaged, false}}) {
        const std::string journal = LeaveJournal(records);
        Answer(recoverAsked ? QStringList{"Recover", "OK"} : QStringList{"OK"});
        const TRef<IServerDocument> document = Host.OpenDocument("Text", Path);
        ASSERT_TRUE(document);
        EXPECT_EQ(Text(document), Original);
        EXPECT_EQ(document->GetModified(), 0);
        EXPECT_TRUE(Exists(journal));
        Host.CloseDocument(document.get());
        ::unlink(journal.c_str());
    }
}

// Typing journals the document within its flush; closing it, the user's discard of its
// changes, leaves none.
TEST_F(Recovery, AModifiedDocumentIsJournalledUntilItIsClosed)
{
    const QDir folder(QString::fromStdString(os::RecoveryFolder()));
    {
        const TRef<IServerDocument> document = Host.OpenDocument("Text", Path);
        ASSERT_TRUE(document);
        char typed[] = "/* typed */";
        QueryRef<ITextEditorCommands>(document)->InsertText(typed, sizeof typed);
        // The journal is written some time after the typing, so events must keep running. The loop
        // ends as soon as a file appears; after ten seconds without one, the count below fails.
        QDeadlineTimer patience(10000);
        while (folder.entryList(QDir::Files).isEmpty() && !patience.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        const QStringList journals = folder.entryList(QDir::Files);
        ASSERT_EQ(journals.size(), 1);
        std::string error;
        const auto journal = os::ReadJournal(os::RecoveryFolder() + "/" + journals[0].toStdString(), error);
        ASSERT_TRUE(journal) << error;
        EXPECT_EQ(journal->Header.Path, Path);
        EXPECT_EQ(journal->Header.Session, os::CurrentSession());
        Host.CloseDocument(document.get());
    }
    // Checked outside the block, when the test's own reference to the document is gone too.
    EXPECT_TRUE(folder.entryList(QDir::Files).isEmpty());
}

// A journal of a session that still runs (the file open in another window of the editor)
// is not offered.
TEST_F(Recovery, TheJournalOfALiveSessionIsNotOffered)
{
    os::TJournalHeader header;
    header.Path = Path;
    // The path matches the file about to be opened, so the running session is what must hold the
    // offer back.
    header.Session = os::CurrentSession();
    os::TJournalWriter writer;
    ASSERT_TRUE(writer.Create(os::NewJournalPath(header), header));
    const TRef<IServerDocument> document = Host.OpenDocument("Text", Path);
    ASSERT_TRUE(document);
    // No Answer is set up in this test, so nothing would press a button if a box did open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(document->GetModified(), 0);
    EXPECT_TRUE(Exists(writer.Path()));
    writer.Remove();
}

} // namespace

// The text window's recovery journal: every kind of edit journalled so that the journal
// made in the file's bytes gives the text, and the journal gone when the text is back at its
// saved state, saved, or closed.
#include "WindowFixtures.h"

#include "editor_window/DiskChangeBar.h"
#include "editor_window/DocumentJournal.h"
#include "platform/os/RecoveryJournal.h"
#include "platform/streaming/Stream.h"
#include "tests/support/PieceStream.h"

#include <QDir>

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace window_test {
namespace {

class DocumentJournal : public WindowTest {
protected:
    void SetUp() override
    {
        // a data folder of its own: the journals it finds are the ones it made
        qputenv("XDG_DATA_HOME", QFile::encodeName(Folder.filePath("data")));
        WindowTest::SetUp();
    }
    void Open(const std::string& bytes)
    {
        WriteFile("a.c", bytes);
        Window->LoadFile(Path("a.c"));
    }
    TDocumentJournal& Journal() { return Window->Journal(); }
    bool HasJournal()
    {
        Journal().Flush();
        return !Journal().JournalPath().empty() && QFileInfo::exists(QString::fromStdString(Journal().JournalPath()));
    }
    // The journal read back and made in the base.
    std::string Recovered(std::string base)
    {
        Journal().Flush();
        std::string error;
        const auto journal = os::ReadJournal(Journal().JournalPath(), error);
        EXPECT_TRUE(journal) << error;
        if (!journal)
            return "(no journal)";
        EXPECT_EQ(journal->Header.Size, int64_t(base.size()));
        EXPECT_EQ(journal->Header.Hash, os::FastHash(base));
        for (const os::TJournalEdit& edit : journal->Edits)
            EXPECT_TRUE(os::ApplyJournalEdit(base, edit));
        return base;
    }
};

const std::string Sample = "int main(void)\n{\n    return 0;\n}\n";

TEST_F(DocumentJournal, EveryKindOfEditMadeInTheFileGivesTheText)
{
    const std::vector<std::pair<const char*, std::function<void(TTextSource&)>>> sessions = {
        {"typing and line breaks", [](TTextSource& s) {
             s.SetCaretPos({4, 2});
             for (char c : std::string("x = 1;"))
                 s.InsertChar(std::string(1, c));
             s.BreakLine();
             s.InsertChar("y");
         }},
        {"deleting", [](TTextSource& s) {
             s.SetCaretPos({2, 0});
             s.DeleteChar();
             s.DeleteCharBack();
             s.DeleteLine();
             s.DeleteWordRight();
         }},
        {"paste", [](TTextSource& s) {
             s.SetSelection({0, 0}, {3, 0});
             s.CopyToClipboard();
             s.SetCaretPos({0, 3});
             s.Paste();
             s.Paste();
         }},
        {"undo and redo", [](TTextSource& s) {
             s.SetCaretPos({0, 1});
             s.InsertText("abc\n");
             s.DeleteLine();
             s.Undo();
             s.Undo();
             s.Redo();
         }},
        {"block indent", [](TTextSource& s) {
             s.SetSelection({0, 0}, {0, 3});
             s.IndentBlock();
             s.IndentBlock();
             s.UnindentBlock();
         }},
        {"replace all", [](TTextSource& s) {
             memo::TSearchOptions options;
             options.TextToFind = "n";
             options.ReplaceWith = "NN";
             options.ReplaceAll = options.InReplace = true;
             options.PromptOnReplace = options.FirstSearch = false;
             s.SetSearchOptions(options);
             s.SetCaretPos({0, 0});
             s.SearchAgain();
         }},
        {"the whole text replaced", [](TTextSource& s) { s.ReplaceText("other\r\ntext"); }},
    };
    for (const auto& [name, edit] : sessions) {
        Open(Sample);
        edit(Source());
        ASSERT_TRUE(Source().Modified()) << name;
        EXPECT_EQ(Recovered(Sample), std::string(Source().Bytes())) << name;
    }
}

TEST_F(DocumentJournal, IsGoneWhenTheTextIsSavedUndoneToItsSavedStateOrClosed)
{
    Open(Sample);
    EXPECT_FALSE(HasJournal());
    Source().InsertChar("a");
    EXPECT_TRUE(HasJournal());
    Source().Undo();
    EXPECT_FALSE(HasJournal()) << "back at the saved text";
    Source().Redo();
    EXPECT_TRUE(HasJournal());
    EXPECT_EQ(Recovered(Sample), "a" + Sample);

    Window->SaveFile("", Path("a.c"));
    EXPECT_FALSE(HasJournal()) << "saved";
    Source().SetCaretPos({0, 1});
    Source().InsertChar("b");
    EXPECT_EQ(Recovered("a" + Sample), std::string(Source().Bytes())) << "from the saved bytes";
    Source().Undo();
    EXPECT_FALSE(HasJournal()) << "back at the text as saved";
    Source().Undo();  // past the save: modified again
    EXPECT_EQ(Recovered("a" + Sample), Sample);

    const std::string journal = Journal().JournalPath();
    Window.reset();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(journal))) << "closed";
    EXPECT_TRUE(QDir(QString::fromStdString(os::RecoveryFolder())).isEmpty());
}

// The host may mark the text unmodified without a save: the text still differs from the
// file, and the journal keeps giving it, on either side of that mark, until the text is the
// file's again.
TEST_F(DocumentJournal, AnUnmodifiedMarkWithoutASaveKeepsTheJournal)
{
    Open(Sample);
    Source().InsertChar("a");
    Source().SetModified(false);
    EXPECT_TRUE(HasJournal()) << "the text is not the file's";
    EXPECT_EQ(Recovered(Sample), "a" + Sample);
    Source().InsertChar("b");
    EXPECT_EQ(Recovered(Sample), "ab" + Sample);
    Source().Undo();
    ASSERT_FALSE(Source().Modified()) << "back at the mark";
    EXPECT_EQ(Recovered(Sample), "a" + Sample);
    Source().Undo();  // past the mark
    EXPECT_EQ(Recovered(Sample), Sample);
    Source().Redo();
    Source().Redo();
    EXPECT_EQ(Recovered(Sample), "ab" + Sample);

    Source().Undo();
    Source().Undo();
    Source().SetModified(false);
    EXPECT_FALSE(HasJournal()) << "the file's text, marked unmodified";
    Source().InsertChar("c");
    EXPECT_EQ(Recovered(Sample), "c" + Sample);
}

TEST_F(DocumentJournal, AFailedSaveKeepsTheJournal)
{
    Open(Sample);
    Source().InsertChar("a");
    EXPECT_THROW(Window->SaveFile("", Path("missing-folder/a.c")), streaming::EStreamError);
    EXPECT_TRUE(HasJournal());
    EXPECT_EQ(Recovered(Sample), "a" + Sample);
}

// A journal that cannot be written leaves the user unprotected: the bar says so, once, and
// again only after a write that succeeded.
TEST_F(DocumentJournal, AJournalThatCannotBeWrittenIsToldOnce)
{
    const auto bar = [this] { return Window->findChild<TDiskChangeBar*>("DiskChangeBar"); };
    const auto barShown = [&] { return bar() && !bar()->isHidden() && bar()->Notice() == TDiskNotice::NoRecovery; };
    Open(Sample);
    WriteFile("not-a-folder", "");
    qputenv("XDG_DATA_HOME", QFile::encodeName(QString::fromStdString(Path("not-a-folder"))));
    Source().InsertChar("a");
    Journal().Flush();
    ASSERT_TRUE(barShown());
    EXPECT_EQ(bar()->findChild<QLabel*>("DiskChangeText")->text(),
              "Unsaved changes to a.c cannot be kept for recovery after a crash: the recovery folder cannot be written.");
    bar()->findChild<QPushButton*>("KeepButton")->click();
    Source().InsertChar("b");
    Journal().Flush();
    EXPECT_FALSE(barShown()) << "told once";

    qputenv("XDG_DATA_HOME", QFile::encodeName(Folder.filePath("data")));
    Source().InsertChar("c");
    EXPECT_TRUE(HasJournal());
    EXPECT_EQ(Recovered(Sample), "abc" + Sample) << "the records kept while failing are written";
    EXPECT_FALSE(barShown());
}

TEST_F(DocumentJournal, ANeverSavedDocumentIsJournalledFromTheEmptyText)
{
    Window->LoadFile("Untitled1.txt");
    Source().InsertText("new\ntext");
    Journal().Flush();
    std::string error;
    const auto journal = os::ReadJournal(Journal().JournalPath(), error);
    ASSERT_TRUE(journal) << error;
    EXPECT_TRUE(journal->Header.NeverSaved);
    EXPECT_EQ(journal->Header.Path, "Untitled1.txt");
    EXPECT_EQ(Recovered(""), "new\ntext");
}

// A text loaded from a stream over the file's is no longer the file's: once edited, the
// journal holds it, also when undone back to the text as loaded, which the file is not.
TEST_F(DocumentJournal, ATextLoadedOverTheFilesIsJournalledWhole)
{
    Open(Sample);
    TPieceStream stream("loaded\n", 7, 3);
    Window->ReadStream(stream);
    EXPECT_FALSE(HasJournal()) << "unmodified";
    Source().InsertChar("x");
    EXPECT_EQ(Recovered(Sample), "xloaded\n");
    Source().Undo();
    ASSERT_FALSE(Source().Modified());
    EXPECT_EQ(Recovered(Sample), "loaded\n");
    Source().Redo();
    EXPECT_EQ(Recovered(Sample), "xloaded\n");
}

TEST_F(DocumentJournal, ADecodedFileIsJournalledInTheTextShownAndRecoveredInto)
{
    Open("caf\xE9\r\n");  // Windows-1252
    Source().SetCaretPos({4, 0});
    Source().InsertChar("s");
    EXPECT_EQ(Recovered("caf\xC3\xA9\r\n"), "caf\xC3\xA9s\r\n");

    const auto again = TTextWindow::Create(nullptr, nullptr);
    again->LoadFile(Path("a.c"));
    std::string error;
    const auto journal = os::ReadJournal(Journal().JournalPath(), error);
    ASSERT_TRUE(journal) << error;
    ASSERT_TRUE(ReplayJournal(again->Source(), *journal));
    ASSERT_TRUE(again->SaveFile("", Path("recovered.c")));
    EXPECT_EQ(ReadFile("recovered.c"), "caf\xE9s\r\n");
}

} // namespace
} // namespace window_test

// The real module's documents and their files on disk, through the host core: another
// program's append, replacement or deletion shows the bar above the text, the document's
// own saves do not, a save over another program's version asks and answers false when the
// user keeps that version, and the bar's Reload keeps the caret and the bookmarks.
#include "E2eSupport.h"

#include "tests/support/DialogDriving.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <array>
#include <fstream>

namespace {

constexpr int Bound = 10000;  // ms: how long a test waits for a watch event at most

class FileOnDisk : public ModuleInHost {
protected:
    FileOnDisk()
    {
        Document = Host.OpenDocument("Text", Path);
        EXPECT_TRUE(Document);
        Commands = QueryRef<ITextEditorCommands>(Document);
        Form = Commands->GetWindow(nullptr, 0);
    }

    void Shell(const char* command) const
    {
        ASSERT_EQ(QProcess::execute("/bin/sh", {"-c", command, "sh", QString::fromStdString(Path)}), 0) << command;
    }
    std::string Bytes() const { return FileBytes(Path); }
    QWidget* Bar() const { return Form->findChild<QWidget*>("DiskChangeBar"); }
    bool BarShown() const { return Bar() && !Bar()->isHidden(); }
    QString BarText() const { return Bar()->findChild<QLabel*>("DiskChangeText")->text(); }
    std::string Run(void (ITextEditorCommands::*command)(char*, int32_t), std::string params = {}) const
    {
        std::array<char, 512> buffer{};
        params.copy(buffer.data(), buffer.size() - 1);
        (Commands.get()->*command)(buffer.data(), int32_t(buffer.size()));
        return buffer.data();
    }

    const std::string Path = WriteFile("watched.c", "int a;\nint b;\nint c;\n");
    TRef<IServerDocument> Document;
    TRef<ITextEditorCommands> Commands;
    QWidget* Form = nullptr;
};

struct TOutsideChange {
    const char* Pins;
    const char* Command;
    const char* Says;
    int32_t Modified;  // a deleted file's only copy is the text: the document says it has unsaved changes
};

const TOutsideChange OutsideChanges[] = {
    {"append", "echo 'int d;' >> \"$1\"", "watched.c was changed on disk by another program.", 0},
    {"replace by rename", "printf 'new\\n' > \"$1.new\" && mv \"$1.new\" \"$1\"",
     "watched.c was changed on disk by another program.", 0},
    {"delete", "rm \"$1\"", "watched.c was deleted on disk. Save writes it again.", -1},
};

} // namespace

TEST_F(FileOnDisk, AnotherProgramsChangeShowsTheBar)
{
    for (const TOutsideChange& change : OutsideChanges) {
        SCOPED_TRACE(change.Pins);
        std::ofstream(Path, std::ios::binary) << "int a;\n";
        AnswerNextBox("Yes");
        ASSERT_NE(Commands->Reload(nullptr, 0), 0);
        ASSERT_FALSE(BarShown());
        Shell(change.Command);
        ASSERT_TRUE(QTest::qWaitFor([&] { return BarShown(); }, Bound));
        EXPECT_EQ(BarText(), change.Says) << "in a bar of the editor's form";
        EXPECT_EQ(Document->GetModified(), change.Modified) << "the text is the one loaded";
    }
}

TEST_F(FileOnDisk, OwnSaveShowsNoBar)
{
    char text[] = "// edit\n";
    Commands->InsertText(text, sizeof text);
    ASSERT_NE(Document->SaveDocument(""), 0);
    EXPECT_EQ(Bytes(), "// edit\nint a;\nint b;\nint c;\n");
    // A document whose file is made after the save hears of it after the save's events.
    const std::string later = Path + ".later";
    const TRef<IServerDocument> second = Host.OpenDocument("Text", later);
    QWidget* secondForm = QueryRef<ITextEditorCommands>(second)->GetWindow(nullptr, 0);
    std::ofstream(later) << "made\n";
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondForm->findChild<QWidget*>("DiskChangeBar") != nullptr; }, Bound));
    EXPECT_FALSE(BarShown());
}

TEST_F(FileOnDisk, SaveOverAChangedFileAsksAndNoKeepsTheOtherProgramsBytes)
{
    char text[] = "// mine\n";
    Commands->InsertText(text, sizeof text);
    Shell("echo '// theirs' >> \"$1\"");
    AnswerNextBox("No");
    EXPECT_EQ(Document->SaveDocument(""), 0) << "the host is told that nothing was saved";
    EXPECT_EQ(Bytes(), "int a;\nint b;\nint c;\n// theirs\n");
    EXPECT_NE(Document->GetModified(), 0);
    AnswerNextBox("Yes");
    EXPECT_NE(Document->SaveDocument(""), 0);
    EXPECT_EQ(Bytes(), "// mine\nint a;\nint b;\nint c;\n");
}

TEST_F(FileOnDisk, ReloadFromTheBarKeepsTheCaretAndTheBookmarks)
{
    Run(&ITextEditorCommands::GotoLineFromParams, "NewLineNumber=2");
    Run(&ITextEditorCommands::ToggleBookmark1);
    Run(&ITextEditorCommands::CaretRight);
    Run(&ITextEditorCommands::CaretRight);
    const std::string caret = Caret(Document);
    Shell("printf 'int A;\\nint B;\\nint C;\\nint D;\\n' > \"$1.new\" && mv \"$1.new\" \"$1\"");
    ASSERT_TRUE(QTest::qWaitFor([&] { return BarShown(); }, Bound));
    Bar()->findChild<QPushButton*>("ReloadButton")->click();
    EXPECT_FALSE(BarShown());
    std::array<char, 64> line{};
    QueryRef<ITextDocumentAccess>(Document)->GetLine(2, line.data(), int32_t(line.size()));
    EXPECT_STREQ(line.data(), "int C;");
    EXPECT_EQ(Caret(Document), caret);
    Run(&ITextEditorCommands::CaretDocumentStart);
    Run(&ITextEditorCommands::GotoBookmark1);
    EXPECT_EQ(Caret(Document).substr(0, 2), "2:") << "bookmark 1 is still on line 2";
}

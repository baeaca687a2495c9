/*
 * Loads and saves files in the fixture's folder and checks what becomes of the bytes, the document
 * name, the modified flag and the marks. Several tests make a save or a read fail, through a size
 * limit, a closed folder, another user's rights or a breaking stream, and expect both the old file
 * and the text in the window to survive. The others cover what preparing for a file name sets up,
 * which line break is used, and how shared preferences reach the parser and the view. In SaveFile
 * the second argument is the path written.
 */
#include "tests/editor_window/WindowFixtures.h"
#include "platform/os/AtomicFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/OddFiles.h"
#include "tests/support/OtherUser.h"
#include "tests/support/PieceStream.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/StreamErrors.h"

#include <QDir>

#include <cerrno>

using window_test::WindowTest;

namespace {

using TextWindowFile = WindowTest;

} // namespace

TEST_F(TextWindowFile, LoadAndSaveGiveBackEveryByte)
{
    for (const TOddFile& file : OddFiles) {
        SCOPED_TRACE(file.Pins);
        // The same name is used for each row, so every load also has to replace the text of the
        // one before.
        WriteFile("odd.c", file.Bytes);
        ASSERT_TRUE(Window->LoadFile(Path("odd.c")));
        // In other encodings the engine's text is a conversion and need not equal the file's
        // bytes, so only the saved copy is compared.
        if (Window->Encoding() == text::TEncoding{}) {  // UTF-8: the engine holds the bytes themselves
            EXPECT_EQ(Source().SaveToBytes(), file.Bytes);
        }
        EXPECT_FALSE(Source().Modified());
        // Saving under a second name proves that the bytes were written by the save; the loaded
        // file would match in any case.
        ASSERT_TRUE(Window->SaveFile("ignored", Path("copy.c")));
        EXPECT_EQ(ReadFile("copy.c"), file.Bytes);
    }
}

TEST_F(TextWindowFile, AVeryLongLineSavesAsItWasAfterEndHomeTypingAndUndo)
{
    std::string line;
    // Builds one line of at least 1,048,576 bytes without a break. Tabs, two-byte letters, strings
    // and comments make columns differ from byte offsets and give the parser work along the whole
    // line.
    for (int i = 0; line.size() < (1u << 20); ++i)
        line += "int f" + std::to_string(i) + "(int a){return a*\"\xc3\xa9\t\";}/*x*/";
    WriteFile("long.c", line);
    ASSERT_TRUE(Window->LoadFile(Path("long.c")));
    Source().MoveCaret(memo::TMovement::LineEnd);
    Source().MoveCaret(memo::TMovement::LineStart);
    EXPECT_EQ(Source().CaretPos(), (memo::TPoint{0, 0}));
    Source().MoveCaret(memo::TMovement::LineEnd);
    // Typed at the far end, where a wrong offset would put the letter in the middle of the line.
    Source().InsertChar("x");
    EXPECT_EQ(Source().SaveToBytes(), line + "x");
    Source().Undo();
    ASSERT_TRUE(Window->SaveFile("ignored", Path("long-copy.c")));
    EXPECT_EQ(ReadFile("long-copy.c"), line);
    // Still one line: neither the load nor the save may break it up.
    EXPECT_EQ(Window->LineCount(), 1);
}

TEST_F(TextWindowFile, MissingFileOrBareNameOpensAnEmptyTextUnderThatName)
{
    WriteFile("here.c", "text");
    // The second name belongs to an existing file but is given without its folder, and it must not
    // be read either.
    for (const std::string& name : {Path("missing.c"), std::string("here.c")}) {
        SCOPED_TRACE(name);
        // The old text shows whether the load touched the engine: LoadFile answers true and takes
        // the name, but the text stays.
        SetText("old");
        EXPECT_TRUE(Window->LoadFile(name));
        EXPECT_EQ(Source().SaveToBytes(), "old") << "nothing is read";
        EXPECT_EQ(Source().DocumentName(), name);
        EXPECT_FALSE(Source().Modified());
    }
}

TEST_F(TextWindowFile, SaveWritesTheWindowsFileNameNotTheGivenText)
{
    SetText("body\n");
    // The first argument names another path to show that it does not choose the file: only own.c
    // is written, and it becomes the document's name.
    ASSERT_TRUE(Window->SaveFile(Path("other.c"), Path("own.c")));
    EXPECT_EQ(ReadFile("own.c"), "body\n");
    EXPECT_EQ(ReadFile("other.c"), "(unreadable)");
    EXPECT_EQ(Source().DocumentName(), Path("own.c"));
}

TEST_F(TextWindowFile, FailedSaveKeepsTheOldFileAndTheTextModified)
{
    WriteFile("doc.c", "old text");
    ASSERT_TRUE(Window->LoadFile(Path("doc.c")));
    Source().SetCaretPos({0, 0});
    // 8192 bytes are twice the limit set below, so the save cannot succeed.
    Source().InsertText(std::string(8192, 'x'));
    ASSERT_TRUE(Source().Modified());
    {
        // Holds for this block only, so that the checks after it run without the limit.
        TFileSizeLimit limit(4096);
        EXPECT_EQ(StreamErrorOf([&] { Window->SaveFile("", Path("doc.c")); }),
                  "Cannot write file \"" + Path("doc.c") + "\": File too large. The file on disk is unchanged.");
    }
    EXPECT_EQ(ReadFile("doc.c"), "old text");
    EXPECT_TRUE(Source().Modified());

    ReadOnlyFolder readOnly(Folder.path());
    // Where the folder still accepts new files, the refusal below cannot be provoked.
    if (!readOnly.Active())
        GTEST_SKIP() << "this file system lets every write through";
    const std::string refused = StreamErrorOf([&] { Window->SaveFile("", Path("new.c")); });
    // Either error code may be the system's reason for refusing, so both messages are accepted.
    EXPECT_TRUE(refused == os::SaveFailureMessage(Path("new.c"), EACCES)
                || refused == os::SaveFailureMessage(Path("new.c"), EPERM))
        << refused;
    EXPECT_EQ(ReadFile("new.c"), "(unreadable)");
    EXPECT_TRUE(Source().Modified());
}

// As a user who may write the file but not its folder: the save writes the file in place;
// a file the user may not write stays as it was, and the message says why.
TEST_F(TextWindowFile, AUserWhoMayNotWriteTheFolderSavesTheFileInPlace)
{
    if (!CanRunAsOtherUser())
        GTEST_SKIP() << "only the super-user can act as another user here";
    QTemporaryDir data;
    ASSERT_TRUE(GiveToOtherUser(data.path(), 0700));
    // Points the data folder at one the other user owns; it is searched for left-over copies at
    // the end.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    // Others may list and enter the folder but not create, rename or remove entries, so the file
    // cannot be replaced by a new one and has to be written in place.
    ASSERT_TRUE(QFile::setPermissions(Folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                         | QFile::ReadOther | QFile::ExeOther));
    const struct {
        mode_t Mode;
        std::string Answer;
        std::string Bytes;
    } cases[] = {
        {0666, "saved", "new text"},
        {0644, os::SaveFailureMessage(Path("doc.c"), EACCES), "old text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode);
        WriteFile("doc.c", "old text");
        ASSERT_TRUE(Window->LoadFile(Path("doc.c")));
        // The mode decides the outcome: 0666 lets others write the file, 0644 lets only its owner.
        ASSERT_EQ(::chmod(Path("doc.c").c_str(), c.Mode), 0);
        SetText("new text");
        // The flag is checked inside the call and folded into the answer. A save without an error
        // that left the text modified would answer "(none)", which matches neither row.
        const std::string answer = RunAsOtherUser([&] {
            const std::string error = StreamErrorOf([&] { Window->SaveFile("", Path("doc.c")); });
            return error == "(none)" && !Source().Modified() ? "saved" : error;
        });
        EXPECT_EQ(answer, c.Answer);
        EXPECT_EQ(ReadFile("doc.c"), c.Bytes);
        // Hidden files are listed too, so a temporary file left behind would show up.
        EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.c"});
    }
    EXPECT_EQ(QDir(data.filePath("Corvane/Old copies")).entryList(QDir::Files), QStringList());
    // The environment belongs to the whole process, so the setting must not reach later tests.
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(TextWindowFile, AStreamThatFailsMidwayKeepsTheTextItsCaretAndItsModifiedFlag)
{
    SetText("kept\nlines\n");
    Source().SetCaretPos({2, 1});
    // Gives the text an edit to lose: "lines" becomes "li!nes" and the caret moves to column 3.
    Source().InsertText("!");
    const std::string incoming(5000, 'n');
    TPieceStream stream(incoming, int64_t(incoming.size()), 1024, 3000);
    // ReadStream has to leave the present text alone until the incoming one has arrived whole; the
    // three checks below would fail if it emptied or partly filled the engine first.
    EXPECT_EQ(StreamErrorOf([&] { Window->ReadStream(stream); }), "Stream read error");
    EXPECT_EQ(Source().SaveToBytes(), "kept\nli!nes\n");
    EXPECT_EQ(Source().CaretPos(), (memo::TPoint{3, 1}));
    EXPECT_TRUE(Source().Modified());
}

TEST_F(TextWindowFile, LanguageKeyIsTheExtensionWithoutItsDot)
{
    // The key starts after the last dot of the file name and keeps its case. A dot in a folder
    // name does not count, and a leading dot does: ".hidden" gives "hidden".
    const struct {
        const char* Name;
        const char* Key;
    } cases[] = {
        {"/src/main.c", "c"},
        {"/src/Makefile", ""},
        {"/src/archive.tar.GZ", "GZ"},
        {"/src.d/noext", ""},
        {"/src/.hidden", "hidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(Window->PrepareForFile(c.Name));
        EXPECT_EQ(Source().Extension(), c.Key);
    }
}

TEST_F(TextWindowFile, PreparingClearsBookmarksAndModifiedAndLoadsTheLanguage)
{
    SetText("int main;\nx\n");
    Window->ToggleBookmark(3);
    Source().InsertText("y");
    ASSERT_TRUE(Source().Modified());
    ASSERT_EQ(Window->Bookmark(3), 0);

    Window->PrepareForFile(Path("main.c"));
    EXPECT_EQ(Window->Bookmark(3), -1);
    EXPECT_FALSE(Source().Modified());
    EXPECT_GT(Window->Parser().SyntaxScheme().FontTable.Count(), 0u) << "the C scheme is loaded";
    EXPECT_GT(Source().CodeTemplates().Count(), 0);

    // An unknown extension must clear the C scheme and its templates, not leave them from the file
    // before.
    Window->PrepareForFile(Path("notes.unknownext"));
    EXPECT_EQ(Window->Parser().SyntaxScheme().FontTable.Count(), 0u) << "no language: an empty scheme";
    EXPECT_EQ(Source().CodeTemplates().Count(), 0);
}

TEST_F(TextWindowFile, ANewFileGetsTheLinuxLineBreakAndALoadedOneKeepsItsOwn)
{
    // new.c does not exist yet, so there is no line break to take over and LineBreak adds a plain
    // LF.
    ASSERT_TRUE(Window->LoadFile(Path("new.c")));
    Source().InsertText("one\ntwo");
    Source().LineBreak();
    ASSERT_TRUE(Window->SaveFile("", Path("new.c")));
    EXPECT_EQ(ReadFile("new.c"), "one\ntwo\n");

    WriteFile("dos.c", "a\r\n");
    ASSERT_TRUE(Window->LoadFile(Path("dos.c")));
    Source().SetCaretPos({1, 0});
    // Breaking after "a" adds a second CR LF, as the loaded file uses that one.
    Source().LineBreak();
    EXPECT_EQ(Source().SaveToBytes(), "a\r\n\r\n");
}

TEST_F(TextWindowFile, LoadingAgainDropsTheMarksAndBookmarks)
{
    WriteFile("marks.c", "a\nb\nc\n");
    ASSERT_TRUE(Window->LoadFile(Path("marks.c")));
    View().SetBreakpoint(1);
    View().SetErrorLine(2);
    Source().SetCaretPos({0, 1});
    Window->ToggleBookmark(4);
    // Loading the same path counts as a fresh load: a breakpoint, an error mark and a bookmark are
    // all set by now, and none may remain.
    ASSERT_TRUE(Window->LoadFile(Path("marks.c")));
    for (int32_t line = 0; line < Window->LineCount(); ++line)
        EXPECT_EQ(Source().LineImages(line), 0) << line;
    EXPECT_EQ(Window->Bookmark(4), -1);
}

TEST_F(TextWindowFile, PreferencesReachTheParserAndTheView)
{
    preferences::TTextEditorPreferences& shared = preferences::SharedPreferences();
    shared.WindowColor = graphics::RGB(10, 20, 30);
    shared.Font.Name = "DejaVu Sans Mono";
    shared.Font.SetSize(14);
    shared.TabStops = "3,9";
    // The shared preferences are changed in place above; this call hands them to the window's
    // parser and view.
    Window->ApplyPreferences();
    EXPECT_EQ(Window->Parser().DefaultAttr().BackColor, graphics::RGB(10, 20, 30));
    EXPECT_EQ(Window->Parser().DefaultAttr().Font.Name, "DejaVu Sans Mono");
    EXPECT_EQ(Window->Parser().DefaultAttr().Font.Size(), 14);
    EXPECT_EQ(Window->Parser().DefaultAttr().FontID, 0);
    EXPECT_EQ(View().Color(), graphics::RGB(10, 20, 30));
    EXPECT_EQ(View().TabStops(), "3,9");
    EXPECT_TRUE(View().Preferences == shared);
}

// The real module library loaded by the host core: documents opened, edited, saved, reloaded
// and closed through the host protocol, bytes kept exactly, failed saves losing nothing,
// preferences kept in step between documents and modules, and the commands' effects.
#include "E2eSupport.h"

#include "host_runtime/ParameterStrings.h"
#include "host_runtime/RT_ClientServerInterface.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/OddFiles.h"
#include "tests/support/ReadOnlyFolder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <array>

namespace {

// Drives the real module through the host: a test writes a file into its folder, opens it as kind
// "Text", reaches the command and text interfaces by querying the document, then reads results
// back from the file, the clipboard or the reply buffer. The helpers keep no state of their own;
// host, window and folder are used from the base fixture. Commands act on the document's current
// caret and selection, so the order of calls within a test matters. A test that expects a modal
// box must arrange the answer before the call that shows it.
class NorvikDocument : public ModuleInHost {
protected:
    TRef<IServerDocument> Open(const std::string& Path)
    {
        return Host.OpenDocument("Text", Path);
    }
    static TRef<ITextEditorCommands> Commands(const TRef<IServerDocument>& Document)
    {
        return QueryRef<ITextEditorCommands>(Document);
    }
    static TRef<ITextDocumentAccess> Access(const TRef<IServerDocument>& Document)
    {
        return QueryRef<ITextDocumentAccess>(Document);
    }
    static std::string Line(const TRef<IServerDocument>& Document, int32_t Index)
    {
        std::array<char, 4096> buffer{};
        const int32_t length = Access(Document)->GetLine(Index, buffer.data(), int32_t(buffer.size()));
        return length < 0 ? "<none>" : std::string(buffer.data(), std::size_t(length));
    }
    // Runs "Command=<Name>" of the window's command protocol and answers its reply.
    static std::string Query(const TRef<IServerDocument>& Document, const std::string& Name)
    {
        // Request and reply share this buffer. It starts zeroed and at most 511 characters are
        // copied in, so the request is terminated whatever the length of Name.
        std::array<char, 512> buffer{};
        ("Command=" + Name).copy(buffer.data(), buffer.size() - 1);
        Commands(Document)->ProcessCommand(buffer.data(), int32_t(buffer.size()));
        return buffer.data();
    }
};

TEST_F(NorvikDocument, HasThePanelViewFirstThenTheEditorView)
{
    const TRef<IServerDocument> document = Open(WriteFile("views.c", "int a;\n"));
    ASSERT_TRUE(document);
    // The order is part of what is checked: index 0 must be the panel and index 1 the editor, and
    // both are fetched by these indexes below.
    ASSERT_EQ(document->GetViewCount(), 2);
    TRef<IServerDocumentView> panel, editor;
    document->GetView(0, panel.Slot());
    document->GetView(1, editor.Slot());
    EXPECT_STREQ(panel->GetViewName(), "CSearchPanel");
    EXPECT_EQ(panel->IsPanel(), ProtocolTrue);
    EXPECT_STREQ(editor->GetViewName(), "CEditor");
    EXPECT_EQ(editor->IsPanel(), 0);
    TRef<IServerModule> module;
    document->GetServerModule(module.Slot());
    EXPECT_STREQ(module->GetModuleName(), "Norvik");
}

TEST_F(NorvikDocument, OpenEditSaveReloadClose)
{
    const std::string path = WriteFile("edit.c", "int a;\nint b;\n");
    const TRef<IServerDocument> document = Open(path);
    ASSERT_TRUE(document);
    // Two line breaks make three lines: the empty text after the last "\n" counts as a line too.
    EXPECT_EQ(Access(document)->GetLineCount(), 3);
    EXPECT_EQ(Line(document, 1), "int b;");
    EXPECT_EQ(document->GetModified(), 0);
    // The state flag runs opposite to the modified flag: ProtocolTrue while there is nothing to
    // save, 0 once the insertion below has changed the text.
    EXPECT_EQ(document->GetStateFlag(), ProtocolTrue);

    char text[] = "/* new */ ";
    // The size passed includes the terminating zero, which does not become part of the text. A
    // newly opened document has its caret at the start, so the comment lands before "int a;".
    Commands(document)->InsertText(text, sizeof text);
    EXPECT_EQ(Line(document, 0), "/* new */ int a;");
    EXPECT_NE(document->GetModified(), 0);
    EXPECT_EQ(document->GetStateFlag(), 0);

    EXPECT_NE(document->SaveDocument("ignored.c"), 0);
    EXPECT_EQ(FileBytes(path), "/* new */ int a;\nint b;\n");
    EXPECT_FALSE(QFile::exists(Folder.filePath("ignored.c"))) << "the document's own name is written";
    EXPECT_EQ(document->GetModified(), 0);

    Commands(document)->DeleteLine(nullptr, 0);
    AnswerNextBox("No");
    // A refused reload answers ProtocolFalse and leaves the text alone; the accepted one below
    // answers nonzero and also clears the modified flag.
    EXPECT_EQ(Commands(document)->Reload(nullptr, 0), ProtocolFalse);
    EXPECT_EQ(Line(document, 0), "int b;") << "No keeps the edit";
    AnswerNextBox("Yes");
    EXPECT_NE(Commands(document)->Reload(nullptr, 0), 0);
    EXPECT_EQ(Line(document, 0), "/* new */ int a;") << "Yes reads the file again";
    EXPECT_EQ(document->GetModified(), 0);

    // A nonzero value other than 1 must also read back as modified. The document is then closed in
    // that state, with no answer arranged for a box.
    document->SetModified(7);
    EXPECT_NE(document->GetModified(), 0);
    Host.CloseDocument(document.get());
    // The module's count drops at the close although this test still holds a reference to the
    // document: it counts open documents, not living objects.
    EXPECT_EQ(Host.Modules()[0]->Module->GetDocumentCount(), 0);
}

TEST_F(NorvikDocument, OddFilesComeBackByteForByte)
{
    for (const TOddFile& row : OddFiles) {
        SCOPED_TRACE(row.Pins);
        const std::string path = WriteFile(row.Name, row.Bytes);
        const TRef<IServerDocument> document = Open(path);
        ASSERT_TRUE(document);
        // The first save comes before any edit, so it shows that loading and writing alone change
        // no byte. The second save, after an insertion and its removal, covers the path through
        // the editor's changes.
        document->SaveDocument("");
        EXPECT_EQ(FileBytes(path), row.Bytes) << "saved as loaded";
        char x[] = "x";
        // "x" goes in at the start of the text and the deletion backwards takes that same
        // character out, leaving the content equal but the document edited.
        Commands(document)->InsertText(x, sizeof x);
        Commands(document)->DeleteCharBack(nullptr, 0);
        document->SaveDocument("");
        EXPECT_EQ(FileBytes(path), row.Bytes) << "an edit undone by hand keeps every other byte";
        Host.CloseDocument(document.get());
    }
}

TEST_F(NorvikDocument, FailedSaveKeepsTheOldFileAndTheEdits)
{
    // The 2000 bytes already exceed the 1024 allowed further down, and the insertion makes the
    // text longer still, so the save under the limit has to fail. The file is written and opened
    // before the limit applies.
    const std::string path = WriteFile("kept.c", std::string(2000, 'k'));
    const TRef<IServerDocument> document = Open(path);
    char more[] = "more text that makes the file longer than the limit";
    Commands(document)->InsertText(more, sizeof more);
    // Stays in place if the save throws nothing, so the comparison below then fails with a
    // readable value.
    std::string failure = "(none)";
    {
        // Lives for this block: the limit must be gone before the later save, which writes more
        // than 1024 bytes and has to succeed.
        const TFileSizeLimit limit(1024);
        try {
            document->SaveDocument("");
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    EXPECT_EQ(failure, "Cannot write file \"" + path + "\": File too large. The file on disk is unchanged.");
    EXPECT_EQ(FileBytes(path), std::string(2000, 'k')) << "the old file is intact";
    EXPECT_NE(document->GetModified(), 0) << "the edit is still unsaved";
    {
        // Once the disk takes it, the save goes through, in a folder that refuses new files too.
        const ReadOnlyFolder folder(Folder.path());
        // This save has to succeed without creating a new file beside kept.c, so it cannot depend
        // on a temporary file in the same folder.
        EXPECT_NE(document->SaveDocument(""), 0);
    }
    // One less than the array's size, because the terminator of the inserted text must not reach
    // the file.
    EXPECT_EQ(FileBytes(path).substr(0, sizeof more - 1), more);
    EXPECT_EQ(document->GetModified(), 0);
}

TEST_F(NorvikDocument, AnswersThatDoNotFitAreRefused)
{
    const TRef<IServerDocument> document = Open(WriteFile("answers.c", "a fairly long first line\nb\n"));
    std::array<char, 64> buffer{};
    // TransferText: "Size" added to "GetSize=1" needs more than 10 bytes.
    std::string("GetSize=1").copy(buffer.data(), 9);
    // Ten bytes hold the nine characters of the request and its terminator, with no room for an
    // answer. The same buffer is then offered at its full 64 bytes, which works because the
    // refused call left the request intact.
    Commands(document)->TransferText(buffer.data(), 10);
    EXPECT_STREQ(buffer.data(), "GetSize=1") << "too small: untouched";
    Commands(document)->TransferText(buffer.data(), int32_t(buffer.size()));
    EXPECT_NE(std::string(buffer.data()).find("Size="), std::string::npos) << buffer.data();

    // TransferText with a line that does not fit.
    buffer.fill(0);
    std::string("LineNumber=0").copy(buffer.data(), 12);
    // Thirteen bytes are the twelve characters of "LineNumber=0" and the terminator, while the
    // line asked for has 24 characters.
    Commands(document)->TransferText(buffer.data(), 13);
    EXPECT_STREQ(buffer.data(), "LineNumber=0");

    // ProcessCommand: the list of breakpoints is added to the request, and does not fit.
    buffer.fill(0);
    std::string("Command=BreakPoint|Action=Add").copy(buffer.data(), buffer.size() - 1);
    // Adds a breakpoint so that the list asked for below has an entry; it is the one counted in
    // "TotalBreakPoints=1".
    Commands(document)->ProcessCommand(buffer.data(), int32_t(buffer.size()));
    std::array<char, 256> list{};
    const std::string request = "Command=BreakPoint|Action=GetAllBreakPoints";
    request.copy(list.data(), list.size() - 1);
    // The size covers the request and its terminator exactly, so any entry added to it would not
    // fit. The request must come back unchanged, and is sent again from the same buffer with all
    // 256 bytes.
    Commands(document)->ProcessCommand(list.data(), int32_t(request.size() + 1));
    EXPECT_EQ(list.data(), request);
    Commands(document)->ProcessCommand(list.data(), int32_t(list.size()));
    EXPECT_NE(std::string(list.data()).find("TotalBreakPoints=1"), std::string::npos) << list.data();

    // GetCrossProbeTarget: a selection that does not fit.
    Commands(document)->SelectLine(nullptr, 0);
    // Clears the breakpoint request still in the buffer; otherwise the empty string expected below
    // would not show that nothing was written.
    buffer.fill(0);
    Commands(document)->GetCrossProbeTarget(buffer.data(), 8);
    EXPECT_STREQ(buffer.data(), "");

    // GetLine: too short a buffer stays untouched; the length says how much room it needs.
    std::array<char, 8> shortBuffer{'u', 'n', 't', 'o', 'u', 'c', 'h', 0};
    // "a fairly long first line" has 24 characters, and the answer leaves out the terminator, so a
    // buffer for it needs 25 bytes. Eight bytes are too few, and "untouch" must survive.
    EXPECT_EQ(Access(document)->GetLine(0, shortBuffer.data(), int32_t(shortBuffer.size())), 24);
    EXPECT_STREQ(shortBuffer.data(), "untouch");
    EXPECT_EQ(Access(document)->GetLine(-1, shortBuffer.data(), 8), -1);
    EXPECT_EQ(Access(document)->GetLine(3, shortBuffer.data(), 8), -1);
}

} // namespace

namespace {

using TCommand = void (ITextEditorCommands::*)(char*, int32_t);

// One row: commands that set the scene on the text "alpha beta\ngamma delta\nend" (caret at
// its start), the command under test, and what shows afterwards: the first two lines, the
// caret ("line:column"), and the selection as a copy puts it on the clipboard ("-" when
// nothing is selected).
struct TCommandRow {
    // Also becomes the test's name once the characters other than letters and digits are removed,
    // so names must still differ after that.
    const char* Name;
    // Run in order with a null buffer and size 0, as is Command, so a row can use just those
    // commands that work without parameters.
    std::vector<TCommand> Setup;
    TCommand Command;
    const char* Line0;
    const char* Line1;
    const char* Caret;
    const char* Selection;
};

using C = ITextEditorCommands;

// Rows worth tracing: for Paste, cutting "alpha " leaves "beta", the caret goes to column 4, and
// pasting six characters gives "betaalpha " with the caret at 10. BreakLine and NewLine split the
// text alike, but the first leaves the caret at 0:6 and the second moves it to 1:0. GotoBookmark3
// selects the bookmarked line and puts the caret at its start, not at the column where the
// bookmark was set; once the bookmark is cleared, it selects the line the caret is in.
const TCommandRow CommandRows[] = {
    {"CaretRight", {}, &C::CaretRight, "alpha beta", "gamma delta", "0:1", "-"},
    {"CaretWordRight", {}, &C::CaretWordRight, "alpha beta", "gamma delta", "0:6", "-"},
    {"CaretLineEnd", {}, &C::CaretLineEnd, "alpha beta", "gamma delta", "0:10", "-"},
    {"CaretDown", {}, &C::CaretDown, "alpha beta", "gamma delta", "1:0", "-"},
    {"CaretUp", {&C::CaretDown, &C::CaretRight}, &C::CaretUp, "alpha beta", "gamma delta", "0:1", "-"},
    {"CaretLeft", {&C::CaretLineEnd}, &C::CaretLeft, "alpha beta", "gamma delta", "0:9", "-"},
    {"CaretWordLeft", {&C::CaretLineEnd}, &C::CaretWordLeft, "alpha beta", "gamma delta", "0:6", "-"},
    {"CaretLineStart", {&C::CaretLineEnd}, &C::CaretLineStart, "alpha beta", "gamma delta", "0:0", "-"},
    {"CaretDocumentEnd", {}, &C::CaretDocumentEnd, "alpha beta", "gamma delta", "2:3", "-"},
    {"CaretTextEnd", {}, &C::CaretTextEnd, "alpha beta", "gamma delta", "2:3", "-"},
    {"CaretDocumentStart", {&C::CaretDocumentEnd}, &C::CaretDocumentStart, "alpha beta", "gamma delta", "0:0", "-"},
    {"SelectRight", {}, &C::SelectRight, "alpha beta", "gamma delta", "0:1", "a"},
    {"SelectWordRight", {}, &C::SelectWordRight, "alpha beta", "gamma delta", "0:6", "alpha "},
    {"SelectLineEnd", {}, &C::SelectLineEnd, "alpha beta", "gamma delta", "0:10", "alpha beta"},
    {"SelectDown", {}, &C::SelectDown, "alpha beta", "gamma delta", "1:0", "alpha beta\n"},
    {"SelectLeft", {&C::CaretLineEnd}, &C::SelectLeft, "alpha beta", "gamma delta", "0:9", "a"},
    {"SelectDocumentEnd", {&C::CaretDown}, &C::SelectDocumentEnd, "alpha beta", "gamma delta", "2:3", "gamma delta\nend"},
    {"SelectWord", {}, &C::SelectWord, "alpha beta", "gamma delta", "0:5", "alpha"},
    {"ColumnSelectDown", {&C::ColumnSelectRight}, &C::ColumnSelectDown, "alpha beta", "gamma delta", "1:1", "a\ng"},
    {"DeleteChar", {}, &C::DeleteChar, "lpha beta", "gamma delta", "0:0", "-"},
    {"DeleteCharBack", {&C::CaretRight}, &C::DeleteCharBack, "lpha beta", "gamma delta", "0:0", "-"},
    {"DeleteLine", {}, &C::DeleteLine, "gamma delta", "end", "0:0", "-"},
    {"DeleteToLineEnd", {&C::CaretWordRight}, &C::DeleteToLineEnd, "alpha ", "gamma delta", "0:6", "-"},
    {"DeleteWordRight", {}, &C::DeleteWordRight, "beta", "gamma delta", "0:0", "-"},
    {"DeleteWordLeft", {&C::CaretLineEnd}, &C::DeleteWordLeft, "alpha ", "gamma delta", "0:6", "-"},
    {"DeleteSelection", {&C::SelectWordRight}, &C::DeleteSelection, "beta", "gamma delta", "0:0", "-"},
    {"BreakLine", {&C::CaretWordRight}, &C::BreakLine, "alpha ", "beta", "0:6", "-"},
    {"NewLine", {&C::CaretWordRight}, &C::NewLine, "alpha ", "beta", "1:0", "-"},
    {"UpperCaseWord", {&C::CaretRight}, &C::UpperCaseWord, "ALPHA beta", "gamma delta", "0:1", "-"},
    {"UpperCaseSelection", {&C::SelectDown}, &C::UpperCaseSelection, "ALPHA BETA", "gamma delta", "1:0", "ALPHA BETA\n"},
    {"QuoteSelection", {&C::SelectDown}, &C::QuoteSelection, ">alpha beta", "gamma delta", "1:0", ">alpha beta\n"},
    {"CutToClipboard", {&C::SelectWordRight}, &C::CutToClipboard, "beta", "gamma delta", "0:0", "-"},
    {"Paste", {&C::SelectWordRight, &C::CutToClipboard, &C::CaretLineEnd}, &C::Paste, "betaalpha ", "gamma delta", "0:10", "-"},
    {"DuplicateSelection", {&C::SelectWordRight}, &C::DuplicateSelection, "alpha alpha beta", "gamma delta", "0:6", "-"},
    {"Undo", {&C::DeleteLine}, &C::Undo, "alpha beta", "gamma delta", "1:0", "-"},
    {"Redo", {&C::DeleteLine, &C::Undo}, &C::Redo, "gamma delta", "end", "0:0", "-"},
    {"SelectAll", {}, &C::SelectAll, "alpha beta", "gamma delta", "2:3", "alpha beta\ngamma delta\nend"},
    {"GotoBookmark3", {&C::CaretRight, &C::ToggleBookmark3, &C::CaretDocumentEnd}, &C::GotoBookmark3, "alpha beta", "gamma delta", "0:0", "alpha beta\n"},
    {"GotoBookmark3 after ClearBookmark3", {&C::ToggleBookmark3, &C::ClearBookmark3, &C::CaretDown}, &C::GotoBookmark3, "alpha beta", "gamma delta", "1:0", "gamma delta\n"},
    {"ScrollDown", {&C::CaretRight}, &C::ScrollDown, "alpha beta", "gamma delta", "0:1", "-"},
    {"Reserved", {&C::SelectWord}, &C::Reserved, "alpha beta", "gamma delta", "0:5", "alpha"},
    {"RefreshBookmarkIndicators", {&C::SelectWord}, &C::RefreshBookmarkIndicators, "alpha beta", "gamma delta", "0:5", "alpha"},
};

// Googletest builds a new fixture for each row, but the clipboard belongs to the application and
// outlives it. The Paste row therefore fills the clipboard itself instead of relying on an earlier
// row.
class NorvikCommandRows : public NorvikDocument, public ::testing::WithParamInterface<TCommandRow> {};

TEST_P(NorvikCommandRows, ShowTheirEffect)
{
    const TCommandRow& row = GetParam();
    // There is no line break after "end", so the end of the document is 2:3, the caret that the
    // rows for the document's end and SelectAll expect.
    const TRef<IServerDocument> document = Open(WriteFile("rows.c", "alpha beta\ngamma delta\nend"));
    const TRef<ITextEditorCommands> commands = Commands(document);
    for (TCommand setup : row.Setup)
        (commands.get()->*setup)(nullptr, 0);
    (commands.get()->*row.Command)(nullptr, 0);
    EXPECT_EQ(Line(document, 0), row.Line0);
    EXPECT_EQ(Line(document, 1), row.Line1);
    EXPECT_EQ(Caret(document), row.Caret);
    // Must come after the command under test, since Paste and CutToClipboard use the clipboard.
    // With nothing selected the copy leaves the clipboard alone, so the "-" put here is read back
    // and matches the rows without a selection.
    QGuiApplication::clipboard()->setText("-");
    commands->CopyToClipboard(nullptr, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), row.Selection);
}

INSTANTIATE_TEST_SUITE_P(Commands, NorvikCommandRows, ::testing::ValuesIn(CommandRows),
                         [](const ::testing::TestParamInfo<TCommandRow>& info) {
                             std::string name = info.param.Name;
                             // Googletest does not accept blanks in a parameterized test's name:
                             // "GotoBookmark3 after ClearBookmark3" becomes
                             // "GotoBookmark3afterClearBookmark3". The cast is needed because
                             // isalnum is undefined for negative char values.
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

} // namespace

namespace {

TEST_F(NorvikDocument, AFileTooLargeForTheEditorIsRefusedWithAReason)
{
    const std::string path = Folder.filePath("huge.c").toStdString();
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 1 << 31 is 2147483648, one more than the largest int32_t. The shift is done in 64 bits
        // because the result does not fit an int.
        ASSERT_TRUE(file.resize(qint64(1) << 31)) << "a sparse file of 2 GiB";
    }
    try {
        Open(path);
        ADD_FAILURE() << "the open was not refused";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("too large"), std::string::npos) << error.what();
    }
    // A refused open must leave no half-made document behind, neither in the host's list nor in
    // the module's count.
    EXPECT_TRUE(Host.Documents().empty());
    EXPECT_EQ(Host.Modules()[0]->Module->GetDocumentCount(), 0);
}

} // namespace

namespace {

// The caret after Enter at the end of the indented first line, the text then as it was.
std::string CaretAfterEnter(const TRef<IServerDocument>& Document)
{
    const TRef<ITextEditorCommands> commands = QueryRef<ITextEditorCommands>(Document);
    // Setting the caret from the document's start makes the result independent of where earlier
    // steps left it, so the helper can be called repeatedly on one document.
    commands->CaretDocumentStart(nullptr, 0);
    commands->CaretLineEnd(nullptr, 0);
    commands->NewLine(nullptr, 0);
    std::array<char, 128> buffer{};
    // The column shows whether auto indent is on: after "    int a;" the new line's caret stands
    // at 4 with it and at 0 without it.
    std::string("Command=GetCurrentCursorPosition").copy(buffer.data(), buffer.size() - 1);
    commands->ProcessCommand(buffer.data(), int32_t(buffer.size()));
    // Comes after the position has been read, since it takes back the new line that the position
    // belongs to.
    commands->Undo(nullptr, 0);
    std::string column;
    rt::GetParameterValue(buffer.data(), "Column", column);
    return column;
}

TEST_F(NorvikDocument, APreferenceToggledInOneDocumentReachesTheOthers)
{
    const TRef<IServerDocument> one = Open(WriteFile("one.c", "    int a;\n"));
    const TRef<IServerDocument> two = Open(WriteFile("two.c", "    int b;\n"));
    // The starting state is measured, not assumed, so the test holds whether auto indent begins on
    // or off.
    const std::string before = CaretAfterEnter(two);
    Commands(one)->ToggleAutoIndent(nullptr, 0);
    const std::string toggled = CaretAfterEnter(two);
    EXPECT_NE(toggled, before) << "the other document follows";
    EXPECT_EQ(CaretAfterEnter(one), toggled);
    // Toggled back from the other document, which shows that the change travels in both directions
    // and that both documents share one value.
    Commands(two)->ToggleAutoIndent(nullptr, 0);
    EXPECT_EQ(CaretAfterEnter(one), before) << "twice is as before";
    EXPECT_EQ(CaretAfterEnter(two), before);
}

TEST_F(NorvikDocument, PreferencesChangesGoBetweenModules)
{
    TModuleProbe other(TEST_MODULE_A);
    ASSERT_TRUE(Host.LoadModule(other.Path()));
    const TRef<IServerDocument> mine = Open(WriteFile("mine.c", "    int a;\n"));
    const std::string indented = CaretAfterEnter(mine);
    // The later "0" proves a change only if the indent was 4 before, so the test stops here when
    // it is not.
    ASSERT_EQ(indented, "4");

    // Drops what loading and opening logged, so that the notification found below comes from the
    // word wrap change.
    other.ClearLogs();
    char window[] = "Limit=Window";
    Commands(mine)->SetWordWrapMode(window, sizeof window);
    EXPECT_NE(other.Notifications().find("5|"), std::string::npos) << "the other module hears of it";

    // The other module's document changed the settings file: this module reads it.
    QFile settings(QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + "/Corvane/TextEditVeyra.INI");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("[Text Preferences]\r\nAutoIndentMode=False\r\n");
    // Closing flushes QFile's buffer; the text must be on disk before the broadcast makes this
    // module read the file.
    settings.close();
    // Asked of that module itself: this one, loaded first, makes documents of any kind.
    IServerModule* module = Host.Modules()[1]->Module.get();
    TRef<IServerDocument> theirs;
    module->NewDocument("KindA", WriteFile("theirs.txt", "x").c_str(), theirs.Slot());
    ASSERT_TRUE(theirs);
    const TRef<INotification> notification(new rt::TDocumentNotification(PreferencesChangedCode, theirs.get()));
    // Writing the file has no effect on the open document by itself; this notification, carrying
    // the other module's document, is what makes the indent go from 4 to 0.
    Host.BroadcastNotification(notification.get());
    EXPECT_EQ(CaretAfterEnter(mine), "0");
    // This document was made by calling the module directly and not by the host's open, so the
    // test removes it itself.
    module->RemoveDocument(theirs.get());
}

} // namespace

namespace {

// The text of the next modal box, which is then closed with its first button.
void ReadNextBox(std::string& Text)
{
    // Text is captured by reference and filled later, when the box appears, so the caller's string
    // must still exist then.
    WhenModal([&Text](QWidget* box) {
        ASSERT_NE(box, nullptr);
        for (QLabel* label : box->findChildren<QLabel*>())
            Text += label->text().toStdString();
        // The click ends the modal box; without it the command that showed the box would not
        // return.
        box->findChildren<QAbstractButton*>().front()->click();
    });
}

TEST_F(NorvikDocument, OpenFileAtCursorOpensTheNamedFileBesideTheDocument)
{
    WriteFile("other.h", "int other;\n");
    const TRef<IServerDocument> document = Open(WriteFile("names.c", "#include other.h\nmissing.h\n"));
    const TRef<ITextEditorCommands> commands = Commands(document);
    commands->CaretLineEnd(nullptr, 0);
    // "#include other.h" has 16 characters, so this puts the caret at column 15, inside the name
    // and not after it. The name is written without quotes and is still found.
    commands->CaretLeft(nullptr, 0);
    commands->OpenFileAtCursor(nullptr, 0);
    // Stops the test if nothing was opened, because back() below would then give the first
    // document instead of the new one.
    ASSERT_EQ(Host.Documents().size(), 2u);
    EXPECT_EQ(Host.Documents().back()->GetFileName(), Folder.filePath("other.h").toStdString());
    ASSERT_FALSE(Window.Shown.empty());
    EXPECT_EQ(Window.Shown.back(), Host.Documents().back().get()) << "and shows it";

    commands->CaretDown(nullptr, 0);
    std::string message;
    // Arranged before the command, which shows its message in a modal box and continues once that
    // is closed.
    ReadNextBox(message);
    commands->OpenFileAtCursor(nullptr, 0);
    EXPECT_NE(message.find("Cannot find file named missing.h."), std::string::npos) << message;
    // The failed lookup adds no document: the count is still the two from the successful step.
    EXPECT_EQ(Host.Documents().size(), 2u);
}

TEST_F(NorvikDocument, ConfirmedPreferencesAreWrittenAndReachTheOtherDocuments)
{
    const TRef<IServerDocument> one = Open(WriteFile("one.c", "    int a;\n"));
    const TRef<IServerDocument> two = Open(WriteFile("two.c", "    int b;\n"));
    const std::string before = CaretAfterEnter(two);
    const QString settings = QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + "/Corvane/TextEditVeyra.INI";
    // With the file gone beforehand, its existence after each dialog tells whether that dialog
    // wrote it.
    QFile::remove(settings);

    WhenModal([](QWidget* dialog) {
        ASSERT_NE(dialog, nullptr);
        Control<QCheckBox>(dialog, "AutoIndentCheck")->click();
        // Cancelling after the click must discard the changed check box. Had it been kept, the
        // second dialog's click would set the old value again and the last check would fail.
        static_cast<QDialog*>(dialog)->reject();
    });
    Commands(one)->EditPreferences(nullptr, 0);
    EXPECT_FALSE(QFile::exists(settings)) << "cancelled: nothing written";
    EXPECT_EQ(CaretAfterEnter(two), before);

    WhenModal([](QWidget* dialog) {
        ASSERT_NE(dialog, nullptr);
        Control<QCheckBox>(dialog, "AutoIndentCheck")->click();
        static_cast<QDialog*>(dialog)->accept();
    });
    Commands(one)->EditPreferences(nullptr, 0);
    EXPECT_TRUE(QFile::exists(settings)) << "confirmed: written";
    EXPECT_NE(CaretAfterEnter(two), before) << "and the other document follows";
}

} // namespace

namespace {

// Every document's forms go with it, and so does what Qt keeps for them in objects of its
// own; the sanitizer build's leak check sees the rest.
TEST_F(NorvikDocument, ManyDocumentsOpenAndCloseLeavingNothing)
{
    // What closing posted, run as the host's event loop does after the command, ending with
    // the host's idle call.
    const auto RunEvents = [this] {
        QCoreApplication::processEvents();
        // processEvents does not carry out deleteLater requests made outside a running event loop,
        // so the deferred deletions are sent explicitly. Without this, forms waiting for deletion
        // would be counted as left over.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Host.ProcessIdle();
    };
    // The temporary reference returned by Open lasts to the end of this statement, so the document
    // stays alive during the close.
    Host.CloseDocument(Open(WriteFile("first.c", "int x;\n")).get());  // what the process makes once
    RunEvents();
    // Both totals are taken after the first document has come and gone, so later differences come
    // from the thirty documents below. Even one widget or application child kept per document
    // would raise a total by 30.
    const int widgets = int(QApplication::allWidgets().size());
    const int objects = int(qApp->findChildren<QObject*>().size());
    for (int round = 0; round < 2; ++round) {
        // Declared inside the loop so that each round's references are released before the next
        // round and before the final counts.
        std::vector<TRef<IServerDocument>> documents;
        for (int i = 0; i < 15; ++i)
            documents.push_back(Open(WriteFile("many" + std::to_string(i) + ".c", "int x;\n")));
        // In the second round this also shows that the first round's closes took effect; otherwise
        // the count would be 30.
        EXPECT_EQ(Host.Modules()[0]->Module->GetDocumentCount(), 15);
        for (const TRef<IServerDocument>& document : documents)
            Host.CloseDocument(document.get());
    }
    RunEvents();
    EXPECT_EQ(Host.Modules()[0]->Module->GetDocumentCount(), 0);
    EXPECT_EQ(int(QApplication::allWidgets().size()), widgets) << "no form outlives its document";
    EXPECT_EQ(int(qApp->findChildren<QObject*>().size()), objects)
        << "nor an object of the application's, such as the gesture states of a form's scroll areas";
}

} // namespace

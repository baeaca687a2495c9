// Runs random sequences of the text document's commands, with random parameter texts, on a
// random text, and checks after every command that the caret lies inside the text, that
// the selection is ordered and that a command that changed the text left it modified.
// Input: two bytes of text length and the text, then commands, each a byte that picks it
// from Commands, a byte of parameter length and the parameter text. text_commands.dict
// holds the commands as such pairs, so that mutations put whole commands in and out.
#include "PostedEvents.h"

#include "editor_server/DataModule.h"
#include "editor_server/NorvikModule.h"
#include "editor_server/TextDocument.h"
#include "editor_window/Editor1.h"
#include "editor_window/TextEditorControls.h"
#include "host_runtime/ClientBase.h"
#include "host_runtime/ParameterStrings.h"
#include "preferences/EditorPreferences.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// A host that delivers notifications to the module and runs no process.
class TFuzzClient : public rt::TImplements<rt::TInterfacedObject, TClientBase, IClientProcessRunner> {
public:
    // Not owned: LLVMFuzzerInitialize sets it once the module exists, since the module is made
    // with this client as its argument. A notification sent before that finds null here and is
    // dropped.
    IServerModule* Module = nullptr;

    int32_t Reserved3() override { return 0; }
    int32_t RunProcess(const char*, char*, int32_t, IUnknown*) override { return 0; }

    void BroadcastNotification(INotification* Notification) override
    {
        if (Module)
            Module->HandleNotification(Notification);
    }
    uintptr_t GetHelpWindowHandle() override { return 0; }
    // The result slot is set to null rather than left as it was, so the caller reads "no object"
    // and not an old pointer. The other getters with a Result parameter do the same.
    void GetProcessContext(IUnknown** Result) override { AssignResult<IUnknown>(Result, nullptr); }
    uintptr_t GetDialogParentHandle() override { return 0; }
    void GetUIServices(IClientUIServices** Result) override { AssignResult<IClientUIServices>(Result, nullptr); }
    void OpenDocument(const char*, const char*, IServerDocument** Result) override
    {
        AssignResult<IServerDocument>(Result, nullptr);
    }
    void ShowDocument(IServerDocument*) override {}
    const char* GetServerFileName(const char*) override { return ""; }
};

using TCommand = void (*)(ITextEditorCommands&, char*, int32_t);

// Taking the member function as a template argument gives each command a plain function of its own
// with one common signature. That lets the table hold them all as TCommand and lets IsUndoStep
// tell them apart by address.
template <auto Command>
void Run(ITextEditorCommands& Commands, char* Params, int32_t Size)
{
    (Commands.*Command)(Params, Size);
}

// Queries report through five integers and take no buffer size, so Size is ignored. The answers
// are thrown away: a query is run for the checks that follow every command.
template <auto Query>
void Ask(ITextEditorCommands& Commands, char* Params, int32_t)
{
    // One more than the query fills, so that an index equals the position of the answer, 1 to 5;
    // values[0] stays unused.
    int32_t values[6] = {};
    (Commands.*Query)(Params, &values[1], &values[2], &values[3], &values[4], &values[5]);
}

// Going to a line without a line number asks for one in a dialog.
void GotoLine(ITextEditorCommands& Commands, char* Params, int32_t Size)
{
    // Without the parameter nothing runs, and the step still passes through the checks as a
    // command that changed nothing.
    std::string line;
    if (rt::GetParameterValue(Params, "NewLineNumber", line))
        Commands.GotoLineFromParams(Params, Size);
}

// "GetAll" leaves a temporary file for the caller: this caller removes it.
void TransferText(ITextEditorCommands& Commands, char* Params, int32_t Size)
{
    Commands.TransferText(Params, Size);
    std::string file;
    if (rt::GetParameterValue(Params, "FileName", file) && !file.empty())
        QFile::remove(QFile::decodeName(file.c_str()));
}

// A line set to the parameter text after its first byte, which numbers it.
void SetLine(ITextEditorCommands& Commands, char* Params, int32_t)
{
    ITextDocumentAccess& access = dynamic_cast<TTextDocument&>(Commands);
    access.SetLine(int32_t(uint8_t(Params[0])), Params + 1);
}

// The preferences told to every document, as after the preferences dialog.
void BroadcastPreferences(ITextEditorCommands& Commands, char*, int32_t)
{
    ITextDocumentAccess& access = dynamic_cast<TTextDocument&>(Commands);
    access.BroadcastPreferencesChanged();
}

using C = ITextEditorCommands;

// Every command that runs without a person: those that show a dialog, ask a question or
// print are left out (Find, Replace, Reload, the preferences, language and scheme dialogs,
// printing, and opening the file at the cursor, which reports a missing file). New ones go
// at the end, so that the corpus and the dictionary keep their meaning.
constexpr TCommand Commands[] = {
    Run<&C::DeleteSelection>, Run<&C::ClearBookmark1>, Run<&C::ClearBookmark10>, Run<&C::ClearBookmark2>,
    Run<&C::ClearBookmark3>, Run<&C::ClearBookmark4>, Run<&C::ClearBookmark5>, Run<&C::ClearBookmark6>,
    Run<&C::ClearBookmark7>, Run<&C::ClearBookmark8>, Run<&C::ClearBookmark9>, Run<&C::CopyToClipboard>,
    Run<&C::GetCrossProbeTarget>, Run<&C::ReceiveCrossProbe>, Run<&C::CutToClipboard>, Run<&C::DeleteChar>,
    Run<&C::DeleteCharBack>, Run<&C::DeleteLine>, Run<&C::DeleteWordLeft>, Run<&C::DeleteToLineEnd>,
    Run<&C::DeleteWordRight>, Run<&C::DuplicateSelection>, Run<&C::ProcessCommand>,
    Run<&C::ColumnSelectPageDown>, Run<&C::ColumnSelectPageUp>, Run<&C::ColumnSelectWordLeft>,
    Run<&C::ColumnSelectWordRight>, Run<&C::ColumnSelectWindowBottom>, Run<&C::ColumnSelectDocumentStart>,
    Run<&C::ColumnSelectDocumentEnd>, Run<&C::ColumnSelectLineStart>, Run<&C::ColumnSelectLineEnd>,
    Run<&C::ColumnSelectWindowTop>, Run<&C::SelectLeft>, Run<&C::SelectWordLeft>, Run<&C::ColumnSelectDown>,
    Run<&C::ColumnSelectLeft>, Run<&C::ColumnSelectRight>, Run<&C::ColumnSelectUp>, Run<&C::SelectPageDown>,
    Run<&C::SelectRight>, Run<&C::SelectWordRight>, Run<&C::SelectDocumentStart>, Run<&C::SelectLineStart>,
    Run<&C::SelectWindowBottom>, Run<&C::SelectDocumentEnd>, Run<&C::SelectLineEnd>, Run<&C::SelectPageUp>,
    Run<&C::SelectDown>, Run<&C::SelectUp>, Run<&C::SelectWindowTop>, Run<&C::SearchAgain>,
    TransferText, GotoLine, Run<&C::IndentBlock>, Run<&C::BreakLine>, Run<&C::NewLine>,
    Run<&C::BackTab>, Run<&C::Tab>, Run<&C::InsertText>, Run<&C::GotoBookmark1>, Run<&C::GotoBookmark10>,
    Run<&C::GotoBookmark2>, Run<&C::GotoBookmark3>, Run<&C::GotoBookmark4>, Run<&C::GotoBookmark5>,
    Run<&C::GotoBookmark6>, Run<&C::GotoBookmark7>, Run<&C::GotoBookmark8>, Run<&C::GotoBookmark9>,
    Run<&C::ShowHelpOnWord>, Run<&C::JumpToFoundInstance>, Run<&C::CaretDown>, Run<&C::CaretLeft>,
    Run<&C::CaretWordLeft>, Run<&C::CaretRight>, Run<&C::CaretWordRight>, Run<&C::CaretLineStart>,
    Run<&C::CaretDocumentEnd>, Run<&C::CaretWindowBottom>, Run<&C::CaretLineEnd>, Run<&C::CaretTextEnd>,
    Run<&C::CaretDocumentStart>, Run<&C::CaretWindowTop>, Run<&C::CaretUp>, Run<&C::CaretPageDown>,
    Run<&C::CaretPageUp>, Run<&C::Paste>, Run<&C::QuoteSelection>, Run<&C::GetWindow>, Run<&C::Redo>,
    Run<&C::ScrollDown>, Run<&C::ScrollUp>, Run<&C::SelectAll>, Run<&C::SelectLine>, Run<&C::SelectWord>,
    Run<&C::Reserved>, Run<&C::ToggleBookmark1>, Run<&C::ToggleBookmark10>, Run<&C::ToggleBookmark2>,
    Run<&C::ToggleBookmark3>, Run<&C::ToggleBookmark4>, Run<&C::ToggleBookmark5>, Run<&C::ToggleBookmark6>,
    Run<&C::ToggleBookmark7>, Run<&C::ToggleBookmark8>, Run<&C::ToggleBookmark9>, Run<&C::LowerCaseSelection>,
    Run<&C::UpperCaseSelection>, Run<&C::SetLineFromParams>, Run<&C::LowerCaseWord>, Run<&C::UpperCaseWord>,
    Run<&C::ExpandCodeTemplate>, Run<&C::ToggleAutoIndent>, Run<&C::ToggleInsertMode>, Run<&C::Undo>,
    Run<&C::UnindentBlock>, Run<&C::RefreshFoundInstances>, Run<&C::RefreshBookmarkIndicators>,
    Run<&C::RefreshFoundInstancesWithHistory>, Run<&C::SetWordWrapMode>, Run<&C::GetWindow2>,
    Ask<&C::CanCopy>, Ask<&C::CanPaste>, Ask<&C::CanCut>, Ask<&C::CanUndo>, Ask<&C::CanRedo>,
    Ask<&C::IsWordWrapMode>, SetLine, BroadcastPreferences,
};

// Commands that may change the text without the change being an edit of it.
bool IsUndoStep(TCommand Command) { return Command == Run<&C::Undo> || Command == Run<&C::Redo>; }

// Members are released in reverse order: the document first, then the module, then the client that
// the module was made with. Keep the client on top.
struct TFixture {
    TRef<TFuzzClient> Client{new TFuzzClient};
    TRef<TNorvikModule> Module;
    TRef<IServerDocument> Document;
};
// Points to the static inside LLVMFuzzerInitialize, so it is null until that has run. One document
// serves all inputs, and each input starts by loading its own text into it.
TFixture* Fixture = nullptr;

// The trap ends the process abnormally, which makes the fuzzer report the current input as a
// crash. It never returns, so callers need no path for going on after a broken rule.
[[noreturn]] void Fail(const char* What)
{
    std::fprintf(stderr, "invariant broken: %s\n", What);
    __builtin_trap();
}

// Before holds the bytes from just before the command. Edited is false when the modified mark
// proves nothing, and then only the caret and the selection are checked.
void CheckInvariants(TTextSource& Source, const std::string& Before, bool Edited)
{
    // In a text of three lines Y must be 0, 1 or 2. Even an empty text must count one line, or no
    // caret could pass. X has no upper bound here, so a caret beyond the end of its line is
    // accepted.
    const memo::TPoint caret = Source.CaretPos();
    if (caret.Y < 0 || caret.Y >= Source.LineCount() || caret.X < 0)
        Fail("the caret lies outside the lines");
    // Positions compare by line first and by column only within one line: (Y 1, X 9) to (Y 2, X 0)
    // is in order, (Y 2, X 5) to (Y 2, X 3) is not, and equal ends pass.
    if (Source.HasSelection()) {
        const memo::TPoint start = Source.SelStart(), end = Source.SelEnd();
        if (start.Y > end.Y || (start.Y == end.Y && start.X > end.X))
            Fail("the selection runs backwards");
    }
    // The bytes are compared, so a command that puts back the same text owes no modified mark.
    // Edited comes first, which saves the costly copy of the text when the answer would not count.
    if (Edited && Source.SaveToBytes() != Before && !Source.Modified())
        Fail("an edit left the text unmodified");
}

} // namespace

// What the system libraries under Qt keep until exit.
extern "C" const char* __lsan_default_suppressions()
{
    // The leak checker finds this function by its name, hence the C linkage and the place outside
    // the unnamed namespace. Each line suppresses the leaks whose stack has a frame matching that
    // pattern.
    return "leak:libfontconfig\nleak:libdbus\nleak:libglib\n";
}

// The fuzzer calls this once, before the first input. The objects are static because the inputs
// run after it returns; they are destroyed in reverse order at exit, the fixture before the folder
// and the application.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Must come before the application is constructed, which is when Qt chooses its platform
    // plugin; "offscreen" needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    static QTemporaryDir folder;
    // Both settings locations are moved into the temporary folder before the preferences are
    // created, so that a run neither reads nor changes the settings of the person who starts it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath("config")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath("registry"));
    preferences::CreateSharedPreferences();
    CreateDataModule();
    static TFixture fixture;
    fixture.Module = rt::MakeModule<TNorvikModule>(fixture.Client.get());
    fixture.Client->Module = fixture.Module->Interface();
    fixture.Module->NewDocument("Text", "/nonexistent/fuzz.c", fixture.Document.Slot());
    Fixture = &fixture;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    auto* document = dynamic_cast<TTextDocument*>(Fixture->Document.get());
    TTextSource& source = document->Window()->Source();
    const std::size_t textLength = std::min<std::size_t>((data[0] | data[1] << 8) % 4096, size - 2);
    source.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data + 2), textLength));
    ITextEditorCommands& commands = *document;
    std::size_t at = 2 + textLength;
    while (at + 2 <= size) {
        const TCommand command = Commands[data[at] % std::size(Commands)];
        const std::size_t length = std::min<std::size_t>(data[at + 1] % 96, size - at - 2);
        at += 2;
        // A buffer of the protocol's size, and a guard behind it that no answer may touch.
        constexpr int32_t Capacity = 257;
        std::array<char, Capacity + 16> params{};
        std::fill(params.begin() + Capacity, params.end(), '\xA5');
        std::copy_n(data + at, length, params.begin());
        at += length;
        const std::string before = source.SaveToBytes();
        const bool wasModified = source.Modified();
        command(commands, params.data(), Capacity);
        if (std::any_of(params.begin() + Capacity, params.end(), [](char c) { return c != '\xA5'; }))
            Fail("an answer ran past its buffer");
        CheckInvariants(source, before, !IsUndoStep(command) && !wasModified);
    }
    FlushPostedEvents();
    return 0;
}

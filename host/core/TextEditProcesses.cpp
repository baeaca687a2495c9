/*
 * Looks up a text-edit process by name in a constant table and runs it on the ITextEditorCommands
 * it is given. Each table entry pairs a name with a plain function. Most of these functions call
 * one method directly with the caller's buffer, while others build a "Command=" request in a
 * buffer of their own and send it through ProcessCommand. RunTextEditProcess and IsTextEditProcess
 * share the same lookup, so they agree on which names exist. Nothing here changes after
 * compilation: a new process needs a table entry and, when it is a request, a constant for its
 * text.
 */
#include "host/core/TextEditProcesses.h"

#include "host_runtime/TextUtils.h"
#include "platform/text/TextHelpers.h"

#include <array>
#include <cstring>
#include <string>
#include <iterator>
#include <string_view>

namespace host {

namespace {

using TRunner = void (*)(ITextEditorCommands*, char*, int32_t);

// Turns a member function into a plain function of type TRunner, so that all table entries have
// one type. The method is a template argument, which gives each command its own instance:
// Run<&ITextEditorCommands::Undo> calls Commands->Undo(Parameters, Size). The method must accept a
// buffer and its size, and whatever it returns is dropped. Parameters goes through unchanged, so
// what the method writes there reaches the caller. Commands is not tested here; RunTextEditProcess
// has done that.
template <auto Command>
void Run(ITextEditorCommands* Commands, char* Parameters, int32_t Size)
{
    (Commands->*Command)(Parameters, Size);
}

// Lets the name be found and count as run while the buffer stays untouched. RunTextEditProcess
// still wants commands before it gets here, so without a text document this process answers false
// like the others.
void NothingToMark(ITextEditorCommands*, char*, int32_t) {}

// A process of the host's own that runs a request of the document's "Command=" protocol:
// the request alone, whatever parameters it was given, or with the parameters after it.
template <const char* Request, bool WithParameters = false>
void RunRequest(ITextEditorCommands* Commands, char* Parameters, int32_t Size)
{
    // A zeroed buffer separate from the caller's: whatever ProcessCommand writes into it ends with
    // this call, and the caller's Parameters stay as they were.
    std::array<char, 256> request{};
    std::string text(Request);
    // Joins the caller's text on with a bar: "Name=Value" given to ReopenInEncoding makes
    // "Command=ReopenInEncoding|Name=Value". An empty text with a positive Size still adds the
    // bar, while a null buffer or a Size of 0 adds nothing. strnlen keeps the read within Size
    // when no terminator is there.
    if (WithParameters && Parameters && Size > 0)
        text.append("|").append(Parameters, strnlen(Parameters, std::size_t(Size)));
    // std::string::copy writes no terminator, so the copy stops at 255 characters and the last
    // zero of the array ends the text. The fixed requests are far shorter, 33 characters at most.
    // "Command=ReopenInEncoding" and its bar take 25, which leaves 230 for the caller's
    // parameters; anything beyond that is cut off.
    text.copy(request.data(), request.size() - 1);
    // Passes the full 256 as the size, not the length of the text, so the command knows the room
    // it has in the buffer.
    Commands->ProcessCommand(request.data(), int32_t(request.size()));
}

// The requests are named arrays because a string literal cannot itself be a template argument,
// whereas the address of a static array can. RunRequest takes each one as its Request, so every
// request gets a function of its own that fits the table.
constexpr char ToggleCommentRequest[] = "Command=ToggleComment";
// This request and the next are the two whose table entries set WithParameters, so the caller's
// text follows them. For the other requests the caller's parameters are ignored.
constexpr char ReopenInEncodingRequest[] = "Command=ReopenInEncoding";
constexpr char SaveInEncodingRequest[] = "Command=SaveInEncoding";
constexpr char FoldRegionRequest[] = "Command=Fold|Action=Region";
constexpr char UnfoldRegionRequest[] = "Command=Fold|Action=UnfoldRegion";
constexpr char FoldAllRequest[] = "Command=Fold|Action=All";
constexpr char UnfoldAllRequest[] = "Command=Fold|Action=UnfoldAll";
// The level is part of the fixed text, since the fold processes take no parameters. A further
// level needs its own constant and its own table entry.
constexpr char FoldLevel1Request[] = "Command=Fold|Action=Level|Level=1";
constexpr char FoldLevel2Request[] = "Command=Fold|Action=Level|Level=2";
constexpr char FoldLevel3Request[] = "Command=Fold|Action=Level|Level=3";
constexpr char FoldLevel4Request[] = "Command=Fold|Action=Level|Level=4";
constexpr char GotoMatchingBracketRequest[] = "Command=GotoMatchingBracket";

// One row of the table. Both members point at things that last as long as the program, so rows can
// be constexpr and pointers to them can be handed out freely.
struct TTextEditProcess {
    const char* Name;
    TRunner Runner;
};

// Commands that answer an object are no processes.
constexpr TTextEditProcess Processes[] = {
    {"UpdateFoundInstanceList", &Run<&ITextEditorCommands::RefreshFoundInstances>},
    {"JumpToLineFromPanel", &Run<&ITextEditorCommands::JumpToFoundInstance>},
    {"SetupPreferences", &Run<&ITextEditorCommands::EditPreferences>},
    {"ShowCodeTemplates", &Run<&ITextEditorCommands::ExpandCodeTemplate>},
    {"UpdateLocationMarks", &NothingToMark},
    {"ToggleComment", &RunRequest<ToggleCommentRequest>},
    {"ReopenInEncoding", &RunRequest<ReopenInEncodingRequest, true>},
    {"SaveInEncoding", &RunRequest<SaveInEncodingRequest, true>},
    {"FoldRegion", &RunRequest<FoldRegionRequest>},
    {"UnfoldRegion", &RunRequest<UnfoldRegionRequest>},
    {"FoldAll", &RunRequest<FoldAllRequest>},
    {"UnfoldAll", &RunRequest<UnfoldAllRequest>},
    {"FoldLevel1", &RunRequest<FoldLevel1Request>},
    {"FoldLevel2", &RunRequest<FoldLevel2Request>},
    {"FoldLevel3", &RunRequest<FoldLevel3Request>},
    {"FoldLevel4", &RunRequest<FoldLevel4Request>},
    {"GotoMatchingBracket", &RunRequest<GotoMatchingBracketRequest>},
    {"DeleteSelection", &Run<&ITextEditorCommands::DeleteSelection>},
    {"ClearBookmark1", &Run<&ITextEditorCommands::ClearBookmark1>},
    {"ClearBookmark10", &Run<&ITextEditorCommands::ClearBookmark10>},
    {"ClearBookmark2", &Run<&ITextEditorCommands::ClearBookmark2>},
    {"ClearBookmark3", &Run<&ITextEditorCommands::ClearBookmark3>},
    {"ClearBookmark4", &Run<&ITextEditorCommands::ClearBookmark4>},
    {"ClearBookmark5", &Run<&ITextEditorCommands::ClearBookmark5>},
    {"ClearBookmark6", &Run<&ITextEditorCommands::ClearBookmark6>},
    {"ClearBookmark7", &Run<&ITextEditorCommands::ClearBookmark7>},
    {"ClearBookmark8", &Run<&ITextEditorCommands::ClearBookmark8>},
    {"ClearBookmark9", &Run<&ITextEditorCommands::ClearBookmark9>},
    {"CopyToClipboard", &Run<&ITextEditorCommands::CopyToClipboard>},
    {"GetCrossProbeTarget", &Run<&ITextEditorCommands::GetCrossProbeTarget>},
    {"ReceiveCrossProbe", &Run<&ITextEditorCommands::ReceiveCrossProbe>},
    {"CutToClipboard", &Run<&ITextEditorCommands::CutToClipboard>},
    {"DeleteChar", &Run<&ITextEditorCommands::DeleteChar>},
    {"DeleteCharBack", &Run<&ITextEditorCommands::DeleteCharBack>},
    {"DeleteLine", &Run<&ITextEditorCommands::DeleteLine>},
    {"DeleteWordLeft", &Run<&ITextEditorCommands::DeleteWordLeft>},
    {"DeleteToLineEnd", &Run<&ITextEditorCommands::DeleteToLineEnd>},
    {"DeleteWordRight", &Run<&ITextEditorCommands::DeleteWordRight>},
    {"DuplicateSelection", &Run<&ITextEditorCommands::DuplicateSelection>},
    {"EditSyntaxScheme", &Run<&ITextEditorCommands::EditSyntaxScheme>},
    {"ProcessCommand", &Run<&ITextEditorCommands::ProcessCommand>},
    {"ColumnSelectPageDown", &Run<&ITextEditorCommands::ColumnSelectPageDown>},
    {"ColumnSelectPageUp", &Run<&ITextEditorCommands::ColumnSelectPageUp>},
    {"ColumnSelectWordLeft", &Run<&ITextEditorCommands::ColumnSelectWordLeft>},
    {"ColumnSelectWordRight", &Run<&ITextEditorCommands::ColumnSelectWordRight>},
    {"ColumnSelectWindowBottom", &Run<&ITextEditorCommands::ColumnSelectWindowBottom>},
    {"ColumnSelectDocumentStart", &Run<&ITextEditorCommands::ColumnSelectDocumentStart>},
    {"ColumnSelectDocumentEnd", &Run<&ITextEditorCommands::ColumnSelectDocumentEnd>},
    {"ColumnSelectLineStart", &Run<&ITextEditorCommands::ColumnSelectLineStart>},
    {"ColumnSelectLineEnd", &Run<&ITextEditorCommands::ColumnSelectLineEnd>},
    {"ColumnSelectWindowTop", &Run<&ITextEditorCommands::ColumnSelectWindowTop>},
    {"SelectLeft", &Run<&ITextEditorCommands::SelectLeft>},
    {"SelectWordLeft", &Run<&ITextEditorCommands::SelectWordLeft>},
    {"ColumnSelectDown", &Run<&ITextEditorCommands::ColumnSelectDown>},
    {"ColumnSelectLeft", &Run<&ITextEditorCommands::ColumnSelectLeft>},
    {"ColumnSelectRight", &Run<&ITextEditorCommands::ColumnSelectRight>},
    {"ColumnSelectUp", &Run<&ITextEditorCommands::ColumnSelectUp>},
    {"SelectPageDown", &Run<&ITextEditorCommands::SelectPageDown>},
    {"SelectRight", &Run<&ITextEditorCommands::SelectRight>},
    {"SelectWordRight", &Run<&ITextEditorCommands::SelectWordRight>},
    {"SelectDocumentStart", &Run<&ITextEditorCommands::SelectDocumentStart>},
    {"SelectLineStart", &Run<&ITextEditorCommands::SelectLineStart>},
    {"SelectWindowBottom", &Run<&ITextEditorCommands::SelectWindowBottom>},
    {"SelectDocumentEnd", &Run<&ITextEditorCommands::SelectDocumentEnd>},
    {"SelectLineEnd", &Run<&ITextEditorCommands::SelectLineEnd>},
    {"SelectPageUp", &Run<&ITextEditorCommands::SelectPageUp>},
    {"SelectDown", &Run<&ITextEditorCommands::SelectDown>},
    {"SelectUp", &Run<&ITextEditorCommands::SelectUp>},
    {"SelectWindowTop", &Run<&ITextEditorCommands::SelectWindowTop>},
    {"Find", &Run<&ITextEditorCommands::Find>},
    {"Replace", &Run<&ITextEditorCommands::Replace>},
    {"SearchAgain", &Run<&ITextEditorCommands::SearchAgain>},
    {"TransferText", &Run<&ITextEditorCommands::TransferText>},
    {"GotoLineFromParams", &Run<&ITextEditorCommands::GotoLineFromParams>},
    {"IndentBlock", &Run<&ITextEditorCommands::IndentBlock>},
    {"BreakLine", &Run<&ITextEditorCommands::BreakLine>},
    {"NewLine", &Run<&ITextEditorCommands::NewLine>},
    {"BackTab", &Run<&ITextEditorCommands::BackTab>},
    {"Tab", &Run<&ITextEditorCommands::Tab>},
    {"InsertText", &Run<&ITextEditorCommands::InsertText>},
    {"GotoBookmark1", &Run<&ITextEditorCommands::GotoBookmark1>},
    {"GotoBookmark10", &Run<&ITextEditorCommands::GotoBookmark10>},
    {"GotoBookmark2", &Run<&ITextEditorCommands::GotoBookmark2>},
    {"GotoBookmark3", &Run<&ITextEditorCommands::GotoBookmark3>},
    {"GotoBookmark4", &Run<&ITextEditorCommands::GotoBookmark4>},
    {"GotoBookmark5", &Run<&ITextEditorCommands::GotoBookmark5>},
    {"GotoBookmark6", &Run<&ITextEditorCommands::GotoBookmark6>},
    {"GotoBookmark7", &Run<&ITextEditorCommands::GotoBookmark7>},
    {"GotoBookmark8", &Run<&ITextEditorCommands::GotoBookmark8>},
    {"GotoBookmark9", &Run<&ITextEditorCommands::GotoBookmark9>},
    {"ShowHelpOnWord", &Run<&ITextEditorCommands::ShowHelpOnWord>},
    {"JumpToFoundInstance", &Run<&ITextEditorCommands::JumpToFoundInstance>},
    {"CaretDown", &Run<&ITextEditorCommands::CaretDown>},
    {"CaretLeft", &Run<&ITextEditorCommands::CaretLeft>},
    {"CaretWordLeft", &Run<&ITextEditorCommands::CaretWordLeft>},
    {"CaretRight", &Run<&ITextEditorCommands::CaretRight>},
    {"CaretWordRight", &Run<&ITextEditorCommands::CaretWordRight>},
    {"CaretLineStart", &Run<&ITextEditorCommands::CaretLineStart>},
    {"CaretDocumentEnd", &Run<&ITextEditorCommands::CaretDocumentEnd>},
    {"CaretWindowBottom", &Run<&ITextEditorCommands::CaretWindowBottom>},
    {"CaretLineEnd", &Run<&ITextEditorCommands::CaretLineEnd>},
    {"CaretTextEnd", &Run<&ITextEditorCommands::CaretTextEnd>},
    {"CaretDocumentStart", &Run<&ITextEditorCommands::CaretDocumentStart>},
    {"CaretWindowTop", &Run<&ITextEditorCommands::CaretWindowTop>},
    {"CaretUp", &Run<&ITextEditorCommands::CaretUp>},
    {"OpenFileAtCursor", &Run<&ITextEditorCommands::OpenFileAtCursor>},
    {"CaretPageDown", &Run<&ITextEditorCommands::CaretPageDown>},
    {"CaretPageUp", &Run<&ITextEditorCommands::CaretPageUp>},
    {"Paste", &Run<&ITextEditorCommands::Paste>},
    {"PrintDirect", &Run<&ITextEditorCommands::PrintDirect>},
    {"QuoteSelection", &Run<&ITextEditorCommands::QuoteSelection>},
    {"Redo", &Run<&ITextEditorCommands::Redo>},
    {"Reload", &Run<&ITextEditorCommands::Reload>},
    {"ScrollDown", &Run<&ITextEditorCommands::ScrollDown>},
    {"ScrollUp", &Run<&ITextEditorCommands::ScrollUp>},
    {"SelectAll", &Run<&ITextEditorCommands::SelectAll>},
    {"SelectLine", &Run<&ITextEditorCommands::SelectLine>},
    {"SelectWord", &Run<&ITextEditorCommands::SelectWord>},
    {"ToggleBookmark1", &Run<&ITextEditorCommands::ToggleBookmark1>},
    {"ToggleBookmark10", &Run<&ITextEditorCommands::ToggleBookmark10>},
    {"ToggleBookmark2", &Run<&ITextEditorCommands::ToggleBookmark2>},
    {"ToggleBookmark3", &Run<&ITextEditorCommands::ToggleBookmark3>},
    {"ToggleBookmark4", &Run<&ITextEditorCommands::ToggleBookmark4>},
    {"ToggleBookmark5", &Run<&ITextEditorCommands::ToggleBookmark5>},
    {"ToggleBookmark6", &Run<&ITextEditorCommands::ToggleBookmark6>},
    {"ToggleBookmark7", &Run<&ITextEditorCommands::ToggleBookmark7>},
    {"ToggleBookmark8", &Run<&ITextEditorCommands::ToggleBookmark8>},
    {"ToggleBookmark9", &Run<&ITextEditorCommands::ToggleBookmark9>},
    {"LowerCaseSelection", &Run<&ITextEditorCommands::LowerCaseSelection>},
    {"UpperCaseSelection", &Run<&ITextEditorCommands::UpperCaseSelection>},
    {"SetLineFromParams", &Run<&ITextEditorCommands::SetLineFromParams>},
    {"EditPreferences", &Run<&ITextEditorCommands::EditPreferences>},
    {"Print", &Run<&ITextEditorCommands::Print>},
    {"SetupLanguage", &Run<&ITextEditorCommands::SetupLanguage>},
    {"LowerCaseWord", &Run<&ITextEditorCommands::LowerCaseWord>},
    {"UpperCaseWord", &Run<&ITextEditorCommands::UpperCaseWord>},
    {"ExpandCodeTemplate", &Run<&ITextEditorCommands::ExpandCodeTemplate>},
    {"ToggleAutoIndent", &Run<&ITextEditorCommands::ToggleAutoIndent>},
    {"ToggleInsertMode", &Run<&ITextEditorCommands::ToggleInsertMode>},
    {"Undo", &Run<&ITextEditorCommands::Undo>},
    {"UnindentBlock", &Run<&ITextEditorCommands::UnindentBlock>},
    {"RefreshFoundInstances", &Run<&ITextEditorCommands::RefreshFoundInstances>},
    {"RefreshBookmarkIndicators", &Run<&ITextEditorCommands::RefreshBookmarkIndicators>},
    {"RefreshFoundInstancesWithHistory", &Run<&ITextEditorCommands::RefreshFoundInstancesWithHistory>},
    {"SetWordWrapMode", &Run<&ITextEditorCommands::SetWordWrapMode>},
};

// Compares whole names without regard to ASCII letter case, so "undo" finds "Undo" and
// "ClearBookmark1" does not stop at "ClearBookmark10". The scan runs from the top and the first
// match wins, so a second row whose name differs only in letter case would not be reached. The
// order of the rows has no other meaning and need not be sorted.
const TTextEditProcess* Find(std::string_view Process)
{
    for (const TTextEditProcess& entry : Processes)
        if (text::SameIgnoringAsciiCase(entry.Name, Process))
            return &entry;
    return nullptr;
}

} // namespace

// Expects the name without its server part: "Undo" is a process, "TextEdit:Undo" is not. It says
// nothing about whether a document is there to run it on.
bool IsTextEditProcess(std::string_view Process) { return Find(Process) != nullptr; }

bool RunTextEditProcess(std::string_view Process, ITextEditorCommands* Commands,
                        char* Parameters, int32_t Size)
{
    const TTextEditProcess* entry = Find(Process);
    // Both failures give the same false, an unknown name as well as a document without text
    // commands, and the buffer is left alone. This test is what lets the runners use Commands
    // without checking it; THost::RunTextEdit relies on it too, as it passes on whatever its query
    // gave.
    if (!entry || !Commands)
        return false;
    entry->Runner(Commands, Parameters, Size);
    // Reports that the command was called, not that it achieved anything, because runners return
    // nothing. A command with something to tell has to write it into Parameters.
    return true;
}

} // namespace host

// The "Command=" protocol of a text window: other modules drive its location marks and ask
// small questions, a debugger links with it to be told of breakpoint changes and of the
// window's end, and the host's menu toggles the comments of the selected lines and reopens
// or saves the file in another encoding.
//
// Requests are read from a copy of the caller's text, within its size. Answers are built
// whole and written into the caller's buffer within its size, or not at all: an answer is
// never cut, and no value can add entries of its own.
#include "editor_window/Editor1.h"

#include "host_runtime/HostProcesses.h"
#include "host_runtime/ParameterStrings.h"
#include "host_runtime/TextUtils.h"
#include "platform/text/TextHelpers.h"

#include <cstring>
#include <string>

namespace {

// The buffer of every call-back: a short text, its terminating zero and one byte to spare.
constexpr int32_t CallBackBufferSize = 257;

std::string Value(const std::string& request, std::string_view name)
{
    std::string value;
    rt::GetParameterValue(request.c_str(), name, value);
    return value;
}

bool Is(const std::string& value, std::string_view name) { return rt::SameTextTrimmed(value, name); }

// The answer replaces the caller's text.
void Answer(char* params, int32_t size, std::initializer_list<rt::TParameterPair> pairs)
{
    rt::SetParameterValues(params, std::size_t(size), pairs, rt::TParameterWrite::Replace);
}

} // namespace

std::string TTextWindow::RequestIn(const char* params, int32_t size)
{
    return params && size > 0 ? std::string(params, strnlen(params, std::size_t(size))) : std::string();
}

void TTextWindow::ProcessCommand(char* params, int32_t size)
{
    const std::string request = RequestIn(params, size);
    if (request.empty())
        return;
    const std::string command = Value(request, "Command");
    const std::string action = Value(request, "Action");
    if (Is(command, "LinkWithDebugger")) {
        LinkWithDebugger(request, action);
    } else if (Is(command, "HiLightLine")) {
        if (Is(action, "HiLight"))
            FView->SetExecutionPoint(RequestedLine(request));
        else if (Is(action, "UnHiLight"))
            FView->ClearExecutionPoint();
    } else if (Is(command, "ErrorLine")) {
        if (Is(action, "HiLight"))
            FView->SetErrorLine(RequestedLine(request));
        else if (Is(action, "UnHiLight"))
            FView->ClearErrorLine();
    } else if (Is(command, "BreakPoint")) {
        BreakPointCommand(request, command, action, params, size);
    } else if (Is(command, "GetCurrentCursorPosition")) {
        const memo::TPoint caret = FSource->CaretPos();
        Answer(params, size, {{"LineNumber", std::to_string(caret.Y)}, {"Column", std::to_string(caret.X)}});
    } else if (Is(command, "GetDocumentLength")) {
        Answer(params, size, {{"Length", std::to_string(FSource->LineCount())}});
    } else if (Is(command, "ClearDirtyFlag")) {
        FSource->SetModified(false);
    } else if (Is(command, "QueryDirtyFlag")) {
        Answer(params, size, {{"DirtyFlag", FSource->Modified() ? "True" : "False"}});
    } else if (Is(command, "GetWordAtCursor")) {
        Answer(params, size, {{"WordAtCursor", text::ShortText(FSource->WordAtCursor())}});
    } else if (Is(command, "ToggleComment")) {
        FSource->ToggleComments(CommentMarksOf(FParser->SyntaxScheme()));
    } else if (Is(command, "GetEncoding")) {
        Answer(params, size, {{"Encoding", EncodingText()}});
    } else if (Is(command, "ReopenInEncoding")) {
        if (const std::optional<text::TEncoding> encoding = text::EncodingNamed(Value(request, "Encoding")))
            ReopenInEncoding(encoding->Kind);
    } else if (Is(command, "SaveInEncoding")) {
        if (const std::optional<text::TEncoding> encoding = text::EncodingNamed(Value(request, "Encoding")))
            SaveInEncoding(*encoding);
    } else if (Is(command, "Fold")) {
        FoldCommand(request, action);
    } else if (Is(command, "GotoMatchingBracket")) {
        FView->GotoMatchingBracket();
    }
}

void TTextWindow::FoldCommand(const std::string& request, const std::string& action)
{
    int32_t level = 0;
    if (Is(action, "Region") || Is(action, "UnfoldRegion"))
        FView->FoldRegion(Is(action, "Region"));
    else if (Is(action, "All") || Is(action, "UnfoldAll"))
        FView->FoldAll(Is(action, "All"));
    else if (Is(action, "Level") && rt::TextToInteger(Value(request, "Level"), level))
        FView->FoldLevel(level);
}

// A non-zero "LineNumber", else the caret's line.
int32_t TTextWindow::RequestedLine(const std::string& request) const
{
    int32_t line = 0;
    if (rt::TextToInteger(Value(request, "LineNumber"), line) && line != 0)
        return line;
    return FSource->CaretPos().Y;
}

void TTextWindow::LinkWithDebugger(const std::string& request, const std::string& action)
{
    FLinkedServer = Value(request, "ServerName");
    FCallbackProcess = Value(request, "CallBackProcess");
    if (Is(action, "Link")) {
        // The debugger's own reference, the context of the process that carried the
        // request; every call-back hands it back.
        FLinkReference = rt::GetProcessContext();
    } else if (Is(action, "UnLink")) {
        FView->ClearAllBreakpoints();
        FView->ClearExecutionPoint();
        FLinkReference = nullptr;
    }
}

void TTextWindow::BreakPointCommand(const std::string& request, const std::string& command,
                                    const std::string& action, char* params, int32_t size)
{
    const int32_t line = RequestedLine(request);
    if (Is(action, "GetAllBreakPoints")) {
        // Added to the caller's entries: numbered lines in ascending order, then the count.
        rt::TParameterList answer;
        rt::ParseParameters(answer, request);
        int32_t count = 0;
        for (int32_t index = 0; index < FSource->LineCount(); ++index)
            if (FView->HasBreakpoint(index))
                rt::AddParameter(answer, "LineNumber" + std::to_string(++count), std::to_string(index));
        rt::AddParameter(answer, "TotalBreakPoints", std::to_string(count));
        rt::BuildParameters(answer, params, std::size_t(size));
        return;
    }
    ChangeBreakpoint(command, action, line);
    Answer(params, size, {{"LineNumber", std::to_string(FSource->CaretPos().Y)}});
}

void TTextWindow::ChangeBreakpoint(const std::string& command, const std::string& action, int32_t line)
{
    if (Is(action, "Toggle"))
        FView->ToggleBreakpoint(line);
    else if (Is(action, "Add"))
        FView->SetBreakpoint(line);
    else if (Is(action, "Remove"))
        FView->ClearBreakpoint(line);
    else if (Is(action, "RemoveAll"))
        FView->ClearAllBreakpoints();
    else
        return;
    // The pieces are joined by a bar with a space on each side: linked modules read them so.
    SendToDebugger("Command=" + command + " | Action=" + action + " | LineNumber=" + std::to_string(line));
}

void TTextWindow::GutterClicked(int32_t line) { ChangeBreakpoint("BreakPoint", "Toggle", line); }

void TTextWindow::SendToDebugger(std::string text)
{
    if (!FLinkReference || FLinkedServer.empty() || FCallbackProcess.empty())
        return;
    char buffer[CallBackBufferSize] = {};
    text = text::ShortText(std::move(text));
    std::memcpy(buffer, text.data(), text.size());
    // Held while the debugger runs, also when it unlinks meanwhile.
    const TRef<IUnknown> link = FLinkReference;
    rt::RunHostProcess((FLinkedServer + ":" + FCallbackProcess).c_str(), buffer, CallBackBufferSize, link.get());
}

void TTextWindow::SendShutDownNotice()
{
    SendToDebugger("Command=ShutDown");
    FLinkReference = nullptr;
}

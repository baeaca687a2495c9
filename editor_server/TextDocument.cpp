// The text document: building its forms and views, the host's document calls, the line
// access, then the 137 commands in interface order (each a line that forwards to the window,
// the view or the text source), and last the document-level commands.
#include "editor_server/TextDocument.h"

#include "editor_server/DocumentRecovery.h"

#include "editor_window/DocumentJournal.h"
#include "editor_window/Editor1.h"
#include "editor_window/Panel1.h"
#include "host_runtime/EDAClientMessageBox.h"
#include "host_runtime/FreedMemoryRelease.h"
#include "host_runtime/HostClient.h"
#include "host_runtime/RT_ClientServerInterface.h"
#include "host_runtime/RuntimeUtils.h"
#include "host_runtime/StreamAdapter.h"
#include "host_runtime/VirtualFileSystem.h"
#include "platform/os/AtomicFile.h"
#include "platform/streaming/Stream.h"
#include "preferences/EditorPreferences.h"
#include "preferences/PreferencesStorage.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <optional>
#include <stdexcept>

using memo::TMovement;

namespace {

// The parameter text of a command as a text; none for a null or empty buffer.
const char* ParamsText(const char* Params, int32_t Size)
{
    // The search for a zero stays within Size bytes, because a text without one would be read past
    // the end of the buffer. The four bytes "abcd" with Size 4 give an empty text; with a zero
    // after them and Size 5 they give "abcd". Bytes after the first zero are ignored.
    return Params && Size > 0 && std::memchr(Params, 0, std::size_t(Size)) ? Params : "";
}

// The answer of a state query into its argument.
void Answer(int32_t* Value, bool Truth)
{
    // A caller that passes no place for the answer gets none; the query still runs.
    if (Value)
        *Value = ToProtocolBool(Truth);
}

// The editor's positions are 32-bit: a text of 2 GiB or more cannot be held.
constexpr qint64 LargestText = 0x7FFFFFFF - 1;

// Throws before a byte is read, so a refused file leaves the text in the window as it was.
void RefuseTooLargeFile(const std::string& FileName)
{
    // The name is held as bytes and decoded the way Qt decodes file names, so the check looks at
    // the same path that SaveToFile would build from that name.
    const QFileInfo file(QFile::decodeName(FileName.c_str()));
    // A missing file or a directory passes this check and is left to the load itself. The limit
    // works out at 2147483646 bytes: a file of exactly that size passes, one byte more is refused.
    if (file.isFile() && file.size() > LargestText)
        throw std::runtime_error(FileName + " is too large to open: the editor holds texts below 2 GiB.");
}

// Runs a step with the wait cursor shown.
template <typename F>
void WithWaitCursor(F Step)
{
    rt::ShowWaitCursor();
    Step();
    rt::ShowArrowCursor();
}

} // namespace

// No forms are built here. A virtual call in a constructor does not reach a derived class, and
// CreateViews needs the derived view names and factories, so it has to run on the finished object.
TTextDocument::TTextDocument(IServerModule* Module, std::string Kind, std::string FileName)
    : TImplements(Module, std::move(Kind), std::move(FileName))
{
}

// Deletes neither form: both pointers are plain, and the views have the ownership.
TTextDocument::~TTextDocument() = default;

// Goes through the window on each call and does not test it for null, so no command, state query
// or load may run before CreateViews has set FWindow.
TTextSource& TTextDocument::Source() const { return FWindow->Source(); }
TTextView& TTextDocument::View() const { return FWindow->View(); }

// Forms and views

void TTextDocument::CreateViews()
{
    // The panel comes first because the window is constructed with it, and both views need their
    // form to exist.
    FPanel = new TTextPanel;
    CreateWindow();
    // Held from here: the panel may pass its view to the host, which counts references.
    const TRef<IServerDocumentView> editorView(NewEditorView(0, EditorViewName(), FWindow)->Interface());
    // The panel gets the editor view's interface, not the window, so the view must exist before
    // this call although it is added to the document only at the end.
    FPanel->SetEditorView(editorView.get());
    // The panel view is made directly, with ProtocolTrue where the editor view gets 0. Only the
    // editor view has a factory method that a derived document can replace.
    const TRef<IServerDocumentView> panelView(
        (new rt::TServerDocumentView(ProtocolTrue, PanelViewName(), Interface(), FPanel))->Interface());
    // The views are added in the reverse of the order in which they were made. Until these calls
    // the two local references are what keeps them alive here, and they are given up when the
    // method returns.
    AddView(panelView.get());
    AddView(editorView.get());
}

void TTextDocument::CreateWindow()
{
    // FWindow is private, so an override of this method has to call it to get the window set;
    // CreateViews passes FWindow to the editor view straight afterwards.
    FWindow = NewWindow(FPanel);
    // Gives the window only the file's name. The text comes later, with LoadDocument or
    // LoadFromStream.
    FWindow->PrepareForFile(GetFileName());
}

// The call to release() takes the window out of its smart pointer: from here until the editor view
// takes it over, the plain pointer is the only handle on it.
TTextWindow* TTextDocument::NewWindow(TTextPanel* Panel) { return TTextWindow::Create(nullptr, Panel).release(); }

// The result is a bare new object. CreateViews turns it into a counted reference at once through
// Interface(), and an override must return an object that can be treated the same way.
rt::TServerDocumentView* TTextDocument::NewEditorView(int32_t Panel, std::string Name, QWidget* Form)
{
    return new rt::TServerDocumentView(Panel, std::move(Name), Interface(), Form);
}

// The host's document calls. A load may read the whole file into a copy first (a reload
// over a long text does); it asks the next idle step to give back the pages that the copy
// leaves resident. Saves of UTF-8 write the engine's own bytes and hold no copy.

int32_t TTextDocument::LoadDocument()
{
    // Asked for before the work starts, so the request stands even when a later step throws.
    rt::ReleaseFreedMemoryAtIdle();
    // Has to come before the load, which would otherwise begin to read a text whose positions do
    // not fit in 32 bits.
    RefuseTooLargeFile(GetFileName());
    FWindow->LoadFile(GetFileName());
    // Recovery works on the text just loaded, so it cannot move above the load. Reload comes
    // through this method as well and therefore offers recovery again.
    OfferRecovery(*this);
    // Reached only when no step threw: a failed load is reported by its exception, not by a false
    // result.
    return ProtocolTrue;
}

int32_t TTextDocument::SaveDocument(const char*)
{
    return ToProtocolBool(FWindow->SaveFile("", GetFileName()));  // false: the user kept the file on disk
}

// The exact opposite of GetModified. Both read the text source's flag and nothing is cached here,
// so the two answers cannot drift apart.
int32_t TTextDocument::GetStateFlag() { return ToProtocolBool(!Source().Modified()); }
int32_t TTextDocument::GetModified() { return ToProtocolBool(Source().Modified()); }
void TTextDocument::SetModified(int32_t Modified)
{
    // Any number other than zero counts as true, so 1 and -1 both mark the text as modified.
    Source().SetModified(Modified != 0);
    FWindow->Journal().Flush();  // a text recovered by the host is journalled before it drops the old journal
}

// ITextDocumentAccess

int32_t TTextDocument::GetLineCount() { return FWindow->LineCount(); }

int32_t TTextDocument::GetLine(int32_t Index, char* Buffer, int32_t Size)
{
    // Valid indexes run from 0 to the line count less one. In a text of three lines, 2 is the last
    // line and 3 gives -1.
    if (Index < 0 || Index >= FWindow->LineCount())
        return -1;
    // A copy of the line, so the length and the bytes used below belong to the same text.
    const std::string line = FWindow->GetLineText(Index);
    // The strict comparison keeps one byte for the closing zero. The line "hello" has 5 bytes:
    // with Size 6 it is copied, with Size 5 the buffer is left untouched. A line is never cut
    // short.
    if (Buffer && Size > 0 && line.size() < std::size_t(Size)) {
        std::memcpy(Buffer, line.data(), line.size());
        Buffer[line.size()] = 0;
    }
    // Returned whether or not the line was copied, so a caller can ask with a null buffer,
    // allocate the result plus one and call again.
    return int32_t(line.size());
}

// A null text sets the line to an empty one, so the window gets no null pointer from here.
void TTextDocument::SetLine(int32_t Index, const char* Text) { FWindow->SetLineText(Index, Text ? Text : ""); }

void TTextDocument::SaveToFile(const char* FileName)
{
    QString error;
    // Room for the encoded text when the engine's own bytes cannot be written as they are. The
    // bytes to write may lie in this string, so it must outlive the write below.
    std::string encoded;
    // An atomic write puts the new content in place as a whole or not at all. The result is
    // checked here because a failure comes back as false with a text, which becomes the exception
    // that callers of this method expect.
    if (!os::WriteFileAtomically(QFile::decodeName(FileName ? FileName : ""), FWindow->BytesToWrite(encoded), &error))
        throw streaming::EStreamError(error.toStdString());
}

void TTextDocument::SaveToStream(IStream* Stream)
{
    // Wraps the host's stream in the stream type that the window works with; the wrapper lasts for
    // this call only.
    const auto stream = rt::CreateStreamAdapter(Stream);
    FWindow->WriteStream(*stream);
}

void TTextDocument::LoadFromStream(IStream* Stream)
{
    // The same early request as in LoadDocument. Recovery is not offered on this path, since
    // journals belong to files and a stream names none.
    rt::ReleaseFreedMemoryAtIdle();
    const auto stream = rt::CreateStreamAdapter(Stream);
    FWindow->ReadStream(*stream);
}

// The commands below that change preferences do not call this; they broadcast the change instead.
void TTextDocument::ApplyPreferences() { FWindow->ApplyPreferences(); }

void TTextDocument::BroadcastPreferencesChanged()
{
    // The notification carries this document's interface as its sender. The counted reference
    // keeps it alive through the broadcast and lets go of it afterwards, also when there is no
    // client.
    const TRef<INotification> notification(new rt::TDocumentNotification(PreferencesChangedCode, Interface()));
    // Without a client there is nobody to tell, and the call quietly does nothing.
    if (const TRef<IClient> client = rt::GetCurrentClient())
        client->BroadcastNotification(notification.get());
}

// ITextEditorCommands, 1 to 137

void TTextDocument::DeleteSelection(char*, int32_t) { Source().DeleteSelection(); }
// The bookmark commands run in text order, so 10 stands between 1 and 2 here and in the two later
// groups. The number passed on must match the name, not the position.
void TTextDocument::ClearBookmark1(char*, int32_t) { FWindow->ClearBookmark(1); }
void TTextDocument::ClearBookmark10(char*, int32_t) { FWindow->ClearBookmark(10); }
void TTextDocument::ClearBookmark2(char*, int32_t) { FWindow->ClearBookmark(2); }
void TTextDocument::ClearBookmark3(char*, int32_t) { FWindow->ClearBookmark(3); }
void TTextDocument::ClearBookmark4(char*, int32_t) { FWindow->ClearBookmark(4); }
void TTextDocument::ClearBookmark5(char*, int32_t) { FWindow->ClearBookmark(5); }
void TTextDocument::ClearBookmark6(char*, int32_t) { FWindow->ClearBookmark(6); }
void TTextDocument::ClearBookmark7(char*, int32_t) { FWindow->ClearBookmark(7); }
void TTextDocument::ClearBookmark8(char*, int32_t) { FWindow->ClearBookmark(8); }
void TTextDocument::ClearBookmark9(char*, int32_t) { FWindow->ClearBookmark(9); }
void TTextDocument::CopyToClipboard(char*, int32_t) { Source().CopyToClipboard(); }
// Passes the raw buffer and its size instead of going through ParamsText, which yields a read-only
// text; the window can then write into the buffer.
void TTextDocument::GetCrossProbeTarget(char* Params, int32_t Size) { FWindow->GetCrossProbeTarget(Params, Size); }
void TTextDocument::ReceiveCrossProbe(char* Params, int32_t Size) { FWindow->ReceiveCrossProbe(ParamsText(Params, Size)); }
void TTextDocument::CutToClipboard(char*, int32_t) { Source().CutToClipboard(); }
void TTextDocument::DeleteChar(char*, int32_t) { Source().DeleteChar(); }
void TTextDocument::DeleteCharBack(char*, int32_t) { Source().DeleteCharBack(); }
void TTextDocument::DeleteLine(char*, int32_t) { Source().DeleteLine(); }
void TTextDocument::DeleteWordLeft(char*, int32_t) { Source().DeleteWordLeft(); }
void TTextDocument::DeleteToLineEnd(char*, int32_t) { Source().DeleteToLineEnd(); }
void TTextDocument::DeleteWordRight(char*, int32_t) { Source().DeleteWordRight(); }
void TTextDocument::DuplicateSelection(char*, int32_t) { Source().DuplicateSelection(); }
void TTextDocument::EditSyntaxScheme(char*, int32_t)
{
    FWindow->EditSyntaxScheme();
    // Sent after the window is done, and without asking whether anything was changed.
    BroadcastPreferencesChanged();
}
void TTextDocument::ProcessCommand(char* Params, int32_t Size) { FWindow->ProcessCommand(Params, Size); }
// Plain selection, column selection and caret movement share the TMovement values and differ in
// the method called. In the lines below plain and column commands are mixed, so check which of the
// two a line calls before copying it.
void TTextDocument::ColumnSelectPageDown(char*, int32_t) { Source().ColumnSelectTo(TMovement::PageDown); }
void TTextDocument::ColumnSelectPageUp(char*, int32_t) { Source().ColumnSelectTo(TMovement::PageUp); }
void TTextDocument::ColumnSelectWordLeft(char*, int32_t) { Source().ColumnSelectTo(TMovement::WordLeft); }
void TTextDocument::ColumnSelectWordRight(char*, int32_t) { Source().ColumnSelectTo(TMovement::WordRight); }
void TTextDocument::ColumnSelectWindowBottom(char*, int32_t) { Source().ColumnSelectTo(TMovement::WindowBottom); }
void TTextDocument::ColumnSelectDocumentStart(char*, int32_t) { Source().ColumnSelectTo(TMovement::DocumentStart); }
void TTextDocument::ColumnSelectDocumentEnd(char*, int32_t) { Source().ColumnSelectTo(TMovement::DocumentEnd); }
void TTextDocument::ColumnSelectLineStart(char*, int32_t) { Source().ColumnSelectTo(TMovement::LineStart); }
void TTextDocument::ColumnSelectLineEnd(char*, int32_t) { Source().ColumnSelectTo(TMovement::LineEnd); }
void TTextDocument::ColumnSelectWindowTop(char*, int32_t) { Source().ColumnSelectTo(TMovement::WindowTop); }
void TTextDocument::SelectLeft(char*, int32_t) { Source().SelectTo(TMovement::Left); }
void TTextDocument::SelectWordLeft(char*, int32_t) { Source().SelectTo(TMovement::WordLeft); }
void TTextDocument::ColumnSelectDown(char*, int32_t) { Source().ColumnSelectTo(TMovement::Down); }
void TTextDocument::ColumnSelectLeft(char*, int32_t) { Source().ColumnSelectTo(TMovement::Left); }
void TTextDocument::ColumnSelectRight(char*, int32_t) { Source().ColumnSelectTo(TMovement::Right); }
void TTextDocument::ColumnSelectUp(char*, int32_t) { Source().ColumnSelectTo(TMovement::Up); }
void TTextDocument::SelectPageDown(char*, int32_t) { Source().SelectTo(TMovement::PageDown); }
void TTextDocument::SelectRight(char*, int32_t) { Source().SelectTo(TMovement::Right); }
void TTextDocument::SelectWordRight(char*, int32_t) { Source().SelectTo(TMovement::WordRight); }
void TTextDocument::SelectDocumentStart(char*, int32_t) { Source().SelectTo(TMovement::DocumentStart); }
void TTextDocument::SelectLineStart(char*, int32_t) { Source().SelectTo(TMovement::LineStart); }
void TTextDocument::SelectWindowBottom(char*, int32_t) { Source().SelectTo(TMovement::WindowBottom); }
void TTextDocument::SelectDocumentEnd(char*, int32_t) { Source().SelectTo(TMovement::DocumentEnd); }
void TTextDocument::SelectLineEnd(char*, int32_t) { Source().SelectTo(TMovement::LineEnd); }
void TTextDocument::SelectPageUp(char*, int32_t) { Source().SelectTo(TMovement::PageUp); }
void TTextDocument::SelectDown(char*, int32_t) { Source().SelectTo(TMovement::Down); }
void TTextDocument::SelectUp(char*, int32_t) { Source().SelectTo(TMovement::Up); }
void TTextDocument::SelectWindowTop(char*, int32_t) { Source().SelectTo(TMovement::WindowTop); }
void TTextDocument::Find(char*, int32_t) { Source().Find(); }
void TTextDocument::Replace(char*, int32_t)
{
    // A read-only text has nothing to replace, so the command ends without opening anything. Find
    // has no such test, as it changes no text.
    if (!Source().ReadOnly())
        Source().Replace();
}
void TTextDocument::SearchAgain(char*, int32_t)
{
    // A reference into the source, not a copy: what is set here stays in force for later searches
    // too.
    memo::TSearchOptions& options = Source().SearchOptions();
    options.ShowNotFound = true;
    // Without a selection, a scope left over from an earlier search in selected text would have
    // nothing to search, so it becomes global. With a selection the stored scope is kept.
    if (!Source().HasSelection())
        options.Scope = memo::TSearchScope::ssGlobal;
    Source().SearchAgain();
}
void TTextDocument::TransferText(char* Params, int32_t Size) { FWindow->TransferText(Params, Size); }
void TTextDocument::GotoLineFromParams(char* Params, int32_t Size) { FWindow->GotoLineFromParams(ParamsText(Params, Size)); }
void TTextDocument::IndentBlock(char*, int32_t) { Source().IndentBlock(); }
void TTextDocument::BreakLine(char*, int32_t) { Source().BreakLine(); }
// Calls LineBreak, while the command above calls BreakLine. They are two separate methods of the
// source, so the names must not be swapped.
void TTextDocument::NewLine(char*, int32_t) { Source().LineBreak(); }
void TTextDocument::BackTab(char*, int32_t) { Source().BackTab(); }
void TTextDocument::Tab(char*, int32_t) { Source().TabKey(); }
void TTextDocument::InsertText(char* Params, int32_t Size) { FWindow->InsertText(ParamsText(Params, Size)); }
void TTextDocument::GotoBookmark1(char*, int32_t) { FWindow->GotoBookmark(1); }
void TTextDocument::GotoBookmark10(char*, int32_t) { FWindow->GotoBookmark(10); }
void TTextDocument::GotoBookmark2(char*, int32_t) { FWindow->GotoBookmark(2); }
void TTextDocument::GotoBookmark3(char*, int32_t) { FWindow->GotoBookmark(3); }
void TTextDocument::GotoBookmark4(char*, int32_t) { FWindow->GotoBookmark(4); }
void TTextDocument::GotoBookmark5(char*, int32_t) { FWindow->GotoBookmark(5); }
void TTextDocument::GotoBookmark6(char*, int32_t) { FWindow->GotoBookmark(6); }
void TTextDocument::GotoBookmark7(char*, int32_t) { FWindow->GotoBookmark(7); }
void TTextDocument::GotoBookmark8(char*, int32_t) { FWindow->GotoBookmark(8); }
void TTextDocument::GotoBookmark9(char*, int32_t) { FWindow->GotoBookmark(9); }
void TTextDocument::ShowHelpOnWord(char*, int32_t) { FWindow->ShowHelpOnWord(); }
void TTextDocument::JumpToFoundInstance(char*, int32_t) { FWindow->JumpToFoundInstance(); }
void TTextDocument::CaretDown(char*, int32_t) { Source().MoveCaret(TMovement::Down); }
void TTextDocument::CaretLeft(char*, int32_t) { Source().MoveCaret(TMovement::Left); }
void TTextDocument::CaretWordLeft(char*, int32_t) { Source().MoveCaret(TMovement::WordLeft); }
void TTextDocument::CaretRight(char*, int32_t) { Source().MoveCaret(TMovement::Right); }
void TTextDocument::CaretWordRight(char*, int32_t) { Source().MoveCaret(TMovement::WordRight); }
void TTextDocument::CaretLineStart(char*, int32_t) { Source().MoveCaret(TMovement::LineStart); }
void TTextDocument::CaretDocumentEnd(char*, int32_t) { Source().MoveCaret(TMovement::DocumentEnd); }
void TTextDocument::CaretWindowBottom(char*, int32_t) { Source().MoveCaret(TMovement::WindowBottom); }
void TTextDocument::CaretLineEnd(char*, int32_t) { Source().MoveCaret(TMovement::LineEnd); }
// Does the same as CaretDocumentEnd; the interface has both commands.
void TTextDocument::CaretTextEnd(char*, int32_t) { Source().MoveCaret(TMovement::DocumentEnd); }
void TTextDocument::CaretDocumentStart(char*, int32_t) { Source().MoveCaret(TMovement::DocumentStart); }
void TTextDocument::CaretWindowTop(char*, int32_t) { Source().MoveCaret(TMovement::WindowTop); }
void TTextDocument::CaretUp(char*, int32_t) { Source().MoveCaret(TMovement::Up); }
void TTextDocument::CaretPageDown(char*, int32_t) { Source().MoveCaret(TMovement::PageDown); }
void TTextDocument::CaretPageUp(char*, int32_t) { Source().MoveCaret(TMovement::PageUp); }
void TTextDocument::Paste(char*, int32_t) { Source().Paste(); }
void TTextDocument::PrintDirect(char*, int32_t) { View().PrintDocument(FWindow->PrintTitle()); }
void TTextDocument::QuoteSelection(char*, int32_t) { Source().QuoteBlock(); }
QWidget* TTextDocument::GetWindow(char*, int32_t) { return FWindow; }
void TTextDocument::Redo(char*, int32_t) { WithWaitCursor([this] { Source().Redo(); }); }
// A positive count scrolls down and a negative one up, one line for each command.
void TTextDocument::ScrollDown(char*, int32_t) { Source().ScrollLines(1); }
void TTextDocument::ScrollUp(char*, int32_t) { Source().ScrollLines(-1); }
void TTextDocument::SelectAll(char*, int32_t) { Source().SelectAll(); }
void TTextDocument::SelectLine(char*, int32_t) { Source().SelectLine(); }
void TTextDocument::SelectWord(char*, int32_t) { Source().SelectWord(); }
// Does nothing, but the interface declares it, so the class needs a body for it.
void TTextDocument::Reserved(char*, int32_t) {}
void TTextDocument::ToggleBookmark1(char*, int32_t) { FWindow->ToggleBookmark(1); }
void TTextDocument::ToggleBookmark10(char*, int32_t) { FWindow->ToggleBookmark(10); }
void TTextDocument::ToggleBookmark2(char*, int32_t) { FWindow->ToggleBookmark(2); }
void TTextDocument::ToggleBookmark3(char*, int32_t) { FWindow->ToggleBookmark(3); }
void TTextDocument::ToggleBookmark4(char*, int32_t) { FWindow->ToggleBookmark(4); }
void TTextDocument::ToggleBookmark5(char*, int32_t) { FWindow->ToggleBookmark(5); }
void TTextDocument::ToggleBookmark6(char*, int32_t) { FWindow->ToggleBookmark(6); }
void TTextDocument::ToggleBookmark7(char*, int32_t) { FWindow->ToggleBookmark(7); }
void TTextDocument::ToggleBookmark8(char*, int32_t) { FWindow->ToggleBookmark(8); }
void TTextDocument::ToggleBookmark9(char*, int32_t) { FWindow->ToggleBookmark(9); }
void TTextDocument::LowerCaseSelection(char*, int32_t) { Source().LowerCaseSelection(); }
void TTextDocument::UpperCaseSelection(char*, int32_t) { Source().UpperCaseSelection(); }
void TTextDocument::SetLineFromParams(char* Params, int32_t Size) { FWindow->SetLineFromParams(ParamsText(Params, Size)); }
void TTextDocument::SetupLanguage(char*, int32_t)
{
    FWindow->SetupLanguage();
    BroadcastPreferencesChanged();
}
void TTextDocument::LowerCaseWord(char*, int32_t) { Source().LowerCaseWord(); }
void TTextDocument::UpperCaseWord(char*, int32_t) { Source().UpperCaseWord(); }
void TTextDocument::ExpandCodeTemplate(char*, int32_t)
{
    // The command can arrive while the focus is elsewhere, for example in the search panel. The
    // window takes it first, so that the expansion starts with the editor focused.
    FWindow->setFocus();
    View().ExpandCodeTemplate();
}
void TTextDocument::Undo(char*, int32_t) { WithWaitCursor([this] { Source().Undo(); }); }
void TTextDocument::UnindentBlock(char*, int32_t) { Source().UnindentBlock(); }
void TTextDocument::RefreshFoundInstances(char*, int32_t) { FWindow->RefreshFoundInstances(); }
void TTextDocument::RefreshBookmarkIndicators(char*, int32_t)
{
    // Both ends are included, and each number is reported whether its bookmark is set or not. That
    // is what switches off the indicator of a bookmark that has gone.
    for (int32_t number = memo::FirstBookmark; number <= memo::LastBookmark; ++number) {
        // BookmarkPos needs somewhere to put the position; only its truth is used here.
        memo::TPoint at;
        FPanel->SetBookmarkIndicator(number, View().BookmarkPos(number, at));
    }
}
void TTextDocument::RefreshFoundInstancesWithHistory(char*, int32_t) { FWindow->RefreshFoundInstancesWithHistory(); }
void TTextDocument::SetWordWrapMode(char* Params, int32_t Size)
{
    FWindow->SetWordWrapMode(ParamsText(Params, Size));
    BroadcastPreferencesChanged();
}
QWidget* TTextDocument::GetWindow2(char*, int32_t) { return FWindow; }
// This query and the next four write their answer to Value2 and leave the other values as the
// caller set them.
void TTextDocument::CanCopy(char*, int32_t* Value2, int32_t*, int32_t*, int32_t*, int32_t*)
{
    Answer(Value2, Source().HasSelection());
}
void TTextDocument::CanPaste(char*, int32_t* Value2, int32_t*, int32_t*, int32_t*, int32_t*)
{
    Answer(Value2, Source().CanPaste());
}
void TTextDocument::CanCut(char*, int32_t* Value2, int32_t*, int32_t*, int32_t*, int32_t*)
{
    Answer(Value2, Source().HasSelection());
}
void TTextDocument::CanUndo(char*, int32_t* Value2, int32_t*, int32_t*, int32_t*, int32_t*)
{
    Answer(Value2, Source().CanUndo());
}
void TTextDocument::CanRedo(char*, int32_t* Value2, int32_t*, int32_t*, int32_t*, int32_t*)
{
    Answer(Value2, Source().CanRedo());
}
void TTextDocument::IsWordWrapMode(char* Params, int32_t*, int32_t*, int32_t*, int32_t*, int32_t* Value6)
{
    // There is no size with this query, so Params must end with a zero and ParamsText cannot be
    // used. When the window has no answer, Value6 keeps what the caller put there, which is
    // different from an answer of false.
    if (const std::optional<bool> answer = FWindow->IsWordWrapMode(Params ? Params : ""))
        Answer(Value6, *answer);
}

// Document-level commands

void TTextDocument::OpenFileAtCursor(char*, int32_t)
{
    const std::string name = Source().NameAtCursor();
    if (name.empty())
        return;
    // Built from the document's own file name and the name at the cursor. The existence test, the
    // choice of editor and the opening all use this full name, while the message shows the shorter
    // one that the user sees in the text.
    const std::string fullName = rt::VFSChangeFileName(GetFileName(), name);
    if (!rt::VFSFileExists(fullName)) {
        rt::ShowInformationMessage(QString::fromStdString("Cannot find file named " + name + "."));
        return;
    }
    const TRef<IClient> client = rt::GetCurrentClient();
    TRef<IServerDocument> opened;
    // Without a client, opened stays empty and the code below reports the failure just as it does
    // when the host could not open the file.
    if (client)
        client->OpenDocument(rt::VFSGetFileEditorName(fullName).c_str(), fullName.c_str(), opened.Slot());
    // A document can only have come from the client, so a filled reference also proves that client
    // is not null in the next line.
    if (opened)
        client->ShowDocument(opened.get());
    else
        rt::ShowErrorMessage("Could not open file.");
}

int32_t TTextDocument::Reload(char*, int32_t)
{
    // Asked even when the text has no unsaved changes. A refusal returns before anything is
    // touched.
    if (!rt::AskConfirmation(ReloadLosesChangesQuestion))
        return ProtocolFalse;
    // A virtual call, so a derived document's own way of loading serves the reload too.
    return LoadDocument();
}

void TTextDocument::StoreViewPreferences()
{
    // The order matters: the shared preferences take the new values before they are written, and
    // the notification goes last, so whoever reacts to it finds them in place.
    preferences::SharedPreferences().Assign(View().Preferences);
    preferences::WritePreferences();
    BroadcastPreferencesChanged();
}

void TTextDocument::EditPreferences(char*, int32_t)
{
    // The view edits its own preferences. On a false result nothing is copied, written or
    // broadcast.
    if (View().EditPreferences())
        StoreViewPreferences();
}

void TTextDocument::Print(char*, int32_t)
{
    // Printing can change options kept in the view's preferences, so a true result stores them as
    // EditPreferences does. PrintDirect skips both the options and this step.
    if (View().PrintWithOptions(FWindow->PrintTitle()))
        StoreViewPreferences();
}

void TTextDocument::ToggleSharedPreference(bool preferences::TTextEditorPreferences::*Field)
{
    preferences::TTextEditorPreferences& shared = preferences::SharedPreferences();
    // Flips the shared value, not the one in this document's view. With AutoIndentMode on, one
    // call turns it off for the shared preferences and a second call brings it back.
    shared.*Field = !(shared.*Field);
    BroadcastPreferencesChanged();
}

void TTextDocument::ToggleAutoIndent(char*, int32_t)
{
    // A pointer to the member tells the common method which field to flip, so another toggle needs
    // only a line like this one.
    ToggleSharedPreference(&preferences::TTextEditorPreferences::AutoIndentMode);
}

void TTextDocument::ToggleInsertMode(char*, int32_t)
{
    ToggleSharedPreference(&preferences::TTextEditorPreferences::InsertMode);
}

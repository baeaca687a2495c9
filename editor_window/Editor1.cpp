// The text window: construction and set-up, preparing for a file, loading and saving (with
// the file followed on disk, the bar that tells of it and the reload that keeps the place),
// bookmarks, the status bar, word-wrap modes, then the commands driven by parameter
// texts (text transfer, lines, positions, cross-probes, help). The debugger link is in
// Editor1Link.cpp.
#include "editor_window/Editor1.h"

#include "editor_window/DiskChangeBar.h"
#include "editor_window/DiskWatch.h"
#include "editor_window/DocumentJournal.h"
#include "host_runtime/EDAClientMessageBox.h"
#include "host_runtime/HostProcesses.h"
#include "host_runtime/ParameterStrings.h"
#include "host_runtime/RuntimeUtils.h"
#include "host_runtime/TextUtils.h"
#include "host_runtime/VirtualFileSystem.h"
#include "languages/dcSyntaxParser.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/EncodingChoices.h"
#include "platform/streaming/Stream.h"
#include "platform/text/TextHelpers.h"
#include "preferences/EditorPreferences.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Where the old bytes of a file are when the host could not put them back after a failed save.
constexpr char OldBytesKeptByTheHost[] = "a copy kept by the host";

std::string UpperCase(std::string text)
{
    // Works byte by byte in place, so the length never changes; GetCrossProbeTarget uses the
    // result to compare kinds in any letter case.
    std::transform(text.begin(), text.end(), text.begin(), text::AsciiUpper);
    return text;
}

// The value of an integer entry; nothing when it is missing or not a number.
std::optional<int32_t> IntegerValue(const char* params, std::string_view name)
{
    std::string text;
    int32_t value = 0;
    if (!rt::GetParameterValue(params, name, text) || !rt::TextToInteger(text, value))
        return std::nullopt;
    return value;
}

// A name without a slash is not treated as a file on disk: LoadFile then reads nothing, and
// FollowFile hands the watch an empty name.
bool HasFolderPart(const std::string& fileName) { return fileName.find('/') != std::string::npos; }

QString ShownFileName(const std::string& fileName) { return QFileInfo(QFile::decodeName(fileName.c_str())).fileName(); }

// Whether the user lets a save replace what another program wrote; No is the default, so
// that Enter keeps the other program's version.
bool AskToOverwrite(const std::string& fileName)
{
    QString text = ShownFileName(fileName) + " was changed on disk by another program. Overwrite it?";
    // The replace edits the text in place before the form is built, so a file named a&b.txt
    // reaches the form as a&&b.txt.
    const std::unique_ptr<rt::TEDAClientMessageForm> box(
        rt::BuildMessageForm(text.replace('&', "&&"), rt::TMsgDlgType::mtConfirmation, rt::Buttons({rt::mbYes, rt::mbNo})));
    // The buttons are found by object name, so the form must name them "Yes" and "No"; findChild
    // answers null for a name it does not find.
    box->findChild<QPushButton*>("Yes")->setDefault(false);
    box->findChild<QPushButton*>("No")->setDefault(true);
    box->setWindowTitle("Confirm");
    rt::CenterOnActiveMonitor(box.get());
    // Anything but an explicit Yes counts as a refusal, and SaveFile then returns false with
    // nothing written.
    return box->exec() == rt::mrYes;
}

} // namespace

std::string TextField(const std::string& text, char separator, int n)
{
    // For "a:b:c" and n = 2 one pass drops "a:", and the cut at the next separator leaves "b".
    // Once no separator is left, further passes change nothing, so "a:b" with n = 3 gives its last
    // field "b" again. An empty field stays empty: "a::c" with n = 2 gives "".
    std::string_view rest = text;
    for (int i = 1; i < n; ++i)
        if (const std::size_t at = rest.find(separator); at != std::string_view::npos)
            rest.remove_prefix(at + 1);
    return std::string(rest.substr(0, rest.find(separator)));
}

// Construction.

TTextWindow::TTextWindow(TConstruction, QWidget* owner, TTextPanel* panel)
    : TServerViewForm(owner), FPanel(panel)
{
    setWindowTitle("Text");
    resize(595, 449);
}

// Runs after construction because the class hooks are virtual: called from the constructor they
// would not reach a derived window's overrides. The source comes before the journal built on it,
// and source, parser and view must all exist before SetupEditor joins them.
void TTextWindow::CreateEditor()
{
    FDiskWatch = new TDiskWatch(this);
    // Released from its unique_ptr into a raw member, as the view is below; the destructor deletes
    // both itself because their order matters.
    FSource = TextSourceClass().release();
    FSource->setParent(this);
    FJournal = std::make_unique<TDocumentJournal>(*FSource);
    FParser = ParserClass();
    FView = ViewClass().release();
    SetupEditor();
    // With the view as focus proxy, a plain setFocus() on the window, as the bookmark methods call
    // it, puts the focus in the text.
    setFocusProxy(FView);
    // The status bar shows the document that is shown or that the user works in.
    FView->installEventFilter(this);
    // The application-wide signal also tells of focus landing in a child of the view, which a
    // filter on the view alone would not see. Coming back to the text is also a moment to check
    // the file for changes made elsewhere. With this window as the context object, the connection
    // ends when the window goes.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && (now == FView || FView->isAncestorOf(now))) {
            FDiskWatch->Check();
            ReportStatus();
        }
    });
    connect(FDiskWatch, &TDiskWatch::Changed, this, [this](bool deleted) {
        if (deleted)
            FSource->SetModified(true);  // the text is the file's only copy now: closing asks
        // Only a notice is shown here; the text stays as it is until the user asks for a reload
        // from the bar.
        ShowDiskNotice(deleted ? TDiskNotice::Deleted : TDiskNotice::Changed);
    });
    connect(FJournal.get(), &TDocumentJournal::KeepingFailed, this, [this] { ShowDiskNotice(TDiskNotice::NoRecovery); });
}

TTextWindow::~TTextWindow()
{
    // Sent first, while the view, the source and the debugger link's members still exist.
    SendShutDownNotice();
    FJournal.reset();  // a clean close leaves no journal
    // The view lets go of the source, and the source of the parser, before each goes.
    delete FView;
    // Deleting a child object takes it off its parent's list, so the window does not delete it a
    // second time. The parser is a unique_ptr member and goes only after this body ends, so it
    // outlives the source that was given a bare pointer to it.
    delete FSource;
}

std::string TTextWindow::LanguageKeyForExtension(const std::string& extension) { return extension; }
std::unique_ptr<TTextSource> TTextWindow::TextSourceClass() { return std::make_unique<TTextSource>(); }
std::unique_ptr<dcsyntax::TSyntaxParser> TTextWindow::ParserClass() { return std::make_unique<dcsyntax::TSyntaxParser>(); }
std::unique_ptr<TTextView> TTextWindow::ViewClass() { return std::make_unique<TTextView>(); }

void TTextWindow::SetupEditor()
{
    // ShowDiskNotice casts the window's layout back to QVBoxLayout and inserts the bar at index 0,
    // so an override of SetupEditor has to install this kind of layout too.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FView);
    FView->SetMemoSource(FSource);
    FView->SetUseMonoFont(false);
    FView->SetUndoLimit(10000);
    FView->SetSelColor(graphics::clBlack);
    FView->SetSelBackColor(graphics::clYellow);
    FView->SetScrollBars(memo::TScrollStyle::ssBoth);
    FView->SetTemplatesType("Custom");
    FView->SetStringsOptions(0);
    FView->SetBlockOption(memo::TBlockOption::bkBoth);
    // The call goes through the virtual method, so a derived window's override receives the view's
    // state changes without hooking the view itself.
    FView->OnStateChange = [this](memo::TDCMemo* sender, memo::TMemoStates states) { EditorStateChanged(sender, states); };
    FView->SetOnGutterClick([this](memo::TDCMemo*, int32_t line) { GutterClicked(line); });
    FView->SetOptions(memo::moDrawGutter | memo::moThumbTracking);
    FView->SetBorderStyle(memo::TBorderStyle::bsNone);
    // The attribute is a copy: changing FontID has no effect on the parser until the copy is set
    // back.
    dcsyntax::TDefAttrItem attr = FParser->DefaultAttr();
    attr.FontID = 0;
    FParser->SetDefaultAttr(attr);
    FSource->SetSyntaxParser(FParser.get());
    FSource->SetTemplatesType("Custom");
    FSource->SetUndoLimit(10000);
    languages::TLanguageManager& languages = FSource->LanguageManager();
    languages.SetSyntaxDirectory("System/Languages/");
    languages.SetTemplateDirectory("System/Languages/");
    languages.SetSyntaxFileExtension("syn");
    languages.SetTemplateFileExtension("tpl");
    languages.SetIniFileName("Languages.ini");
    FSource->SetDelimeters(memo::DefaultDelimiters);
}

// The file.

bool TTextWindow::PrepareForFile(const std::string& fileName)
{
    FSource->SetDocumentName(fileName);
    ReadLanguageKeys(fileName);
    ApplyPreferences();
    FView->SetTemplatesType("Custom");
    // Bookmarks of the previous text must not carry over; ReloadFromDisk therefore saves them
    // before it loads and sets them again afterwards.
    for (int32_t n = memo::FirstBookmark; n <= memo::LastBookmark; ++n)
        FView->RemoveBookmark(n);
    FSource->SetModified(false);
    FJournal->Rebase(fileName);
    return true;
}

void TTextWindow::ReadLanguageKeys(const std::string& fileName)
{
    std::string extension = text::ShortText(rt::VFSExtractFileExt(fileName));
    // Drops the leading dot, so ".vhd" becomes "vhd"; a file without an extension still asks the
    // hook for a key, with an empty string.
    if (!extension.empty())
        extension.erase(0, 1);
    FSource->SetExtension(text::ShortText(LanguageKeyForExtension(extension)));
    FSource->ReadLanguageHints(fileName);
}

void TTextWindow::ApplyPreferences()
{
    // These are the preferences shared by the windows, not a copy, so a mode set by
    // SetWordWrapMode reaches this view the next time they are applied.
    const preferences::TTextEditorPreferences& shared = preferences::SharedPreferences();
    FParser->SetDefaultBackColor(shared.WindowColor);
    FParser->SetDefaultFont(shared.Font);
    FView->AssignPreferences(shared);
    FSource->ApplySyntaxScheme(*FParser);
    FSource->LoadCodeTemplates();
}

void TTextWindow::EditSyntaxScheme()
{
    // The dialog gets the view's present text and background colours; afterwards the scheme and
    // templates are applied again, as they are wherever the language or scheme may have changed.
    FSource->EditSyntaxScheme(FView->Font().Color, FView->Color());
    FSource->ApplySyntaxScheme(*FParser);
    FSource->LoadCodeTemplates();
}

void TTextWindow::SetupLanguage()
{
    FSource->RunLanguageSetup(FView->Font().Color, FView->Color());
    FSource->ApplySyntaxScheme(*FParser);
    FSource->LoadCodeTemplates();
}

bool TTextWindow::LoadFile(const std::string& fileName)
{
    // Stays empty when no file is read. The window is still prepared for the name, but FollowFile
    // then has no known version and gives no read-only notice.
    std::optional<os::TFileStamp> read;
    if (HasFolderPart(fileName) && rt::VFSFileExists(fileName)) {
        read = os::FileStampOf(fileName);  // before the read: a change while reading shows
        FRememberedEncoding = os::ChosenEncoding(fileName);
        rt::TVFS_Stream stream(fileName, rt::VfsOpenRead);
        // Thrown before ReadStream, so a file that cannot be opened leaves the present text in
        // place.
        if (!stream.Handle())
            throw streaming::EStreamError("Cannot open file \"" + fileName + "\".");
        ReadStream(stream);
    }
    const bool prepared = PrepareForFile(fileName);
    FollowFile(fileName, read);
    return prepared;
}

bool TTextWindow::SaveFile(const std::string&, const std::string& fileName)
{
    RefuseUnencodable(fileName);  // before the file is touched, or the user asked to
    if (FDiskWatch->ChangedSinceKnown(fileName) && !AskToOverwrite(fileName))
        return false;
    // Set only after the user has agreed, so declining the overwrite leaves the document under its
    // old name.
    FSource->SetDocumentName(fileName);
    rt::ShowArrowCursor();
    rt::VFSIOResult();  // a failure of before is not this save's
    bool written = false;
    int error = 0;
    {
        // The stream lives in an inner block so that its destructor closes the file before the
        // second VFSIOResult below asks how the closing went.
        rt::TVFS_Stream stream(fileName, rt::VfsCreate);
        if (stream.Handle()) {
            try {
                WriteStream(stream);
                // Reached only when the whole text went out without an exception; a stream that
                // did not open also leaves the flag false.
                written = true;
            } catch (const streaming::EStreamError&) {
                // told below, with the host's reason
            }
        }
        // Read while the stream is still open, so a write error survives a closing that reports
        // none. With 28 here and 0 from closing, 28 is reported; with -5 from closing, the message
        // is for error 5 and names the host's copy.
        error = rt::VFSIOResult();
    }
    // Closing the stream puts the new bytes in place, or the old ones back.
    if (const int closing = rt::VFSIOResult())
        error = closing;
    if (!written || error) {
        // A negative error: the old bytes could not be put back either.
        throw streaming::EStreamError(
            os::SaveFailureMessage(fileName, std::abs(error), error < 0 ? OldBytesKeptByTheHost : ""));
    }
    // Cleared only past both failure checks, so a failed save leaves the flag as it was and
    // closing can still ask.
    FSource->SetModified(false);
    FollowWrittenEncoding(fileName);
    FollowFile(fileName, os::FileStampOf(fileName));  // the version just written is the document's
    FJournal->Rebase(fileName);
    // Saved under another name or with another first line: the language may be another one.
    const std::string language = FSource->Language();
    ReadLanguageKeys(fileName);
    // Scheme and templates are loaded again only when the language really differs, which spares an
    // ordinary save the work.
    if (FSource->Language() != language) {
        FSource->ApplySyntaxScheme(*FParser);
        FSource->LoadCodeTemplates();
    }
    return true;
}

void TTextWindow::FollowFile(const std::string& fileName, std::optional<os::TFileStamp> known)
{
    // A notice about the earlier version no longer applies once the file has been read or written;
    // a read-only notice may bring the bar straight back.
    if (FDiskBar)
        FDiskBar->hide();
    FDiskWatch->Follow(HasFolderPart(fileName) ? fileName : std::string(), known);
    // Asked only for a version that was just read or written; a new document whose file does not
    // exist yet gets no notice.
    if (known && !os::MayWrite(fileName))
        ShowDiskNotice(TDiskNotice::ReadOnly);
}

void TTextWindow::ShowDiskNotice(TDiskNotice notice)
{
    // The bar is made at its first notice, above the text: most documents never show one.
    if (!FDiskBar) {
        FDiskBar = new TDiskChangeBar(this);
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, FDiskBar);
        connect(FDiskBar, &TDiskChangeBar::ReloadClicked, this, &TTextWindow::ReloadFromDisk);
    }
    FDiskBar->ShowNotice(notice, ShownFileName(FSource->DocumentName()), FSource->Modified());
}

void TTextWindow::ReloadFromDisk()
{
    if (!os::FileStampOf(FSource->DocumentName())) {  // gone since the bar showed: nothing to read
        ShowDiskNotice(TDiskNotice::Deleted);
        return;
    }
    if (FSource->Modified() && !rt::AskConfirmation(ReloadLosesChangesQuestion))
        return;
    // Caret, top line and bookmarks are taken before the load, which replaces the text and removes
    // the bookmarks.
    const memo::TPoint caret = FSource->CaretPos();
    const int32_t top = FSource->WindowTopLine();
    // One slot more than the highest number lets a bookmark's number serve directly as its index;
    // an empty slot means the bookmark was not set.
    std::array<std::optional<memo::TPoint>, memo::LastBookmark + 1> bookmarks;
    for (int32_t n = memo::FirstBookmark; n <= memo::LastBookmark; ++n)
        if (memo::TPoint position; FView->BookmarkPos(n, position))
            bookmarks[std::size_t(n)] = position;
    // This runs as a slot of the bar's button, and an exception must not travel out through Qt's
    // signal delivery, so a failure ends here as a message.
    try {
        LoadFile(FSource->DocumentName());
    } catch (const std::exception& error) {
        rt::ShowErrorMessage(QString::fromStdString(error.what()));
        return;
    }
    for (int32_t n = memo::FirstBookmark; n <= memo::LastBookmark; ++n)
        if (bookmarks[std::size_t(n)])
            FView->SetBookmark(n, *bookmarks[std::size_t(n)]);  // none on a line that is gone
    const int32_t lastLine = std::max(LineCount() - 1, 0);
    FSource->SetCaretPos({caret.X, std::min(caret.Y, lastLine)});
    FSource->SetWindowTopLine(std::min(top, lastLine));
    FView->setFocus();
}

void TTextWindow::WriteStream(streaming::TStream& stream)
{
    // Backs the view that BytesToWrite returns when the text had to be encoded, so it must live
    // until WriteBuffer is done. The bytes are complete before that call starts, so an encoding
    // error writes nothing.
    std::string encoded;
    stream.WriteBuffer(BytesToWrite(encoded));
}

void TTextWindow::ReadStream(streaming::TStream& stream)
{
    FSource->LoadFromStream(stream);
    DecodeLoadedText();
    // Comes after decoding, so that putting the decoded text in place does not count as a change
    // by the user.
    FSource->SetModified(false);
}

// Bookmarks.

int32_t TTextWindow::Bookmark(int32_t n) const
{
    memo::TPoint position;
    // Lines count from 0, so -1 can stand for "not set" and never equals a caret line in
    // ToggleBookmark.
    return FView->BookmarkPos(n, position) ? position.Y : -1;
}

void TTextWindow::ToggleBookmark(int32_t n)
{
    const memo::TPoint caret = FSource->CaretPos();
    // Only a bookmark on the caret's own line is cleared; one that is unset or on another line is
    // set at the caret instead.
    if (Bookmark(n) == caret.Y) {
        ClearBookmark(n);
        return;
    }
    FView->SetBookmark(n, caret);
    setFocus();
}

void TTextWindow::ClearBookmark(int32_t n)
{
    FView->RemoveBookmark(n);
    setFocus();
}

void TTextWindow::GotoBookmark(int32_t n)
{
    setFocus();
    FView->GotoBookmark(n);
    // Selects the line the caret has just been moved to, so the jump must come first.
    FSource->SelectLine();
}

// The status bar.

void TTextWindow::EditorStateChanged(memo::TDCMemo*, memo::TMemoStates states)
{
    if (states & memo::msCaretMoved) {
        // Positions count from 0 and are shown from 1, line first: a caret at X 4, Y 9 reads "10:
        // 5".
        const memo::TPoint caret = FSource->CaretPos();
        rt::SetHostStatusText(1, QString("%1: %2").arg(caret.Y + 1).arg(caret.X + 1));
    }
    if (states & memo::msInsertModeChanged)
        rt::SetHostStatusText(2, QString::fromStdString(FView->InsertModeText()));
    // Written on every call, whatever the states say, and "Read Only" wins over "Modified".
    // ReportStatus relies on this: it passes only the caret and insert flags, yet this panel is
    // refreshed too.
    rt::SetHostStatusText(3, FView->ReadOnly() ? "Read Only" : FView->Modified() ? "Modified" : "");
    if (FDiskBar && !FDiskBar->isHidden())
        FDiskBar->Retell(FView->Modified());
    if (states & memo::msCommandsChanged)
        FView->UpdateCommands();
}

void TTextWindow::ReportStatus()
{
    EditorStateChanged(FView, memo::msCaretMoved | memo::msInsertModeChanged);
    ReportEncoding();
}

bool TTextWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only looks at the event; the base class still gets it and decides whether it goes on to the
    // view.
    if (watched == FView && event->type() == QEvent::Show)
        ReportStatus();
    return TServerViewForm::eventFilter(watched, event);
}

// Word wrap.

void TTextWindow::SetWordWrapMode(const char* params)
{
    std::string limit;
    if (!rt::GetParameterValue(params, "Limit", limit))
        return;
    // Changes the shared preferences and not this view; they take effect in a window when
    // ApplyPreferences next hands them to its view.
    preferences::TTextEditorPreferences& shared = preferences::SharedPreferences();
    if (text::SameIgnoringAsciiCase(limit, "Margin")) {
        shared.WordWrap = true;
        shared.WrapAtMargin = true;
    } else if (text::SameIgnoringAsciiCase(limit, "Window")) {
        shared.WordWrap = true;
        shared.WrapAtMargin = false;
    } else if (text::SameIgnoringAsciiCase(limit, "None")) {
        // WrapAtMargin keeps its value, which counts for nothing while WordWrap is off:
        // IsWordWrapMode then answers true for "None" alone.
        shared.WordWrap = false;
    }
}

std::optional<bool> TTextWindow::IsWordWrapMode(const char* params) const
{
    std::string limit;
    if (!rt::GetParameterValue(params, "Limit", limit))
        return std::nullopt;
    const preferences::TTextEditorPreferences& shared = preferences::SharedPreferences();
    if (text::SameIgnoringAsciiCase(limit, "Margin"))
        return shared.WordWrap && shared.WrapAtMargin;
    if (text::SameIgnoringAsciiCase(limit, "Window"))
        return shared.WordWrap && !shared.WrapAtMargin;
    if (text::SameIgnoringAsciiCase(limit, "None"))
        return !shared.WordWrap;
    return std::nullopt;
}

// Lines.

int32_t TTextWindow::LineCount() const { return FSource->LineCount(); }
std::string TTextWindow::GetLineText(int32_t index) const { return FSource->GetLineText(index); }
void TTextWindow::SetLineText(int32_t index, const std::string& text) { FSource->SetLineText(index, text); }

void TTextWindow::SelectLineAt(int32_t line)
{
    FSource->SetCaretPos({0, line});
    FSource->SelectLine();
}

void TTextWindow::SelectCaretLine() { FSource->SelectLine(); }

// Commands driven by parameter texts.

void TTextWindow::TransferText(char* params, int32_t size)
{
    // A null buffer or a size of zero or less becomes capacity 0, so the length checks below
    // refuse to write.
    const std::size_t capacity = params && size > 0 ? std::size_t(size) : 0;
    // The answer goes into the same buffer as the request, so the request is read from a copy.
    // GetSize is looked for first, then GetAll, then LineNumber, and the first one present
    // decides.
    const std::string request = RequestIn(params, size);
    std::string value;
    if (rt::GetParameterValue(request.c_str(), "GetSize", value)) {
        int64_t characters = 0;
        // Each line counts two characters beyond its length, the last one included: lines of 3 and
        // 5 characters give 5 + 7 = 12.
        for (int32_t line = 0; line < LineCount(); ++line)
            characters += FSource->LineLength(line) + 2;
        rt::SetParameterValues(params, capacity, {{"Size", std::to_string(characters)}});
        return;
    }
    if (rt::GetParameterValue(request.c_str(), "GetAll", value)) {
        const std::string fileName = text::ShortText(rt::MakeTempFileName());
        if (fileName.empty())
            return;
        // the answer that names the file must fit before the text goes into it
        QFile file(QFile::decodeName(fileName.c_str()));
        rt::TParameterList answer;
        rt::AddParameter(answer, "FileName", fileName);
        const std::string_view bytes = FSource->Bytes();
        // The comparison leaves room for the terminator: an answer of 40 characters needs a
        // capacity of at least 41. It is tested first, so a text whose file could not be named to
        // the caller is never written out.
        if (rt::BuildParameters(answer).size() >= capacity || !file.open(QIODevice::WriteOnly)
            || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.flush()) {
            // Deletes what was partly written; the buffer keeps the request, so the caller finds
            // no FileName answer in it.
            file.remove();
            return;
        }
        rt::BuildParameters(answer, params, capacity);
        return;
    }
    if (!rt::GetParameterValue(request.c_str(), "LineNumber", value))
        return;
    int32_t line = 0;
    if (!rt::TextToInteger(value, line))
        return;
    if (line < 0 || line >= LineCount()) {
        // Lets a caller read line after line until this answer, without asking for the count
        // first.
        rt::SetParameterValues(params, capacity, {{"EOF", "TRUE"}});
        return;
    }
    const std::string text = GetLineText(line);
    // The terminator is copied too, so "abc" needs a capacity of 4. A line that does not fit
    // leaves the buffer untouched.
    if (text.size() < capacity)
        std::copy(text.c_str(), text.c_str() + text.size() + 1, params);
}

void TTextWindow::SetLineFromParams(const char* params)
{
    const std::optional<int32_t> line = IntegerValue(params, "LineNumber");
    std::string text;
    if (line && *line >= 0 && *line < LineCount() && rt::GetParameterValue(params, "Text", text))
        SetLineText(*line, text);
}

void TTextWindow::InsertText(const std::string& text) { FSource->InsertText(text); }

void TTextWindow::GotoLineFromParams(const char* params)
{
    std::string value;
    // Only a missing entry opens the dialog; one that is present but not a number does nothing.
    if (!rt::GetParameterValue(params, "NewLineNumber", value)) {
        FSource->GoToLineDialog();
        return;
    }
    if (int32_t line = 0; rt::TextToInteger(value, line))
        FSource->GoToLine(line);
}

void TTextWindow::GotoPosition(const char* params)
{
    // A missing or unreadable number becomes 0, so a request without either entry goes to the
    // start of the text. In an empty text every line is out of range and the caret stays.
    const int32_t line = IntegerValue(params, "LineNumber").value_or(0);
    const int32_t column = IntegerValue(params, "ColumnNumber").value_or(0);
    if (line < 0 || column < 0 || line >= LineCount())
        return;
    FSource->SetCaretPos({column, line});
    SelectCaretLine();
}

void TTextWindow::ReceiveCrossProbe(const char* params)
{
    std::string kind, id;
    if (rt::GetParameterValue(params, "Kind", kind) && text::SameIgnoringAsciiCase(kind, "Position")) {
        GotoPosition(params);
        return;
    }
    // The result is not tested: without an "Id" the string stays empty, no field is found below,
    // and the previous search text remains.
    rt::GetParameterValue(params, "Id", id);
    // A reference to the source's own options: the probe prepares the next search but does not run
    // it.
    memo::TSearchOptions& options = FSource->SearchOptions();
    options.CaseSensitive = false;
    options.WholeWordsOnly = true;
    options.Origin = memo::TSearchOrigin::soEntireScope;
    options.ShowNotFound = false;
    // The first non-empty field wins, in the order 1, 3, 2: "U1:5" searches for "U1", "::X" for
    // "X", and ":A:" for "A", since its first and third fields are empty.
    for (const int n : {1, 3, 2})
        if (std::string field = TextField(id, ':', n); !field.empty()) {
            options.TextToFind = std::move(field);
            break;
        }
}

void TTextWindow::GetCrossProbeTarget(char* params, int32_t size)
{
    const std::size_t capacity = params && size > 0 ? std::size_t(size) : 0;
    const std::string request = RequestIn(params, size);
    std::string kind;
    // "TargetKind1" is only a fallback; with neither entry the kind stays empty and the form of
    // the selection decides it.
    if (!rt::GetParameterValue(request.c_str(), "TargetKind", kind))
        rt::GetParameterValue(request.c_str(), "TargetKind1", kind);
    kind = UpperCase(kind);
    const std::string selection = text::ShortText(FSource->HasSelection() ? FSource->SelectedText() : std::string());
    if (selection.empty()) {
        rt::SetParameterValues(params, capacity, {{"Result", "False"}});
        return;
    }
    std::string answerKind = kind, id = selection;
    // Any other kind is answered in upper case, with the selection unchanged as its id.
    if (kind.empty() || kind == "PIN" || kind == "LOCATION") {
        // The hyphen is tested before the comma. "U1-5" becomes PIN with the id "5:U1", the parts
        // swapped, while "100,200" becomes LOCATION with "100:200" in the order written.
        if (selection.find('-') != std::string::npos) {
            answerKind = "PIN";
            id = TextField(selection, '-', 2) + ":" + TextField(selection, '-', 1);
        } else if (selection.find(',') != std::string::npos) {
            answerKind = "LOCATION";
            id = TextField(selection, ',', 1) + ":" + TextField(selection, ',', 2);
        } else {
            // The answered kind may differ from the one asked for: a request for a PIN over a
            // selection with neither mark gets TEXT.
            answerKind = "TEXT";
        }
    }
    rt::SetParameterValues(params, capacity, {{"Kind", answerKind}, {"Id", id}});
    repaint();
}

void TTextWindow::ShowHelpOnWord()
{
    constexpr int32_t BufferSize = 255;
    static const std::string prefix = "Topic = ";
    std::string word = text::ShortText(FSource->WordAtCursor());
    // The prefix has 8 characters, so a word keeps at most 255 - 1 - 8 = 246, which leaves one
    // byte for the terminator.
    word.resize(std::min(word.size(), std::size_t(BufferSize) - 1 - prefix.size()));  // the text fits the buffer
    // The explicit length of 2 keeps the zero byte in the search set; built from the plain
    // literal, the view would end at it and hold only the bar character.
    if (word.empty() || word.find_first_of(std::string_view("|\0", 2)) != std::string::npos)
        return;
    std::string buffer = prefix + word;
    // Filled with zeros to its full size, so the process gets a terminated text in a writable
    // buffer that really has the length it is told.
    buffer.resize(BufferSize, '\0');
    rt::RunHostProcess("Client:RunHelpTopic", buffer.data(), BufferSize, nullptr);
}

// The text's own part: construction and its views, the text as bytes, undo and the
// modified flag, options, line records and the highlighting driver's wiring. The caret and
// selection, editing, clipboard and search live in their own units.
#include "platform/memo/MemoSource.h"

#include "platform/memo/MemoAccessible.h"
#include "platform/streaming/Stream.h"

#include <Qsci/qsciscintillabase.h>

#include <QAbstractScrollArea>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <optional>

namespace memo {

using Sci = QsciScintillaBase;

// ---- construction and views -----------------------------------------------------------

TMemoSource::TMemoSource(QObject* owner)
    : QObject(owner), FDocument(*this), FStyling(FDocument, FTabStops)
{
    // The styling reaches the views only through these two callbacks. They capture this, which is
    // sound as FStyling is a member and goes with it.
    FStyling.OnTabStops = [this](int32_t line, const std::vector<int32_t>& columns) {
        TellViews([&](TMemoSourceListener& view) { view.SourceTabStops(line, columns); });
    };
    FStyling.OnQuietFolds = [this](bool quiet) { TellViews([quiet](TMemoSourceListener& view) { view.SourceFoldsQuiet(quiet); }); };
    // Fills FWordChars, which the word movements read through CharClass, so it has to be done
    // before the first of them.
    SetDelimeters(DefaultDelimiters);
    // Passes the list's own text back through the setter so that the engine learns the tab width
    // too.
    SetTabStops(FTabStops.Text());
    for (int32_t number = FirstBookmark; number <= LastBookmark; ++number)
        FBookmarks[size_t(number)].Marker = number - 1;
}

TMemoSource::~TMemoSource()
{
    // The parser is not destroyed here and would otherwise keep calling a listener that is gone.
    if (TMemoParser* parser = FStyling.Parser())
        parser->RemoveListener(this);
    // Goes over a copy, because a view may answer by calling DetachView, which changes FViews.
    for (const TAttachedView& view : std::vector<TAttachedView>(FViews))
        view.Listener->SourceDestroyed(this);
}

QsciScintillaBase* TMemoSource::Editor() const
{
    // The view attached last answers for caret, selection and scrolling; with no views the
    // document's own engine does.
    return FViews.empty() ? &FDocument.Engine() : FViews.back().Listener->ViewEditor();
}

void* TMemoSource::Document() const { return FDocument.Pointer(); }

long TMemoSource::Send(unsigned int message, unsigned long wParam, long lParam) const
{
    // Named so that it lasts until the message has returned; an unnamed temporary would end before
    // the message is sent.
    const TMemoDocument::TCall call(FDocument);
    return Editor()->SendScintilla(message, wParam, lParam);
}

void TMemoSource::AttachView(TDCMemo* view, TMemoSourceListener* listener)
{
    // A listener attached again is not told things twice; it moves to the back and so becomes the
    // one that Editor uses.
    DetachView(listener);
    FViews.push_back({view, listener});
}

void TMemoSource::DetachView(TMemoSourceListener* listener)
{
    std::erase_if(FViews, [listener](const TAttachedView& view) { return view.Listener == listener; });
}

// ---- the document's events ------------------------------------------------------------

void TMemoSource::BeforeEdit(const TEdit& edit)
{
    // Runs while the old text is still there, so the positions and line starts used here are those
    // before the edit.
    FStyling.BeforeEdit(edit.First, edit.Last);
    // With the mark at byte 100 of a line that starts at 500, an edit at 599 drops it and one at
    // 600 leaves it.
    if (FColumnMark.Line >= 0 && edit.Position < FDocument.LineStart(FColumnMark.Line) + int64_t(FColumnMark.Byte))
        FColumnMark = {};  // a column counted before the edit's place stays right
    // The bytes can only be copied before they go. An insertion passes length 0, which just drops
    // any earlier copy.
    KeepRemovedText(edit.Position, edit.Deletion ? edit.Length : 0);
}

void TMemoSource::AfterEdit(const TEdit& edit, int32_t linesAdded)
{
    ++FEdits;
    // The styling takes in the change first, so that a view or the watcher asking for styles when
    // told gets answers for the new text.
    FStyling.AfterEdit(edit.First, linesAdded);
    TellViews([](TMemoSourceListener& view) { view.SourceLinesChanged(); });
    // Three bytes inserted at 10 are told as {10, 0, 3}, three deleted there as {10, 3, 0}.
    TellTextChange({edit.Position, edit.Deletion ? edit.Length : 0, edit.Deletion ? 0 : edit.Length});
}

void TMemoSource::Loaded(int64_t oldLength)
{
    ++FEdits;
    // No position survives a load, so the mark goes without a comparison.
    FColumnMark = {};
    FStyling.Loaded();
    TellViews([](TMemoSourceListener& view) { view.SourceLinesChanged(); });
    TellTextChange({0, oldLength, FDocument.Length(), nullptr, true});
}

// Called once the change told before is done (the document tells it before the next one).
void TMemoSource::KeepRemovedText(int64_t position, int64_t length)
{
    FRemovedText.reset();
    // The copy costs as much memory as the removed text, so it is made only when NamesChangedText
    // asks for it.
    if (length > 0 && NamesChangedText(length))
        FRemovedText.emplace(FDocument.Range(position, position + length));
}

void TMemoSource::TellTextChange(TTextChange change)
{
    // Null when nothing was kept. The pointer is good only during the calls below, as the copy is
    // dropped at the end; a listener that needs the text later has to copy it.
    change.Removed = FRemovedText ? &*FRemovedText : nullptr;
    TellViews([&change](TMemoSourceListener& view) { view.SourceTextChanged(change); });
    if (FWatcher)
        FWatcher->TextChanged(change);
    FRemovedText.reset();
}

void TMemoSource::SavePointChanged()
{
    TellViews([](TMemoSourceListener& view) { view.SourceStateChanged(); });
    if (FWatcher)
        FWatcher->ModifiedChanged();
}

// ---- text -----------------------------------------------------------------------------

void TMemoSource::LoadFromBytes(std::string_view bytes)
{
    // Has to come before the load, which replaces the old text; the copy is then handed out when
    // Loaded tells of the change.
    KeepRemovedText(0, FDocument.Length());
    FDocument.Load(bytes, FUndoLimit > 0);
    ShowStart();
}

void TMemoSource::LoadFromStream(streaming::TStream& stream)
{
    // The engine holds two bytes for each byte of text (the byte and its style). Read in
    // pieces straight into the engine, beside the old text until the new one is whole, a
    // load costs both texts there; read whole first, it costs the old text beside that
    // copy, then the copy beside the new text. In pieces is cheaper while the old text is
    // shorter than half the new one, and needs the stream's size.
    const int64_t left = stream.BytesLeft();
    // With 100 bytes to read, an old text of 30 goes the way of pieces (60 < 100) and one of 50 is
    // read whole first. A negative count means that the size is not known.
    if (left < 0 || 2 * FDocument.Length() >= left)
        return LoadFromBytes(stream.ReadToEnd());
    KeepRemovedText(0, FDocument.Length());
    FDocument.Load([&stream](const auto& take) { stream.ReadPieces(take); }, left, FUndoLimit > 0);
    ShowStart();
}

void TMemoSource::ReplaceText(std::string_view bytes)
{
    // Bookmarks are carried over by line and column. Those on lines that the new text no longer
    // has are dropped by the range check in SetBookmark.
    std::array<std::optional<TPoint>, LastBookmark + 1> bookmarks;
    for (int32_t number = FirstBookmark; number <= LastBookmark; ++number)
        if (TPoint at; BookmarkPos(number, at)) {
            bookmarks[size_t(number)] = at;
            RemoveBookmark(number);  // set again below, with handles of their own
        }
    FDocument.ReplaceAll(bytes);
    // Lines with pictures are found as well, hence the test for a style. The styling has to be
    // told again of the styled lines, since their text is new.
    for (int32_t line = NextMarkedLine(0); line >= 0; line = NextMarkedLine(line + 1))
        if (LineStyle(line) > 0)
            FStyling.LineStyleChanged(line);
    for (int32_t number = FirstBookmark; number <= LastBookmark; ++number)
        if (bookmarks[size_t(number)])
            SetBookmark(number, *bookmarks[size_t(number)]);
    ShowStart();
}

void TMemoSource::ShowStart()
{
    // SetCaretPos would scroll and choose the caret's x at once, and both need the layout of the
    // line.
    PlaceCaret(0);
    // where a scroll to the caret would lay out the first line, maybe a very long one
    Send(Sci::SCI_SETFIRSTVISIBLELINE, 0);
    Send(Sci::SCI_SETXOFFSET, 0);
    // SCI_CHOOSECARETX is put off for the same reason as the scroll, until ChooseOwedCaretX or the
    // next SetCaretPos.
    FCaretXOwed = true;
}

std::string TMemoSource::SaveToBytes() const { return std::string(Bytes()); }

// A view into the document's text, to be used before the next edit; SaveToBytes gives a copy to
// keep.
std::string_view TMemoSource::Bytes() const { return FDocument.Bytes(); }

std::string_view TMemoSource::LineBreak() const { return FDocument.LineBreak(); }

int32_t TMemoSource::LineCount() const { return FDocument.LineCount(); }

int32_t TMemoSource::LineLength(int32_t line) const
{
    // A line outside the text has length 0, so callers need no check of their own.
    if (line < 0 || line >= LineCount())
        return 0;
    return int32_t(FDocument.LineEnd(line) - FDocument.LineStart(line));
}

int64_t TMemoSource::LongestLineLength() const
{
    // Counts bytes and ends lines at LF alone, so a CR before it is included: "ab\r\n" gives 3.
    // The result can be above the largest LineLength but not below it.
    const std::string_view text = Bytes();
    int64_t longest = 0;
    for (size_t start = 0; start < text.size();) {
        const void* feed = std::memchr(text.data() + start, '\n', text.size() - start);
        const size_t end = feed ? size_t(static_cast<const char*>(feed) - text.data()) : text.size();
        longest = std::max(longest, int64_t(end - start));
        start = end + 1;
    }
    return longest;
}

std::string TMemoSource::GetLineText(int32_t line) const { return std::string(LineView(line)); }

void TMemoSource::SetLineText(int32_t line, std::string_view text)
{
    if (line < 0 || line >= LineCount())
        return;
    const int64_t start = FDocument.LineStart(line), end = FDocument.LineEnd(line);
    // An empty line between a lone CR and an LF would make them one break and the line
    // would go: the line's own break becomes a CR too.
    const auto byteAt = [this](int64_t position) { return char(Send(Sci::SCI_GETCHARAT, static_cast<unsigned long>(position))); };
    // In "a\rb\nc" emptying b would leave "a\r\nc", two lines instead of three; writing "\r" over
    // "b\n" gives "a\r\rc", still three. The tests make sure that the line follows a CR and that
    // its own break is a single LF.
    if (text.empty() && start > 0 && byteAt(start - 1) == '\r' && FDocument.NextLineStart(line) == end + 1
        && byteAt(end) == '\n') {
        ReplaceRange(start, end + 1, "\r");
        return;
    }
    ReplaceRange(start, end, text);
}

bool TMemoSource::Modified() const { return FDocument.Modified(); }

void TMemoSource::SetModified(bool modified)
{
    FDocument.SetModified(modified);
    if (!modified)
        FTypingRun = {};  // a run does not merge across the saved state
    TellViews([](TMemoSourceListener& view) { view.SourceStateChanged(); });
    if (FWatcher)
        FWatcher->ModifiedChanged();
}

bool TMemoSource::ReadOnly() const { return FDocument.ReadOnly(); }

void TMemoSource::SetReadOnly(bool readOnly)
{
    FDocument.SetReadOnly(readOnly);
    TellViews([](TMemoSourceListener& view) { view.SourceStateChanged(); });
}

bool TMemoSource::CanUndo() const { return Send(Sci::SCI_CANUNDO) != 0; }
bool TMemoSource::CanRedo() const { return Send(Sci::SCI_CANREDO) != 0; }
void TMemoSource::Undo() { Send(Sci::SCI_UNDO); }
void TMemoSource::Redo() { Send(Sci::SCI_REDO); }

void TMemoSource::SetUndoLimit(int32_t limit)
{
    // A negative limit counts as 0. Only whether it is above zero matters to the document: zero
    // turns the collecting of undo steps off.
    FUndoLimit = std::max(0, limit);
    FDocument.SetUndoCollection(FUndoLimit > 0);
}

// ---- options --------------------------------------------------------------------------

void TMemoSource::SetStringsOptions(TStringsOptions options)
{
    FStringsOptions = options;
    TellViews([](TMemoSourceListener& view) { view.SourceOptionsChanged(); });
}

void TMemoSource::SetTabStops(const std::string& stops)
{
    FTabStops.Set(stops);
    // Columns depend on the stops, so the remembered one no longer holds.
    FColumnMark = {};
    FDocument.Send(Sci::SCI_SETTABWIDTH, FTabStops.Interval());
    TellViews([this](TMemoSourceListener& view) { view.ViewEditor()->SendScintilla(Sci::SCI_SETTABWIDTH, FTabStops.Interval()); });
}

void TMemoSource::SetDelimeters(const std::string& delimiters)
{
    FDelimeters = delimiters;
    std::string wordChars;
    for (int c = 0; c < 256; ++c) {
        // Bytes from 0x80 up count as word characters unless listed, so UTF-8 letters do not split
        // a word. The engine is given only the ASCII ones.
        FWordChars[size_t(c)] = c > ' ' && delimiters.find(char(c)) == std::string::npos;
        if (FWordChars[size_t(c)] && c < 0x80)
            wordChars.push_back(char(c));
    }
    FDocument.Engine().SendScintilla(Sci::SCI_SETWORDCHARS, 0ul, wordChars.c_str());
}

void TMemoSource::SetBlockOption(TBlockOption option)
{
    // Set first, because DropDisallowedSelection tests the selection against the new option.
    FBlockOption = option;
    DropDisallowedSelection();
    TellViews([](TMemoSourceListener& view) { view.SourceOptionsChanged(); });
}

// ---- line records ---------------------------------------------------------------------

uint16_t TMemoSource::LineImages(int32_t line) const { return FDocument.LineImages(line); }

void TMemoSource::SetLineImages(int32_t line, uint16_t images) { FDocument.SetLineImages(line, images); }

int32_t TMemoSource::LineStyle(int32_t line) const { return FDocument.LineStyle(line); }

int32_t TMemoSource::NextMarkedLine(int32_t from) const
{
    // Finds lines with a picture or a style; bookmarks are not looked for. A negative result ends
    // the loop in ReplaceText.
    return FDocument.NextMarkedLine(std::max(0, from), TMemoDocument::PictureMask | TMemoDocument::LineStyleMask);
}

void TMemoSource::SetLineStyle(int32_t line, int32_t style)
{
    if (FDocument.SetLineStyle(line, style))
        FStyling.LineStyleChanged(line);
}

// ---- bookmarks ------------------------------------------------------------------------

void TMemoSource::SetBookmarkMarker(int32_t number, int32_t marker)
{
    if (number >= FirstBookmark && number <= LastBookmark)
        FBookmarks[size_t(number)].Marker = marker;
}

void TMemoSource::SetBookmark(int32_t number, TPoint position)
{
    if (number < FirstBookmark || number > LastBookmark || position.Y < 0 || position.Y >= LineCount())
        return;
    // A number has at most one marker, so the old one goes before the handle is overwritten.
    RemoveBookmark(number);
    TBookmark& bookmark = FBookmarks[size_t(number)];
    // The handle lets the engine move the bookmark with its line as text is edited. The column is
    // stored as it was and does not follow edits.
    bookmark.Handle = int(FDocument.Send(Sci::SCI_MARKERADD, position.Y, bookmark.Marker));
    bookmark.Column = position.X;
}

bool TMemoSource::BookmarkPos(int32_t number, TPoint& position) const
{
    if (number < FirstBookmark || number > LastBookmark || FBookmarks[size_t(number)].Handle < 0)
        return false;
    const TBookmark& bookmark = FBookmarks[size_t(number)];
    // The line is asked for each time, since edits move it. A marker that no longer exists gives a
    // negative line, and position is then left untouched.
    const long line = FDocument.Send(Sci::SCI_MARKERLINEFROMHANDLE, bookmark.Handle);
    if (line < 0)
        return false;
    position = {bookmark.Column, int32_t(line)};
    return true;
}

void TMemoSource::RemoveBookmark(int32_t number)
{
    if (number < FirstBookmark || number > LastBookmark)
        return;
    TBookmark& bookmark = FBookmarks[size_t(number)];
    if (bookmark.Handle >= 0)
        FDocument.Send(Sci::SCI_MARKERDELETEHANDLE, bookmark.Handle);
    bookmark.Handle = -1;
}

void TMemoSource::ToggleBookmark(int32_t number, TPoint position)
{
    TPoint at;
    // Only the line is compared: toggling at another column of the same line removes the bookmark,
    // and on another line moves it there.
    if (BookmarkPos(number, at) && at.Y == position.Y)
        RemoveBookmark(number);
    else
        SetBookmark(number, position);
}

// ---- highlighting ---------------------------------------------------------------------

void TMemoSource::SetSyntaxParser(TMemoParser* parser)
{
    if (parser == FStyling.Parser())
        return;
    // Has to come before SetParser, after which Parser() no longer gives the old one.
    if (FStyling.Parser())
        FStyling.Parser()->RemoveListener(this);
    FStyling.SetParser(parser);
    if (parser)
        parser->AddListener(this);
    ParserStylesChanged(parser);
}

void TMemoSource::SetFoldRules(const TFoldRules* rules)
{
    // Null rules, or rules that fold nothing, take the folder away.
    FStyling.SetFolder(rules && rules->FoldsAnything() ? std::make_unique<TLineFolder>(*rules) : nullptr);
    TellViews([](TMemoSourceListener& view) { view.SourceOptionsChanged(); });
}

int32_t TMemoSource::FoldLevel(int32_t line) const { return FStyling.FoldLevel(line); }

TStyleClass TMemoSource::StyleClassAt(int64_t position)
{
    const TFoldRules* rules = FoldRules();
    // Whatever cannot be classified counts as code: no rules, a position outside the text or,
    // below, a byte without a style id.
    if (!rules || position < 0 || position >= FDocument.Length())
        return scCode;
    const int32_t line = FDocument.LineOf(position);
    const int32_t id = FStyling.StyleIdAt(line, int32_t(position - FDocument.LineStart(line)));
    return id < 0 ? scCode : TStyleClass(rules->StyleClasses[uint8_t(id)]);
}

void TMemoSource::ParserStylesChanged(TMemoParser*)
{
    // The map from ids to slots is rebuilt first, as both the views' styles and the restyling of
    // the text go by it.
    FStyling.RebuildStyleMap();
    TellViews([](TMemoSourceListener& view) { view.SourceStylesChanged(); });
    RestyleAll();
}

void TMemoSource::ParserDestroyed(TMemoParser* parser)
{
    if (parser == FStyling.Parser()) {
        // Let go before ParserStylesChanged, so that nothing there reads the parser being
        // destroyed. A parser already replaced is ignored.
        FStyling.SetParser(nullptr);
        ParserStylesChanged(nullptr);
    }
}

void TMemoSource::RestyleAll()
{
    FStyling.RestyleAll();
    TellViews([](TMemoSourceListener& view) { view.ViewEditor()->viewport()->update(); });
}

uint32_t TMemoSource::LineState(int32_t line) { return FStyling.LineState(line); }

int32_t TMemoSource::StyleIdAt(int32_t line, int32_t byteColumn) { return FStyling.StyleIdAt(line, byteColumn); }

} // namespace memo

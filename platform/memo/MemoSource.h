#pragma once

#include "platform/memo/CodeTemplates.h"
#include "platform/memo/MemoDocument.h"
#include "platform/memo/MemoParser.h"
#include "platform/memo/MemoSourceListener.h"
#include "platform/memo/MemoStyling.h"
#include "platform/memo/MemoTabStops.h"
#include "platform/memo/MemoTypes.h"
#include "platform/memo/SearchOptions.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QDialog;
class QsciScintillaBase;

namespace streaming {
class TStream;
}

namespace memo {

// The word delimiters a source starts with (the control adds every character up to the
// space by itself).
inline constexpr char DefaultDelimiters[] = "{}+-/*():=,;><$.#[]^@&~|%'\"";

class TDCMemo;

// The text of an editor: its lines, undo, modified flag, line records (gutter pictures and
// line style), the highlighting parser, the code templates and the editing operations.
// The text lives in one Scintilla document (TMemoDocument), shared with the views attached
// to the source; caret and selection are those of the attached view. The work is done in
// units of one job each: MemoSource.cpp (text, options, line records, highlighting, views),
// MemoSelection.cpp (caret, selection and movements), MemoEditing.cpp (editing commands),
// MemoClipboard.cpp, MemoSearch.cpp; styling in TMemoStyling, tab stops in TTabStops.
class TMemoSource : public QObject, public TMemoParserListener, private TMemoDocumentListener {
public:
    explicit TMemoSource(QObject* owner = nullptr);
    ~TMemoSource() override;

    // Text as bytes, exact: loading clears undo, marks and the modified flag; the line
    // breaks of the text are kept, and new lines get the first convention found in it
    // (LF, the platform's, when it has none).
    void LoadFromBytes(std::string_view bytes);
    // Loads the stream's bytes from its position to its end as LoadFromBytes does. A stream
    // that fails to read throws streaming::EStreamError and leaves the text, its line
    // records and the modified flag as they were; a text of 2 GiB or more is refused with
    // std::length_error.
    void LoadFromStream(streaming::TStream& stream);
    std::string SaveToBytes() const;
    // The whole text without a copy, valid until the next change.
    std::string_view Bytes() const;
    // Replaces the whole text as one edit that can be undone, keeping the line records:
    // gutter pictures, line styles and bookmarks stay on their line numbers as far as the
    // new text has lines. The line break of new lines follows the new text.
    void ReplaceText(std::string_view bytes);
    std::string_view LineBreak() const;
    int32_t LineCount() const;
    std::string GetLineText(int32_t line) const;     // empty outside the lines
    void SetLineText(int32_t line, std::string_view text);  // ignored outside the lines
    int32_t LineLength(int32_t line) const;          // bytes, without the line break
    // Bytes of the longest stretch of the text without a line feed.
    int64_t LongestLineLength() const;
    bool IsEmpty() const { return FDocument.Length() == 0; }

    bool Modified() const;
    void SetModified(bool modified);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);

    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    int32_t UndoLimit() const { return FUndoLimit; }
    void SetUndoLimit(int32_t limit);  // 0 keeps no undo steps

    TStringsOptions StringsOptions() const { return FStringsOptions; }
    void SetStringsOptions(TStringsOptions options);
    bool HasOption(TStringsOption option) const { return (FStringsOptions & option) != 0; }
    const std::string& TabStops() const { return FTabStops.Text(); }
    void SetTabStops(const std::string& stops);   // "4,7": stops at 4 and 7, then every 3
    int32_t NextTabStop(int32_t column) const { return FTabStops.Next(column); }
    int32_t PrevTabStop(int32_t column) const { return FTabStops.Previous(column); }
    int32_t SpacesInTab() const { return FSpacesInTab; }
    void SetSpacesInTab(int32_t spaces) { FSpacesInTab = std::max(1, spaces); }
    int32_t BlockIndent() const { return FBlockIndent; }
    void SetBlockIndent(int32_t indent) { FBlockIndent = std::max(0, indent); }
    // "Delimeters" keeps its published spelling on purpose.
    const std::string& Delimeters() const { return FDelimeters; }
    void SetDelimeters(const std::string& delimiters);
    bool IsWordChar(unsigned char c) const { return FWordChars[c]; }
    TBlockOption BlockOption() const { return FBlockOption; }
    void SetBlockOption(TBlockOption option);
    const std::string& TemplatesType() const { return FTemplatesType; }
    void SetTemplatesType(const std::string& type) { FTemplatesType = type; }
    const std::string& DocumentName() const { return FDocumentName; }  // the print title
    void SetDocumentName(const std::string& name) { FDocumentName = name; }
    TMemoCodeTemplates& CodeTemplates() { return FCodeTemplates; }
    // The search settings of Find, Replace and SearchAgain and of the search dialogs the
    // source runs: the process's shared ones, unless the source was given its own.
    TSearchOptions& SearchOptions() { return FOwnSearchOptions ? *FOwnSearchOptions : SharedSearchOptions(); }
    void SetSearchOptions(const TSearchOptions& options) { FOwnSearchOptions = options; }
    void UseSharedSearchOptions() { FOwnSearchOptions.reset(); }

    // Line records: a set of gutter picture indices (bit i: picture i) and a line style
    // index (0 none, k the view's text style k - 1); both move with the line on edits.
    uint16_t LineImages(int32_t line) const;
    void SetLineImages(int32_t line, uint16_t images);
    int32_t LineStyle(int32_t line) const;
    void SetLineStyle(int32_t line, int32_t style);  // free when the line has the style already
    // The first line at or after `from` that holds a gutter picture or a line style; -1
    // when there is none.
    int32_t NextMarkedLine(int32_t from) const;

    // Bookmarks 1 to 10, held by the text for all its views: a position each, whose line
    // moves with the text (a deleted line's bookmark moves to the line that takes its
    // place); setting one drops its earlier position. A bookmark is shown as the gutter
    // picture of its marker (by default bookmark n is picture n - 1).
    void SetBookmark(int32_t number, TPoint position);
    bool BookmarkPos(int32_t number, TPoint& position) const;
    void RemoveBookmark(int32_t number);
    // Removes the bookmark when it is on the line of the position, else sets it there.
    void ToggleBookmark(int32_t number, TPoint position);
    void SetBookmarkMarker(int32_t number, int32_t marker);

    // Highlighting: the parser is asked for the lines that are shown or asked for, in
    // order, with one 32-bit state per line.
    TMemoParser* SyntaxParser() const { return FStyling.Parser(); }
    void SetSyntaxParser(TMemoParser* parser);
    uint32_t LineState(int32_t line);        // the state at the end of the line, parsed first
    void ParserStylesChanged(TMemoParser* parser) override;
    void ParserDestroyed(TMemoParser* parser) override;
    // The identifier the parser gave the byte (after the web address marking); -1 on a
    // line drawn in a text style.
    int32_t StyleIdAt(int32_t line, int32_t byteColumn);
    // Folding: each line styled gets its fold level by the rules (none: the text does not
    // fold; set again after the parser's styles change, as the style classes follow them).
    void SetFoldRules(const TFoldRules* rules);
    const TFoldRules* FoldRules() const { return FStyling.Folder() ? &FStyling.Folder()->Rules() : nullptr; }
    // The fold level of the line as last styled, with its flags.
    int32_t FoldLevel(int32_t line) const;
    // Scintilla's views fold by the levels they are handed: those of the lines shown, and of
    // the lines a fold needs, which go first (MemoStyling.h).
    void ShowFoldLevels(int32_t first, int32_t last) { FStyling.ShowFoldLevels(first, last); }
    int32_t FoldRegionEnd(int32_t header) { return FStyling.FoldRegionEnd(header); }
    int32_t FoldParent(int32_t line) { return FStyling.FoldParent(line); }
    // What the byte at the position is to folding and bracket matching (code without rules).
    TStyleClass StyleClassAt(int64_t position);
    // Scintilla style slot of each style identifier, and identifiers by slot (-1: unused).
    uint8_t SlotOfStyle(int32_t styleId) const { return FStyling.SlotOfStyle(styleId); }
    const std::array<int16_t, 256>& StyleOfSlot() const { return FStyling.StyleOfSlot(); }
    static constexpr int32_t UrlStyle = TMemoStyling::UrlStyle;
    // A line with a line style is drawn in slot FirstTextStyleSlot + style - 1 across the
    // whole line; the parser's looks take the slots below.
    static constexpr int32_t FirstTextStyleSlot = TMemoStyling::FirstTextStyleSlot;
    // A view's font changed: the lines are styled again, so that the view lays out their
    // tab stops in the new font.
    void ViewFontChanged() { RestyleAll(); }

    // Caret and selection (columns count tabs by the tab stops and virtual space).
    TPoint CaretPos() const;
    void SetCaretPos(TPoint pos);
    // The engine remembers the caret's x, which costs a layout of the caret's whole line.
    // After typing and loading it is chosen once the line is laid out for drawing anyway:
    // the view calls this when it has drawn.
    void ChooseOwedCaretX();
    bool HasSelection() const;
    bool IsColumnSelection() const;
    TPoint SelStart() const;
    TPoint SelEnd() const;
    void SetSelection(TPoint anchor, TPoint caret, bool column = false);
    void ClearSelection();
    // The lines the selection covers (the caret's without one); a line selection that ends
    // at column 0 leaves that line out.
    void SelectedLines(int32_t& first, int32_t& last) const;
    std::string SelectedText() const;
    TPoint PositionToPoint(int64_t position) const;
    int64_t PointToPosition(TPoint point, int32_t* virtualSpace = nullptr) const;
    int32_t ColumnOf(int32_t line, int32_t byteColumn) const;

    // Caret movements; Left runs CursorLeft.
    void MoveCaret(TMovement movement);
    void SelectTo(TMovement movement);
    void ColumnSelectTo(TMovement movement);
    void ScrollLines(int32_t lines);
    int32_t WindowTopLine() const;
    void SetWindowTopLine(int32_t line);  // scrolls so that the line is the first shown
    int32_t WindowBottomLine() const;
    int32_t PageLines() const;

    // Editing commands.
    void DeleteSelection();
    void DeleteChar();
    void DeleteCharBack();
    void DeleteLine();
    void DeleteWordLeft();
    void DeleteWordRight();
    void DeleteToLineEnd();
    void DuplicateSelection();
    void BreakLine();
    void BackTab();
    void InsertText(std::string_view text);   // a stream block at the caret
    void InsertChar(std::string_view utf8);   // typing, by the insert mode
    void CopyToClipboard();
    void CutToClipboard();
    void Paste();
    bool CanPaste() const;
    void SelectAll();
    void SelectLine();
    void SelectWord();
    void LowerCaseSelection() { ChangeSelectionCase(false); }
    void UpperCaseSelection() { ChangeSelectionCase(true); }
    void LowerCaseWord() { ChangeWordCase(false); }
    void UpperCaseWord() { ChangeWordCase(true); }
    std::string WordAtCursor() const;
    void InsertCodeTemplate(const TMemoCodeTemplate& item);

    // Operations a derived source may replace.
    virtual std::unique_ptr<QDialog> CreateSearchDialog();
    virtual std::unique_ptr<QDialog> CreateReplaceDialog();
    virtual void CursorLeft();
    virtual void QuoteBlock();
    virtual void IndentBlock();
    virtual void UnindentBlock();
    virtual void TabKey();
    virtual void LineBreak();

    // Find and replace with the shared search settings.
    void Find();
    void Replace();
    void SearchAgain();
    // Finds the next match from the caret (or the scope's start on a first search with
    // the entire scope) and selects it; answers whether one was found.
    bool FindNext();
    // The first match at or after the position, within the whole text; on success the
    // position moves onto it.
    bool FindFrom(const TSearchOptions& options, TPoint& position);
    enum class TReplaceAnswer { Yes, No, All, Cancel };

    // The view whose caret and selection the source uses: the last one given this
    // source, or null.
    TDCMemo* View() const { return FViews.empty() ? nullptr : FViews.back().View; }
    QsciScintillaBase* Editor() const;
    void* Document() const;
    // A view shows the text from AttachView (which also makes it the one in use) until
    // DetachView; it is told about changes through its listener.
    void AttachView(TDCMemo* view, TMemoSourceListener* listener);
    void DetachView(TMemoSourceListener* listener);
    // The watcher of the text's edits; null for none.
    void SetTextWatcher(TMemoTextWatcher* watcher) { FWatcher = watcher; }
    // The bytes from start to end, without a copy, valid until the next change.
    std::string_view Range(int64_t start, int64_t end) const { return FDocument.Range(start, end); }
    // Replaces the bytes from start to end with the text, as one edit that can be undone.
    void ReplaceBytes(int64_t start, int64_t end, std::string_view text) { ReplaceRange(start, end, text); }
    // Ends a selection of a kind the block option forbids (as a mouse selection may be).
    void DropDisallowedSelection();

protected:
    // Reports a search that found nothing; shown as a message box.
    virtual void ShowNotFound(const std::string& text);
    // Asks whether to replace the selected match.
    virtual TReplaceAnswer PromptReplace(const std::string& text);

private:
    struct TAttachedView {
        TDCMemo* View;
        TMemoSourceListener* Listener;
    };
    template <typename Call> void TellViews(Call call) const
    {
        for (const TAttachedView& view : std::vector<TAttachedView>(FViews))
            call(*view.Listener);
    }
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    QWidget* DialogParent() const { return FViews.empty() ? nullptr : FViews.back().Listener->ViewWidget(); }
    std::string_view LineView(int32_t line) const { return FDocument.LineView(line); }

    // the document's events
    void BeforeEdit(const TEdit& edit) override;
    void AfterEdit(const TEdit& edit, int32_t linesAdded) override;
    void Loaded(int64_t oldLength) override;
    void StyleNeeded(int64_t endPosition) override { FStyling.StyleNeeded(endPosition); }
    void SavePointChanged() override;
    void RestyleAll();
    // Keeps the bytes that a change is about to remove, when the views name them.
    void KeepRemovedText(int64_t position, int64_t length);
    void TellTextChange(TTextChange change);

    // caret and selection
    struct TSelectionPosition {
        int64_t Position;
        int32_t VirtualSpace = 0;
    };
    void Select(TSelectionPosition anchor, TSelectionPosition caret, bool column = false);
    void PlaceCaret(int64_t position) { Select({position}, {position}); }
    // The caret at the start of the text and the view at its top left, without a layout.
    void ShowStart();
    bool AllowsBlock(bool column) const;
    int CharClass(unsigned char c) const;
    TPoint Target(TMovement movement, TPoint from, bool column = false) const;
    void ScrollWithPage(TMovement movement);
    TPoint WordStartBefore(TPoint from) const;
    TPoint WordStartAfter(TPoint from) const;
    int32_t LineEndColumn(int32_t line) const;
    enum class TSelectionEnd { Caret, Anchor };
    TPoint SelectionEnd(TSelectionEnd end) const;
    TPoint Anchor() const;

    // editing
    bool DeletesSelectionFirst() const;
    bool DeletesSelectionInstead();
    bool UsesTabCharacters() const;
    std::string IndentText(int32_t width) const;
    std::string AutoIndent(int32_t line) const;
    std::string ExpandTabs(std::string_view text) const;
    int32_t IndentWidth(int32_t line) const;
    int32_t IndentLine(int32_t line) const;
    bool LineIsBlank(int32_t line) const;
    void RealizeVirtualSpace();
    void ReplaceRange(int64_t start, int64_t end, std::string_view text);
    void InsertAt(int64_t position, std::string_view text);
    void InsertBlock(std::string_view text, bool column);
    bool TypeInRun(std::string_view utf8);
    void EditKeepingSelection(int64_t from, int64_t to, const std::function<void()>& edit);
    void DeleteKeepingSelection(int64_t from, int64_t to);
    void TransformSelectedLines(const std::function<std::string(const std::string&)>& transform);
    void IndentLinesToTabStop(bool forward);
    void ChangeSelectionCase(bool upper);
    void ChangeWordCase(bool upper);
    void WordBounds(int32_t line, int32_t byteColumn, int32_t& start, int32_t& end) const;

    // search
    bool RunSearchDialog(bool replace);
    int SearchFlags(const TSearchOptions& options) const;
    bool SearchRange(const TSearchOptions& options, int64_t from, int64_t to, int64_t& matchStart,
                     int64_t& matchEnd) const;
    int64_t FindPlain(const TSearchOptions& options, int64_t from) const;
    int64_t FindFolded(const TSearchOptions& options, int64_t from) const;
    bool NextMatch(int64_t& matchStart, int64_t& matchEnd);
    void SelectMatch(int64_t matchStart, int64_t matchEnd);
    bool ReplaceNext();

    TMemoDocument FDocument;  // first: the parts below work on it
    TTabStops FTabStops;
    TMemoStyling FStyling;
    std::vector<TAttachedView> FViews;  // every view showing the text
    TMemoTextWatcher* FWatcher = nullptr;
    int32_t FUndoLimit = 1000;
    TStringsOptions FStringsOptions = soAutoIndent | soGroupUndo | soOverwriteBlocks | soBackUnindents;
    int32_t FSpacesInTab = 4;
    int32_t FBlockIndent = 1;
    std::string FDelimeters;
    std::array<bool, 256> FWordChars{};
    TBlockOption FBlockOption = TBlockOption::bkBoth;
    std::string FTemplatesType = "Custom";
    std::string FDocumentName;
    TMemoCodeTemplates FCodeTemplates;
    std::optional<TSearchOptions> FOwnSearchOptions;
    struct TBookmark {
        int Marker;
        int Handle = -1;  // Scintilla's handle of the marker set, which follows its line
        int32_t Column = 0;
    };
    std::array<TBookmark, LastBookmark + 1> FBookmarks;
    int64_t FScopeStart = 0, FScopeEnd = -1;  // the scope of a search run; -1: the text's end
    int64_t FLastEmptyMatch = -1;              // where the last empty match lay
    uint64_t FEdits = 0;                       // insertions and deletions so far
    std::optional<std::string> FRemovedText;   // what the change under way removes, when kept
    // The characters typed since the run began over a selection or in overwrite mode: at
    // Start, Typed replaced Replaced, and nothing else changed the text after the run (at
    // FEdits = Edits).
    struct TTypingRun {
        int64_t Start = -1;
        std::string Replaced, Typed;
        uint64_t Edits = 0;
    } FTypingRun;
    // The furthest column counted on a line since the text or its tab stops last changed, so
    // that columns on a very long line are counted on from there, not from its start.
    struct TColumnMark {
        int32_t Line = -1;
        size_t Byte = 0;
        int32_t Column = 0;
    };
    mutable TColumnMark FColumnMark;
    bool FCaretXOwed = false;
    // The mark where counting to the byte (or the column) may start on the line.
    TColumnMark ColumnMarkBefore(int32_t line, size_t byte, int32_t column) const;
    void MarkColumn(int32_t line, size_t byte, int32_t column) const;
};

} // namespace memo

// The editing commands of a text: deletions, insertions and typing, line breaks, block
// indentation, tabs, letter case and code templates.
#include "platform/memo/MemoSource.h"

#include "platform/memo/MemoUndoGroup.h"
#include "platform/text/TextHelpers.h"

#include <Qsci/qsciscintillabase.h>

#include <QLocale>

#include <algorithm>
#include <functional>

namespace memo {

using Sci = QsciScintillaBase;

namespace {

// A CR, an LF or a CR LF pair ends a line, and what follows the last break is added too, so the
// result is never empty: "a\r\nb" gives "a" and "b", "a\n" gives "a" and "". The views point into
// `text` and live no longer than its bytes.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Upper or lower case, by the user's locale when the bytes are UTF-8, else ASCII only.
std::string ChangeCase(std::string_view bytes, bool upper)
{
    const QByteArray raw(bytes.data(), qsizetype(bytes.size()));
    const QString text = QString::fromUtf8(raw);
    // The round trip tells whether the bytes are valid UTF-8: a malformed byte decodes to a
    // replacement character, which encodes to other bytes, and the text then goes through the
    // byte-wise path, which keeps its length.
    if (text.toUtf8() == raw) {
        const QString changed = upper ? QLocale().toUpper(text) : QLocale().toLower(text);
        return changed.toUtf8().toStdString();
    }
    std::string result(bytes);
    for (char& c : result)
        c = char(upper ? std::toupper(static_cast<unsigned char>(c)) : std::tolower(static_cast<unsigned char>(c)));
    return result;
}

} // namespace

// ---- editing --------------------------------------------------------------------------

bool TMemoSource::UsesTabCharacters() const { return HasOption(soUseTabCharacter) || HasOption(soKeepTabs); }

// Persistent blocks win over overwrite blocks: with both options on, the selected text stays.
bool TMemoSource::DeletesSelectionFirst() const
{
    return HasSelection() && HasOption(soOverwriteBlocks) && !HasOption(soPersistentBlocks);
}

void TMemoSource::ReplaceRange(int64_t start, int64_t end, std::string_view text)
{
    // The direct engine call below bypasses Send, so this TCall makes it count as a call of ours:
    // the edit's AfterEdit is told on return, not later from the event loop. The text goes with
    // its length, as a view need not end in a zero byte.
    const TMemoDocument::TCall call(FDocument);
    Send(Sci::SCI_SETTARGETRANGE, long(start), long(end));
    Editor()->SendScintilla(Sci::SCI_REPLACETARGET, text.size(), text.empty() ? "" : text.data());
}

void TMemoSource::InsertAt(int64_t position, std::string_view text)
{
    ReplaceRange(position, position, text);
}

// Turns the caret's virtual space into blanks.
void TMemoSource::RealizeVirtualSpace()
{
    const TPoint caret = CaretPos();
    int32_t virtualSpace = 0;
    const int64_t position = PointToPosition(caret, &virtualSpace);
    if (virtualSpace == 0 || IsColumnSelection())
        return;
    // With a line of 3 columns and the caret at column 5, two blanks go in at the line's end and
    // the caret lands behind them, at the same column as before.
    InsertAt(position, std::string(size_t(virtualSpace), ' '));
    PlaceCaret(position + virtualSpace);
}

bool TMemoSource::LineIsBlank(int32_t line) const
{
    // An empty line counts as blank too, since all_of holds for an empty range.
    const std::string_view text = LineView(line);
    return std::all_of(text.begin(), text.end(), text::IsSpaceOrTab);
}

int32_t TMemoSource::IndentWidth(int32_t line) const
{
    // The result is in columns, not bytes, so a leading tab counts with its full width. A blank
    // line gives the width of all its blanks.
    const std::string_view text = LineView(line);
    size_t i = 0;
    while (i < text.size() && text::IsSpaceOrTab(text[i]))
        ++i;
    return ColumnOf(line, int32_t(i));
}

int32_t TMemoSource::IndentLine(int32_t line) const
{
    // The search starts with the line itself and goes up; -1 means that it and all lines above it
    // are blank.
    for (int32_t l = line; l >= 0; --l)
        if (!LineIsBlank(l))
            return l;
    return -1;
}

// Blanks that reach the column: tab characters as far as they go when the text uses them,
// then spaces.
std::string TMemoSource::IndentText(int32_t width) const
{
    std::string text;
    int32_t column = 0;
    // With stops at 4, 8 and 12 and a width of 10, two tabs reach column 8 and two spaces fill the
    // rest. A stop beyond the width ends the loop, so `width - column` cannot go negative for a
    // width of zero or more.
    if (UsesTabCharacters())
        for (int32_t stop = NextTabStop(0); stop <= width; stop = NextTabStop(stop)) {
            text.push_back('\t');
            column = stop;
        }
    text.append(size_t(width - column), ' ');
    return text;
}

// The indentation for a new line below `line`: the leading blanks of the nearest non-blank
// line at or above it, copied, or rebuilt for its width with optimal fill.
std::string TMemoSource::AutoIndent(int32_t line) const
{
    if (!HasOption(soAutoIndent))
        return {};
    const int32_t source = IndentLine(line);
    if (source < 0)
        return {};
    // A text that does not use tab characters gets spaces here even where the source line is
    // indented with tabs; the copy below keeps the source's own mix of both.
    if (HasOption(soOptimalFill) || !UsesTabCharacters())
        return IndentText(IndentWidth(source));
    const std::string_view text = LineView(source);
    size_t i = 0;
    while (i < text.size() && text::IsSpaceOrTab(text[i]))
        ++i;
    return std::string(text.substr(0, i));
}

std::string TMemoSource::ExpandTabs(std::string_view text) const
{
    if (HasOption(soKeepTabs) || text.find('\t') == std::string_view::npos)
        return std::string(text);
    std::string result;
    size_t column = 0;
    for (char c : text) {
        if (c == '\t') {
            // With 4 spaces in a tab, a tab after "ab" becomes two spaces, and one at column 4
            // becomes four. FSpacesInTab must be above zero, being the divisor.
            const size_t spaces = size_t(FSpacesInTab) - column % size_t(FSpacesInTab);
            result.append(spaces, ' ');
            column += spaces;
        } else {
            result.push_back(c);
            // Columns start again after a line break, and the continuation bytes of a UTF-8
            // character add none, so a character of several bytes counts as one column.
            column = c == '\r' || c == '\n' ? 0 : column + (IsContinuationByte(static_cast<unsigned char>(c)) ? 0 : 1);
        }
    }
    return result;
}

void TMemoSource::DeleteSelection()
{
    // The check for a selection matters: without one, SCI_CLEAR deletes the character after the
    // caret. Callers may therefore call this method without asking first.
    if (HasSelection() && !ReadOnly())
        Send(Sci::SCI_CLEAR);
}

// Answers whether a deletion is done before it begins: on a read-only text, or by deleting
// the selection in its place.
bool TMemoSource::DeletesSelectionInstead()
{
    if (ReadOnly())
        return true;
    if (!DeletesSelectionFirst())
        return false;
    DeleteSelection();
    return true;
}

void TMemoSource::DeleteChar()
{
    if (DeletesSelectionInstead())
        return;
    const TPoint caret = CaretPos();
    if (caret.X < LineEndColumn(caret.Y)) {
        // Inside the line one character goes, up to the engine's next character boundary, so that
        // a UTF-8 character is never split.
        const long position = long(PointToPosition(caret));
        ReplaceRange(position, Send(Sci::SCI_POSITIONAFTER, position), {});
        return;
    }
    if (caret.Y + 1 >= LineCount())
        return;
    // At or beyond the line's end the next line is joined on. The blanks that first fill the line
    // up to the caret and the removal of the break undo together.
    TUndoGroup group(Editor());
    RealizeVirtualSpace();
    // The line's end is asked for after the blanks went in, since they move it. The range runs to
    // the next line's start and so takes a CR LF pair whole.
    const long end = Send(Sci::SCI_GETLINEENDPOSITION, caret.Y);
    ReplaceRange(end, Send(Sci::SCI_POSITIONFROMLINE, caret.Y + 1), {});
    SetCaretPos(caret);
}

void TMemoSource::DeleteCharBack()
{
    if (DeletesSelectionInstead())
        return;
    const TPoint caret = CaretPos();
    // In the virtual space behind the line there is nothing to delete, so the caret just steps one
    // column left. Past this point the caret stands within the line's text, which the iterator
    // arithmetic further down needs.
    if (caret.X > LineEndColumn(caret.Y)) {
        SetCaretPos({caret.X - 1, caret.Y});
        return;
    }
    if (caret.X == 0) {
        if (caret.Y == 0)
            return;
        // At column 0 the line joins the one above: the break between them goes, and the caret
        // stays where that line used to end.
        const long end = Send(Sci::SCI_GETLINEENDPOSITION, caret.Y - 1);
        ReplaceRange(end, Send(Sci::SCI_POSITIONFROMLINE, caret.Y), {});
        PlaceCaret(end);
        return;
    }
    const long position = long(PointToPosition(caret));
    const long lineStart = Send(Sci::SCI_POSITIONFROMLINE, caret.Y);
    long from = Send(Sci::SCI_POSITIONBEFORE, position);
    const std::string_view text = LineView(caret.Y);
    const bool inIndent = std::all_of(text.begin(), text.begin() + (position - lineStart),
                                      text::IsSpaceOrTab);
    if (HasOption(soBackUnindents) && inIndent) {
        // The new level is the indentation of the nearest non-blank line above that is indented
        // less than the caret's column, or 0 when there is none. With the caret at 8 and lines
        // above indented by 8 and then 4, it is 4.
        int32_t level = 0;
        for (int32_t line = caret.Y - 1; line >= 0; --line)
            if (!LineIsBlank(line) && IndentWidth(line) < caret.X) {
                level = IndentWidth(line);
                break;
            }
        from = long(PointToPosition({level, caret.Y}));
        // The deletion may have to begin before the level, where a tab character spans it. Blanks
        // then make up the difference: if `from` lies at column 0 and the level is 2, two spaces
        // replace the removed part.
        ReplaceRange(from, position, std::string(size_t(level - ColumnOf(caret.Y, int32_t(from - lineStart))), ' '));
        SetCaretPos({level, caret.Y});
        return;
    }
    ReplaceRange(from, position, {});
    PlaceCaret(from);
}

void TMemoSource::DeleteLine()
{
    if (ReadOnly())
        return;
    const int32_t line = CaretPos().Y;
    const long start = Send(Sci::SCI_POSITIONFROMLINE, line);
    long end = Send(Sci::SCI_POSITIONFROMLINE, line + 1);
    // The last line has no following line whose start could end the range, so the text's length
    // ends it.
    if (line + 1 >= LineCount())
        end = Send(Sci::SCI_GETLENGTH);
    // Deleting the last line takes the break before it as well, otherwise an empty line would
    // remain. A sole line is merely emptied.
    ReplaceRange(line > 0 && line + 1 >= LineCount() ? Send(Sci::SCI_GETLINEENDPOSITION, line - 1) : start, end, {});
    // LineCount is asked again after the deletion, so the caret goes to the line that moved up or,
    // when the last one went, to the new last line.
    SetCaretPos({0, std::min(line, LineCount() - 1)});
}

// Runs an edit of the range [from, to) and restores the earlier selection, moved by the
// change of length where it lay behind the range.
void TMemoSource::EditKeepingSelection(int64_t from, int64_t to, const std::function<void()>& edit)
{
    const long count = Send(Sci::SCI_GETSELECTIONS);
    const bool column = IsColumnSelection();
    const TPoint anchor = Anchor(), caret = CaretPos();
    const int64_t anchorPosition = PointToPosition(anchor), caretPosition = PointToPosition(caret);
    const int64_t lengthBefore = Send(Sci::SCI_GETLENGTH);
    edit();
    // The difference in total length stands for the change of the range, so `edit` must not alter
    // the text outside [from, to).
    const int64_t delta = Send(Sci::SCI_GETLENGTH) - lengthBefore;
    // Deleting 10 to 15 gives a delta of -5: position 20 becomes 15, position 12 is pulled back to
    // 10, and position 10 or less stays. A position inside a range that is replaced stays within
    // the new text.
    auto moved = [&](int64_t position) {
        if (position >= to)
            return position + delta;
        return position > from ? std::max(from, std::min(position, to + delta)) : position;
    };
    // A column block is put back by its corner points, as two byte positions would not describe
    // its rows.
    if (column && count > 1) {
        SetSelection(anchor, caret, true);
        return;
    }
    Select({moved(anchorPosition)}, {moved(caretPosition)});
}

void TMemoSource::DeleteKeepingSelection(int64_t from, int64_t to)
{
    // An empty range makes no edit at all, as with no word to the left of the text's start.
    if (from < to)
        EditKeepingSelection(from, to, [&] { ReplaceRange(from, to, {}); });
}

void TMemoSource::DeleteWordLeft()
{
    if (ReadOnly())
        return;
    // The selection plays no part here: the word next to the caret goes, and the selection is
    // kept, unlike in DeleteCharBack.
    const TPoint caret = CaretPos();
    DeleteKeepingSelection(PointToPosition(WordStartBefore(caret)), PointToPosition(caret));
}

void TMemoSource::DeleteWordRight()
{
    if (ReadOnly())
        return;
    // The point taken here stays right after the blanks are filled in, because they end at that
    // same column. The word start is looked up afterwards, on the filled line.
    const TPoint caret = CaretPos();
    TUndoGroup group(Editor());
    RealizeVirtualSpace();
    DeleteKeepingSelection(PointToPosition(caret), PointToPosition(WordStartAfter(caret)));
}

void TMemoSource::DeleteToLineEnd()
{
    if (ReadOnly())
        return;
    const TPoint caret = CaretPos();
    const int64_t from = PointToPosition(caret);
    ReplaceRange(from, Send(Sci::SCI_GETLINEENDPOSITION, caret.Y), {});
    // The caret goes back by column and line, not by byte position; the line break was left alone,
    // so the line numbers still hold.
    SetCaretPos(caret);
}

// Inserts lines at the caret: as a stream, or as a column block from the caret's column
// down, extending short lines with blanks and the text with lines.
void TMemoSource::InsertBlock(std::string_view text, bool column)
{
    TUndoGroup group(Editor());
    if (!column) {
        RealizeVirtualSpace();
        std::string joined;
        // The breaks of the text are rewritten as the document's own: "a\r\nb" goes into an LF
        // text as "a\nb". The caret is then moved by the size of the joined text, not of the given
        // one.
        const std::vector<std::string_view> lines = SplitLines(text);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                joined += FDocument.LineBreak();
            joined += lines[i];
        }
        const int64_t position = PointToPosition(CaretPos());
        InsertAt(position, joined);
        PlaceCaret(position + int64_t(joined.size()));
        return;
    }
    const TPoint caret = CaretPos();
    const std::vector<std::string_view> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int32_t line = caret.Y + int32_t(i);
        // One added break is enough, since the loop goes down a line at a time and so is at most
        // one line past the end.
        if (line >= LineCount())
            InsertAt(Send(Sci::SCI_GETLENGTH), FDocument.LineBreak());
        int32_t virtualSpace = 0;
        // The position is asked for line by line, as the earlier insertions move those below. For
        // column 5 on a line of 3 columns it is the line's end with 2 columns of virtual space,
        // filled with blanks before the block's row.
        const int64_t position = PointToPosition({caret.X, line}, &virtualSpace);
        InsertAt(position, std::string(size_t(virtualSpace), ' ') + std::string(lines[i]));
    }
    // After a column block the caret returns to its top left corner, while a stream leaves it
    // behind the inserted text.
    SetCaretPos(caret);
}

void TMemoSource::InsertText(std::string_view text)
{
    if (text.empty() || ReadOnly())
        return;
    // Removing the selected text and inserting the new one make a single undo step.
    TUndoGroup group(Editor());
    if (HasSelection())
        DeletesSelectionFirst() ? DeleteSelection() : ClearSelection();
    InsertBlock(ExpandTabs(text), false);
}

void TMemoSource::InsertChar(std::string_view utf8)
{
    if (utf8.empty() || ReadOnly())
        return;
    if (HasSelection() && !HasOption(soOverwriteBlocks))
        ClearSelection();
    // A run is retyped through Undo, so it needs undo to be kept. When TypeInRun answers false it
    // has changed nothing, and the character is typed below.
    if (HasOption(soGroupUndo) && FUndoLimit > 0 && TypeInRun(utf8))
        return;
    {
        // plain typing stays one Scintilla step, so that typed characters merge
        std::unique_ptr<TUndoGroup> group;
        // This is settled before the selection goes: a character typed over a selection replaces
        // that alone, not the next character as well.
        const bool overwrite = !InsertMode() && !HasSelection();
        if (HasSelection() || overwrite || CaretPos().X > LineEndColumn(CaretPos().Y))
            group = std::make_unique<TUndoGroup>(Editor());
        DeleteSelection();
        RealizeVirtualSpace();
        // The caret is read again, since deleting the selection or filling virtual space may have
        // moved it.
        const TPoint caret = CaretPos();
        const int64_t position = PointToPosition(caret);
        if (overwrite && caret.X < LineEndColumn(caret.Y))
            ReplaceRange(position, Send(Sci::SCI_POSITIONAFTER, long(position)), {});
        // SCI_ADDTEXT inserts at the engine's caret and moves it behind the text, so the caret
        // must stand at the position first.
        PlaceCaret(position);
        {
            const TMemoDocument::TCall call(FDocument);  // the edit is told when the engine returns
            Editor()->SendScintilla(Sci::SCI_ADDTEXT, utf8.size(), utf8.data());
        }
        FCaretXOwed = true;
    }
    // The block above has closed its undo group by now; inside an open group this empty step would
    // not separate anything.
    if (!HasOption(soGroupUndo)) {
        Send(Sci::SCI_BEGINUNDOACTION);  // an empty step ends the merging of typed characters
        Send(Sci::SCI_ENDUNDOACTION);
    }
}

// Every key of a run undoes and redoes its replaced text: a larger selection is typed over
// in a step of its own, so that a key never costs the size of a huge selection.
constexpr int64_t MaxTypingRunReplaced = 1 << 20;

// Types over the selection or, in overwrite mode, over the character at the caret, and on
// at the end of such a run. The run's characters make one undo step, as plain typing does
// in insert mode: the run's step is undone and done again with the longer text. Answers
// false, typing nothing, where plain typing merges by itself or virtual space is involved.
bool TMemoSource::TypeInRun(std::string_view utf8)
{
    TTypingRun& run = FTypingRun;
    const bool selection = HasSelection();
    if (selection && IsColumnSelection())
        return false;
    int32_t virtualSpace = 0;
    const int64_t from = PointToPosition(selection ? SelStart() : CaretPos(), &virtualSpace);
    if (virtualSpace > 0)
        return false;
    // A run goes on only if FEdits still has the value stored by its last key, the caret stands
    // right behind the typed text, and there is a step to undo. Otherwise Undo would take back
    // something else.
    const bool continues = !selection && run.Edits == FEdits && run.Start + int64_t(run.Typed.size()) == from && CanUndo();
    int64_t to = from;
    // A selection always starts a new run. Without one, overwrite mode takes the next character
    // unless the line ends there; at a line's end, or in insert mode, a running run grows with
    // nothing more replaced.
    if (selection) {
        to = PointToPosition(SelEnd());
        if (to - from > MaxTypingRunReplaced)
            return false;
    } else if (!InsertMode() && from < Send(Sci::SCI_GETLINEENDPOSITION, Send(Sci::SCI_LINEFROMPOSITION, long(from))))
        to = Send(Sci::SCI_POSITIONAFTER, long(from));
    else if (!continues)
        return false;
    const auto* replaced = reinterpret_cast<const char*>(Send(Sci::SCI_GETRANGEPOINTER, long(from), long(to - from)));
    if (continues) {
        // The replaced bytes are copied before Undo, because the pointer leads into the engine's
        // buffer. Typing x and y over "abcd" in overwrite mode: the second key makes Replaced "ab"
        // and Typed "xy", Undo brings back "abcd", and the step below turns it into "xycd".
        run.Replaced.append(replaced, size_t(to - from));
        run.Typed += utf8;
        Undo();
    } else {
        run = {from, std::string(replaced, size_t(to - from)), std::string(utf8)};
    }
    {
        TUndoGroup group(Editor());
        // The range is measured in the text as it was before the run, which holds after Undo as
        // well as for a new run, where nothing has been replaced yet.
        ReplaceRange(run.Start, run.Start + int64_t(run.Replaced.size()), run.Typed);
    }
    PlaceCaret(run.Start + int64_t(run.Typed.size()));
    FCaretXOwed = true;
    // Stored last, after the run's own undo and replacement, so that these do not end the run at
    // the next key.
    run.Edits = FEdits;
    return true;
}

void TMemoSource::DuplicateSelection()
{
    if (ReadOnly())
        return;
    if (!HasSelection())
        return;
    // Text, kind and caret are read before the caret is set, which may end the selection they come
    // from. The copy goes in at the caret, which then returns to the start of the copy.
    const std::string text = SelectedText();
    const bool column = IsColumnSelection();
    const TPoint caret = CaretPos();
    SetCaretPos(caret);
    InsertBlock(text, column);
    SetCaretPos(caret);
}

void TMemoSource::BreakLine()
{
    if (ReadOnly())
        return;
    TUndoGroup group(Editor());
    if (HasSelection())
        DeletesSelectionFirst() ? DeleteSelection() : ClearSelection();
    const int64_t position = PointToPosition(CaretPos());
    InsertAt(position, FDocument.LineBreak());
    // The caret stays before the new break and the new line gets no indentation; LineBreak instead
    // moves on to the new line and indents it.
    PlaceCaret(position);
}

void TMemoSource::LineBreak()
{
    if (ReadOnly())
        return;
    TUndoGroup group(Editor());
    const TPoint caret = CaretPos();
    // In overwrite mode the key moves the caret to the next line without splitting this one. On
    // the last line it adds a line when soBeyondFileEnd allows it, and otherwise does nothing.
    if (!InsertMode()) {
        std::string indent = AutoIndent(caret.Y);
        if (caret.Y + 1 >= LineCount()) {
            if (!HasOption(soBeyondFileEnd))
                return;
            InsertAt(Send(Sci::SCI_GETLENGTH), FDocument.LineBreak());
        }
        SetCaretPos({ColumnOf(caret.Y, int32_t(indent.size())), caret.Y + 1});
        return;
    }
    if (HasSelection())
        DeletesSelectionFirst() ? DeleteSelection() : ClearSelection();
    const TPoint at = CaretPos();
    const int64_t position = PointToPosition(at);
    // The indentation is found after the selection is gone, from the line the caret is then on.
    // Behind "  ab" in an LF text the inserted string is a break and two blanks, and the caret
    // moves on by 3 bytes.
    const std::string text = std::string(FDocument.LineBreak()) + AutoIndent(at.Y);
    InsertAt(position, text);
    PlaceCaret(position + int64_t(text.size()));
    Send(Sci::SCI_SCROLLCARET);
}

void TMemoSource::SelectedLines(int32_t& first, int32_t& last) const
{
    const TPoint start = SelStart(), end = SelEnd();
    first = start.Y;
    last = end.Y;
    if (!IsColumnSelection() && end.X == 0 && last > first)
        --last;
}

void TMemoSource::TransformSelectedLines(const std::function<std::string(const std::string&)>& transform)
{
    if (!HasSelection() || ReadOnly())
        return;
    int32_t first = 0, last = 0;
    SelectedLines(first, last);
    TUndoGroup group(Editor());
    const bool column = IsColumnSelection();
    const TPoint anchor = Anchor(), caret = CaretPos();
    // The loop goes by line number, so a transform has to return a single line. Lines it leaves as
    // they were are not written and add nothing to undo.
    for (int32_t line = first; line <= last; ++line) {
        const std::string before = GetLineText(line);
        const std::string after = transform(before);
        if (after != before)
            SetLineText(line, after);
    }
    if (column)
        SetSelection(anchor, caret, true);
}

void TMemoSource::IndentBlock()
{
    const std::string indent(size_t(FBlockIndent), ' ');
    // Empty lines stay empty, so indenting leaves no trailing blanks on them. The indentation is
    // always spaces, whatever the tab options say.
    TransformSelectedLines([&](const std::string& line) { return line.empty() ? line : indent + line; });
}

void TMemoSource::UnindentBlock()
{
    TransformSelectedLines([&](const std::string& line) {
        size_t n = 0;
        // At most FBlockIndent leading characters go, a tab counting as one; a line with fewer
        // blanks loses just those. With 2, "   x" becomes " x".
        while (n < line.size() && n < size_t(FBlockIndent) && text::IsSpaceOrTab(line[n]))
            ++n;
        return line.substr(n);
    });
}

void TMemoSource::QuoteBlock()
{
    // Empty lines are quoted as well, unlike in IndentBlock.
    TransformSelectedLines([](const std::string& line) { return ">" + line; });
}

// A column of a line whose indentation went from one width to another: the start of the
// line stays, a column in the text moves with it, one in the indentation stays inside it.
static int32_t ShiftedColumn(int32_t column, int32_t oldWidth, int32_t newWidth)
{
    if (column == 0)
        return 0;
    // From width 4 to 8, column 6 becomes 10 and column 2 stays 2; from 4 to 0, column 3 becomes
    // 0.
    return column >= oldWidth ? column + newWidth - oldWidth : std::min(column, newWidth);
}

void TMemoSource::IndentLinesToTabStop(bool forward)
{
    int32_t firstLine = 0, lastLine = 0;
    // Nothing here checks for a read-only text; TabKey and BackTab do so before they call.
    SelectedLines(firstLine, lastLine);
    TUndoGroup group(Editor());
    const bool column = IsColumnSelection();
    TPoint anchor = Anchor(), caret = CaretPos();  // the block stays selected
    for (int32_t line = firstLine; line <= lastLine; ++line) {
        // Skipping blank lines also guarantees that the search for the first non-blank character
        // below finds one.
        if (LineIsBlank(line))
            continue;
        const int32_t width = IndentWidth(line);
        const int32_t newWidth = forward ? NextTabStop(width) : PrevTabStop(width);
        const std::string text = GetLineText(line);
        const size_t blanks = text.find_first_not_of(" \t");
        // The whole indentation is rebuilt, so a mix of tabs and spaces becomes what IndentText
        // makes of the new width.
        SetLineText(line, IndentText(newWidth) + text.substr(blanks));
        for (TPoint* end : {&anchor, &caret})
            if (end->Y == line)
                end->X = ShiftedColumn(end->X, width, newWidth);
    }
    SetSelection(anchor, caret, column);
}

void TMemoSource::TabKey()
{
    if (ReadOnly())
        return;
    if (HasSelection()) {
        int32_t first = 0, last = 0;
        SelectedLines(first, last);
        // A selection over several lines is indented as a block; one within a line is replaced by
        // the tab.
        if (first != last) {
            IndentLinesToTabStop(true);
            return;
        }
    }
    TUndoGroup group(Editor());
    if (HasSelection())
        DeleteSelection();
    const TPoint caret = CaretPos();
    int32_t target = NextTabStop(caret.X);
    bool smart = false;
    // Only the nearest non-blank line above is looked at. If its next word starts at column 6 and
    // the caret is at 1, the target is 6; with no such word, the tab stop stays the target.
    if (HasOption(soSmartTab))
        for (int32_t line = caret.Y - 1; line >= 0; --line)
            if (!LineIsBlank(line)) {
                const TPoint next = WordStartAfter({caret.X, line});
                if (next.Y == line && next.X > caret.X && next.X < LineEndColumn(line)) {
                    target = next.X;
                    smart = true;
                }
                break;
            }
    // In overwrite mode the key moves the caret and leaves the line's text alone.
    if (!InsertMode()) {
        SetCaretPos({target, caret.Y});
        return;
    }
    RealizeVirtualSpace();
    const int64_t position = PointToPosition(caret);
    // A tab character fits only when the target is a tab stop; a word start found above may lie
    // between stops and is reached with spaces.
    const std::string text = UsesTabCharacters() && !smart ? std::string("\t") : std::string(size_t(target - caret.X), ' ');
    InsertAt(position, text);
    PlaceCaret(position + int64_t(text.size()));
}

void TMemoSource::BackTab()
{
    if (HasSelection()) {
        int32_t first = 0, last = 0;
        SelectedLines(first, last);
        if (first != last) {
            if (!ReadOnly())
                IndentLinesToTabStop(false);
            return;
        }
    }
    // Without a selection of several lines only the caret moves, one tab stop back, so this works
    // on a read-only text too.
    const TPoint caret = CaretPos();
    SetCaretPos({PrevTabStop(caret.X), caret.Y});
}

// ---- words and case -------------------------------------------------------------------

void TMemoSource::WordBounds(int32_t line, int32_t byteColumn, int32_t& start, int32_t& end) const
{
    const std::string_view text = LineView(line);
    int32_t at = std::min(byteColumn, int32_t(text.size()));
    auto word = [&](int32_t i) { return i >= 0 && i < int32_t(text.size()) && FWordChars[static_cast<unsigned char>(text[size_t(i)])]; };
    // A caret right behind a word still belongs to it: in "ab cd", byte column 2 steps back to 1
    // and gives the bounds 0 and 2. With no word on either side, start and end are equal.
    if (!word(at) && word(at - 1))
        --at;
    start = end = at;
    if (!word(at))
        return;
    while (word(start - 1))
        --start;
    while (word(end))
        ++end;
}

std::string TMemoSource::WordAtCursor() const
{
    const TPoint caret = CaretPos();
    // WordBounds counts bytes, so the caret's display column is first turned into an offset from
    // the line's start.
    const int32_t byteColumn = int32_t(PointToPosition(caret) - Send(Sci::SCI_POSITIONFROMLINE, caret.Y));
    int32_t start = 0, end = 0;
    WordBounds(caret.Y, byteColumn, start, end);
    return std::string(LineView(caret.Y).substr(size_t(start), size_t(end - start)));
}

void TMemoSource::ChangeSelectionCase(bool upper)
{
    if (!HasSelection() || ReadOnly())
        return;
    TUndoGroup group(Editor());
    const bool column = IsColumnSelection();
    const TPoint anchor = Anchor(), caret = CaretPos();
    const long count = Send(Sci::SCI_GETSELECTIONS);
    std::vector<std::pair<long, long>> ranges;
    for (long n = 0; n < count; ++n)
        ranges.emplace_back(Send(Sci::SCI_GETSELECTIONNSTART, n), Send(Sci::SCI_GETSELECTIONNEND, n));
    // The ranges, one for each row of a column block, are changed from the last to the first: a
    // new case can differ in byte length, as the two-byte dotless i becomes a one-byte I, and
    // would shift the ranges behind it.
    std::sort(ranges.rbegin(), ranges.rend());
    const long caretPosition = long(PointToPosition(caret)), anchorPosition = long(PointToPosition(anchor));
    for (const auto& [from, to] : ranges) {
        // The text is copied out before the replacement, which may move the engine's buffer.
        const std::string text = std::string(
            static_cast<const char*>(reinterpret_cast<void*>(Send(Sci::SCI_GETRANGEPOINTER, from, to - from))),
            size_t(to - from));
        ReplaceRange(from, to, ChangeCase(text, upper));
    }
    if (column)
        SetSelection(anchor, caret, true);
    else
        Select({anchorPosition}, {caretPosition});
}

void TMemoSource::ChangeWordCase(bool upper)
{
    if (ReadOnly())
        return;
    const TPoint caret = CaretPos();
    const long lineStart = Send(Sci::SCI_POSITIONFROMLINE, caret.Y);
    int32_t start = 0, end = 0;
    WordBounds(caret.Y, int32_t(PointToPosition(caret) - lineStart), start, end);
    if (start == end)
        return;
    // The word is copied because a line view is valid only until the next change.
    const std::string word(LineView(caret.Y).substr(size_t(start), size_t(end - start)));
    EditKeepingSelection(lineStart + start, lineStart + end,
                         [&] { ReplaceRange(lineStart + start, lineStart + end, ChangeCase(word, upper)); });
}

// ---- code templates -------------------------------------------------------------------

void TMemoSource::InsertCodeTemplate(const TMemoCodeTemplate& item)
{
    if (ReadOnly())
        return;
    TUndoGroup group(Editor());
    if (HasSelection())
        DeleteSelection();
    // Filling virtual space comes before the indentation is measured: on an empty line with the
    // caret at column 4, the four new blanks make the following template lines start at column 4
    // too.
    RealizeVirtualSpace();
    const TPoint caret = CaretPos();
    // The smaller of the line's indentation and the caret's column is used, so a caret at 2 within
    // an indentation of 4 gives 2.
    const std::string indent = IndentText(IndentWidth(caret.Y) < caret.X ? IndentWidth(caret.Y) : caret.X);
    std::string text;
    int64_t caretOffset = -1;
    for (size_t i = 0; i < item.Code.size(); ++i) {
        if (i > 0)
            (text += FDocument.LineBreak()) += indent;
        std::string line = item.Code[i];
        // The first bar of the whole template marks the caret and is removed; later ones stay as
        // text. For "if () {" and "  |" with an indentation of 2 in an LF text, the offset is 7 +
        // 1 + 2 + 2 = 12.
        if (const size_t bar = line.find('|'); bar != std::string::npos && caretOffset < 0) {
            caretOffset = int64_t(text.size() + bar);
            line.erase(bar, 1);
        }
        text += line;
    }
    const int64_t position = PointToPosition(caret);
    InsertAt(position, text);
    // Without a bar the caret goes behind the inserted text.
    PlaceCaret(position + (caretOffset < 0 ? int64_t(text.size()) : caretOffset));
    Send(Sci::SCI_SCROLLCARET);
}

} // namespace memo

// The caret and selection model of a text: columns and positions, the selection ends,
// the one place that sets a selection, and the caret movements.
#include "platform/memo/MemoSource.h"

#include "platform/memo/MemoUndoGroup.h"
#include "platform/text/TextHelpers.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

namespace memo {

using Sci = QsciScintillaBase;

// ---- caret and selection --------------------------------------------------------------

TMemoSource::TColumnMark TMemoSource::ColumnMarkBefore(int32_t line, size_t byte, int32_t column) const
{
    // One counted spot is remembered, so that repeated questions about a long line go on from
    // there. It serves only when it lies at or before both the wanted byte and the wanted column;
    // otherwise counting starts at byte 0.
    const TColumnMark& mark = FColumnMark;
    if (mark.Line == line && mark.Byte <= byte && mark.Column <= column)
        return mark;
    return {line, 0, 0};
}

void TMemoSource::MarkColumn(int32_t line, size_t byte, int32_t column) const
{
    // Within a line the mark only moves to the right. After a question about byte 5000, one about
    // byte 4000 counts from the start and leaves the mark at 5000.
    if (FColumnMark.Line != line || FColumnMark.Byte < byte)
        FColumnMark = {line, byte, column};
}

int32_t TMemoSource::ColumnOf(int32_t line, int32_t byteColumn) const
{
    const std::string_view text = LineView(line);
    // A negative byte column counts as 0 and one past the text as the line's end, so the result
    // never includes virtual space.
    const size_t end = std::min(text.size(), size_t(std::max(0, byteColumn)));
    // Only the byte limits the mark here; the column is what is being looked for.
    const TColumnMark from = ColumnMarkBefore(line, end, INT32_MAX);
    int32_t column = from.Column;
    for (size_t i = from.Byte; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Columns count characters, not bytes: a two-byte UTF-8 letter adds one. In "a\tb" the
        // letter a leads to column 1, the tab to the next stop, say 8, and b to 9.
        if (c == '\t')
            column = NextTabStop(column);
        else if (!IsContinuationByte(c))
            ++column;
    }
    MarkColumn(line, end, column);
    return column;
}

int32_t TMemoSource::LineEndColumn(int32_t line) const { return ColumnOf(line, LineLength(line)); }

TPoint TMemoSource::PositionToPoint(int64_t position) const
{
    const int32_t line = int32_t(Send(Sci::SCI_LINEFROMPOSITION, long(position)));
    return {ColumnOf(line, int32_t(position - Send(Sci::SCI_POSITIONFROMLINE, line))), line};
}

int64_t TMemoSource::PointToPosition(TPoint point, int32_t* virtualSpace) const
{
    // A row outside the text is clamped to the first or last line; a column outside it is handled
    // below.
    const int32_t line = std::clamp(point.Y, 0, LineCount() - 1);
    const std::string_view text = LineView(line);
    TColumnMark from = ColumnMarkBefore(line, text.size(), point.X);
    // ColumnOf may have left the mark inside a character if it was asked about such a byte. Going
    // on from there would count wrongly, so the line is counted afresh.
    if (from.Byte < text.size() && IsContinuationByte(static_cast<unsigned char>(text[from.Byte])))
        from = {line, 0, 0};
    int32_t column = from.Column;
    size_t i = from.Byte;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int32_t next = c == '\t' ? NextTabStop(column) : column + 1;
        // A point inside a tab falls at the tab's start: with a stop at 8, column 5 of "\tx" gives
        // byte 0 and column 8 gives byte 1.
        if (next > point.X)
            break;
        column = next;
        ++i;
        // The whole character is stepped over, so that the position does not end between its
        // bytes.
        while (i < text.size() && IsContinuationByte(static_cast<unsigned char>(text[i])))
            ++i;
    }
    MarkColumn(line, i, column);
    // Virtual space exists only past the line's end: column 10 on a line of 4 columns gives 6. A
    // column lost inside a tab gives 0.
    if (virtualSpace)
        *virtualSpace = i == text.size() ? std::max(0, point.X - column) : 0;
    return Send(Sci::SCI_POSITIONFROMLINE, line) + long(i);
}

bool TMemoSource::IsColumnSelection() const
{
    const long mode = Send(Sci::SCI_GETSELECTIONMODE);
    // A thin selection is a rectangle without width and still has block corners, so it counts as a
    // column selection.
    return mode == Sci::SC_SEL_RECTANGLE || mode == Sci::SC_SEL_THIN;
}

// One end of the selection as a text point, virtual space included.
TPoint TMemoSource::SelectionEnd(TSelectionEnd end) const
{
    const bool caret = end == TSelectionEnd::Caret;
    long position, virtualSpace;
    // Each range of a block covers just one of its lines, so the corners have to be asked for with
    // messages of their own.
    if (IsColumnSelection()) {
        position = Send(caret ? Sci::SCI_GETRECTANGULARSELECTIONCARET : Sci::SCI_GETRECTANGULARSELECTIONANCHOR);
        virtualSpace = Send(caret ? Sci::SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE
                                  : Sci::SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE);
    } else {
        const long main = Send(Sci::SCI_GETMAINSELECTION);
        position = Send(caret ? Sci::SCI_GETSELECTIONNCARET : Sci::SCI_GETSELECTIONNANCHOR, main);
        virtualSpace = Send(caret ? Sci::SCI_GETSELECTIONNCARETVIRTUALSPACE
                                  : Sci::SCI_GETSELECTIONNANCHORVIRTUALSPACE, main);
    }
    TPoint point = PositionToPoint(position);
    // The reverse of PointToPosition: a position at the end of 4 columns with 6 of virtual space
    // gives column 10.
    point.X += int32_t(virtualSpace);
    return point;
}

TPoint TMemoSource::CaretPos() const { return SelectionEnd(TSelectionEnd::Caret); }

TPoint TMemoSource::Anchor() const { return SelectionEnd(TSelectionEnd::Anchor); }

// Virtual space takes part in the comparison, so a block lying wholly beyond the ends of its lines
// counts as a selection although it holds no text.
bool TMemoSource::HasSelection() const { return !(Anchor() == CaretPos()); }

static bool Before(TPoint a, TPoint b) { return a.Y < b.Y || (a.Y == b.Y && a.X < b.X); }

TPoint TMemoSource::SelStart() const
{
    const TPoint anchor = Anchor(), caret = CaretPos();
    // The top left corner of a block need be neither of its ends: anchor (10, 2) and caret (3, 5)
    // give the start (3, 2), and SelEnd gives (10, 5).
    if (IsColumnSelection())
        return {std::min(anchor.X, caret.X), std::min(anchor.Y, caret.Y)};
    return Before(anchor, caret) ? anchor : caret;
}

TPoint TMemoSource::SelEnd() const
{
    const TPoint anchor = Anchor(), caret = CaretPos();
    if (IsColumnSelection())
        return {std::max(anchor.X, caret.X), std::max(anchor.Y, caret.Y)};
    return Before(anchor, caret) ? caret : anchor;
}

bool TMemoSource::AllowsBlock(bool column) const
{
    return FBlockOption == TBlockOption::bkBoth || FBlockOption == (column ? TBlockOption::bkColumn : TBlockOption::bkStream);
}

void TMemoSource::DropDisallowedSelection()
{
    // ClearSelection leaves an empty stream at the caret; no text is deleted.
    if (HasSelection() && !AllowsBlock(IsColumnSelection()))
        ClearSelection();
}

// The one place that sets the selection. Scintilla draws a selection in the selection
// colours, and puts its text into the X primary selection, only when it is claimed, which
// its multiple-selection messages do not do: a stream goes through the messages that
// claim, a column block is claimed by setting its main range again, which rebuilds the
// block from its corners. A caret put into a folded region unfolds it (search, go-to and
// bookmarks all land here).
void TMemoSource::Select(TSelectionPosition anchor, TSelectionPosition caret, bool column)
{
    // Has to do with the caret's line alone: the anchor's line may stay folded away.
    Send(Sci::SCI_ENSUREVISIBLE, Send(Sci::SCI_LINEFROMPOSITION, long(caret.Position)));
    if (column) {
        // Each virtual space is sent after its own position, because setting a position puts its
        // virtual space back to zero.
        Send(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, long(anchor.Position));
        Send(Sci::SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, anchor.VirtualSpace);
        Send(Sci::SCI_SETRECTANGULARSELECTIONCARET, long(caret.Position));
        Send(Sci::SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, caret.VirtualSpace);
        Send(Sci::SCI_SETSELECTIONSTART, Send(Sci::SCI_GETSELECTIONNANCHOR, Send(Sci::SCI_GETMAINSELECTION)));
    } else {
        // Leaves a single empty range and ends any block. SCI_SETCURRENTPOS then moves only the
        // caret away from the anchor, and range 0 below is the only one there is.
        Send(Sci::SCI_SETEMPTYSELECTION, long(anchor.Position));
        if (caret.Position != anchor.Position)
            Send(Sci::SCI_SETCURRENTPOS, long(caret.Position));
        if (anchor.VirtualSpace > 0)
            Send(Sci::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, anchor.VirtualSpace);
        if (caret.VirtualSpace > 0)
            Send(Sci::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, caret.VirtualSpace);
    }
    // Scintilla tells of a moved caret only when it paints, and a view not shown never does.
    TellViews([](TMemoSourceListener& view) { view.SourceStateChanged(); });
}

void TMemoSource::SetSelection(TPoint anchor, TPoint caret, bool column)
{
    // A kind that is not allowed is turned into the other one: a column block asked for under
    // bkStream becomes a stream between the same points. When neither kind is allowed only the
    // caret moves.
    if (!AllowsBlock(column)) {
        if (!AllowsBlock(!column)) {
            SetCaretPos(caret);
            return;
        }
        column = !column;
    }
    int32_t anchorSpace = 0, caretSpace = 0;
    const int64_t anchorPosition = PointToPosition(anchor, &anchorSpace);
    const int64_t caretPosition = PointToPosition(caret, &caretSpace);
    // A block keeps its virtual space even with soLimitEOL, since its corners may have to lie
    // beyond short lines.
    if (!column && HasOption(soLimitEOL))
        anchorSpace = caretSpace = 0;
    Select({anchorPosition, anchorSpace}, {caretPosition, caretSpace}, column);
    // Select asks for no scroll itself, so SelectWord, SelectLine and SelectAll, which call it
    // directly, ask for none either.
    Send(Sci::SCI_SCROLLCARET);
}

void TMemoSource::SetCaretPos(TPoint pos)
{
    int32_t virtualSpace = 0;
    const long position = long(PointToPosition(pos, &virtualSpace));
    if (HasOption(soLimitEOL))
        virtualSpace = 0;
    Select({position, virtualSpace}, {position, virtualSpace});
    Send(Sci::SCI_SCROLLCARET);
    // Makes the new place the column that Scintilla's own vertical movements aim for. Any choice
    // still owed is settled by this too.
    Send(Sci::SCI_CHOOSECARETX);
    FCaretXOwed = false;
}

void TMemoSource::ChooseOwedCaretX()
{
    // ShowStart puts this choice off; it is made here once, and further calls do nothing until
    // another is owed.
    if (!FCaretXOwed)
        return;
    FCaretXOwed = false;
    Send(Sci::SCI_CHOOSECARETX);
}

// Setting the caret where it already is drops the selection but also scrolls to the caret, and
// with soLimitEOL pulls it back from virtual space.
void TMemoSource::ClearSelection() { SetCaretPos(CaretPos()); }

std::string TMemoSource::SelectedText() const
{
    if (!HasSelection())
        return {};
    const long count = Send(Sci::SCI_GETSELECTIONS);
    std::vector<std::pair<long, long>> ranges;
    for (long n = 0; n < count; ++n)
        ranges.emplace_back(Send(Sci::SCI_GETSELECTIONNSTART, n), Send(Sci::SCI_GETSELECTIONNEND, n));
    // The ranges of a block dragged upwards come bottom line first; the text has to be joined from
    // the top.
    std::sort(ranges.begin(), ranges.end());
    const char* text = FDocument.Bytes().data();
    std::string result;
    for (size_t i = 0; i < ranges.size(); ++i) {
        // Breaks go between ranges, not after the last: a block over three lines has two, and a
        // line too short to reach the block adds an empty piece. A stream is one range and brings
        // its own breaks.
        if (i > 0)
            result += FDocument.LineBreak();
        result.append(text + ranges[i].first, size_t(ranges[i].second - ranges[i].first));
    }
    return result;
}

// ---- movements ------------------------------------------------------------------------

int32_t TMemoSource::PageLines() const { return std::max(1, int32_t(Send(Sci::SCI_LINESONSCREEN))); }

int32_t TMemoSource::WindowTopLine() const
{
    // Scintilla counts its first visible line in displayed rows, which differ from text lines
    // where folds hide some, so it is converted here and back in SetWindowTopLine.
    return int32_t(Send(Sci::SCI_DOCLINEFROMVISIBLE, Send(Sci::SCI_GETFIRSTVISIBLELINE)));
}

void TMemoSource::SetWindowTopLine(int32_t line)
{
    Send(Sci::SCI_SETFIRSTVISIBLELINE, Send(Sci::SCI_VISIBLEFROMDOCLINE, std::clamp(line, 0, LineCount() - 1)));
}

int32_t TMemoSource::WindowBottomLine() const
{
    // The last row is counted inclusively: from row 10 with 20 rows to a page it is 29. The clamp
    // below serves texts that end before the window does.
    const long last = Send(Sci::SCI_GETFIRSTVISIBLELINE) + PageLines() - 1;
    return std::min(LineCount() - 1, int32_t(Send(Sci::SCI_DOCLINEFROMVISIBLE, last)));
}

void TMemoSource::ScrollLines(int32_t lines) { Send(Sci::SCI_LINESCROLL, 0, lines); }

// 0 blank, 1 word character, 2 delimiter.
int TMemoSource::CharClass(unsigned char c) const { return c <= ' ' ? 0 : FWordChars[c] ? 1 : 2; }

TPoint TMemoSource::WordStartAfter(TPoint from) const
{
    const std::string_view text = LineView(from.Y);
    int32_t virtualSpace = 0;
    size_t i = size_t(PointToPosition(from, &virtualSpace) - Send(Sci::SCI_POSITIONFROMLINE, from.Y));
    // From the end of a line the next stop is column 0 of the following line, even if that line
    // begins with blanks; on the last line the caret stays.
    if (i >= text.size())
        return from.Y + 1 < LineCount() ? TPoint{0, from.Y + 1} : from;
    const int kind = CharClass(static_cast<unsigned char>(text[i]));
    // Skips the run of the same class, then the blanks after it. In "foo(  bar", with the bracket
    // as a delimiter, column 0 leads to 3 and column 3 to 6. From a blank only the blanks are
    // skipped.
    if (kind != 0)
        while (i < text.size() && CharClass(static_cast<unsigned char>(text[i])) == kind)
            ++i;
    while (i < text.size() && CharClass(static_cast<unsigned char>(text[i])) == 0)
        ++i;
    return {ColumnOf(from.Y, int32_t(i)), from.Y};
}

TPoint TMemoSource::WordStartBefore(TPoint from) const
{
    // The line's start leads to the end of the line above, not to its last word.
    if (from.X == 0)
        return from.Y > 0 ? TPoint{LineEndColumn(from.Y - 1), from.Y - 1} : from;
    const std::string_view text = LineView(from.Y);
    size_t i = size_t(PointToPosition(from) - Send(Sci::SCI_POSITIONFROMLINE, from.Y));
    if (from.X > LineEndColumn(from.Y) && i == text.size() && text.empty())
        return {0, from.Y};
    // The mirror of WordStartAfter: blanks first, then one run of a single class. In "foo(  bar"
    // column 6 leads back to 3 and column 3 to 0.
    while (i > 0 && CharClass(static_cast<unsigned char>(text[i - 1])) == 0)
        --i;
    if (i > 0) {
        const int kind = CharClass(static_cast<unsigned char>(text[i - 1]));
        while (i > 0 && CharClass(static_cast<unsigned char>(text[i - 1])) == kind)
            --i;
    }
    return {ColumnOf(from.Y, int32_t(i)), from.Y};
}

TPoint TMemoSource::Target(TMovement movement, TPoint from, bool column) const
{
    // Works out where a movement leads from the given point without moving the caret; the callers
    // set the caret or selection with the result.
    const int32_t lastLine = LineCount() - 1;
    const bool limitEOL = HasOption(soLimitEOL) && !column;
    switch (movement) {
    case TMovement::Left: {
        if (from.X == 0)
            return limitEOL && from.Y > 0 ? TPoint{LineEndColumn(from.Y - 1), from.Y - 1} : from;
        // In a block or in virtual space the step is one column. Otherwise it is one character:
        // with a stop at 8, Left from column 8 of "\tx" gives 0, in a block 7.
        if (column || from.X > LineEndColumn(from.Y))
            return {from.X - 1, from.Y};
        const long position = long(PointToPosition(from));
        return PositionToPoint(Send(Sci::SCI_POSITIONBEFORE, position));
    }
    case TMovement::Right: {
        // Without the limit the caret walks on into virtual space; with it, the line's end leads
        // to the start of the next line, and on the last line the caret stays.
        if (from.X >= LineEndColumn(from.Y)) {
            if (!limitEOL)
                return {from.X + 1, from.Y};
            return from.Y < lastLine ? TPoint{0, from.Y + 1} : from;
        }
        if (column)
            return {from.X + 1, from.Y};
        return PositionToPoint(Send(Sci::SCI_POSITIONAFTER, long(PointToPosition(from))));
    }
    // The column is kept even if the line above is shorter. Whether it becomes virtual space or
    // the line's end is settled when the caret or selection is set.
    case TMovement::Up: return {from.X, std::max(0, from.Y - 1)};
    case TMovement::Down: return {from.X, std::min(lastLine, from.Y + 1)};
    case TMovement::WordLeft: return WordStartBefore(from);
    case TMovement::WordRight: return WordStartAfter(from);
    case TMovement::LineStart: return {0, from.Y};
    case TMovement::LineEnd: {
        if (HasOption(soKeepTrailingBlanks))
            return {LineEndColumn(from.Y), from.Y};
        const std::string_view text = LineView(from.Y);
        size_t end = text.size();
        // Stops after the last character that is not a blank: "ab  " gives column 2, and a line of
        // blanks gives 0.
        while (end > 0 && text::IsSpaceOrTab(text[end - 1]))
            --end;
        return {ColumnOf(from.Y, int32_t(end)), from.Y};
    }
    case TMovement::DocumentStart: return {0, 0};
    case TMovement::DocumentEnd: return {LineEndColumn(lastLine), lastLine};
    case TMovement::PageUp: return {from.X, std::max(0, from.Y - PageLines())};
    case TMovement::PageDown: return {from.X, std::min(lastLine, from.Y + PageLines())};
    case TMovement::WindowTop: return {from.X, WindowTopLine()};
    case TMovement::WindowBottom: return {from.X, WindowBottomLine()};
    }
    return from;
}

void TMemoSource::ScrollWithPage(TMovement movement)
{
    // The view scrolls by as many lines as Target moves the caret, so that the caret keeps about
    // its height in the window. Other movements do not scroll here.
    if (movement == TMovement::PageDown)
        ScrollLines(PageLines());
    else if (movement == TMovement::PageUp)
        ScrollLines(-PageLines());
}

void TMemoSource::MoveCaret(TMovement movement)
{
    if (movement == TMovement::Left) {
        CursorLeft();
        return;
    }
    ScrollWithPage(movement);
    SetCaretPos(Target(movement, CaretPos()));
}

void TMemoSource::CursorLeft() { SetCaretPos(Target(TMovement::Left, CaretPos())); }

void TMemoSource::SelectTo(TMovement movement)
{
    // Read before anything moves, so that repeated calls extend from the same anchor.
    const TPoint anchor = HasSelection() ? Anchor() : CaretPos();
    ScrollWithPage(movement);
    SetSelection(anchor, Target(movement, CaretPos()), false);
}

void TMemoSource::ColumnSelectTo(TMovement movement)
{
    const TPoint anchor = HasSelection() ? Anchor() : CaretPos();
    ScrollWithPage(movement);
    // Target is told of the block as well, so that Left and Right go by columns and may pass the
    // line's end despite soLimitEOL.
    SetSelection(anchor, Target(movement, CaretPos(), true), true);
}

// ---- selecting -----------------------------------------------------------------------

void TMemoSource::SelectWord()
{
    const TPoint caret = CaretPos();
    const long lineStart = Send(Sci::SCI_POSITIONFROMLINE, caret.Y);
    int32_t start = 0, end = 0;
    WordBounds(caret.Y, int32_t(PointToPosition(caret) - lineStart), start, end);
    // WordBounds works in bytes of the line. If it finds an empty range the present selection is
    // left alone.
    if (start < end)
        Select({lineStart + start}, {lineStart + end});
}

void TMemoSource::SelectLine()
{
    const int32_t line = CaretPos().Y;
    const long start = Send(Sci::SCI_POSITIONFROMLINE, line);
    // Takes the line's break along by ending at the start of the next line; the last line ends
    // with the text.
    const long end = line + 1 < LineCount() ? Send(Sci::SCI_POSITIONFROMLINE, line + 1) : Send(Sci::SCI_GETLENGTH);
    if (AllowsBlock(false))
        Select({end}, {start});  // the caret stays on the line, at its start
    else
        PlaceCaret(start);
}

void TMemoSource::SelectAll()
{
    // Does nothing when streams are not allowed. Otherwise the caret ends up at the end of the
    // text.
    if (AllowsBlock(false))
        Select({0}, {FDocument.Length()});
}

} // namespace memo

// Tests of editing in the memo: tab stops, caret moves and selections, column blocks,
// deletions, overwrite modes and undo groups, indenting, block operations, words and case,
// inserting and the clipboard, block options, and window lines and pages.
#include "MemoTestSupport.h"

#include <QApplication>
#include <QClipboard>

using namespace memo;
using memo_test::MemoFixture;

namespace {

// The columns expected in these tests rest on the options and tab stops set here.
// SetStringsOptions replaces the whole set, so a test that passes its own options drops the ones
// from SetUp it does not name again.
class MemoEditing : public MemoFixture {
protected:
    void SetUp() override
    {
        MemoFixture::SetUp();
        // soLimitEOL keeps the caret within the text of its line; tests that need a caret past the
        // line end set other options first.
        Source.SetStringsOptions(soAutoIndent | soBackUnindents | soGroupUndo | soOverwriteBlocks | soLimitEOL);
        // Two uneven intervals, 4 and then 3, show whether a column was counted from the real
        // stops: they go on at 10, 13, 16.
        Source.SetTabStops("4,7");
    }
};

// Past the last stop its distance from the one before is repeated: with "4,7" that is 3, so column
// 11 lies between 10 and 13. A single stop repeats from column 0, so "8" puts column 9 between 8
// and 16.
TEST_F(MemoEditing, TabStopsRepeatTheLastInterval)
{
    // Both searches are strict: from column 4, itself a stop, the next is 7 and the previous 0.
    // Blanks within the list are accepted, and a list that holds no number behaves as stops every
    // 8 columns.
    const struct {
        std::string Stops;
        int32_t Column, Next, Previous;
    } cases[] = {
        {"4,7", 0, 4, 0}, {"4,7", 3, 4, 0}, {"4,7", 4, 7, 0}, {"4,7", 5, 7, 4},
        {"4,7", 7, 10, 4}, {"4,7", 11, 13, 10}, {"8", 9, 16, 8}, {"2, 6,9", 6, 9, 2},
        {"junk", 1, 8, 0},
    };
    for (const auto& c : cases) {
        Source.SetTabStops(c.Stops);
        EXPECT_EQ(Source.NextTabStop(c.Column), c.Next) << c.Stops << " " << c.Column;
        EXPECT_EQ(Source.PrevTabStop(c.Column), c.Previous) << c.Stops << " " << c.Column;
    }
}

TEST_F(MemoEditing, CaretMovements)
{
    const std::string text = "int main(void)\r\n    return x;  \r\n\r\nend";
    // Word moves stop at the start of a word and at punctuation: in "int main(void)" they go from
    // 0 to 4, to 8 at the bracket, then to 9 behind it. At a line end they cross to the next line.
    const struct {
        TMovement Move;
        TPoint From;
        TStringsOptions Extra;
        TPoint To;
    } cases[] = {
        {TMovement::Left, {0, 1}, 0, {14, 0}},
        {TMovement::Right, {14, 0}, 0, {0, 1}},
        {TMovement::WordRight, {0, 0}, 0, {4, 0}},
        {TMovement::WordRight, {4, 0}, 0, {8, 0}},
        {TMovement::WordRight, {8, 0}, 0, {9, 0}},
        {TMovement::WordRight, {14, 0}, 0, {0, 1}},
        {TMovement::WordLeft, {8, 0}, 0, {4, 0}},
        {TMovement::WordLeft, {0, 1}, 0, {14, 0}},
        {TMovement::LineEnd, {0, 1}, 0, {13, 1}},
        {TMovement::LineEnd, {0, 1}, soKeepTrailingBlanks, {15, 1}},
        {TMovement::LineStart, {7, 1}, 0, {0, 1}},
        {TMovement::DocumentEnd, {3, 0}, 0, {3, 3}},
        {TMovement::DocumentStart, {3, 3}, 0, {0, 0}},
        {TMovement::Down, {10, 1}, 0, {0, 2}},
    };
    Load(text);
    for (const auto& c : cases) {
        // The options go in before the caret, as they decide where the caret may stand. With
        // soLimitEOL, Left and Right cross line breaks.
        Source.SetStringsOptions(soLimitEOL | c.Extra);
        Source.SetCaretPos(c.From);
        Source.MoveCaret(c.Move);
        EXPECT_EQ(Source.CaretPos(), c.To) << int(c.Move) << " from " << c.From.X << "," << c.From.Y;
    }
    // Without soLimitEOL a line has no right end for the caret: Right goes on from 14 to 15, Left
    // stays at column 0 instead of going up a line, and Up keeps column 20 over a line of 15.
    Source.SetStringsOptions(0);  // virtual space
    Source.SetCaretPos({14, 0});
    Source.MoveCaret(TMovement::Right);
    EXPECT_EQ(Source.CaretPos(), (TPoint{15, 0}));
    Source.SetCaretPos({0, 1});
    Source.MoveCaret(TMovement::Left);
    EXPECT_EQ(Source.CaretPos(), (TPoint{0, 1}));
    Source.SetCaretPos({20, 2});
    EXPECT_EQ(Source.CaretPos(), (TPoint{20, 2}));
    Source.MoveCaret(TMovement::Up);
    EXPECT_EQ(Source.CaretPos(), (TPoint{20, 1}));
}

// With stops at 4 and 7 the characters start at columns 0, 1, 2 (tab), 4, 5, 6 (tab), 7, 8 and 9,
// and the line ends at 10. A letter counts as one column however many bytes it takes.
TEST_F(MemoEditing, ColumnsCountAlikeInAnyOrderAndAfterEditsAndNewTabStops)
{
    Load("ab\tc\xc3\xa9\td\xe2\x82\xac" "f");  // tabs at columns 2 and 6; two- and three-byte letters
    // The columns jump back and forth, so a count carried on from the column asked for before must
    // also cope with a smaller one. Each is the start of a character or the line end, so the caret
    // stays exactly there.
    for (const int32_t column : {10, 5, 6, 8, 0, 9, 4, 7}) {
        Source.SetCaretPos({column, 0});
        EXPECT_EQ(Source.CaretPos(), (TPoint{column, 0}));
    }
    Source.SetCaretPos({3, 0});
    EXPECT_EQ(Source.CaretPos(), (TPoint{2, 0})) << "inside the first tab";
    // Going to the line end first has the whole line counted before the edit at its start, so a
    // count kept from then would show up as a wrong column below.
    Source.SetCaretPos({10, 0});
    Source.SetCaretPos({0, 0});
    // The first tab now runs from 4 to 7 and the second from 9 to 10; three more letters bring the
    // end to 13.
    Source.InsertChar("xy");  // the tabs now stand at columns 4 and 9
    Source.MoveCaret(TMovement::LineEnd);
    EXPECT_EQ(Source.CaretPos(), (TPoint{13, 0}));
    Source.Undo();
    Source.MoveCaret(TMovement::LineEnd);
    EXPECT_EQ(Source.CaretPos(), (TPoint{10, 0}));
    // New stops change the columns without any edit: the first tab runs from 2 to 8, the second
    // from 10 to 16, and three letters follow, hence 19.
    Source.SetTabStops("8");  // the tabs reach columns 8 and 16
    Source.MoveCaret(TMovement::LineEnd);
    EXPECT_EQ(Source.CaretPos(), (TPoint{19, 0}));
}

// The columns counted last on a line are counted on from after an edit behind them, and
// counted anew after one before them on the line or on a line above.
TEST_F(MemoEditing, ColumnsStayRightAfterEditsBehindAndBeforeTheColumnsCounted)
{
    Load("ab\tc\xc3\xa9\td\xe2\x82\xac" "f");  // its end at column 10
    Source.MoveCaret(TMovement::LineEnd);
    // An insertion at the very end leaves the columns before it valid, so 10 simply becomes 11,
    // and column 6 is still the second tab.
    Source.InsertChar("\xc3\xa9");
    EXPECT_EQ(Source.CaretPos(), (TPoint{11, 0}));
    Source.SetCaretPos({6, 0});
    EXPECT_EQ(Source.CaretPos(), (TPoint{6, 0}));
    Source.MoveCaret(TMovement::LineEnd);
    // Three letters before the first tab move it to column 5. It ends at 7, the second runs from 9
    // to 10, and the four letters behind it end at 14.
    Source.ReplaceBytes(0, 0, "xyz");  // the tabs now reach columns 7 and 10
    Source.MoveCaret(TMovement::LineEnd);
    EXPECT_EQ(Source.CaretPos(), (TPoint{14, 0}));
    Source.ReplaceBytes(0, 0, "\n\t");
    Source.MoveCaret(TMovement::DocumentEnd);
    EXPECT_EQ(Source.CaretPos(), (TPoint{17, 1}));
}

// The anchor stays at column 6 through all three moves. Going to the document start therefore
// turns the selection round, to the text before the anchor, instead of adding to it.
TEST_F(MemoEditing, StreamSelectionsExtendFromTheCaret)
{
    Load("alpha beta\r\ngamma");
    Source.SetCaretPos({6, 0});
    Source.SelectTo(TMovement::WordRight);
    Source.SelectTo(TMovement::Down);
    EXPECT_EQ(Source.SelStart(), (TPoint{6, 0}));
    EXPECT_EQ(Source.SelEnd(), (TPoint{5, 1}));
    EXPECT_EQ(Source.SelectedText(), "beta\r\ngamma");
    Source.SelectTo(TMovement::DocumentStart);
    EXPECT_EQ(Source.SelectedText(), "alpha ");
}

// The block spans columns 1 to 4 of three lines. The middle line has only "b" there, and gives
// just that, without blanks to fill the width. The caret passes its end although soLimitEOL is on.
TEST_F(MemoEditing, ColumnSelectionsReachIntoVirtualSpace)
{
    Load("abcdef\r\nab\r\nabcdefgh");
    Source.SetCaretPos({1, 0});
    Source.ColumnSelectTo(TMovement::Down);
    Source.ColumnSelectTo(TMovement::Down);
    for (int i = 0; i < 3; ++i)
        Source.ColumnSelectTo(TMovement::Right);
    EXPECT_TRUE(Source.IsColumnSelection());
    EXPECT_EQ(Source.SelStart(), (TPoint{1, 0}));
    EXPECT_EQ(Source.SelEnd(), (TPoint{4, 2}));
    EXPECT_EQ(Source.SelectedText(), "bcd\r\nb\r\nbcd");
    // The copy comes before the deletion, since the paste below has to restore the deleted block
    // from the clipboard.
    Source.CopyToClipboard();
    Source.DeleteSelection();
    EXPECT_EQ(Text(), "aef\r\na\r\naefgh");
    // pasted back as a column, and as a stream when the clipboard changed hands
    Source.SetCaretPos({1, 0});
    // The text on the clipboard alone cannot tell a column from a stream: each of the three pieces
    // must go back to column 1 of its own line, not in a row at the caret.
    Source.Paste();
    EXPECT_EQ(Text(), "abcdef\r\nab\r\nabcdefgh");
    // Text set from elsewhere has no column mark, so it goes in as a stream. Its LF becomes CRLF,
    // as in the rest of the text.
    QApplication::clipboard()->setText("x\ny");
    Source.SetCaretPos({0, 0});
    Source.Paste();
    EXPECT_EQ(Text(), "x\r\nyabcdef\r\nab\r\nabcdefgh");
}

// The block is "a" over "b", pasted at column 4 of the last line. That line is filled with three
// blanks to reach the column, and a new line with four blanks is added for the second piece.
TEST_F(MemoEditing, ColumnPasteExtendsShortLinesAndTheText)
{
    Load("a\r\nb");
    Source.SetCaretPos({0, 0});
    Source.SetSelection({0, 0}, {1, 1}, true);
    Source.CopyToClipboard();
    // The caret can only stand at column 4 of the one-letter line once soLimitEOL is off.
    Source.SetStringsOptions(0);
    Source.SetCaretPos({4, 1});
    Source.Paste();
    EXPECT_EQ(Text(), "a\r\nb   a\r\n    b");
}

// Deleting from virtual space first fills the gap: at column 4 of "ab" two blanks are added, then
// the next line joins, giving "ab  cd". Going back from column 5 there moves only the caret.
// DeleteLine on the last line takes the break before it, so no empty line remains.
TEST_F(MemoEditing, DeletionsTable)
{
    // With soBackUnindents, Backspace in the indent goes back to the indent of the line above,
    // from 8 to 4; without it a single blank goes. The row with a two-byte letter checks that both
    // its bytes go at once.
    const struct {
        std::string Text;
        TPoint Caret;
        void (TMemoSource::*Op)();
        TStringsOptions Options;
        std::string Expected;
        TPoint CaretAfter;
    } cases[] = {
        {"abc", {1, 0}, &TMemoSource::DeleteChar, soLimitEOL, "ac", {1, 0}},
        {"ab\r\ncd", {2, 0}, &TMemoSource::DeleteChar, soLimitEOL, "abcd", {2, 0}},
        {"ab\r\ncd", {4, 0}, &TMemoSource::DeleteChar, 0, "ab  cd", {4, 0}},
        {"ab\r\ncd", {0, 1}, &TMemoSource::DeleteCharBack, soLimitEOL, "abcd", {2, 0}},
        {"ab", {5, 0}, &TMemoSource::DeleteCharBack, 0, "ab", {4, 0}},
        {"a\xc3\xa9", {2, 0}, &TMemoSource::DeleteCharBack, soLimitEOL, "a", {1, 0}},
        {"    x\r\n        y", {8, 1}, &TMemoSource::DeleteCharBack, soBackUnindents, "    x\r\n    y", {4, 1}},
        {"    x\r\n        y", {8, 1}, &TMemoSource::DeleteCharBack, 0, "    x\r\n       y", {7, 1}},
        {"one two three", {4, 0}, &TMemoSource::DeleteWordRight, soLimitEOL, "one three", {4, 0}},
        {"one two three", {8, 0}, &TMemoSource::DeleteWordLeft, soLimitEOL, "one three", {4, 0}},
        {"one two three", {4, 0}, &TMemoSource::DeleteToLineEnd, soLimitEOL, "one ", {4, 0}},
        {"a\r\nb\r\nc", {0, 1}, &TMemoSource::DeleteLine, soLimitEOL, "a\r\nc", {0, 1}},
        {"a\r\nb", {0, 1}, &TMemoSource::DeleteLine, soLimitEOL, "a", {0, 0}},
    };
    for (const auto& c : cases) {
        Load(c.Text);
        // The options must be set before the caret: under soLimitEOL the rows at columns 4 and 5
        // of "ab" would start at its end.
        Source.SetStringsOptions(c.Options);
        Source.SetCaretPos(c.Caret);
        (Source.*c.Op)();
        EXPECT_EQ(Text(), c.Expected) << c.Text;
        EXPECT_EQ(Source.CaretPos(), c.CaretAfter) << c.Text;
    }
}

// The word to the left of the caret goes, not the selected one, even with soOverwriteBlocks on.
// "four" moves from column 14 to 8, and the selection has to move with it.
TEST_F(MemoEditing, WordDeletionRestoresTheSelection)
{
    Load("one two three four");
    Source.SetSelection({14, 0}, {18, 0});
    Source.SetCaretPos({8, 0});
    // SetSelection takes the anchor first and the caret second, so giving the end first puts the
    // caret at column 14, right behind "three ".
    Source.SetSelection({18, 0}, {14, 0});  // "four", caret at its start
    Source.DeleteWordLeft();
    EXPECT_EQ(Text(), "one two four");
    EXPECT_EQ(Source.SelectedText(), "four");
}

// The selection is replaced or deleted only with soOverwriteBlocks and without soPersistentBlocks.
// Otherwise the deletion works at the caret, which is the end of the selection.
TEST_F(MemoEditing, OverwriteBlocksDecideWhatDeletionAndTypingDo)
{
    Load("hello world");
    Source.SetStringsOptions(soOverwriteBlocks);
    Source.SetSelection({0, 0}, {5, 0});
    Source.InsertChar("J");
    EXPECT_EQ(Text(), "J world");
    Source.SetStringsOptions(0);
    Source.SetSelection({2, 0}, {4, 0});
    // The caret is at column 4, so the "r" goes and the selected "wo" stays.
    Source.DeleteChar();
    EXPECT_EQ(Text(), "J wold");
    Source.SetStringsOptions(soOverwriteBlocks | soPersistentBlocks);
    Source.SetSelection({0, 0}, {2, 0});
    // soPersistentBlocks wins over soOverwriteBlocks here: the "w" behind the caret goes, and the
    // selected "J " stays.
    Source.DeleteChar();
    EXPECT_EQ(Text(), "J old");
}

// X and Y replace "b" and "c"; at the line end nothing is left to replace, so Z is added.
TEST_F(MemoEditing, OverwriteModeReplacesCharacters)
{
    Load("abc");
    SetInsertMode(false);
    Source.SetCaretPos({1, 0});
    Source.InsertChar("X");
    Source.InsertChar("Y");
    Source.InsertChar("Z");
    EXPECT_EQ(Text(), "aXYZ");
    SetInsertMode(true);
    Source.InsertChar("!");
    EXPECT_EQ(Text(), "aXYZ!");
}

// One Undo tells the two cases apart: it takes the whole run when grouped, and only the "c"
// otherwise.
TEST_F(MemoEditing, TypingUndoGroups)
{
    for (const bool grouped : {true, false}) {
        Load("");
        Source.SetStringsOptions(grouped ? TStringsOptions(soGroupUndo) : 0);
        for (const char* c : {"a", "b", "c"})
            Source.InsertChar(c);
        Source.Undo();
        EXPECT_EQ(Text(), grouped ? "" : "ab");
    }
}

// Characters typed over in a row are one undo step with soGroupUndo, as in insert mode.
TEST_F(MemoEditing, OverwriteTypingUndoGroups)
{
    // Traced for "X>Y": X replaces "b", the caret steps over "c", Y replaces "d". Undo takes back
    // only Y, leaving "aXcdef". In the row with two-byte letters one byte replaces two, so the
    // undo must restore the bytes replaced, not just count characters.
    const struct {
        std::string Text;
        TStringsOptions Options;
        std::string Keys;  // ">" moves the caret one right, "!" marks the text saved
        std::string Typed, Undone;
    } cases[] = {
        {"abcdef", soGroupUndo, "XYZ", "aXYZef", "abcdef"},
        {"abcdef", 0, "XYZ", "aXYZef", "aXYdef"},
        {"ab\r\ncd", soGroupUndo, "XYZ", "aXYZ\r\ncd", "ab\r\ncd"},  // on past the line end
        {"a\xc3\xa9\xc3\xa9" "b", soGroupUndo, "XY", "aXYb", "a\xc3\xa9\xc3\xa9" "b"},
        {"abcdef", soGroupUndo, "X>Y", "aXcYef", "aXcdef"},  // the caret moved: a new step
        {"abcdef", soGroupUndo, "X!Y", "aXYdef", "aXcdef"},  // no merging across the saved state
    };
    for (const auto& c : cases) {
        Load(c.Text);
        Source.SetStringsOptions(c.Options);
        SetInsertMode(false);
        Source.SetCaretPos({1, 0});
        for (char key : c.Keys) {
            if (key == '>')
                Source.MoveCaret(TMovement::Right);
            else if (key == '!')
                Source.SetModified(false);
            else
                Source.InsertChar(std::string(1, key));
        }
        EXPECT_EQ(Text(), c.Typed) << c.Keys;
        // A single Undo shows how much the last step holds, and Redo must bring back exactly the
        // same typing.
        Source.Undo();
        EXPECT_EQ(Text(), c.Undone) << c.Keys;
        Source.Redo();
        EXPECT_EQ(Text(), c.Typed) << c.Keys;
    }
    SetInsertMode(true);
    Load("abc");
    Source.SetStringsOptions(soGroupUndo);
    SetInsertMode(false);
    Source.SetCaretPos({0, 0});
    Source.InsertChar("X");
    // X is undone before Y is typed elsewhere. If Y joined the undone run, undo would not end at
    // "abc" with nothing more to undo.
    Source.Undo();
    Source.SetCaretPos({1, 0});
    Source.InsertChar("Y");  // after an undo the run starts again
    EXPECT_EQ(Text(), "aYc");
    Source.Undo();
    EXPECT_EQ(Text(), "abc");
    EXPECT_FALSE(Source.CanUndo());
    SetInsertMode(true);
}

// Typing over a selection is one undo step with the characters typed after it.
TEST_F(MemoEditing, TypingOverASelectionUndoGroups)
{
    // The first key replaces the selection and the rest go on in the current mode. In overwrite
    // mode "XYZ" over the "bc" of "abcdef" gives "aXdef", then Y and Z replace "d" and "e":
    // "aXYZf". A caret move in between ends the step, so Undo takes only what came after it.
    const struct {
        std::string Text;
        TStringsOptions Options;
        bool Insert;
        TPoint Anchor, Caret;
        std::string Keys;  // "<" moves the caret one left
        std::string Typed, Undone;
    } cases[] = {
        {"one\r\ntwo", soGroupUndo | soOverwriteBlocks, true, {0, 0}, {3, 1}, "gone", "gone", "one\r\ntwo"},
        {"abcdef", soGroupUndo | soOverwriteBlocks, true, {3, 0}, {1, 0}, "XY", "aXYdef", "abcdef"},
        {"abcdef", soGroupUndo | soOverwriteBlocks, false, {1, 0}, {3, 0}, "XYZ", "aXYZf", "abcdef"},
        {"ab\r\ncd", soGroupUndo | soOverwriteBlocks, false, {0, 0}, {1, 0}, "XYZ", "XYZ\r\ncd", "ab\r\ncd"},
        {"abcdef", soGroupUndo | soOverwriteBlocks, true, {1, 0}, {3, 0}, "X<Y", "aYXdef", "aXdef"},
        {"abcdef", soGroupUndo | soOverwriteBlocks, false, {1, 0}, {3, 0}, "X<Y", "aYdef", "aXdef"},
        {"abcdef", soOverwriteBlocks, true, {1, 0}, {3, 0}, "XY", "aXYdef", "aXdef"},
        {"abcdef", soGroupUndo, true, {1, 0}, {3, 0}, "XY", "abcXYdef", "abcdef"},  // the selection stays
    };
    for (const auto& c : cases) {
        Load(c.Text);
        Source.SetStringsOptions(c.Options);
        SetInsertMode(c.Insert);
        // One row has its caret before its anchor, so the direction of the selection must not
        // matter to the typing.
        Source.SetSelection(c.Anchor, c.Caret);
        for (char key : c.Keys) {
            if (key == '<')
                Source.MoveCaret(TMovement::Left);
            else
                Source.InsertChar(std::string(1, key));
        }
        EXPECT_EQ(Text(), c.Typed) << c.Text << " " << c.Keys;
        Source.Undo();
        EXPECT_EQ(Text(), c.Undone) << c.Text << " " << c.Keys;
        Source.Redo();
        EXPECT_EQ(Text(), c.Typed) << c.Text << " " << c.Keys;
    }
    SetInsertMode(true);
}

// The indent comes from the nearest line above that is not blank: a break on the empty line under
// "    a" still indents by four. In overwrite mode no break is inserted; the caret just goes to
// the next line, at the column of that indent.
TEST_F(MemoEditing, NewLineIndentsLikeThePreviousNonBlankLine)
{
    // With soUseTabCharacter the indent is written with tabs as far as they fit: column 6 is one
    // tab to 4 and two blanks.
    const struct {
        std::string Text;
        TPoint Caret;
        TStringsOptions Options;
        bool Insert;
        std::string Expected;
        TPoint CaretAfter;
    } cases[] = {
        {"    if (x)", {10, 0}, soAutoIndent, true, "    if (x)\n    ", {4, 1}},  // a text without breaks takes LF
        {"    if (x)", {10, 0}, 0, true, "    if (x)\n", {0, 1}},
        {"    a\r\n\r\n", {0, 1}, soAutoIndent, true, "    a\r\n\r\n    \r\n", {4, 2}},
        {"\ta", {5, 0}, soAutoIndent | soUseTabCharacter, true, "\ta\n\t", {4, 1}},
        {"\t  a", {7, 0}, soAutoIndent | soUseTabCharacter | soOptimalFill, true, "\t  a\n\t  ", {6, 1}},
        {"ab", {1, 0}, soAutoIndent, true, "a\nb", {0, 1}},
        {"  ab\r\nxyz", {3, 0}, soAutoIndent, false, "  ab\r\nxyz", {2, 1}},
    };
    for (const auto& c : cases) {
        Load(c.Text);
        Source.SetStringsOptions(c.Options);
        SetInsertMode(c.Insert);
        Source.SetCaretPos(c.Caret);
        Source.LineBreak();
        EXPECT_EQ(Text(), c.Expected) << c.Text;
        EXPECT_EQ(Source.CaretPos(), c.CaretAfter) << c.Text;
    }
    SetInsertMode(true);
    Load("ab");
    Source.SetCaretPos({1, 0});
    // Unlike LineBreak, BreakLine leaves the caret where it was, before the break.
    Source.BreakLine();
    EXPECT_EQ(Text(), "a\nb");
    EXPECT_EQ(Source.CaretPos(), (TPoint{1, 0}));
}

// Tab fills up to the next stop: from column 5 in "ab" it adds five blanks, three for the gap and
// two to reach 7. With soSmartTab the target is the start of a word on the line above, here
// "value" at column 6.
TEST_F(MemoEditing, TabAndBackTabUseTheTabStops)
{
    const struct {
        std::string Text;
        TPoint Caret;
        TStringsOptions Options;
        std::string Expected;
        TPoint CaretAfter;
    } cases[] = {
        {"ab", {0, 0}, 0, "    ab", {4, 0}},
        {"ab", {5, 0}, 0, "ab     ", {7, 0}},
        {"ab", {1, 0}, soUseTabCharacter, "a\tb", {4, 0}},
        {"abcdefgh", {8, 0}, 0, "abcdefgh  ", {10, 0}},
        {"int   value;\r\nx", {0, 1}, soSmartTab, "int   value;\r\n      x", {6, 1}},
    };
    for (const auto& c : cases) {
        Load(c.Text);
        Source.SetStringsOptions(c.Options);
        Source.SetCaretPos(c.Caret);
        Source.TabKey();
        EXPECT_EQ(Text(), c.Expected) << c.Text;
        EXPECT_EQ(Source.CaretPos(), c.CaretAfter) << c.Text;
    }
    Load("a\tb");
    // The second argument is a byte offset: byte 2 is the "b" behind the tab, which stands at
    // column 4.
    EXPECT_EQ(Source.ColumnOf(0, 2), 4);
    Source.SetCaretPos({3, 0});
    EXPECT_EQ(Source.CaretPos(), (TPoint{1, 0}));  // a tab is one step
    Load("x\r\n  y\r\nz");
    // A selection that ends at column 0 leaves that last line out, so "z" is never moved. The
    // other lines go to the next stop from their own indent: "x" from 0 and "y" from 2 both reach
    // 4.
    Source.SetSelection({0, 0}, {0, 2});
    Source.TabKey();
    EXPECT_EQ(Text(), "    x\r\n    y\r\nz");
    Source.SetSelection({0, 0}, {0, 2});
    Source.BackTab();
    EXPECT_EQ(Text(), "x\r\ny\r\nz");
    Source.SetCaretPos({9, 2});
    // Column 9 lies beyond "z", so the caret needs virtual space. With nothing selected BackTab
    // then moves only the caret, to the stop before it at 7.
    Source.SetStringsOptions(0);
    Source.SetCaretPos({9, 2});
    Source.BackTab();
    EXPECT_EQ(Source.CaretPos(), (TPoint{7, 2}));
}

// Tab and Shift+Tab on whole lines keep the block selected, with its text, so that the
// next Tab or Shift+Tab takes the same lines again.
TEST_F(MemoEditing, TabAndBackTabKeepTheSelectedLinesSelected)
{
    // An end of the selection inside a line moves with its text, from column 1 to 5, while an end
    // at column 0 stays there, so the new indent is selected too.
    const struct {
        const char* Pins;
        TPoint Anchor, Caret;
        const char* SelectedAfterTab;
        TPoint CaretAfterTab;
    } rows[] = {
        {"to the end of the last line", {0, 0}, {1, 1}, "    x\r\n    y", {5, 1}},
        {"caret at the start", {1, 1}, {0, 0}, "    x\r\n    y", {0, 0}},
        {"to the start of the next line", {0, 0}, {0, 2}, "    x\r\n    y\r\n", {0, 2}},
        {"from inside the first line", {1, 0}, {1, 1}, "\r\n    y", {5, 1}},
    };
    for (const auto& row : rows) {
        Load("x\r\ny\r\nz");
        Source.SetSelection(row.Anchor, row.Caret);
        Source.TabKey();
        EXPECT_EQ(Text(), "    x\r\n    y\r\nz") << row.Pins;
        EXPECT_EQ(Source.SelectedText(), row.SelectedAfterTab) << row.Pins;
        EXPECT_EQ(Source.CaretPos(), row.CaretAfterTab) << row.Pins;
        Source.BackTab();
        EXPECT_EQ(Text(), "x\r\ny\r\nz") << row.Pins << ": Shift+Tab takes every line back";
        EXPECT_EQ(Source.CaretPos(), row.Caret) << row.Pins;
    }
}

// The selection ends at column 0 of "e", which is left alone. Indenting skips the empty line but
// quoting marks it, and unindenting by 2 takes only the one blank that " d" has.
TEST_F(MemoEditing, BlockOperationsOnSelectedLines)
{
    const struct {
        void (TMemoSource::*Op)();
        std::string Expected;
    } cases[] = {
        {&TMemoSource::IndentBlock, "a\r\n  b\r\n\r\n   d\r\ne"},
        {&TMemoSource::UnindentBlock, "a\r\nb\r\n\r\nd\r\ne"},
        {&TMemoSource::QuoteBlock, "a\r\n>b\r\n>\r\n> d\r\ne"},
        {&TMemoSource::UpperCaseSelection, "a\r\nB\r\n\r\n D\r\ne"},
        {&TMemoSource::DuplicateSelection, "a\r\nb\r\n\r\n d\r\nb\r\n\r\n d\r\ne"},
    };
    for (const auto& c : cases) {
        Load("a\r\nb\r\n\r\n d\r\ne");
        Source.SetBlockIndent(2);
        Source.SetSelection({0, 1}, {0, 4});
        (Source.*c.Op)();
        EXPECT_EQ(Text(), c.Expected);
        // The same operation with just a caret must leave the text as it is, not fall back to the
        // current line.
        Load("a\r\nb");
        Source.SetCaretPos({1, 0});
        (Source.*c.Op)();
        EXPECT_EQ(Text(), "a\r\nb") << "nothing without a selection";
    }
}

// Upper case turns one letter into two here, so the text behind the word moves by a column: "mehr"
// goes from 11 to 12. The caret stays at column 2.
TEST_F(MemoEditing, CaseOfTheWordAtTheCaret)
{
    Load("Straße und mehr");
    Source.SetSelection({11, 0}, {15, 0});
    Source.SetCaretPos({2, 0});
    Source.UpperCaseWord();
    EXPECT_EQ(Text(), "STRASSE und mehr");
    EXPECT_EQ(Source.CaretPos(), (TPoint{2, 0}));
    Source.SetSelection({12, 0}, {16, 0});
    Source.SetCaretPos({9, 0});
    Source.SetSelection({16, 0}, {12, 0});
    // The word at the caret is the selected one, and it must still be selected after the change of
    // case.
    Source.LowerCaseWord();
    EXPECT_EQ(Source.SelectedText(), "mehr");
}

// The colon and the dot are delimiters at first but the backslash is not, so the word around
// column 9 runs from behind "C:" up to ".h". Without those two it reaches to the blanks on both
// sides.
TEST_F(MemoEditing, WordsFollowTheDelimiters)
{
    Load("path C:\\dir\\file.h end");
    Source.SetCaretPos({9, 0});
    EXPECT_EQ(Source.WordAtCursor(), "\\dir\\file");
    std::string delimiters = Source.Delimeters();
    for (char c : std::string(".:"))
        delimiters.erase(std::remove(delimiters.begin(), delimiters.end(), c), delimiters.end());
    Source.SetDelimeters(delimiters);
    EXPECT_EQ(Source.WordAtCursor(), "C:\\dir\\file.h");
    Source.SelectWord();
    EXPECT_EQ(Source.SelectedText(), "C:\\dir\\file.h");
    Source.SelectLine();
    EXPECT_EQ(Source.SelectedText(), "path C:\\dir\\file.h end");
    EXPECT_EQ(Source.CaretPos().Y, 0);
}

// The tab behind "a" is filled up to column 4, which takes three blanks, not four.
TEST_F(MemoEditing, InsertTextExpandsTabsUnlessKept)
{
    Load("");
    Source.SetSpacesInTab(4);
    Source.InsertText("a\tb\nc");
    EXPECT_EQ(Text(), "a   b\nc");
    Load("");
    Source.SetStringsOptions(soKeepTabs);
    Source.InsertText("a\tb");
    EXPECT_EQ(Text(), "a\tb");
}

// With nothing selected, copying leaves the clipboard alone by default, but empties it with
// soCopyWithoutSelection; cutting does the same.
TEST_F(MemoEditing, CopyAndCutWithoutSelection)
{
    Load("abc");
    QApplication::clipboard()->setText("kept");
    Source.CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    Source.SetStringsOptions(soCopyWithoutSelection);
    Source.CopyToClipboard();
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    // The clipboard is filled again so that the cut, not the copy before it, is seen to empty it.
    QApplication::clipboard()->setText("kept");
    Source.CutToClipboard();
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    Source.SetSelection({0, 0}, {2, 0});
    Source.CutToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), "ab");
    EXPECT_EQ(Text(), "c");
    EXPECT_TRUE(Source.CanPaste());
}

// The option is set on the view but governs what the source may select: bkStream allows no column
// blocks, and bkNone not even SelectAll.
TEST_F(MemoEditing, BlockOptionLimitsSelections)
{
    Load("abc\r\ndef");
    View->SetBlockOption(TBlockOption::bkStream);
    Source.SetCaretPos({0, 0});
    Source.ColumnSelectTo(TMovement::Down);
    EXPECT_FALSE(Source.IsColumnSelection());
    View->SetBlockOption(TBlockOption::bkNone);
    Source.SelectAll();
    EXPECT_FALSE(Source.HasSelection());
    View->SetBlockOption(TBlockOption::bkBoth);
    Source.SelectAll();
    EXPECT_EQ(Source.SelectedText(), "abc\r\ndef");
}

TEST_F(MemoEditing, WindowLinesAndPages)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    Load(text);
    // The page depends on the height of the view, so the expectations are written in terms of it
    // rather than as fixed line numbers.
    const int32_t page = Source.PageLines();
    EXPECT_GT(page, 5);
    EXPECT_EQ(Source.WindowTopLine(), 0);
    EXPECT_EQ(Source.WindowBottomLine(), page - 1);
    Source.SetCaretPos({2, 0});
    // Caret and window move by the same page, so the caret keeps its place in the window.
    Source.MoveCaret(TMovement::PageDown);
    EXPECT_EQ(Source.CaretPos(), (TPoint{2, page}));
    EXPECT_EQ(Source.WindowTopLine(), page);
    // Scrolling moves only the window, which leaves the caret one line above its top. The moves to
    // the window's bottom and top then go by the window, not by that caret.
    Source.ScrollLines(1);
    EXPECT_EQ(Source.CaretPos(), (TPoint{2, page}));
    EXPECT_EQ(Source.WindowTopLine(), page + 1);
    Source.MoveCaret(TMovement::WindowBottom);
    EXPECT_EQ(Source.CaretPos().Y, Source.WindowBottomLine());
    Source.SelectTo(TMovement::WindowTop);
    EXPECT_EQ(Source.CaretPos().Y, page + 1);
    Source.SetWindowTopLine(120);
    EXPECT_EQ(Source.WindowTopLine(), 120);
}

} // namespace

// Tests of the memo's text: loading and saving bytes and streams, lines, the modified flag
// and undo limit, marks, bookmarks, gutter pictures and text styles, and state reports.
#include "MemoTestSupport.h"

#include "tests/support/PieceStream.h"
#include "tests/support/StreamErrors.h"

#include <QCoreApplication>

#include <stdexcept>
#include <utility>
#include <vector>

using namespace memo;
using memo_test::MemoFixture;

namespace {

class MemoText : public MemoFixture {
protected:
    std::vector<std::string> Lines() const
    {
        // Collects the lines without their breaks, so a test can tell a text split in the wrong
        // places from one that only has the right bytes.
        std::vector<std::string> lines;
        for (int32_t line = 0; line < Source.LineCount(); ++line)
            lines.push_back(Source.GetLineText(line));
        return lines;
    }
};

// The text with zero bytes is given its length of 13, since a string made from the bare literal
// would end at the first of them.
const std::string OddTexts[] = {
    "",
    "one line, no break",
    "dos\r\nlines\r\n",
    "unix\nlines\nno final break",
    "old mac\rlines\r",
    "mixed\r\nbreaks\nand\rmore\n\r\n",
    std::string("nul\0bytes\0\r\n\0", 13),
    "not utf-8: \xff\xfe\x80 \xc3\x28 end\n",
    "utf-8: \xc3\xa9\xe2\x82\xac\n",
};

TEST_F(MemoText, LoadAndSaveKeepEveryByte)
{
    for (const std::string& bytes : OddTexts) {
        Load(bytes);
        EXPECT_EQ(Text(), bytes);
        // A load starts afresh: it counts as no change and leaves nothing to undo.
        EXPECT_FALSE(Source.Modified());
        EXPECT_FALSE(Source.CanUndo());
    }
}

TEST_F(MemoText, AStreamLoadsEveryByteAndLineWhereverItsPiecesEnd)
{
    // Pieces of 1 and 2 bytes split every CR LF pair and UTF-8 sequence; an old text that
    // ends in CR meets a new one that starts with LF while both are in the engine.
    for (const std::string& old : {std::string(), std::string("old\r"), std::string(500, 'o')})
        for (const std::string& bytes : OddTexts)
            for (const int32_t piece : {1, 2, 1 << 20}) {
                SCOPED_TRACE(::testing::Message() << "old " << old.size() << " bytes, piece " << piece << ": " << bytes);
                // The same bytes loaded in one go give the lines and the line break that the
                // stream must arrive at.
                Load(bytes);
                const std::vector<std::string> lines = Lines();
                const std::string lineBreak(std::as_const(Source).LineBreak());
                Load(old);
                // Gives the old text a mark and the modified flag, so the checks below show that
                // the load clears them and does not just find them unset.
                Source.SetLineImages(0, 0x0802);
                Source.SetModified(true);
                // The stream has one byte more in front, which the seek passes over; a load that
                // went back to the start would bring that line break into the text.
                TPieceStream stream("\n" + bytes, int64_t(bytes.size()) + 1, piece);
                stream.Seek(1, streaming::soBeginning);  // from the stream's position on
                Source.LoadFromStream(stream);
                EXPECT_EQ(Text(), bytes);
                EXPECT_EQ(Lines(), lines);
                EXPECT_EQ(std::as_const(Source).LineBreak(), lineBreak);
                EXPECT_FALSE(Source.Modified());
                EXPECT_FALSE(Source.CanUndo());
                EXPECT_EQ(Source.LineImages(0), 0);
            }
}

TEST_F(MemoText, AStreamThatFailsMidwayLeavesTheTextAsItWas)
{
    const struct {
        const char* Pins;
        std::string Old;
        bool Modified;
    } cases[] = {
        {"a short old text ending in CR, modified", "ab\r", true},
        {"a short old text, saved", "ab\r\ncd", false},
        {"an old text longer than half the new one", std::string(3000, 'o') + "\r", true},
    };
    // Starts with LF because two of the old texts end in CR: were both in the editor at once, the
    // two bytes would join into one line break and shift the lines.
    const std::string incoming = "\n" + std::string(4000, 'n') + "\r\nlast";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pins);
        Load(c.Old);
        Source.SetCaretPos({0, 0});
        // Makes the one undo step that must outlive the failed load, and a second line to carry
        // the marks set below.
        Source.InsertText("x\n");
        Source.SetModified(c.Modified);
        Source.SetLineImages(1, 0x0802);
        Source.SetLineStyle(1, 2);
        const std::string before = Text();
        const std::vector<std::string> lines = Lines();
        // The pieces are 1000 bytes long and the reading fails around byte 2500 of 4007, when part
        // of the new text has already been read.
        TPieceStream stream(incoming, int64_t(incoming.size()), 1000, 2500);
        EXPECT_EQ(StreamErrorOf([&] { Source.LoadFromStream(stream); }), "Stream read error");
        EXPECT_EQ(Text(), before);
        EXPECT_EQ(Lines(), lines);
        EXPECT_EQ(Source.Modified(), c.Modified);
        EXPECT_EQ(Source.LineImages(1), 0x0802);
        EXPECT_EQ(Source.LineStyle(1), 2);
        ASSERT_TRUE(Source.CanUndo());
        // One undo takes back the insertion from before the load, so the failed load has added no
        // step of its own and the old step still fits the text.
        Source.Undo();
        EXPECT_EQ(Text(), c.Old);
    }
}

TEST_F(MemoText, AStreamTooLargeForTheEditorIsRefusedLeavingTheText)
{
    Load("kept");
    TPieceStream stream("a few bytes", int64_t(1) << 32, 4);  // tells 4 GiB
    // The size the stream tells is enough for the refusal: its content is only eleven bytes long.
    EXPECT_THROW(Source.LoadFromStream(stream), std::length_error);
    EXPECT_EQ(Text(), "kept");
    EXPECT_EQ(Source.LineCount(), 1);
}

TEST_F(MemoText, NewLinesFollowTheTextsConvention)
{
    const struct {
        std::string Text;
        std::string Expected;
    } cases[] = {
        {"", "\n"},  // a text without breaks takes LF
        {"a", "\na"},
        {"a\nb", "\na\nb"},
        {"a\rb", "\ra\rb"},
        {"a\r\nb\nc", "\r\na\r\nb\nc"},
    };
    // The last row has one break of each kind, and the new line takes CR LF, the one that comes
    // first.
    for (const auto& c : cases) {
        Load(c.Text);
        Source.SetCaretPos({0, 0});
        Source.BreakLine();
        EXPECT_EQ(Text(), c.Expected) << c.Text;
    }
}

TEST_F(MemoText, LinesAreReadAndReplacedWithinRange)
{
    Load("zero\r\none\r\ntwo");
    EXPECT_EQ(Source.LineCount(), 3);
    EXPECT_EQ(Source.GetLineText(1), "one");
    EXPECT_EQ(Source.GetLineText(3), "");
    EXPECT_EQ(Source.GetLineText(-1), "");
    Source.SetLineText(1, "ONE");
    Source.SetLineText(7, "ignored");
    EXPECT_EQ(Text(), "zero\r\nONE\r\ntwo");
    EXPECT_TRUE(Source.Modified());
    // One undo brings "one" back, so the ignored replacement left no step behind.
    Source.Undo();
    EXPECT_EQ(Text(), "zero\r\none\r\ntwo");
}

TEST_F(MemoText, ModifiedFlagAndReadOnly)
{
    Load("text");
    Source.SetModified(true);
    EXPECT_TRUE(Source.Modified());
    Source.SetModified(false);
    EXPECT_FALSE(Source.Modified());
    Source.SetReadOnly(true);
    Source.InsertText("x");
    // Moves the caret behind the last character, so the delete has something it could remove if
    // the text were not read-only. The caret also stays there for the insertion that follows
    // later.
    Source.SetCaretPos({4, 0});
    Source.DeleteCharBack();
    EXPECT_EQ(Text(), "text");
    Source.SetReadOnly(false);
    Source.InsertText("x");
    EXPECT_EQ(Text(), "textx");
}

TEST_F(MemoText, UndoLimitZeroKeepsNoSteps)
{
    Load("a");
    Source.SetUndoLimit(0);
    Source.InsertText("b");
    EXPECT_FALSE(Source.CanUndo());
    // Steps are kept again from here on: the "c" can be undone, though the "b" before it could
    // not.
    Source.SetUndoLimit(100);
    Source.InsertText("c");
    EXPECT_TRUE(Source.CanUndo());
}

TEST_F(MemoText, MarksMoveWithTheirLines)
{
    Load("0\r\n1\r\n2\r\n3\r\n4\r\n");
    Source.SetLineImages(3, 0x0802);
    Source.SetLineStyle(3, 2);
    Source.SetCaretPos({0, 1});
    Source.InsertText("new\r\nlines\r\n");
    EXPECT_EQ(Source.LineImages(3), 0);
    EXPECT_EQ(Source.LineImages(5), 0x0802);
    EXPECT_EQ(Source.LineStyle(5), 2);
    EXPECT_EQ(Source.GetLineText(5), "3");
    Source.SetCaretPos({0, 0});
    Source.DeleteLine();
    EXPECT_EQ(Source.LineImages(4), 0x0802);
    EXPECT_EQ(Source.LineStyle(4), 2);
    // Style 0 takes the style off the line, and its pictures are not touched by that.
    Source.SetLineStyle(4, 0);
    EXPECT_EQ(Source.LineStyle(4), 0);
    EXPECT_EQ(Source.LineImages(4), 0x0802);
    Load("reloaded\r\n");
    EXPECT_EQ(Source.LineImages(0), 0);
}

TEST_F(MemoText, ReplacingTheWholeTextKeepsLineRecordsOnTheirLines)
{
    Load("0\r\n1\r\n2\r\n3\r\n4");
    Source.SetLineImages(3, 0x0802);
    Source.SetLineStyle(1, 2);
    View->SetBookmark(2, {1, 4});
    // Unlike a load, this keeps pictures, styles and bookmarks by line number, whatever the new
    // lines say, and marks the text as modified. The line break becomes that of the new text, from
    // CR LF to LF.
    Source.ReplaceText("a\nb\nc\nd\ne\nf");
    EXPECT_EQ(Text(), "a\nb\nc\nd\ne\nf");
    EXPECT_EQ(std::as_const(Source).LineBreak(), "\n");
    EXPECT_TRUE(Source.Modified());
    EXPECT_EQ(Source.LineImages(3), 0x0802);
    EXPECT_EQ(Source.LineStyle(1), 2);
    EXPECT_EQ(Source.NextMarkedLine(0), 1);
    EXPECT_EQ(Source.NextMarkedLine(2), 3);
    TPoint at;
    ASSERT_TRUE(View->BookmarkPos(2, at));
    EXPECT_EQ(at, (TPoint{1, 4}));
    EXPECT_EQ(Source.NextMarkedLine(5), -1);
    Source.ReplaceText("only\ntwo");  // records of lines the text no longer has go
    EXPECT_EQ(Source.LineStyle(1), 2);
    EXPECT_EQ(Source.NextMarkedLine(2), -1);
    EXPECT_FALSE(View->BookmarkPos(2, at));
    // The whole replacement is one step, so a single undo returns the six lines.
    Source.Undo();
    EXPECT_EQ(Text(), "a\nb\nc\nd\ne\nf");
}

TEST_F(MemoText, BookmarksAreSetMovedAndRemoved)
{
    Load("a\r\nb\r\nc\r\nd\r\n");
    TPoint at;
    EXPECT_FALSE(View->BookmarkPos(3, at));
    View->SetBookmark(3, {1, 1});
    View->SetBookmark(3, {0, 2});  // drops the earlier position
    ASSERT_TRUE(View->BookmarkPos(3, at));
    EXPECT_EQ(at, (TPoint{0, 2}));
    View->SetBookmark(10, {1, 0});
    Source.SetCaretPos({0, 0});
    Source.InsertText("x\r\n");
    ASSERT_TRUE(View->BookmarkPos(3, at));
    EXPECT_EQ(at.Y, 3);
    EXPECT_TRUE(View->GotoBookmark(10));
    EXPECT_EQ(Source.CaretPos(), (TPoint{1, 1}));
    View->RemoveBookmark(3);
    // A jump to a bookmark that is not set reports false and leaves the caret where it was.
    EXPECT_FALSE(View->GotoBookmark(3));
    EXPECT_EQ(Source.CaretPos(), (TPoint{1, 1}));
    EXPECT_EQ(View->GutterImage(View->IndexOfGutterImage("Bookmark3")).BookmarkIndex, 3);
}

TEST_F(MemoText, BookmarksAreTheTextsForEveryViewAndFollowItsEdits)
{
    Load("a\r\nbb\r\nc\r\nd\r\n");
    // A second view on the same source: a bookmark set through either one must be seen by both and
    // by the source itself.
    TDCMemo other;
    other.SetMemoSource(&Source);
    View->SetBookmark(3, {2, 1});
    TPoint at;
    ASSERT_TRUE(other.BookmarkPos(3, at));
    EXPECT_EQ(at, (TPoint{2, 1}));
    ASSERT_TRUE(Source.BookmarkPos(3, at));
    EXPECT_EQ(at, (TPoint{2, 1}));
    Source.SetCaretPos({0, 0});
    Source.InsertText("new\r\n");
    ASSERT_TRUE(other.BookmarkPos(3, at));
    EXPECT_EQ(at, (TPoint{2, 2}));
    Source.SetCaretPos({0, 2});
    Source.DeleteLine();  // the bookmark's line goes: it stays on the line that takes its place
    ASSERT_TRUE(Source.BookmarkPos(3, at));
    // Only the line is compared, since the bookmark stood at column 2 and the line that took its
    // place has a single character.
    EXPECT_EQ(at.Y, 2);
    EXPECT_EQ(Source.GetLineText(2), "c");
    Source.SetCaretPos({1, 2});
    other.ToggleBookmark(3);  // on the caret's line: removed for every view
    EXPECT_FALSE(View->BookmarkPos(3, at));
    other.ToggleBookmark(3);
    ASSERT_TRUE(View->BookmarkPos(3, at));
    EXPECT_EQ(at, (TPoint{1, 2}));
    // The pictures of a line are a mask in which bit n stands for gutter picture n, so a bookmark
    // shows as its own picture's bit and no other.
    EXPECT_EQ(Source.LineImages(2), 1u << View->IndexOfGutterImage("Bookmark3"));
}

TEST_F(MemoText, GutterPicturesAndTextStylesByName)
{
    EXPECT_GE(View->IndexOfGutterImage("BreakPoint"), 0);
    EXPECT_THROW(View->LoadGutterPicture(View->IndexOfGutterImage("BreakPoint"), "/no/such/picture.bmp"),
                 std::runtime_error);
    const std::string picture = std::string(NORVIK_SOURCE_DIR) + "/data/System/Buttons/TextExecution.bmp";
    const int32_t index = View->AddGutterImage("ExecutionPoint", picture);
    ASSERT_GE(index, 0);
    EXPECT_EQ(View->GutterImage(index).Picture.size(), QSize(16, 16));
    // Only bookmark pictures carry a bookmark number; others have -1.
    EXPECT_EQ(View->GutterImage(index).BookmarkIndex, -1);

    TTextStyle style{"ExecutionPoint", graphics::clWindow, graphics::RGB(0, 0, 255), 0, false, false};
    const int32_t added = View->SetTextStyle(style);
    EXPECT_EQ(View->IndexOfTextStyle("ExecutionPoint"), added);
    // A style is found by its name, so setting it again with another colour keeps its index, and
    // lines that refer to that index need no change.
    style.BackColor = graphics::RGB(0, 0, 128);
    EXPECT_EQ(View->SetTextStyle(style), added);  // updated in place
    EXPECT_EQ(View->TextStyle(added).BackColor, graphics::RGB(0, 0, 128));
    EXPECT_EQ(View->IndexOfTextStyle("no such style"), -1);
}

TEST_F(MemoText, StateChangesReportCaretInsertModeAndCommands)
{
    Load("abc\r\ndef");
    std::vector<TMemoStates> seen, seenByOther;
    View->OnStateChange = [&](TDCMemo*, TMemoStates states) { seen.push_back(states); };
    TDCMemo other;
    other.OnStateChange = [&](TDCMemo*, TMemoStates states) { seenByOther.push_back(states); };
    // One report may carry several states at once, so a single bit is looked for and the whole
    // value is not compared.
    auto any = [](const std::vector<TMemoStates>& list, TMemoStates bit) {
        return std::any_of(list.begin(), list.end(), [bit](TMemoStates s) { return (s & bit) != 0; });
    };

    Source.SetCaretPos({2, 1});
    View->Editor()->SendScintilla(QsciScintillaBase::SCI_SETFOCUS, 1);
    // Lets waiting events run before the reports are looked at.
    QCoreApplication::processEvents();
    EXPECT_TRUE(any(seen, msCaretMoved));
    seen.clear();
    SetInsertMode(false);
    // The insert mode belongs to no single view: it is set by a free function, and both views
    // report it, even the one without a source. Each reports it once, alone and before the call
    // returns, so no events are processed first.
    EXPECT_EQ(seen, std::vector<TMemoStates>{msInsertModeChanged});
    EXPECT_EQ(seenByOther, std::vector<TMemoStates>{msInsertModeChanged});
    EXPECT_EQ(View->InsertModeText(), "Overwrite");
    seen.clear();
    Source.InsertText("x");
    QCoreApplication::processEvents();
    EXPECT_TRUE(any(seen, msCommandsChanged));
}

} // namespace

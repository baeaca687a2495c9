// The view's editor as assistive technology sees it: text, caret and selection in UTF-16
// offsets over a text with characters of two and four UTF-8 bytes, edits through the
// accessible object, and no counting on caret moves while no assistive technology listens.
#include "MemoTestSupport.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>


using namespace memo;
using memo_test::MemoFixture;

namespace {

using Sci = QsciScintillaBase;

// "é" is two bytes and one code unit, "😀" four bytes and two code units.
const std::string Sample = "a\xC3\xA9\xF0\x9F\x98\x80z\nline two\r\nlast";

// The UTF-16 length of the sample's first bytes.
int OffsetOfByte(size_t bytes) { return int(QString::fromUtf8(Sample.data(), qsizetype(bytes)).size()); }

class MemoAccessible : public MemoFixture {
protected:
    void SetUp() override
    {
        MemoFixture::SetUp();
        Load(Sample);
        Accessible = QAccessible::queryAccessibleInterface(View->Editor());
        ASSERT_NE(Accessible, nullptr);
        Reader = Accessible->textInterface();
        ASSERT_NE(Reader, nullptr);
    }
    long Caret() const { return View->Editor()->SendScintilla(Sci::SCI_GETCURRENTPOS); }
    void SelectBytes(long anchor, long caret) { Source.SetSelection(Source.PositionToPoint(anchor), Source.PositionToPoint(caret)); }

    QAccessibleInterface* Accessible = nullptr;
    QAccessibleTextInterface* Reader = nullptr;
};

TEST_F(MemoAccessible, TheTextAndItsLengthAreInUtf16Units)
{
    EXPECT_EQ(Accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(Accessible->state().editable);
    EXPECT_TRUE(Accessible->state().multiLine);
    EXPECT_EQ(Reader->characterCount(), QString::fromUtf8(Sample).size());
    EXPECT_EQ(Reader->text(0, Reader->characterCount()), QString::fromUtf8(Sample));
    EXPECT_EQ(Reader->text(1, 4), QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80"));
    EXPECT_EQ(Reader->text(OffsetOfByte(9), OffsetOfByte(13)), "line");
}

// Every character boundary of the sample: the caret's byte position and its offset, both ways.
TEST_F(MemoAccessible, CaretOffsetsMatchBytePositionsBothWays)
{
    for (size_t bytes : {0u, 1u, 3u, 7u, 8u, 9u, 17u, 19u, 23u}) {
        SCOPED_TRACE(bytes);
        Source.SetCaretPos(Source.PositionToPoint(long(bytes)));
        EXPECT_EQ(Reader->cursorPosition(), OffsetOfByte(bytes));
        Source.SetCaretPos({0, 0});
        Reader->setCursorPosition(OffsetOfByte(bytes));
        EXPECT_EQ(Caret(), long(bytes));
    }
}

TEST_F(MemoAccessible, SelectionsReadAndSetInOffsets)
{
    EXPECT_EQ(Reader->selectionCount(), 0);
    SelectBytes(19, 1);  // from "last" back to "é", over the line breaks
    ASSERT_EQ(Reader->selectionCount(), 1);
    int start = -1, end = -1;
    Reader->selection(0, &start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, OffsetOfByte(19));

    Reader->setSelection(0, OffsetOfByte(7), OffsetOfByte(13));  // from after "😀" to after "line"
    EXPECT_EQ(Source.SelStart(), Source.PositionToPoint(7));
    EXPECT_EQ(Source.SelEnd(), Source.PositionToPoint(13));
    Reader->removeSelection(0);
    EXPECT_EQ(Reader->selectionCount(), 0);
}

TEST_F(MemoAccessible, PiecesAroundAnOffset)
{
    const struct {
        QAccessible::TextBoundaryType Type;
        int Offset;
        const char* At;
        const char* Before;
        const char* After;
    } rows[] = {
        {QAccessible::CharBoundary, 2, "\xF0\x9F\x98\x80", "\xC3\xA9", "z"},
        {QAccessible::CharBoundary, 3, "\xF0\x9F\x98\x80", "\xC3\xA9", "z"},  // inside the pair of "😀"
        {QAccessible::WordBoundary, OffsetOfByte(14), "two", " ", "\r\n"},
        {QAccessible::LineBoundary, OffsetOfByte(10), "line two\r\n", "a\xC3\xA9\xF0\x9F\x98\x80z\n", "last"},
        {QAccessible::LineBoundary, 0, "a\xC3\xA9\xF0\x9F\x98\x80z\n", "", "line two\r\n"},
        {QAccessible::LineBoundary, -1, "last", "line two\r\n", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.Type) + " at " + std::to_string(row.Offset));
        int start = -2, end = -2;
        const QString at = Reader->textAtOffset(row.Offset, row.Type, &start, &end);
        EXPECT_EQ(at, QString::fromUtf8(row.At));
        EXPECT_EQ(Reader->text(start, end), at);
        EXPECT_EQ(Reader->textBeforeOffset(row.Offset, row.Type, &start, &end), QString::fromUtf8(row.Before));
        EXPECT_EQ(Reader->textAfterOffset(row.Offset, row.Type, &start, &end), QString::fromUtf8(row.After));
    }
}

// An edit through the accessible object is one undo step; a read-only text refuses it.
TEST_F(MemoAccessible, EditsAreOneUndoStepAndRespectReadOnly)
{
    QAccessibleEditableTextInterface* editable = Accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    editable->replaceText(1, 4, QString::fromUtf8("\xC3\x9F"));  // "é😀" becomes "ß"
    EXPECT_EQ(Text(), "a\xC3\x9Fz\nline two\r\nlast");
    EXPECT_TRUE(Source.Modified());
    Source.Undo();
    EXPECT_EQ(Text(), Sample);

    Source.SetReadOnly(true);
    EXPECT_TRUE(Accessible->state().readOnly);
    editable->insertText(0, "x");
    editable->deleteText(0, 2);
    EXPECT_EQ(Text(), Sample);
}

// A caret move costs no offset work while no assistive technology listens: the document
// gets no index of UTF-16 line starts until a question needs offsets.
TEST_F(MemoAccessible, CaretMovesCountNothingWhileNoAssistiveTechnologyListens)
{
    ASSERT_FALSE(QAccessible::isActive());
    auto indexed = [this] {
        return (View->Editor()->SendScintilla(Sci::SCI_GETLINECHARACTERINDEX) & Sci::SC_LINECHARACTERINDEX_UTF16) != 0;
    };
    for (const TPoint caret : {Source.PositionToPoint(long(Sample.size())), TPoint{0, 1}}) {
        Source.SetCaretPos(caret);
        View->grab();
    }
    EXPECT_FALSE(indexed());
    EXPECT_EQ(Reader->cursorPosition(), OffsetOfByte(9));
    EXPECT_TRUE(indexed());
}

} // namespace

// The view's editor as assistive technology sees it: text, caret and selection in UTF-16
// offsets over a text with characters of two and four UTF-8 bytes, edits through the
// accessible object, the text-change events of every view, and no counting on caret moves
// or edits while no assistive technology listens.
#include "MemoTestSupport.h"

#include "platform/memo/MemoAccessible.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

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

// ---- text-change events ------------------------------------------------------------------

// A text-change event as an assistive technology hears it.
struct THeard {
    QAccessible::Event Type;
    int Position;
    QString Removed, Inserted;
    QObject* Editor;

    bool operator==(const THeard&) const = default;
};

void PrintTo(const THeard& heard, std::ostream* out)
{
    *out << heard.Type << " at " << heard.Position << " -\"" << heard.Removed.toStdString() << "\" +\""
         << heard.Inserted.toStdString() << "\"";
}

// Hears the text-change events through Qt's update handler, with an assistive technology
// active from the start; the handler and the state are given back after each test. An
// assistive technology makes the platform's accessibility active (QAccessible::setActive
// only tells the observers), as Qt's own tests do.
class MemoTextEvents : public MemoAccessible {
protected:
    void SetUp() override
    {
        MemoAccessible::SetUp();
        Platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        ASSERT_NE(Platform, nullptr);
        Previous = QAccessible::installUpdateHandler(&Hear);
        Platform->setActive(true);
    }
    void TearDown() override
    {
        if (Platform)
            Platform->setActive(false);
        QAccessible::installUpdateHandler(Previous);
        Heard.clear();
        MemoAccessible::TearDown();
    }
    static void Hear(QAccessibleEvent* event)
    {
        QObject* editor = event->object();
        switch (event->type()) {
        case QAccessible::TextInserted: {
            const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
            Heard.push_back({event->type(), inserted->changePosition(), {}, inserted->textInserted(), editor});
            break;
        }
        case QAccessible::TextRemoved: {
            const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
            Heard.push_back({event->type(), removed->changePosition(), removed->textRemoved(), {}, editor});
            break;
        }
        case QAccessible::TextUpdated: {
            const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
            Heard.push_back({event->type(), updated->changePosition(), updated->textRemoved(), updated->textInserted(), editor});
            break;
        }
        default:
            break;
        }
    }
    // The events heard since the last call.
    std::vector<THeard> Take() { return std::exchange(Heard, {}); }
    THeard Inserted(size_t byte, const char* text) const
    {
        return {QAccessible::TextInserted, OffsetOfByte(byte), {}, QString::fromUtf8(text), View->Editor()};
    }
    THeard Removed(size_t byte, const char* text) const
    {
        return {QAccessible::TextRemoved, OffsetOfByte(byte), QString::fromUtf8(text), {}, View->Editor()};
    }
    THeard Updated(int position, const std::string& removed = {}, const std::string& inserted = {}) const
    {
        return {QAccessible::TextUpdated, position, QString::fromStdString(removed), QString::fromStdString(inserted),
                View->Editor()};
    }

    static inline std::vector<THeard> Heard;
    QPlatformAccessibility* Platform = nullptr;
    QAccessible::UpdateHandler Previous = nullptr;
};

// Each edit of the sample, where the offsets of its start come through the line index past
// characters of two and four bytes.
TEST_F(MemoTextEvents, EditsAreHeardWithTheirOffsetsAndTexts)
{
    const struct {
        const char* Name;
        std::function<void()> Edit;
        std::vector<THeard> Expected;
    } rows[] = {
        {"typing after the emoji",
         [this] {
             Source.SetCaretPos(Source.PositionToPoint(7));
             Source.InsertChar("\xC3\xB6");
         },
         {Inserted(7, "\xC3\xB6")}},
        {"typing an emoji on the last line",
         [this] {
             Source.SetCaretPos(Source.PositionToPoint(21));
             Source.InsertChar("\xF0\x9F\x98\x80");
         },
         {Inserted(21, "\xF0\x9F\x98\x80")}},
        {"deleting a selection over lines",
         [this] {
             SelectBytes(13, 3);
             Source.DeleteSelection();
         },
         {Removed(3, "\xF0\x9F\x98\x80z\nline")}},
        {"pasting over a selection",
         [this] {
             QApplication::clipboard()->setText(QString::fromUtf8("\xC3\x9F\n\xF0\x9F\x98\x81"));
             SelectBytes(14, 17);
             Source.Paste();
         },
         {Removed(14, "two"), Inserted(14, "\xC3\x9F\n\xF0\x9F\x98\x81")}},
        {"edits the engine makes of its own, told at latest from the event loop",
         [this] {
             Accessible->editableTextInterface()->insertText(OffsetOfByte(19), "\xC3\xA9");
             Accessible->editableTextInterface()->deleteText(0, 1);
             QCoreApplication::processEvents();
         },
         {Inserted(19, "\xC3\xA9"), Removed(0, "a")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        Load(Sample);
        Take();
        row.Edit();
        EXPECT_EQ(Take(), row.Expected);
    }
}

// Undo and redo are heard as the changes they make.
TEST_F(MemoTextEvents, UndoAndRedoAreHeard)
{
    SelectBytes(3, 13);
    Source.DeleteSelection();
    Take();
    Source.Undo();
    EXPECT_EQ(Take(), std::vector<THeard>{Inserted(3, "\xF0\x9F\x98\x80z\nline")});
    Source.Redo();
    EXPECT_EQ(Take(), std::vector<THeard>{Removed(3, "\xF0\x9F\x98\x80z\nline")});
}

// Every view of the text tells its own editor's listeners.
TEST_F(MemoTextEvents, EveryViewOfTheTextIsHeard)
{
    TDCMemo second;
    second.SetMemoSource(&Source);
    Source.SetCaretPos(Source.PositionToPoint(1));
    Source.InsertChar("x");
    std::vector<THeard> heard = Take();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], Inserted(1, "x"));
    THeard inSecond = Inserted(1, "x");
    inSecond.Editor = second.Editor();
    EXPECT_EQ(heard[1], inSecond);
}

// A load replaces the whole text, named while both texts are short; a change too long to
// name is an update from its offset without texts.
TEST_F(MemoTextEvents, LoadsAndLongChangesAreUpdates)
{
    const std::string next = "\xF0\x9F\x98\x80\n";
    Load(next);
    EXPECT_EQ(Take(), std::vector<THeard>{Updated(0, Sample, next)});
    const std::string longText = Sample + std::string(size_t(LongestNamedChange) + 1, 'x');
    Load(longText);
    EXPECT_EQ(Take(), std::vector<THeard>{Updated(0)});
    SelectBytes(long(Sample.size()), long(longText.size()));
    Source.DeleteSelection();
    EXPECT_EQ(Take(), std::vector<THeard>{Updated(OffsetOfByte(Sample.size()))});
    Source.Undo();
    EXPECT_EQ(Take(), std::vector<THeard>{Updated(OffsetOfByte(Sample.size()))});
}

// With no assistive technology active, no change is heard, no removed text kept and no
// offset found: the document gets no index of UTF-16 line starts.
TEST_F(MemoTextEvents, NothingIsMadeWhileNoAssistiveTechnologyIsActive)
{
    Platform->setActive(false);
    Load(Sample);
    SelectBytes(3, 13);
    Source.DeleteSelection();
    Source.InsertChar("\xC3\xB6");
    Source.Undo();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(NamesChangedText(1));
    EXPECT_EQ(View->Editor()->SendScintilla(Sci::SCI_GETLINECHARACTERINDEX) & Sci::SC_LINECHARACTERINDEX_UTF16, 0);
}

} // namespace

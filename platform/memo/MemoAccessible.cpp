// The accessible object of the pack's editors: the text, caret and selection of a Scintilla
// editor as assistive technology reads and changes them. Offsets are UTF-16 code units;
// Scintilla's index of the lines' UTF-16 starts turns them into byte positions, so that no
// question counts the characters from the start of the text.
#include "platform/memo/MemoAccessible.h"

#include <Qsci/qsciscintillabase.h>

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace memo {

namespace {

using Sci = QsciScintillaBase;

// One constant serves as the bit tested in the answer about kept indexes and as the kind of index
// asked for in the other messages.
constexpr long Utf16 = Sci::SC_LINECHARACTERINDEX_UTF16;

// Declared ahead because TInstallation registers and removes the function by its address, while
// its body needs both TInstallation and TEditorAccessible.
QAccessibleInterface* MakeAccessible(const QString& className, QObject* object);

// The factory, for the process's lifetime or until the module is unloaded. Each module that
// carries the pack makes objects for its own editors only, so that none outlives the code of
// its module.
class TInstallation final {
public:
    // The meta-object is kept by reference, so it has to outlive the installation.
    explicit TInstallation(const QMetaObject& editorClass)
        : EditorClass(editorClass), EditorClassName(QString::fromLatin1(editorClass.className()))
    {
        // Set before the factory is registered, and cleared only after it is removed, so a
        // registered factory finds its installation.
        Current = this;
        QAccessible::installFactory(&MakeAccessible);
    }
    ~TInstallation()
    {
        QAccessible::removeFactory(&MakeAccessible);
        Current = nullptr;
    }
    TInstallation(const TInstallation&) = delete;
    TInstallation& operator=(const TInstallation&) = delete;

    // Qt's factory is a plain function without a data argument, so it reaches the installation
    // through this pointer.
    static inline TInstallation* Current = nullptr;
    const QMetaObject& EditorClass;
    const QString EditorClassName;
};

// A Scintilla editor's text in UTF-16 offsets. Scintilla's index of the lines' UTF-16 starts
// turns an offset into a byte position and back in a line's time.
class TUtf16Text {
public:
    explicit TUtf16Text(const Sci& editor) : FEditor(editor) {}

    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const
    {
        return FEditor.SendScintilla(message, wParam, lParam);
    }

    // Whether the document keeps the lines' UTF-16 starts; the first question makes it keep
    // them (a text that is not UTF-8 has none and is counted from its start).
    bool Indexed() const
    {
        // Asking first sends the allocation only while the index is missing. The second question
        // is needed because the allocation has no effect on a text that is not UTF-8.
        if ((Send(Sci::SCI_GETLINECHARACTERINDEX) & Utf16) == 0)
            Send(Sci::SCI_ALLOCATELINECHARACTERINDEX, Utf16);
        return (Send(Sci::SCI_GETLINECHARACTERINDEX) & Utf16) != 0;
    }

    int LineOffset(long line) const
    {
        if (Indexed())
            return int(Send(Sci::SCI_INDEXPOSITIONFROMLINE, line, Utf16));
        return int(Send(Sci::SCI_COUNTCODEUNITS, 0, Send(Sci::SCI_POSITIONFROMLINE, line)));
    }

    long LineOfOffset(int offset) const
    {
        if (Indexed())
            return Send(Sci::SCI_LINEFROMINDEXPOSITION, offset, Utf16);
        return Send(Sci::SCI_LINEFROMPOSITION, Send(Sci::SCI_POSITIONRELATIVECODEUNITS, 0, offset));
    }

    // The position after the line's break (the text's end on the last line).
    long LineEndPosition(long line) const
    {
        return line + 1 < Send(Sci::SCI_GETLINECOUNT) ? Send(Sci::SCI_POSITIONFROMLINE, line + 1)
                                                       : Send(Sci::SCI_GETLENGTH);
    }

    // Adds the code units between the line's start and the position to the line's own offset. In
    // "aé\n😀b" the second line starts at byte 4 and offset 3; the b at byte 8 lies two units
    // further on, which gives offset 5.
    int OffsetOf(long position) const
    {
        const long line = Send(Sci::SCI_LINEFROMPOSITION, position);
        return LineOffset(line) + int(Send(Sci::SCI_COUNTCODEUNITS, Send(Sci::SCI_POSITIONFROMLINE, line), position));
    }

    int Length() const { return OffsetOf(Send(Sci::SCI_GETLENGTH)); }

    // The byte position of an offset; below the text is its start, past it (or -1) its end.
    long PositionOf(int offset) const
    {
        // -1 has to be caught here, before the test for offsets below the text, which would turn
        // it into the start.
        if (offset == -1 || offset >= Length())
            return Send(Sci::SCI_GETLENGTH);
        if (offset <= 0)
            return 0;
        const long line = LineOfOffset(offset);
        const long lineStart = Send(Sci::SCI_POSITIONFROMLINE, line);
        const int within = offset - LineOffset(line);
        return within == 0 ? lineStart : Send(Sci::SCI_POSITIONRELATIVECODEUNITS, lineStart, within);
    }

    QString Text(long start, long end) const
    {
        if (end <= start)
            return {};
        // Scintilla writes a terminating NUL after the range, hence the extra byte. Decoding by
        // explicit length leaves that NUL out and keeps any NUL inside the text.
        QByteArray bytes(end - start + 1, '\0');
        FEditor.SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, bytes.data());
        return QString::fromUtf8(bytes.constData(), end - start);
    }

private:
    const Sci& FEditor;
};

// Callers speak in UTF-16 offsets and Scintilla in byte positions; the private base converts at
// each entry. The text is not cached here, so answers follow the editor's present state.
class TEditorAccessible final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface,
                                private TUtf16Text {
public:
    explicit TEditorAccessible(Sci* editor) : QAccessibleWidget(editor, QAccessible::EditableText), TUtf16Text(*editor)
    {
        // The editor is the connection's context, so the connection also ends when the editor is
        // destroyed.
        FUpdates = QObject::connect(editor, &Sci::SCN_UPDATEUI, editor, [this](int) { Updated(); });
    }
    // The connected lambda holds this object; an editor that outlives it would otherwise call into
    // a deleted object.
    ~TEditorAccessible() override { QObject::disconnect(FUpdates); }
    TEditorAccessible(const TEditorAccessible&) = delete;
    TEditorAccessible& operator=(const TEditorAccessible&) = delete;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Each interface is a separate base at its own address. Qt casts the untyped pointer
        // straight back to the interface, so it must be converted to exactly that base first.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiLine = true;
        state.selectableText = true;
        state.readOnly = Send(Sci::SCI_GETREADONLY) != 0;
        state.editable = !state.readOnly;
        return state;
    }

    // ---- the text -------------------------------------------------------------------------

    int characterCount() const override { return Length(); }

    QString text(int startOffset, int endOffset) const override
    {
        // PositionOf brings both ends into the text, so an end of -1 reads to the text's end and a
        // reversed range gives an empty string.
        return Text(PositionOf(startOffset), PositionOf(endOffset));
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset, int* endOffset) const override
    {
        return Answer(Segment(offset, type), startOffset, endOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override
    {
        // The unit just before this piece's start belongs to the piece before it. For lines in
        // "ab\ncd", offset 4 lies in 3 to 5, so offset 2 is looked up and gives 0 to 3. A start of
        // 0 or -1 has nothing before it.
        const int start = Segment(offset, type).first;
        return Answer(start > 0 ? Segment(start - 1, type) : NoSegment, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override
    {
        const auto [start, end] = Segment(offset, type);
        // Pieces are half-open, so the end of one is the first offset of the next. The test of
        // start is needed because an invalid offset gives an end of -1, which Segment would take
        // for the text's end.
        return Answer(start >= 0 && end < characterCount() ? Segment(end, type) : NoSegment, startOffset, endOffset);
    }

    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const int count = characterCount();
        *startOffset = *endOffset = std::clamp(offset, 0, count);
        // Both results were set to the clamped offset beforehand, so an offset outside the text
        // reports an empty range. Here -1 does not mean the text's end.
        if (offset < 0 || offset >= count)
            return {};
        const long position = PositionOf(offset);
        const long line = Send(Sci::SCI_LINEFROMPOSITION, position);
        // The run of equal style is sought within the line only. This bounds both walks when a
        // whole text has one style; a longer run is reported line by line.
        const long lineStart = Send(Sci::SCI_POSITIONFROMLINE, line), lineEnd = LineEndPosition(line);
        const long style = Send(Sci::SCI_GETSTYLEAT, position);
        long start = position, end = position + 1;
        while (start > lineStart && Send(Sci::SCI_GETSTYLEAT, start - 1) == style)
            --start;
        while (end < lineEnd && Send(Sci::SCI_GETSTYLEAT, end) == style)
            ++end;
        *startOffset = OffsetOf(start);
        *endOffset = OffsetOf(end);
        return StyleAttributes(style);
    }

    QRect characterRect(int offset) const override
    {
        const long position = PositionOf(offset);
        const long x = Send(Sci::SCI_POINTXFROMPOSITION, 0, position);
        const long y = Send(Sci::SCI_POINTYFROMPOSITION, 0, position);
        const long next = Send(Sci::SCI_POSITIONAFTER, position);
        long width = Send(Sci::SCI_POINTXFROMPOSITION, 0, next) - x;
        // The distance to the next position is no width at the text's end, or when the next
        // position is on another row. A space in the default style stands in, so the rectangle
        // keeps a visible width.
        if (next == position || Send(Sci::SCI_POINTYFROMPOSITION, 0, next) != y || width <= 0)
            width = Editor()->SendScintilla(Sci::SCI_TEXTWIDTH, uintptr_t(Sci::STYLE_DEFAULT), " ");
        const long height = Send(Sci::SCI_TEXTHEIGHT, Send(Sci::SCI_LINEFROMPOSITION, position));
        return {Editor()->viewport()->mapToGlobal(QPoint(int(x), int(y))), QSize(int(width), int(height))};
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = Editor()->viewport()->mapFromGlobal(point);
        // Scintilla answers -1 when no character is close to the point, and that is passed on as
        // no offset.
        const long position = Send(Sci::SCI_POSITIONFROMPOINTCLOSE, local.x(), local.y());
        return position < 0 ? -1 : OffsetOf(position);
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Scintilla takes the less important position first. The start goes second, so it has
        // priority when the range does not fit the view.
        Send(Sci::SCI_SCROLLRANGE, PositionOf(endIndex), PositionOf(startIndex));
    }

    // ---- caret and selection ----------------------------------------------------------------

    int cursorPosition() const override { return OffsetOf(Send(Sci::SCI_GETCURRENTPOS)); }

    void setCursorPosition(int position) override { Send(Sci::SCI_GOTOPOS, PositionOf(position)); }

    int selectionCount() const override { return Send(Sci::SCI_GETSELECTIONEMPTY) ? 0 : 1; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // An index other than 0, or an empty selection, leaves both offsets at 0.
        if (selectionIndex != 0 || Send(Sci::SCI_GETSELECTIONEMPTY))
            return;
        *startOffset = OffsetOf(Send(Sci::SCI_GETSELECTIONSTART));
        *endOffset = OffsetOf(Send(Sci::SCI_GETSELECTIONEND));
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            Send(Sci::SCI_SETSEL, PositionOf(startOffset), PositionOf(endOffset));
    }

    // Only one selection is offered, so adding one replaces the present one.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Send(Sci::SCI_SETEMPTYSELECTION, Send(Sci::SCI_GETCURRENTPOS));
    }

    // ---- editing ----------------------------------------------------------------------------

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }

    // An empty range at the offset makes the replacement a pure insertion, under the same
    // read-only and undo rules.
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }

    // One undo step; a read-only text stays as it is.
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (Send(Sci::SCI_GETREADONLY))
            return;
        // Both positions are found before the text changes, since the change would shift them.
        const long start = PositionOf(startOffset), end = PositionOf(endOffset);
        const QByteArray bytes = text.toUtf8();
        // Replacing the target deletes and then inserts; the group makes one undo take back both.
        Send(Sci::SCI_BEGINUNDOACTION);
        // A target needs its start first, so a reversed pair of offsets is put in order.
        Send(Sci::SCI_SETTARGETRANGE, std::min(start, end), std::max(start, end));
        Editor()->SendScintilla(Sci::SCI_REPLACETARGET, uintptr_t(bytes.size()), bytes.constData());
        Send(Sci::SCI_ENDUNDOACTION);
    }

private:
    using TSegment = std::pair<int, int>;
    static constexpr TSegment NoSegment{-1, -1};

    // The cast needs no check because MakeAccessible creates this object only for an editor of the
    // installed class.
    Sci* Editor() const { return static_cast<Sci*>(widget()); }

    // The piece of text of the kind around the offset (-1: the text's end): a line with its
    // break, or a character, word or sentence of the offset's line.
    TSegment Segment(int offset, QAccessible::TextBoundaryType type) const
    {
        const int count = characterCount();
        if (offset == -1)
            offset = count;
        if (offset < 0 || offset > count)
            return NoSegment;
        if (type == QAccessible::NoBoundary)
            return {0, count};
        const long line = LineOfOffset(offset);
        const int lineStart = LineOffset(line);
        const long linePosition = Send(Sci::SCI_POSITIONFROMLINE, line), lineEnd = LineEndPosition(line);
        const int lineEndOffset = OffsetOf(lineEnd);
        // Lines are those of the document, so a wrapped line is one piece. This comes before the
        // test for the text's end, so that the last line is still found from there.
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary)
            return {lineStart, lineEndOffset};
        // No character follows the text's end, so the piece there is empty.
        if (offset == count)
            return {count, count};
        const QString text = Text(linePosition, lineEnd);
        QTextBoundaryFinder finder(type == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme
                                   : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                        : QTextBoundaryFinder::Sentence,
                                   text);
        // The limit keeps the finder inside the decoded text, should that be shorter than
        // Scintilla's count.
        finder.setPosition(std::min<qsizetype>(offset - lineStart, text.size()));
        // An offset on a boundary starts its own piece; otherwise the piece starts at the boundary
        // before. For words in "one two", offset 5 goes back to 4 and on to 7, giving "two", while
        // offset 3 is a boundary and gives the space alone, 3 to 4.
        const qsizetype start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
        finder.setPosition(start);
        const qsizetype end = finder.toNextBoundary();
        // Without a further boundary the finder answers -1, and the piece runs to the end of the
        // line.
        return {lineStart + int(start), std::min(lineEndOffset, lineStart + int(end < 0 ? text.size() : end))};
    }

    QString Answer(TSegment segment, int* startOffset, int* endOffset) const
    {
        *startOffset = segment.first;
        *endOffset = segment.second;
        // For NoSegment both offsets become -1 and the string is null.
        return segment.first < 0 ? QString() : Text(PositionOf(segment.first), PositionOf(segment.second));
    }

    QString StyleAttributes(long style) const
    {
        // Without a buffer Scintilla only answers the name's length, which excludes the
        // terminating NUL; the second call fills the buffer.
        const long length = Editor()->SendScintilla(Sci::SCI_STYLEGETFONT, style, static_cast<void*>(nullptr));
        std::string family(size_t(length) + 1, '\0');
        Editor()->SendScintilla(Sci::SCI_STYLEGETFONT, style, static_cast<void*>(family.data()));
        family.resize(std::strlen(family.c_str()));
        // Scintilla keeps red in the lowest byte: 0x0080FF becomes rgb(255,128,0).
        auto rgb = [](long colour) {
            return QStringLiteral("rgb(%1,%2,%3)").arg(colour & 0xFF).arg((colour >> 8) & 0xFF).arg((colour >> 16) & 0xFF);
        };
        return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-style:%3;font-weight:%4;color:%5;background-color:%6;")
            .arg(QString::fromStdString(family))
            .arg(Send(Sci::SCI_STYLEGETSIZE, style))
            .arg(Send(Sci::SCI_STYLEGETITALIC, style) ? "italic" : "normal")
            .arg(Send(Sci::SCI_STYLEGETBOLD, style) ? "bold" : "normal")
            .arg(rgb(Send(Sci::SCI_STYLEGETFORE, style)), rgb(Send(Sci::SCI_STYLEGETBACK, style)));
    }

    // After Scintilla updated the view: tells a listening assistive technology of a moved
    // caret or a changed selection.
    void Updated()
    {
        // The remembered positions are left alone while nothing listens, so the first update after
        // activation is compared with the last one told.
        if (!QAccessible::isActive())
            return;
        const long caret = Send(Sci::SCI_GETCURRENTPOS), anchor = Send(Sci::SCI_GETANCHOR);
        const long start = std::min(caret, anchor), end = std::max(caret, anchor);
        // Updates also come from scrolling or restyling. Comparing byte positions ends those
        // before any offset is computed.
        if (caret == FCaret && start == FStart && end == FEnd)
            return;
        const int caretOffset = OffsetOf(caret);
        // A selection event needs changed bounds and a selection now or before. Dropping the
        // selection 3 to 7 with the caret at 7 sends an empty selection at 7. A bare move from 3
        // to 7, or the caret changing ends of the same selection, sends a cursor event.
        if ((start != end || FStart != FEnd) && (start != FStart || end != FEnd)) {
            QAccessibleTextSelectionEvent event(Editor(), start == end ? caretOffset : OffsetOf(start),
                                                start == end ? caretOffset : OffsetOf(end));
            // The event takes the selection's end for the caret by default, which is wrong for a
            // backward selection.
            event.setCursorPosition(caretOffset);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextCursorEvent event(Editor(), caretOffset);
            QAccessible::updateAccessibility(&event);
        }
        FCaret = caret;
        FStart = start;
        FEnd = end;
    }

    QMetaObject::Connection FUpdates;
    // Byte positions, not offsets, as last reported; -1 matches no real position, so the first
    // update is reported.
    long FCaret = -1, FStart = -1, FEnd = -1;
};

QAccessibleInterface* MakeAccessible(const QString& className, QObject* object)
{
    const TInstallation* installation = TInstallation::Current;
    // Qt also asks with the names of base classes, and another module may have a class of the same
    // name. Comparing the meta-object's address rules out both; a null answer lets Qt ask further
    // factories.
    if (!installation || className != installation->EditorClassName || !object
        || object->metaObject() != &installation->EditorClass)
        return nullptr;
    return new TEditorAccessible(static_cast<Sci*>(object));
}

} // namespace

void InstallEditorAccessible(const QMetaObject& editorClass)
{
    // Built by the first call; later calls change nothing, even with another class.
    static TInstallation installation(editorClass);
}

bool NamesChangedText(int64_t length) { return length <= LongestNamedChange && QAccessible::isActive(); }

void TellTextChange(QsciScintillaBase& editor, const TTextChange& change)
{
    if (!QAccessible::isActive() || (change.RemovedLength == 0 && change.InsertedLength == 0))
        return;
    const TUtf16Text text(editor);
    // The change leaves the text before it alone, so this offset holds for the old and the new
    // text. The editor must already contain the change, because the inserted text is read from it
    // below.
    const int position = text.OffsetOf(long(change.Position));
    // Removed text is no longer in the editor, so it can be named only when the change carries it.
    const bool named = (change.RemovedLength == 0 || change.Removed) && NamesChangedText(change.InsertedLength);
    const QString removed = named && change.Removed
        ? QString::fromUtf8(change.Removed->data(), qsizetype(change.Removed->size())) : QString();
    const QString inserted = named
        ? text.Text(long(change.Position), long(change.Position + change.InsertedLength)) : QString();
    if (named && change.RemovedLength == 0) {
        QAccessibleTextInsertEvent event(&editor, position, inserted);
        QAccessible::updateAccessibility(&event);
    } else if (named && change.InsertedLength == 0) {
        QAccessibleTextRemoveEvent event(&editor, position, removed);
        QAccessible::updateAccessibility(&event);
    } else {
        // Takes replacements and every change that is not named. An insertion of 70000 bytes
        // exceeds the limit of 65536 and arrives here with both strings empty.
        QAccessibleTextUpdateEvent event(&editor, position, removed, inserted);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace memo

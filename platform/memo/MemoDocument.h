#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QsciScintillaBase;

// The Scintilla document beneath a text: its bytes and lines, line-break convention,
// modified flag, read-only state and undo, and the line records (gutter pictures and line
// styles), which Scintilla keeps as markers so that they move with their lines. Positions
// are byte offsets into the whole text.
namespace memo {

// One insertion or deletion: Length bytes inserted at Position, or deleted from there; the
// change began on line First and reached line Last (of the text before it).
struct TEdit {
    int64_t Position = 0;
    int64_t Length = 0;
    bool Deletion = false;
    int32_t First = 0, Last = 0;
};

// Told about every change of the document, in this order for an edit: BeforeEdit, then
// AfterEdit; a bulk load tells only Loaded. AfterEdit comes once the change is done: at the
// next change, when the outermost call into the engine returns (TCall), at the next call,
// before StyleNeeded, or from the event loop for a change the engine made of its own (typed
// into a view).
class TMemoDocumentListener {
public:
    // The edit is about to be made.
    virtual void BeforeEdit(const TEdit& edit) = 0;
    // The edit was made; linesAdded < 0 when lines went.
    virtual void AfterEdit(const TEdit& edit, int32_t linesAdded) = 0;
    // The whole text, of oldLength bytes, was replaced.
    virtual void Loaded(int64_t oldLength) = 0;
    // Scintilla asks for the styles up to the position.
    virtual void StyleNeeded(int64_t endPosition) = 0;
    // The document reached or left its saved state.
    virtual void SavePointChanged() = 0;

protected:
    ~TMemoDocumentListener() = default;
};

class TMemoDocument {
public:
    explicit TMemoDocument(TMemoDocumentListener& listener);
    ~TMemoDocument();
    TMemoDocument(const TMemoDocument&) = delete;
    TMemoDocument& operator=(const TMemoDocument&) = delete;

    // A call into the engine: a change made during the outermost one is told when it ends.
    class TCall {
    public:
        explicit TCall(const TMemoDocument& document);
        ~TCall();
        TCall(const TCall&) = delete;
        TCall& operator=(const TCall&) = delete;

    private:
        const TMemoDocument& FDocument;
    };

    // The engine that holds the document; views share its document pointer.
    QsciScintillaBase& Engine() const { return *FEngine; }
    void* Pointer() const;
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;

    // The engine's positions are 32-bit: the longest text it holds.
    static constexpr int64_t LargestLength = 0x7FFFFFFF - 1;
    // Hands the pieces of a text, in order, to its argument.
    using TPieceReader = std::function<void(const std::function<void(std::string_view)>&)>;

    // Replaces the whole text, clears undo, the line records and the modified flag; the
    // line break of new lines is the first one found in the text (LF, the platform's, when it has none).
    // Throws std::length_error, changing nothing, for a text longer than LargestLength.
    void Load(std::string_view bytes, bool collectUndo);
    // Loads the text that `read` gives piece by piece, with room made for `length` bytes
    // up front. The new text goes in after the old one, which goes only once every piece
    // has come: when `read` throws, the text, its line records, undo and the modified flag
    // stay as they were, and the exception goes on. Throws std::length_error so when both
    // texts together pass LargestLength.
    void Load(const TPieceReader& read, int64_t length, bool collectUndo);
    // Replaces the whole text as one edit that can be undone; the line records stay on
    // their line numbers as far as the new text has lines, and the line break of new lines
    // follows the new text as in Load.
    void ReplaceAll(std::string_view bytes);
    std::string_view Bytes() const;  // valid until the next change
    std::string_view Range(int64_t start, int64_t end) const;  // valid until the next change
    int64_t Length() const;
    std::string_view LineBreak() const { return FLineBreak; }

    int32_t LineCount() const;
    int32_t LineOf(int64_t position) const;
    int64_t LineStart(int32_t line) const;
    int64_t LineEnd(int32_t line) const;       // before the line break
    int64_t NextLineStart(int32_t line) const;  // after the line break; the length on the last line
    std::string_view LineView(int32_t line) const;  // empty outside the lines; valid until the next change
    void Replace(int64_t start, int64_t end, std::string_view text);

    bool Modified() const;
    void SetModified(bool modified);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    void SetUndoCollection(bool collect);

    // Line records: bit i of the pictures is marker i; the line style k > 0 is marker
    // FirstLineStyleMarker + k - 1, at most one a line.
    static constexpr int FirstLineStyleMarker = 16;
    static constexpr int LineStyleCount = 9;
    static constexpr unsigned PictureMask = 0xFFFF;
    static constexpr unsigned LineStyleMask = ((1u << LineStyleCount) - 1) << FirstLineStyleMarker;
    unsigned Markers(int32_t line) const;
    uint16_t LineImages(int32_t line) const { return uint16_t(Markers(line) & PictureMask); }
    void SetLineImages(int32_t line, uint16_t images);
    int32_t LineStyle(int32_t line) const;
    // Answers whether the line's style changed; an unchanged style costs one lookup.
    bool SetLineStyle(int32_t line, int32_t style);
    // The first line at or after `from` holding a marker of the mask; -1 when there is none.
    int32_t NextMarkedLine(int32_t from, unsigned mask) const;

private:
    // What a load changes for its insertion, and gives back after it.
    struct TInsertState {
        bool ReadOnly = false;
        bool CollectUndo = false;
    };
    TInsertState BeginLoadInsertion();
    void EndLoadInsertion(const TInsertState& state);
    // Appends the pieces, with room made for `length` more bytes first.
    void AppendPieces(const TPieceReader& read, int64_t length);
    void FinishLoad(bool collectUndo, int64_t oldLength);
    void TakeLineBreak();
    void Modification(int position, int type, int length);
    // Tells the done change's AfterEdit, if one is waiting.
    void Settle() const;

    TMemoDocumentListener& FListener;
    std::unique_ptr<QsciScintillaBase> FEngine;
    std::string FLineBreak = "\n";
    bool FForcedModified = false;
    bool FLoading = false;
    // The change told before it was made, to be told after it, and the line count before it.
    struct TPendingEdit {
        TEdit Edit;
        int32_t LinesBefore = 0;
    };
    mutable std::optional<TPendingEdit> FPendingEdit;
    mutable bool FSettlePosted = false;
    mutable int FCallDepth = 0;
};

} // namespace memo

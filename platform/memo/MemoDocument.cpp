// The memo's text in its Scintilla document: the change events it listens to, loads (whole
// or in pieces, with room kept for the edits after), replacement and reading of bytes,
// lines and ranges, the modified flag and undo collection, then the per-line records
// (markers, pictures, line styles).
#include "platform/memo/MemoDocument.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <utility>
#include <vector>

namespace memo {

using Sci = QsciScintillaBase;

namespace {

// The change events the document listens to: only those before a change. For an event
// after an insertion or deletion QScintilla counts the characters from the text's start to
// the change (for its accessibility events), which makes an edit near the end of a 1 GB
// text take seconds.
constexpr unsigned long EditEvents = Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE;

// Room kept after a load for the edits that follow: without it the first edit would move the
// whole text into a larger buffer, which is felt on a huge text. A small share of the text,
// up to 1 MB, so that a small text costs no more than its size (the engine reserves the
// room twice: for the bytes and for their styles).
int64_t EditRoom(int64_t length) { return std::min<int64_t>(length / 64, 1 << 20); }

[[noreturn]] void RefuseLength() { throw std::length_error("The editor holds texts below 2 GiB."); }

} // namespace

TMemoDocument::TMemoDocument(TMemoDocumentListener& listener)
    : FListener(listener), FEngine(std::make_unique<QsciScintillaBase>())
{
    Send(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
    Send(Sci::SCI_SETEOLMODE, Sci::SC_EOL_LF);
    Send(Sci::SCI_SETLEXER, Sci::SCLEX_CONTAINER);
    Send(Sci::SCI_SETMODEVENTMASK, EditEvents);
    // Styling works on the lines as they are: a change still to be told is told first, also
    // when the engine asks from inside a call of ours (a wrap or a caret move after an edit).
    QObject::connect(FEngine.get(), &QsciScintillaBase::SCN_STYLENEEDED, FEngine.get(), [this](int position) {
        Settle();
        FListener.StyleNeeded(position);
    });
    QObject::connect(FEngine.get(), &QsciScintillaBase::SCN_MODIFIED, FEngine.get(),
                     [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                         Modification(position, type, length);
                     });
    QObject::connect(FEngine.get(), &QsciScintillaBase::SCN_SAVEPOINTREACHED, FEngine.get(),
                     [this] { FListener.SavePointChanged(); });
    QObject::connect(FEngine.get(), &QsciScintillaBase::SCN_SAVEPOINTLEFT, FEngine.get(),
                     [this] { FListener.SavePointChanged(); });
}

TMemoDocument::~TMemoDocument() = default;

void* TMemoDocument::Pointer() const { return FEngine->SendScintillaPtrResult(Sci::SCI_GETDOCPOINTER); }

// Even a plain query settles a waiting edit when it is the outermost call, so AfterEdit can run
// inside any use of Send.
long TMemoDocument::Send(unsigned int message, unsigned long wParam, long lParam) const
{
    const TCall call(*this);
    return FEngine->SendScintilla(message, wParam, lParam);
}

// Only the outermost call settles. On entry this reports a change that the engine made on its own
// since the last call, before the new call does anything.
TMemoDocument::TCall::TCall(const TMemoDocument& document) : FDocument(document)
{
    if (FDocument.FCallDepth++ == 0)
        FDocument.Settle();
}

TMemoDocument::TCall::~TCall()
{
    if (--FDocument.FCallDepth == 0)
        FDocument.Settle();
}

// Runs inside the engine, before the text changes, so the lines and counts read here are still
// those of the old text. For a deletion of 5 bytes at position 10, Last is the line of position
// 15.
void TMemoDocument::Modification(int position, int type, int length)
{
    if (FLoading || !(type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE)))
        return;
    Settle();  // the change before this one is done
    const bool deletion = (type & Sci::SC_MOD_BEFOREDELETE) != 0;
    const int32_t first = LineOf(position);
    const TEdit edit{position, length, deletion, first, deletion ? LineOf(int64_t(position) + length) : first};
    FListener.BeforeEdit(edit);
    // Stored only after BeforeEdit and LineCount are through. Both may send messages, and with the
    // edit already pending, an outermost Send would report it as done before it was made.
    FPendingEdit = TPendingEdit{edit, LineCount()};
    // The flag keeps one queued call at a time, however many changes come before the event loop
    // runs it.
    if (FCallDepth == 0 && !FSettlePosted) {  // no call of ours returns after this change
        FSettlePosted = true;
        QMetaObject::invokeMethod(FEngine.get(), [this] {
            FSettlePosted = false;
            Settle();
        }, Qt::QueuedConnection);
    }
}

void TMemoDocument::Settle() const
{
    if (!FPendingEdit)
        return;
    // Copied and cleared before the listener is told, because AfterEdit may send messages that
    // come back here; they must find nothing pending.
    const TPendingEdit edit = *FPendingEdit;
    FPendingEdit.reset();
    // Goes to the engine directly, as Send would open another TCall and settle again from its
    // constructor or destructor.
    const int32_t lines = int32_t(FEngine->SendScintilla(Sci::SCI_GETLINECOUNT));
    FListener.AfterEdit(edit.Edit, lines - edit.LinesBefore);
}

// ---- text -----------------------------------------------------------------------------

void TMemoDocument::Load(std::string_view bytes, bool collectUndo)
{
    if (int64_t(bytes.size()) > LargestLength)
        RefuseLength();
    const TInsertState state = BeginLoadInsertion();
    const int64_t oldLength = Length();
    // The bytes are all at hand and their length is checked, so the old text can go first and the
    // two texts never take up room together.
    Send(Sci::SCI_CLEARALL);
    AppendPieces([bytes](const auto& take) { take(bytes); }, int64_t(bytes.size()));
    EndLoadInsertion(state);
    FinishLoad(collectUndo, oldLength);
}

void TMemoDocument::Load(const TPieceReader& read, int64_t length, bool collectUndo)
{
    if (Length() + length > LargestLength)
        RefuseLength();
    const TInsertState state = BeginLoadInsertion();
    const int64_t oldLength = Length();
    try {
        // The old text stays in front while the pieces arrive. With 100 old bytes, a failed read
        // is rolled back by deleting everything from 100 on, a finished one by deleting the first
        // 100.
        AppendPieces(read, length);
    } catch (...) {
        Send(Sci::SCI_DELETERANGE, static_cast<unsigned long>(oldLength), long(Length() - oldLength));
        EndLoadInsertion(state);
        throw;
    }
    Send(Sci::SCI_DELETERANGE, 0, long(oldLength));
    EndLoadInsertion(state);
    FinishLoad(collectUndo, oldLength);
}

TMemoDocument::TInsertState TMemoDocument::BeginLoadInsertion()
{
    Settle();  // a change before the load is told before the text goes, also inside a call of ours
    const TInsertState state{ReadOnly(), Send(Sci::SCI_GETUNDOCOLLECTION) != 0};
    FLoading = true;
    Send(Sci::SCI_SETREADONLY, 0);
    Send(Sci::SCI_SETUNDOCOLLECTION, 0);
    // No change events while the text goes in: the engine would copy the whole text for one.
    Send(Sci::SCI_SETMODEVENTMASK, 0);
    return state;
}

void TMemoDocument::EndLoadInsertion(const TInsertState& state)
{
    Send(Sci::SCI_SETMODEVENTMASK, EditEvents);
    FLoading = false;
    Send(Sci::SCI_SETUNDOCOLLECTION, state.CollectUndo);
    Send(Sci::SCI_SETREADONLY, state.ReadOnly);
}

void TMemoDocument::AppendPieces(const TPieceReader& read, int64_t length)
{
    // One buffer for the whole text, so that it is never copied into a larger one.
    if (length > 0)
        Send(Sci::SCI_ALLOCATE, static_cast<unsigned long>(std::min(Length() + length + EditRoom(length), LargestLength)));
    read([this](std::string_view piece) {
        // Checked for each piece, since `length` is only the announced size and the reader may
        // deliver more.
        if (Length() + int64_t(piece.size()) > LargestLength)
            RefuseLength();
        // The text's pointer goes to an overload of SendScintilla that Send doesn't offer, so the
        // call is opened by hand.
        const TCall call(*this);
        FEngine->SendScintilla(Sci::SCI_APPENDTEXT, piece.size(), piece.empty() ? "" : piece.data());
    });
}

void TMemoDocument::FinishLoad(bool collectUndo, int64_t oldLength)
{
    Send(Sci::SCI_MARKERDELETEALL, static_cast<unsigned long>(-1));
    // Replaces the collection state that EndLoadInsertion has just put back: from here on the
    // caller's choice holds.
    Send(Sci::SCI_SETUNDOCOLLECTION, collectUndo);
    Send(Sci::SCI_EMPTYUNDOBUFFER);
    Send(Sci::SCI_SETSAVEPOINT);
    FForcedModified = false;
    TakeLineBreak();
    // Told last, when the line break, save point and markers already belong to the new text.
    FListener.Loaded(oldLength);
}

void TMemoDocument::TakeLineBreak()
{
    const int64_t breakAt = LineEnd(0);
    const auto charAt = [this](int64_t position) { return char(Send(Sci::SCI_GETCHARAT, long(position))); };
    if (breakAt == Length() || charAt(breakAt) == '\n')
        FLineBreak = "\n";
    else
        FLineBreak = charAt(breakAt + 1) == '\n' ? "\r\n" : "\r";
    Send(Sci::SCI_SETEOLMODE, FLineBreak == "\r\n" ? Sci::SC_EOL_CRLF : FLineBreak == "\n" ? Sci::SC_EOL_LF : Sci::SC_EOL_CR);
}

void TMemoDocument::ReplaceAll(std::string_view bytes)
{
    // Scintilla moves the markers of deleted lines onto the line that remains, so they are noted
    // by line number first, then cleared and set again after the replacement.
    std::vector<std::pair<int32_t, unsigned>> records;
    for (int32_t line = NextMarkedLine(0, ~0u); line >= 0; line = NextMarkedLine(line + 1, ~0u))
        records.emplace_back(line, Markers(line));
    const bool readOnly = ReadOnly();
    Send(Sci::SCI_SETREADONLY, 0);
    Replace(0, Length(), bytes);
    Send(Sci::SCI_SETREADONLY, readOnly);
    Send(Sci::SCI_MARKERDELETEALL, static_cast<unsigned long>(-1));
    const int32_t lineCount = LineCount();
    for (const auto& [line, markers] : records) {
        // The records are in ascending order, so the rest lie past the end as well.
        if (line >= lineCount)
            break;
        // Takes one marker bit a round, the lowest first: 0b101 adds marker 0, then rest becomes
        // 0b100 and marker 2 follows.
        for (unsigned rest = markers; rest != 0; rest &= rest - 1)
            Send(Sci::SCI_MARKERADD, line, std::countr_zero(rest));
    }
    TakeLineBreak();
}

std::string_view TMemoDocument::Bytes() const
{
    const auto* text = static_cast<const char*>(FEngine->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    return {text, size_t(Length())};
}

int64_t TMemoDocument::Length() const { return Send(Sci::SCI_GETLENGTH); }

int32_t TMemoDocument::LineCount() const { return int32_t(Send(Sci::SCI_GETLINECOUNT)); }

int32_t TMemoDocument::LineOf(int64_t position) const { return int32_t(Send(Sci::SCI_LINEFROMPOSITION, long(position))); }

int64_t TMemoDocument::LineStart(int32_t line) const { return Send(Sci::SCI_POSITIONFROMLINE, line); }

int64_t TMemoDocument::LineEnd(int32_t line) const { return Send(Sci::SCI_GETLINEENDPOSITION, line); }

int64_t TMemoDocument::NextLineStart(int32_t line) const
{
    return line + 1 < LineCount() ? LineStart(line + 1) : Length();
}

std::string_view TMemoDocument::LineView(int32_t line) const
{
    if (line < 0 || line >= LineCount())
        return {};
    return Range(LineStart(line), LineEnd(line));
}

std::string_view TMemoDocument::Range(int64_t start, int64_t end) const
{
    if (end <= start)
        return {};
    // Scintilla makes the range contiguous and answers its address as a number. A later change can
    // move the text, so the view must not be kept across one.
    const long pointer = Send(Sci::SCI_GETRANGEPOINTER, long(start), long(end - start));
    const auto* text = static_cast<const char*>(reinterpret_cast<void*>(pointer));
    return {text, size_t(end - start)};
}

void TMemoDocument::Replace(int64_t start, int64_t end, std::string_view text)
{
    // Holds both messages in one call, so AfterEdit comes when the replacement is complete.
    const TCall call(*this);
    Send(Sci::SCI_SETTARGETRANGE, long(start), long(end));
    FEngine->SendScintilla(Sci::SCI_REPLACETARGET, text.size(), text.empty() ? "" : text.data());
}

bool TMemoDocument::Modified() const { return FForcedModified || Send(Sci::SCI_GETMODIFY) != 0; }

void TMemoDocument::SetModified(bool modified)
{
    // Scintilla can be told that the text is saved but not that it is modified, hence a flag
    // beside the save point. It stays set through undo back to the save point, until
    // SetModified(false) or a load clears it.
    FForcedModified = modified;
    if (!modified)
        Send(Sci::SCI_SETSAVEPOINT);
}

bool TMemoDocument::ReadOnly() const { return Send(Sci::SCI_GETREADONLY) != 0; }

void TMemoDocument::SetReadOnly(bool readOnly) { Send(Sci::SCI_SETREADONLY, readOnly); }

void TMemoDocument::SetUndoCollection(bool collect)
{
    Send(Sci::SCI_SETUNDOCOLLECTION, collect);
    // Steps recorded earlier would no longer fit a text that goes on changing unrecorded.
    if (!collect)
        Send(Sci::SCI_EMPTYUNDOBUFFER);
}

// ---- line records ---------------------------------------------------------------------

unsigned TMemoDocument::Markers(int32_t line) const
{
    if (line < 0 || line >= LineCount())
        return 0;
    return unsigned(Send(Sci::SCI_MARKERGET, line));
}

void TMemoDocument::SetLineImages(int32_t line, uint16_t images)
{
    if (line < 0 || line >= LineCount())
        return;
    const unsigned current = Markers(line);
    // Only the bits that differ are sent: going from pictures 0b011 to 0b110 adds marker 2,
    // deletes marker 0 and leaves marker 1. The line style markers from 16 up are not touched.
    for (int marker = 0; marker < 16; ++marker) {
        const bool want = (images >> marker) & 1, has = (current >> marker) & 1;
        if (want && !has)
            Send(Sci::SCI_MARKERADD, line, marker);
        else if (!want && has)
            Send(Sci::SCI_MARKERDELETE, line, marker);
    }
}

int32_t TMemoDocument::LineStyle(int32_t line) const
{
    const unsigned styles = Markers(line) & LineStyleMask;
    // Marker 18 alone gives 18 - 16 + 1, style 3; 0 means that the line has no style.
    return styles ? std::countr_zero(styles) - FirstLineStyleMarker + 1 : 0;
}

bool TMemoDocument::SetLineStyle(int32_t line, int32_t style)
{
    if (line < 0 || line >= LineCount() || style < 0 || style > LineStyleCount)
        return false;
    const int32_t current = LineStyle(line);
    if (current == style)
        return false;
    // The old style's marker goes before the new one is added, which keeps at most one style on a
    // line. Style 0 only removes.
    if (current > 0)
        Send(Sci::SCI_MARKERDELETE, line, FirstLineStyleMarker + current - 1);
    if (style > 0)
        Send(Sci::SCI_MARKERADD, line, FirstLineStyleMarker + style - 1);
    return true;
}

int32_t TMemoDocument::NextMarkedLine(int32_t from, unsigned mask) const
{
    return int32_t(Send(Sci::SCI_MARKERNEXT, from, long(mask)));
}

} // namespace memo

// Styling of the memo's text: the styled lines and line states, web addresses, the scan
// and styling of lines (parsed on another thread, handed to Scintilla piece by piece),
// restyling of kept lines, line-style indicators and the search for marked lines.
#include "platform/memo/MemoStyling.h"

#include "platform/memo/MemoDocument.h"
#include "platform/memo/MemoTabStops.h"
#include "platform/memo/MemoUndoGroup.h"
#include "platform/text/TextHelpers.h"

#include <Qsci/qsciscintillabase.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cassert>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

namespace memo {

namespace {

using Sci = QsciScintillaBase;


} // namespace

static_assert(TMemoStyling::FirstTextStyleSlot + TMemoDocument::LineStyleCount == 256);

// ---- styled lines ---------------------------------------------------------------------

void TStyledLines::BeforeEdit(int32_t first, int32_t last, uint32_t lastLineState, uint32_t lastLineCarry)
{
    assert(!EditPending && "the edit before was told whole");
    assert(0 <= first && first <= last && Valid());
    if (last + 1 < StyledEnd) {
        TailFrom = last + 1;
        TailTo = StyledEnd;
        TailStartState = lastLineState;
        TailStartCarry = lastLineCarry;
    } else if (TailFrom <= last && last + 1 < TailTo) {
        TailFrom = last + 1;
        TailStartState = lastLineState;
        TailStartCarry = lastLineCarry;
    } else if (TailFrom <= last) {
        TailFrom = TailTo = 0;
    }
    StyledEnd = std::min(StyledEnd, first);
    FPendingLast = last;
    EditPending = true;
    assert((TailTo == 0 || TailFrom > last) && Valid() && "the tail lies behind the edit");
}

void TStyledLines::AfterEdit(int32_t linesAdded)
{
    assert(EditPending && "an edit was told before");
    assert(linesAdded >= -FPendingLast && "no more lines went than the edit spanned");
    if (TailFrom > FPendingLast) {
        TailFrom += linesAdded;
        TailTo += linesAdded;
    }
    EditPending = false;
    assert(Valid());
}

bool TStyledLines::Valid() const
{
    return StyledEnd >= 0 && ((TailFrom == 0 && TailTo == 0) || (0 < TailFrom && TailFrom < TailTo));
}

// ---- line states ----------------------------------------------------------------------

template <typename T> void TLineValues<T>::Assign(size_t count)
{
    FBody.assign(count, T(0));
    FGapStart = FGapLength = 0;
}

template <typename T> size_t TLineValues<T>::Index(size_t line) const
{
    assert(line < Size() && Valid());
    return line < FGapStart ? line : line + FGapLength;
}

template <typename T> void TLineValues<T>::GapTo(size_t line)
{
    assert(line <= Size() && Valid());
    const auto body = FBody.begin();
    const auto gapStart = std::ptrdiff_t(FGapStart), gapLength = std::ptrdiff_t(FGapLength), to = std::ptrdiff_t(line);
    if (gapLength > 0 && to < gapStart)
        std::copy_backward(body + to, body + gapStart, body + gapStart + gapLength);
    else if (gapLength > 0 && to > gapStart)
        std::copy(body + gapStart + gapLength, body + to + gapLength, body + gapStart);
    FGapStart = line;
}

template <typename T> void TLineValues<T>::Insert(size_t line, size_t count)
{
    GapTo(line);
    if (FGapLength < count) {
        // the gap grows with the states, so that a run of added lines moves them rarely
        const size_t grown = count + std::max<size_t>(Size() / 8, 1024);
        FBody.insert(FBody.begin() + std::ptrdiff_t(FGapStart + FGapLength), grown - FGapLength, T(0));
        FGapLength = grown;
    }
    std::fill_n(FBody.begin() + std::ptrdiff_t(FGapStart), count, T(0));
    FGapStart += count;
    FGapLength -= count;
    assert(Valid());
}

template <typename T> void TLineValues<T>::Erase(size_t line, size_t count)
{
    assert(line + count <= Size() && "only lines that are there go");
    GapTo(line);
    FGapLength += count;
    assert(Valid());
}

template class TLineValues<uint32_t>;  // line states and fold carries
template class TLineValues<uint16_t>;  // fold levels

// ---- web addresses --------------------------------------------------------------------

namespace {

bool IsAsciiAlphanumeric(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }

// Where the first web address start at or after `from` begins, with its length; found by
// the ':' of "://" and the '.' of "www.", which are rare, rather than by every letter.
size_t NextWebAddressStart(std::string_view text, size_t from, size_t& length)
{
    // the starts an anchor byte may end, nearest first in the text: "https://" before "http://"
    struct TStart {
        std::string_view Text;
        size_t AnchorOffset;
    };
    static constexpr TStart colonStarts[] = {{"https://", 5}, {"http://", 4}, {"ftp://", 3}};
    static constexpr TStart dotStarts[] = {{"www.", 3}};
    const char* const bytes = text.data();
    const char* const end = bytes + text.size();
    auto next = [end](const char* at, char c) { return static_cast<const char*>(std::memchr(at, c, size_t(end - at))); };
    const char* colon = next(bytes + from, ':');
    const char* dot = next(bytes + from, '.');
    while (colon || dot) {
        const char* anchor = !colon ? dot : !dot ? colon : std::min(colon, dot);
        const size_t q = size_t(anchor - bytes);
        for (const TStart& start : *anchor == ':' ? std::span<const TStart>(colonStarts) : std::span<const TStart>(dotStarts)) {
            if (q < from + start.AnchorOffset || q - start.AnchorOffset + start.Text.size() > text.size())
                continue;
            const size_t begin = q - start.AnchorOffset;
            if ((begin == 0 || !IsAsciiAlphanumeric(bytes[begin - 1]))
                && text::SameIgnoringAsciiCase(text.substr(begin, start.Text.size()), start.Text)) {
                length = start.Text.size();
                return begin;
            }
        }
        (anchor == colon ? colon : dot) = next(anchor + 1, *anchor);
    }
    return std::string_view::npos;
}

// Byte kinds for the scan of a line: its end, and what may need a closer look.
enum : uint8_t { LineEnd = 1, Tab = 2, AddressAnchor = 4, Nul = 8 };
constexpr std::array<uint8_t, 256> ByteKinds = [] {
    std::array<uint8_t, 256> kinds{};
    kinds['\n'] = kinds['\r'] = LineEnd;
    kinds['\t'] = Tab;
    kinds[0] = Nul;
    kinds[':'] = kinds['.'] = AddressAnchor;
    return kinds;
}();

#if defined(__SSE2__)
// Whether one of the colons may begin "://" or one of the dots end "www." (in any case) in
// sixteen bytes, as far as they tell: the bytes beyond them may be anything.
bool MayAnchorAddress(__m128i bytes, unsigned colons, unsigned dots)
{
    const unsigned slashes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('/')))) | 0x30000u;
    const __m128i folded = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
    const unsigned ws = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, _mm_set1_epi8('w')))) << 3 | 0x7u;
    return (colons & (slashes >> 1) & (slashes >> 2)) | (dots & ws & (ws >> 1) & (ws >> 2));
}
#endif

} // namespace

TMemoStyling::TLineScan TMemoStyling::ScanLine(const char* from, const char* limit)
{
    const char* end = from;
    uint8_t seen = 0;
    bool atBreak = false;
#if defined(__SSE2__)
    // Sixteen bytes at a time while they lie before the limit: a mask of the line ends among
    // them, and of the tabs, NULs and address anchors before the first one.
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), tab = _mm_set1_epi8('\t'),
                  colon = _mm_set1_epi8(':'), dot = _mm_set1_epi8('.'), nul = _mm_setzero_si128();
    const auto mask = [](__m128i bits) { return unsigned(_mm_movemask_epi8(bits)); };
    while (!atBreak && limit - end >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end));
        const unsigned breaks = mask(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
        const unsigned before = breaks ? (breaks & (0u - breaks)) - 1 : 0xFFFFu;
        if (mask(_mm_cmpeq_epi8(bytes, tab)) & before)
            seen |= Tab;
        if (mask(_mm_cmpeq_epi8(bytes, nul)) & before)
            seen |= Nul;
        const unsigned colons = mask(_mm_cmpeq_epi8(bytes, colon)) & before, dots = mask(_mm_cmpeq_epi8(bytes, dot)) & before;
        if ((colons | dots) && !(seen & AddressAnchor) && MayAnchorAddress(bytes, colons, dots))
            seen |= AddressAnchor;
        atBreak = breaks != 0;
        end += atBreak ? std::countr_zero(breaks) : 16;
    }
#endif
    for (; !atBreak && end < limit; ++end) {
        const uint8_t kind = ByteKinds[uint8_t(*end)];
        if (kind & LineEnd)
            break;
        seen |= kind;
    }
    const size_t breakLength = end == limit ? 0 : *end == '\r' && end + 1 < limit && end[1] == '\n' ? 2 : 1;
    return {std::string_view(from, size_t(end - from)), breakLength, (seen & Tab) != 0, (seen & AddressAnchor) != 0,
            (seen & Nul) != 0};
}

char* TMemoStyling::TStyleRun::Extend(size_t count)
{
    if (Size + count > Capacity) {
        Capacity = std::max(Size + count, 2 * Capacity);
        auto grown = std::make_unique_for_overwrite<char[]>(Capacity);
        std::copy(Bytes.get(), Bytes.get() + Size, grown.get());
        Bytes = std::move(grown);
    }
    Size += count;
    return Bytes.get() + Size - count;
}

void MarkWebAddresses(std::string_view text, uint8_t* ids, uint8_t style)
{
    size_t length = 0;
    for (size_t i = NextWebAddressStart(text, 0, length); i != std::string_view::npos;
         i = NextWebAddressStart(text, i, length)) {
        size_t end = i + length;
        while (end < text.size() && static_cast<unsigned char>(text[end]) > ' ' && std::strchr("\"'<>()[]{}`", text[end]) == nullptr)
            ++end;
        while (end > i + length && std::strchr(".,;:!?", text[end - 1]) != nullptr)
            --end;
        if (end > i + length)
            std::fill(ids + i, ids + end, style);
        i = end;
    }
}

// ---- styling --------------------------------------------------------------------------

TMemoStyling::TMemoStyling(TMemoDocument& document, const TTabStops& tabStops)
    : FDocument(document), FTabStops(tabStops)
{
    FLineStates.Assign(size_t(FDocument.LineCount()));
    RebuildStyleMap();
}

long TMemoStyling::Send(unsigned int message, unsigned long wParam, long lParam) const
{
    return FDocument.Send(message, wParam, lParam);
}

void TMemoStyling::RebuildStyleMap()
{
    FSlotOfStyle.fill(0);
    FStyleOfSlot.fill(-1);
    FStyleOfSlot[0] = 0;
    if (!FParser)
        return;
    struct TLook {
        graphics::TFont Font;
        bool HasBack;
        graphics::TColor Back;
        bool operator==(const TLook&) const = default;
    };
    std::vector<std::pair<TLook, uint8_t>> looks;
    int nextSlot = 0;
    for (int id = 0; id < 256; ++id) {
        TLook look{FParser->GetStyleFont(id), false, 0};
        look.HasBack = FParser->GetStyleBackground(id, look.Back);
        if (!look.HasBack)
            look.Back = 0;
        auto found = std::find_if(looks.begin(), looks.end(), [&](const auto& entry) { return entry.first == look; });
        if (found != looks.end()) {
            FSlotOfStyle[size_t(id)] = found->second;
            continue;
        }
        if (nextSlot == Sci::STYLE_DEFAULT)
            nextSlot = Sci::STYLE_LASTPREDEFINED + 1;
        if (nextSlot >= FirstTextStyleSlot) {
            FSlotOfStyle[size_t(id)] = 0;
            continue;
        }
        looks.emplace_back(look, uint8_t(nextSlot));
        FSlotOfStyle[size_t(id)] = uint8_t(nextSlot);
        FStyleOfSlot[size_t(nextSlot)] = int16_t(id);
        ++nextSlot;
    }
}

void TMemoStyling::Loaded()
{
    assert(!FStyledLines.EditPending && "the edit before the load was told whole");
    FStyledLines.Clear();
    FLineStates.Assign(size_t(FDocument.LineCount()));
    FFoldCarries.Assign(FFolder ? size_t(FDocument.LineCount()) : 0);
    FFoldLevels.Assign(FFolder ? size_t(FDocument.LineCount()) : 0);
}

void TMemoStyling::SetFolder(std::unique_ptr<TLineFolder> folder)
{
    assert(!FStyledLines.EditPending && "not between the steps of an edit");
    // without a folder the lines Scintilla holds levels of fold no more, and the views show
    // what they folded; new rules' levels take the old ones' place as the lines are styled
    // again, so that what stays a region stays folded
    if (FFolder && !folder)
        for (size_t line = 0; line < FFoldLevels.Size(); ++line)
            if (FFoldLevels[line] & HandedFlag)
                ApplyFoldLevel(int32_t(line), TLineFolder::FoldBase);
    const bool keepsLevels = FFolder && folder;
    FFolder = std::move(folder);
    FFoldCarries.Assign(FFolder ? size_t(FDocument.LineCount()) : 0);
    if (!keepsLevels)
        FFoldLevels.Assign(FFolder ? size_t(FDocument.LineCount()) : 0);
    RestyleAll();
}

void TMemoStyling::RestyleAll()
{
    FStyledLines.Clear();
    Send(Sci::SCI_STARTSTYLING, 0);
}

uint32_t TMemoStyling::LineState(int32_t line)
{
    const int32_t lineCount = FDocument.LineCount();
    if (line < 0 || line >= lineCount)
        return 0;
    const long end = long(FDocument.NextLineStart(line));
    const long styledEnd = Send(Sci::SCI_GETENDSTYLED);
    const bool emptyLastLine = line + 1 >= lineCount && FDocument.LineStart(line) == end;  // never styled
    if (styledEnd < end || emptyLastLine)
        Send(Sci::SCI_COLOURISE, styledEnd, end);
    return FLineStates[size_t(line)];
}

int32_t TMemoStyling::StyleIdAt(int32_t line, int32_t byteColumn)
{
    LineState(line);
    const long position = long(FDocument.LineStart(line)) + byteColumn;
    const uint8_t slot = uint8_t(Send(Sci::SCI_GETSTYLEAT, position));  // answered as a signed char
    return FStyleOfSlot[slot];
}

// The styles of one line and its line break, appended to the run; the parser has the
// line's text, the line style (0 none) covers the whole line.
uint32_t TMemoStyling::StyleLine(int32_t line, const TLineScan& scan, uint32_t startState, int32_t lineStyle,
                                 TStyledPiece& piece, uint32_t& foldCarry)
{
    const std::string_view text = scan.Text;
    auto* cells = reinterpret_cast<uint8_t*>(piece.Styles.Extend(text.size() + scan.BreakLength));
    uint8_t* const breakCells = cells + text.size();
    uint32_t endState = 0;
    if (FParser) {
        // the parser writes the slots into the cells, and the identifiers where the folder
        // reads them; the parse goes on through a line drawn in a line style
        FParser->SetLinePos(line);
        const bool folds = FFolder != nullptr;
        if ((lineStyle > 0 || folds) && FIds.size() < text.size())
            FIds.resize(text.size());  // only grows: the parse writes the line's part
        if (lineStyle > 0)
            endState = FParser->ParseLine(text.data(), int32_t(text.size()), startState, FIds.data());
        else
            endState = FParser->ParseLineToSlots(text.data(), int32_t(text.size()), startState, FSlotOfStyle, cells,
                                                 folds ? FIds.data() : nullptr, scan.HasNul);
        if (folds)
            FoldLine(line, text, FIds.data(), foldCarry, piece);
    }
    if (lineStyle > 0 || !FParser) {
        const uint8_t slot = lineStyle > 0 ? uint8_t(FirstTextStyleSlot + lineStyle - 1) : FSlotOfStyle[0];
        std::fill(cells, breakCells + scan.BreakLength, slot);
        KeepTabStops(line, scan, piece);
    } else {
        FinishParsedLine(line, scan, cells, piece);
    }
    return endState;
}

int32_t TMemoStyling::StyleBlock(int32_t line, int32_t lastLine, const char* text, const char* limit, uint32_t& state,
                                 TStyledPiece& piece)
{
    constexpr int32_t blockLines = 256;
    constexpr size_t blockBytes = 64 << 10;  // a longer line makes a block of its own
    std::array<TLineScan, blockLines> scans;
    std::array<TLineSpan, blockLines> spans;
    std::array<uint32_t, blockLines> endStates;
    const int32_t most = std::min(blockLines, lastLine - line + 1);
    int32_t count = 0;
    size_t size = 0;
    for (; count < most && size < blockBytes; ++count) {
        const size_t i = size_t(count);
        scans[i] = ScanLine(text + size, limit);
        spans[i] = {size, scans[i].Text.size(), scans[i].HasNul};
        size += scans[i].Text.size() + scans[i].BreakLength;
    }
    auto* cells = reinterpret_cast<uint8_t*>(piece.Styles.Extend(size));
    state = FParser->ParseLinesToSlots(text, spans.data(), size_t(count), line, state, FSlotOfStyle, cells,
                                       endStates.data());
    for (int32_t i = 0; i < count; ++i) {
        FinishParsedLine(line + i, scans[size_t(i)], cells + spans[size_t(i)].Start, piece);
        FLineStates[size_t(line + i)] = endStates[size_t(i)];
    }
    return count;
}

void TMemoStyling::FinishParsedLine(int32_t line, const TLineScan& scan, uint8_t* cells, TStyledPiece& piece)
{
    const std::string_view text = scan.Text;
    uint8_t* const breakCells = cells + text.size();
    if (scan.MayHoldAddress)
        MarkWebAddresses(text, cells, FSlotOfStyle[UrlStyle]);
    const uint8_t breakSlot = text.empty() ? FSlotOfStyle[0] : breakCells[-1];
    if (scan.BreakLength > 0)  // one or two bytes: no call
        breakCells[0] = breakSlot;
    if (scan.BreakLength > 1)
        breakCells[1] = breakSlot;
    KeepTabStops(line, scan, piece);
}

void TMemoStyling::KeepTabStops(int32_t line, const TLineScan& scan, TStyledPiece& piece)
{
    if (scan.HasTab && OnTabStops && !FTabStops.Uniform())
        piece.TabStops.emplace_back(line, TabColumns(scan.Text));
}

// The fold level from the identifiers just written, before they become slots.
void TMemoStyling::FoldLine(int32_t line, std::string_view text, const uint8_t* ids, uint32_t& foldCarry,
                            TStyledPiece& piece)
{
    const TLineFold fold = FFolder->Fold(text, ids, foldCarry);
    if (fold.Earlier > 0 && fold.Earlier <= line)
        KeepFoldLevel(line - fold.Earlier, fold.EarlierLevel, piece);
    KeepFoldLevel(line, fold.Level, piece);
    foldCarry = fold.Carry;
}

void TMemoStyling::KeepFoldLevel(int32_t line, int32_t level, TStyledPiece& piece)
{
    assert(level >= 0 && level < HandedFlag && "a level has room for the flag");
    uint16_t& kept = FFoldLevels[size_t(line)];
    kept = uint16_t(level | (kept & HandedFlag));
    if (kept & HandedFlag)
        piece.FoldLevels.emplace_back(line, level);
}

int32_t TMemoStyling::FoldLevel(int32_t line) const
{
    const int32_t kept = FFolder && line >= 0 && size_t(line) < FFoldLevels.Size() ? FFoldLevels[size_t(line)] & ~HandedFlag : 0;
    return kept == 0 ? TLineFolder::FoldBase : kept;
}

void TMemoStyling::ShowFoldLevels(int32_t first, int32_t last)
{
    if (!FFolder)
        return;
    last = std::min(last, FDocument.LineCount() - 1);
    first = std::max(first, 0);
    if (first > last)
        return;
    LineState(last);
    while (first > 0 && (FoldLevel(first) & TLineFolder::WhiteFlag))
        --first;
    bool quiet = false;
    FSettingLevels = true;
    for (int32_t line = first; line <= last; ++line) {
        uint16_t& kept = FFoldLevels[size_t(line)];
        if (kept & HandedFlag)
            continue;
        if (!quiet && OnQuietFolds)
            OnQuietFolds(quiet = true);
        kept |= HandedFlag;
        ApplyFoldLevel(line, FoldLevel(line));
    }
    FSettingLevels = false;
    if (quiet)
        OnQuietFolds(false);
}

// A region holds the lines behind its first that are blank or deeper than it; the lines
// are styled a stretch at a time as the scan reaches them.
int32_t TMemoStyling::FoldRegionEnd(int32_t header)
{
    constexpr int32_t stretch = 4096;
    const int32_t lineCount = FDocument.LineCount();
    LineState(header);
    const int32_t depth = FoldLevel(header) & Sci::SC_FOLDLEVELNUMBERMASK;
    int32_t styledTo = header;
    int32_t line = header + 1;
    for (; line < lineCount; ++line) {
        if (line > styledTo) {
            styledTo = std::min(lineCount - 1, line + stretch);
            LineState(styledTo);
        }
        const int32_t level = FoldLevel(line);
        if (!(level & TLineFolder::WhiteFlag) && (level & Sci::SC_FOLDLEVELNUMBERMASK) <= depth)
            break;
    }
    return line;
}

int32_t TMemoStyling::FoldParent(int32_t line)
{
    LineState(line);
    const int32_t depth = FoldLevel(line) & Sci::SC_FOLDLEVELNUMBERMASK;
    for (int32_t before = line - 1; before >= 0; --before) {
        const int32_t level = FoldLevel(before);
        if ((level & TLineFolder::HeaderFlag) && (level & Sci::SC_FOLDLEVELNUMBERMASK) < depth)
            return before;
    }
    return -1;
}

// The views fold by themselves what a change of level asks (a region that heads nothing
// any more is shown).
void TMemoStyling::ApplyFoldLevel(int32_t line, int32_t level) { Send(Sci::SCI_SETFOLDLEVEL, line, level); }

std::vector<int32_t> TMemoStyling::TabColumns(std::string_view text) const
{
    std::vector<int32_t> columns;
    int32_t column = 0;
    for (unsigned char c : text) {
        if (c == '\t') {
            column = FTabStops.Next(column);
            columns.push_back(column);
        } else if (!IsContinuationByte(c)) {
            ++column;
        }
    }
    return columns;
}

void TMemoStyling::Apply(TStyledPiece& piece)
{
    Send(Sci::SCI_STARTSTYLING, long(piece.Start));
    if (piece.Styles.Size > 0)
        FDocument.Engine().SendScintilla(Sci::SCI_SETSTYLINGEX, piece.Styles.Size, piece.Styles.Bytes.get());
    for (const auto& [line, columns] : piece.TabStops)
        OnTabStops(line, columns);
    FSettingLevels = true;
    for (const auto& [line, level] : piece.FoldLevels)
        ApplyFoldLevel(line, level);
    FSettingLevels = false;
    piece.Start += int64_t(piece.Styles.Size);
    piece.Styles.Size = 0;
    piece.TabStops.clear();
    piece.FoldLevels.clear();
}

// Hands the pieces that a parse on another thread fills to this thread, which gives them to
// Scintilla: the parse of the next piece and Scintilla's taking of the last one overlap.
class TMemoStyling::TPiecePipe {
public:
    // Called by the parse: the filled piece goes, an empty one comes back (when one is free).
    TStyledPiece* Pass(TStyledPiece* piece)
    {
        const int64_t nextStart = piece->Start + int64_t(piece->Styles.Size);  // the piece is this thread's no more
        std::unique_lock lock(FMutex);
        FFilled.push_back(piece);
        FChanged.notify_all();
        FChanged.wait(lock, [this] { return !FFree.empty(); });
        TStyledPiece* next = FFree.back();
        FFree.pop_back();
        next->Start = nextStart;
        return next;
    }
    void Finish(TStyledPiece* last)
    {
        std::lock_guard lock(FMutex);
        FFilled.push_back(last);
        FFinished = true;
        FChanged.notify_all();
    }
    // Called by this thread: applies the pieces in order until the parse finished.
    void Drain(TMemoStyling& styling)
    {
        for (;;) {
            TStyledPiece* piece = nullptr;
            bool finished = false;
            {
                std::unique_lock lock(FMutex);
                FChanged.wait(lock, [this] { return !FFilled.empty() || FFinished; });
                if (FFilled.empty())
                    return;
                piece = FFilled.front();
                FFilled.erase(FFilled.begin());
                finished = FFinished && FFilled.empty();
            }
            styling.Apply(*piece);
            {
                std::lock_guard lock(FMutex);
                FFree.push_back(piece);
                FChanged.notify_all();
            }
            if (finished)
                return;
        }
    }
    void Give(TStyledPiece* piece) { FFree.push_back(piece); }

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::vector<TStyledPiece*> FFilled, FFree;
    bool FFinished = false;
};

// Parses from the first line not styled up to the line that holds endPosition - 1, in one
// run over Scintilla's text: the line ends are found here, the states kept here, and the
// styles handed over in large pieces. After a line whose end state is the one the
// following, still styled lines were parsed from, styling resumes behind those lines. A
// long run parses on a thread of its own while this one hands the pieces to Scintilla;
// everything the parse needs of Scintilla is asked for before it starts.
void TMemoStyling::StyleNeeded(int64_t endPosition)
{
    if (FSettingLevels)
        return;  // asked by a view that looks ahead of the lines styled so far: they come in order
    const int32_t lineCount = FDocument.LineCount();
    assert(!FStyledLines.EditPending && FLineStates.Size() == size_t(lineCount) && "styled after the edit was told whole");
    assert(FStyledLines.Valid() && FStyledLines.TailTo <= lineCount);
    TRunPlan plan;
    plan.Line = FDocument.LineOf(Send(Sci::SCI_GETENDSTYLED));
    plan.LastLine = endPosition >= FDocument.Length() ? lineCount - 1 : endPosition > 0 ? FDocument.LineOf(endPosition - 1) : 0;
    plan.Position = FDocument.LineStart(plan.Line);
    plan.End = FDocument.NextLineStart(plan.LastLine);
    if (plan.Position < plan.End)
        plan.Text = reinterpret_cast<const char*>(Send(Sci::SCI_GETRANGEPOINTER, long(plan.Position), long(plan.End - plan.Position)));
    plan.LineStyles = LineStylesOf(plan.Line, plan.LastLine);
    const TStyledLines& styled = FStyledLines;
    plan.TailPosition = styled.TailFrom < styled.TailTo ? FDocument.LineStart(styled.TailTo) : 0;

    constexpr int64_t parallelSize = 2 << 20;
    if (plan.End - plan.Position < parallelSize) {
        FPiece.Start = plan.Position;
        ParseRun(plan, &FPiece, [this](TStyledPiece* piece) {
            Apply(*piece);
            return piece;
        });
        Apply(FPiece);
        return;
    }
    std::array<TStyledPiece, 3> pieces;
    TPiecePipe pipe;
    for (size_t k = 1; k < pieces.size(); ++k)
        pipe.Give(&pieces[k]);
    pieces[0].Start = plan.Position;
    std::thread parse([&] {
        TStyledPiece* last = ParseRun(plan, &pieces[0], [&](TStyledPiece* piece) { return pipe.Pass(piece); });
        pipe.Finish(last);
    });
    pipe.Drain(*this);
    parse.join();
}

TMemoStyling::TStyledPiece* TMemoStyling::ParseRun(const TRunPlan& plan, TStyledPiece* piece,
                                                   const std::function<TStyledPiece*(TStyledPiece*)>& pass)
{
    constexpr size_t pieceSize = 1 << 20;
    int32_t line = plan.Line;
    int64_t position = plan.Position;
    const bool folds = FFolder != nullptr;
    uint32_t state = line > 0 ? FLineStates[size_t(line) - 1] : 0;
    uint32_t carry = folds && line > 0 ? FFoldCarries[size_t(line) - 1] : 0;
    size_t nextStyled = 0;
    TStyledLines& styled = FStyledLines;
    uint32_t oldState = 0, oldCarry = 0;
    while (line <= plan.LastLine) {
        while (nextStyled < plan.LineStyles.size() && plan.LineStyles[nextStyled].first < line)
            ++nextStyled;
        // with no styled lines waiting behind, no fold rules and no line style, a block of lines
        // parses in one call, up to the next line in a line style
        if (FParser && !folds && styled.TailFrom >= styled.TailTo
            && (nextStyled == plan.LineStyles.size() || plan.LineStyles[nextStyled].first > line)) {
            const int32_t blockLast =
                nextStyled < plan.LineStyles.size() ? plan.LineStyles[nextStyled].first - 1 : plan.LastLine;
            const size_t before = piece->Styles.Size;
            line += StyleBlock(line, blockLast, plan.Text + (position - plan.Position), plan.Text + (plan.End - plan.Position),
                               state, *piece);
            position += int64_t(piece->Styles.Size - before);
            if (piece->Styles.Size >= pieceSize)
                piece = pass(piece);
            continue;
        }
        const TLineScan scan = ScanLine(plan.Text + (position - plan.Position), plan.Text + (plan.End - plan.Position));
        const int32_t lineStyle =
            nextStyled < plan.LineStyles.size() && plan.LineStyles[nextStyled].first == line ? plan.LineStyles[nextStyled].second : 0;
        oldState = FLineStates[size_t(line)];
        oldCarry = folds ? FFoldCarries[size_t(line)] : 0;
        const uint32_t endState = StyleLine(line, scan, state, lineStyle, *piece, carry);
        FLineStates[size_t(line)] = endState;
        if (folds)
            FFoldCarries[size_t(line)] = carry;
        position += int64_t(scan.Text.size() + scan.BreakLength);
        // the lines behind keep their styles and levels when parse and fold go on from there as before
        const bool resumes = styled.TailFrom < styled.TailTo
            && ((line + 1 == styled.TailFrom && endState == styled.TailStartState && carry == styled.TailStartCarry)
                || (line >= styled.TailFrom && line + 1 < styled.TailTo && endState == oldState && carry == oldCarry));
        ++line;
        state = endState;
        if (resumes) {
            piece = pass(piece);
            line = styled.TailTo;
            position = piece->Start = plan.TailPosition;
            state = FLineStates[size_t(line) - 1];
            carry = folds ? FFoldCarries[size_t(line) - 1] : 0;
            styled.TailFrom = styled.TailTo = 0;
        } else if (piece->Styles.Size >= pieceSize) {
            piece = pass(piece);
        }
    }
    if (line > styled.TailFrom && line < styled.TailTo) {
        styled.TailStartState = oldState;
        styled.TailStartCarry = oldCarry;
        styled.TailFrom = line;
    } else if (line >= styled.TailTo) {
        styled.TailFrom = styled.TailTo = 0;
    }
    assert(styled.Valid());
    return piece;
}

// Styles a line again when its styles are kept: before Scintilla's end of styling, or
// behind an edit, where they stay when the parse meets them again in the same state.
void TMemoStyling::RestyleLine(int32_t line)
{
    const long styledEnd = Send(Sci::SCI_GETENDSTYLED);
    const int64_t start = FDocument.LineStart(line);
    const TStyledLines& styled = FStyledLines;
    const bool behindEdit = line >= styled.TailFrom && line < styled.TailTo;
    if (start >= styledEnd && !behindEdit)
        return;
    const bool tailStart = behindEdit && line == styled.TailFrom;
    const uint32_t startState = line == 0 ? 0 : tailStart ? styled.TailStartState : FLineStates[size_t(line) - 1];
    uint32_t carry = !FFolder || line == 0 ? 0 : tailStart ? styled.TailStartCarry : FFoldCarries[size_t(line) - 1];
    const std::string_view text = FDocument.LineView(line);
    TLineScan scan = ScanLine(text.data(), text.data() + text.size());
    scan.BreakLength = size_t(FDocument.NextLineStart(line) - start) - text.size();
    FPiece.Start = start;
    FLineStates[size_t(line)] = StyleLine(line, scan, startState, FDocument.LineStyle(line), FPiece, carry);
    if (FFolder)
        FFoldCarries[size_t(line)] = carry;
    Apply(FPiece);
    Send(Sci::SCI_STARTSTYLING, styledEnd);
}

void TMemoStyling::LineStyleChanged(int32_t line)
{
    RefreshLineStyleIndicator(line);
    RestyleLine(line);
}

// A line style's indicator covers its whole line: the ones found over the line go, the
// line's own is set.
void TMemoStyling::RefreshLineStyleIndicator(int32_t line)
{
    const long start = long(FDocument.LineStart(line));
    const long length = long(FDocument.LineStart(line + 1)) - start;
    const int32_t style = FDocument.LineStyle(line);
    for (int k = 0; k < TMemoDocument::LineStyleCount; ++k) {
        const int indicator = FirstLineStyleIndicator + k;
        if (k + 1 == style)
            continue;
        const long end = Send(Sci::SCI_INDICATOREND, indicator, start);  // 0: never set anywhere
        if (Send(Sci::SCI_INDICATORVALUEAT, indicator, start) == 0 && (end == 0 || end >= start + length))
            continue;  // nothing of it over the line
        Send(Sci::SCI_SETINDICATORCURRENT, indicator);
        Send(Sci::SCI_INDICATORCLEARRANGE, start, length);
    }
    if (style > 0 && length > 0) {
        Send(Sci::SCI_SETINDICATORCURRENT, FirstLineStyleIndicator + style - 1);
        Send(Sci::SCI_INDICATORFILLRANGE, start, length);
    }
}

void TMemoStyling::BeforeEdit(int32_t first, int32_t last)
{
    assert(FLineStates.Size() == size_t(FDocument.LineCount()));
    FStyledLines.StyledEnd = FDocument.LineOf(Send(Sci::SCI_GETENDSTYLED));
    FStyledLines.BeforeEdit(first, last, FLineStates[size_t(last)], FFolder ? FFoldCarries[size_t(last)] : 0);
}

void TMemoStyling::AfterEdit(int32_t first, int32_t linesAdded)
{
    FStyledLines.AfterEdit(linesAdded);
    const size_t behind = size_t(first) + 1;  // the states of the lines behind move with them
    auto move = [&](auto& states) {
        if (linesAdded > 0)
            states.Insert(behind, size_t(linesAdded));
        else if (linesAdded < 0)
            states.Erase(behind, size_t(-linesAdded));
    };
    move(FLineStates);
    if (FFolder) {
        move(FFoldCarries);
        move(FFoldLevels);
        // Scintilla gives new lines the level of a line beside them: they are its to hold
        // when a line beside them is
        const size_t after = behind + size_t(std::max(0, linesAdded));
        const bool held = (FFoldLevels[size_t(first)] & HandedFlag)
            || (after < FFoldLevels.Size() && (FFoldLevels[after] & HandedFlag));
        for (size_t line = behind; held && line < after; ++line)
            FFoldLevels[line] = HandedFlag;
    }
    for (const auto& lineStyle : LineStylesOf(first, first + std::max(0, linesAdded)))
        RefreshLineStyleIndicator(lineStyle.first);
    assert(FLineStates.Size() == size_t(FDocument.LineCount()));
    assert(!FFolder || FFoldCarries.Size() == FLineStates.Size());
}

// Scintilla's search for the next marked line runs on to the end of the text when no line
// behind the range is marked: a range that is short against the rest of the text is read
// line by line instead, so that the cost follows the range and not the text's size.
std::vector<std::pair<int32_t, int32_t>> TMemoStyling::LineStylesOf(int32_t first, int32_t last) const
{
    constexpr int64_t linesScannedPerRead = 32;  // the search passes about as many lines in the time of one line's read
    const int32_t lineCount = FDocument.LineCount();
    first = std::max(first, 0);
    last = std::min(last, lineCount - 1);
    std::vector<std::pair<int32_t, int32_t>> styles;
    if ((int64_t(last) - first + 1) * linesScannedPerRead < int64_t(lineCount) - first) {
        for (int32_t line = first; line <= last; ++line)
            if (const int32_t style = FDocument.LineStyle(line); style > 0)
                styles.emplace_back(line, style);
        return styles;
    }
    const unsigned mask = TMemoDocument::LineStyleMask;
    for (int32_t line = FDocument.NextMarkedLine(first, mask); line >= 0 && line <= last;
         line = FDocument.NextMarkedLine(line + 1, mask))
        styles.emplace_back(line, FDocument.LineStyle(line));
    return styles;
}

} // namespace memo

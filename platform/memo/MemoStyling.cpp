#include "platform/memo/MemoStyling.h"

#include "platform/memo/MemoDocument.h"
#include "platform/memo/MemoTabStops.h"
#include "platform/memo/MemoUndoGroup.h"
#include "platform/text/TextHelpers.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <cstring>

namespace memo {

namespace {

using Sci = QsciScintillaBase;


} // namespace

static_assert(TMemoStyling::FirstTextStyleSlot + TMemoDocument::LineStyleCount == 256);

// ---- styled lines ---------------------------------------------------------------------

void TStyledLines::BeforeEdit(int32_t first, int32_t last, uint32_t lastLineState)
{
    if (last + 1 < StyledEnd) {
        TailFrom = last + 1;
        TailTo = StyledEnd;
        TailStartState = lastLineState;
    } else if (TailFrom <= last && last + 1 < TailTo) {
        TailFrom = last + 1;
        TailStartState = lastLineState;
    } else if (TailFrom <= last) {
        TailFrom = TailTo = 0;
    }
    StyledEnd = std::min(StyledEnd, first);
    FPendingLast = last;
}

void TStyledLines::AfterEdit(int32_t linesAdded)
{
    if (TailFrom > FPendingLast) {
        TailFrom += linesAdded;
        TailTo += linesAdded;
    }
}

// ---- web addresses --------------------------------------------------------------------

void MarkWebAddresses(std::string_view text, uint8_t* ids, uint8_t style)
{
    static constexpr std::string_view starts[] = {"http://", "https://", "ftp://", "www."};
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != 'h' && c != 'f' && c != 'w' && c != 'H' && c != 'F' && c != 'W') {
            ++i;
            continue;
        }
        size_t length = 0;
        for (std::string_view start : starts)
            if (text.size() - i >= start.size()
                && text::SameIgnoringAsciiCase(text.substr(i, start.size()), start))
                length = start.size();
        const bool atWordStart = i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]));
        if (length == 0 || !atWordStart) {
            ++i;
            continue;
        }
        size_t end = i + length;
        while (end < text.size() && static_cast<unsigned char>(text[end]) > ' '
               && std::strchr("\"'<>()[]{}`", text[end]) == nullptr)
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
    if (styledEnd < end || line + 1 >= lineCount)  // the last line may be empty: parse it anew
        Send(Sci::SCI_COLOURISE, styledEnd, end);
    return uint32_t(Send(Sci::SCI_GETLINESTATE, line));
}

int32_t TMemoStyling::StyleIdAt(int32_t line, int32_t byteColumn)
{
    LineState(line);
    const long position = long(FDocument.LineStart(line)) + byteColumn;
    const uint8_t slot = uint8_t(Send(Sci::SCI_GETSTYLEAT, position));  // answered as a signed char
    return FStyleOfSlot[slot];
}

void TMemoStyling::StyleLine(int32_t line, uint32_t startState, std::string& styles, uint32_t& endState)
{
    const int64_t start = FDocument.LineStart(line);
    const int64_t next = FDocument.NextLineStart(line);
    const std::string_view text = FDocument.LineView(line);
    const size_t base = styles.size();
    styles.resize(base + size_t(next - start), char(FSlotOfStyle[0]));
    endState = 0;
    if (FParser) {
        FIds.assign(text.size(), 0);
        FParser->SetLinePos(line);
        endState = FParser->ParseLine(text.data(), int32_t(text.size()), startState, FIds.data());
        MarkWebAddresses(text, FIds.data(), uint8_t(UrlStyle));
        for (size_t i = 0; i < text.size(); ++i)
            styles[base + i] = char(FSlotOfStyle[FIds[i]]);
        if (!text.empty())
            std::fill(styles.begin() + long(base + text.size()), styles.end(), styles[base + text.size() - 1]);
    }
    if (const int32_t style = FDocument.LineStyle(line); style > 0)
        std::fill(styles.begin() + long(base), styles.end(), char(FirstTextStyleSlot + style - 1));
    if (OnTabStops && !FTabStops.Uniform() && text.find('\t') != std::string_view::npos)
        UpdateTabStopsOfLine(line, text);
}

void TMemoStyling::UpdateTabStopsOfLine(int32_t line, std::string_view text)
{
    FTabColumns.clear();
    int32_t column = 0;
    for (unsigned char c : text) {
        if (c == '\t') {
            column = FTabStops.Next(column);
            FTabColumns.push_back(column);
        } else if (!IsContinuationByte(c)) {
            ++column;
        }
    }
    if (OnTabStops)
        OnTabStops(line, FTabColumns);
}

// Parses from the first line not styled up to the line that holds endPosition - 1. After a
// line whose end state is the one the following, still styled lines were parsed from,
// styling resumes behind those lines.
void TMemoStyling::StyleNeeded(int64_t endPosition)
{
    const int32_t lineCount = FDocument.LineCount();
    int32_t line = FDocument.LineOf(Send(Sci::SCI_GETENDSTYLED));
    const int32_t lastLine = endPosition >= FDocument.Length() ? lineCount - 1
        : endPosition > 0                                      ? FDocument.LineOf(endPosition - 1)
                                                               : 0;
    long start = long(FDocument.LineStart(line));
    uint32_t state = line > 0 ? uint32_t(Send(Sci::SCI_GETLINESTATE, line - 1)) : 0;
    std::string styles;
    auto flush = [&] {
        Send(Sci::SCI_STARTSTYLING, start);
        if (!styles.empty())
            FDocument.Engine().SendScintilla(Sci::SCI_SETSTYLINGEX, styles.size(), styles.data());
        start += long(styles.size());
        styles.clear();
    };
    TStyledLines& styled = FStyledLines;
    uint32_t oldState = 0;
    while (line <= lastLine && line < lineCount) {
        oldState = uint32_t(Send(Sci::SCI_GETLINESTATE, line));
        uint32_t endState = 0;
        StyleLine(line, state, styles, endState);
        if (endState != oldState)
            Send(Sci::SCI_SETLINESTATE, line, long(endState));
        const bool resumes = styled.TailFrom < styled.TailTo
            && ((line + 1 == styled.TailFrom && endState == styled.TailStartState)
                || (line >= styled.TailFrom && line + 1 < styled.TailTo && endState == oldState));
        ++line;
        state = endState;
        if (resumes) {
            flush();
            line = styled.TailTo;
            start = long(FDocument.LineStart(line));
            state = uint32_t(Send(Sci::SCI_GETLINESTATE, line - 1));
            styled.TailFrom = styled.TailTo = 0;
        }
    }
    flush();
    if (line > styled.TailFrom && line < styled.TailTo) {
        styled.TailStartState = oldState;
        styled.TailFrom = line;
    } else if (line >= styled.TailTo) {
        styled.TailFrom = styled.TailTo = 0;
    }
}

// Styles a line again when its styles are kept: before Scintilla's end of styling, or
// behind an edit, where they stay when the parse meets them again in the same state.
void TMemoStyling::RestyleLine(int32_t line)
{
    const long styledEnd = Send(Sci::SCI_GETENDSTYLED);
    const long start = long(FDocument.LineStart(line));
    const TStyledLines& styled = FStyledLines;
    const bool behindEdit = line >= styled.TailFrom && line < styled.TailTo;
    if (start >= styledEnd && !behindEdit)
        return;
    const uint32_t startState = line == 0 ? 0
        : behindEdit && line == styled.TailFrom ? styled.TailStartState
                                                 : uint32_t(Send(Sci::SCI_GETLINESTATE, line - 1));
    std::string styles;
    uint32_t endState = 0;
    StyleLine(line, startState, styles, endState);
    Send(Sci::SCI_STARTSTYLING, start);
    if (!styles.empty())
        FDocument.Engine().SendScintilla(Sci::SCI_SETSTYLINGEX, styles.size(), styles.data());
    Send(Sci::SCI_STARTSTYLING, styledEnd);
}

void TMemoStyling::LineStyleChanged(int32_t line)
{
    RefreshLineStyleIndicator(line);
    RestyleLine(line);
}

void TMemoStyling::RefreshLineStyleIndicator(int32_t line)
{
    const long start = long(FDocument.LineStart(line));
    const long length = long(FDocument.LineStart(line + 1)) - start;
    for (int k = 0; k < TMemoDocument::LineStyleCount; ++k) {
        Send(Sci::SCI_SETINDICATORCURRENT, FirstLineStyleIndicator + k);
        Send(Sci::SCI_INDICATORCLEARRANGE, start, length);
    }
    if (const int32_t style = FDocument.LineStyle(line); style > 0 && length > 0) {
        Send(Sci::SCI_SETINDICATORCURRENT, FirstLineStyleIndicator + style - 1);
        Send(Sci::SCI_INDICATORFILLRANGE, start, length);
    }
}

void TMemoStyling::BeforeEdit(int32_t first, int32_t last)
{
    FStyledLines.StyledEnd = FDocument.LineOf(Send(Sci::SCI_GETENDSTYLED));
    FStyledLines.BeforeEdit(first, last, uint32_t(Send(Sci::SCI_GETLINESTATE, last)));
}

void TMemoStyling::AfterEdit(int32_t first, int32_t linesAdded)
{
    FStyledLines.AfterEdit(linesAdded);
    const int32_t last = first + std::max(0, linesAdded);
    const unsigned mask = TMemoDocument::LineStyleMask;
    if (last - first < 64) {
        for (int32_t line = first; line <= last; ++line)
            if (FDocument.Markers(line) & mask)
                RefreshLineStyleIndicator(line);
    } else {
        for (int32_t line = FDocument.NextMarkedLine(first, mask); line >= 0 && line <= last;
             line = FDocument.NextMarkedLine(line + 1, mask))
            RefreshLineStyleIndicator(line);
    }
}

} // namespace memo

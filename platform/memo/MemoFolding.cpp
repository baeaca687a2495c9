// Fold levels line by line: the carry's layout and the byte tables, then the rules'
// tables built once, folding by indentation, and folding by markers (brackets, words,
// markup tags, comments), where comments and strings go by whole style runs.
#include "platform/memo/MemoFolding.h"

#include "platform/text/TextHelpers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cassert>

namespace memo {

namespace {

// The carry: the depth at the line's end and the brackets open (or, by indentation, the
// indentation of the last line with text and how many lines back it is), and what is open
// across the line break.
constexpr uint32_t DepthMask = 0xFFF;
constexpr uint32_t VoidTagOpen = 1u << 12;  // inside <br ...>, which closes nothing
constexpr uint32_t CommentOpen = 1u << 13;
constexpr int BracketsShift = 16;  // by markers: the closing brackets close only these
constexpr int SinceShift = 16;
constexpr uint32_t MaxSince = 0xFFFF;

constexpr std::array<bool, 256> WordBytes = [] {
    std::array<bool, 256> bytes{};
    for (int u = 0; u < 256; ++u)
        bytes[size_t(u)] = (u >= '0' && u <= '9') || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z') || u == '_' || u >= 0x80;
    return bytes;
}();

bool IsWordByte(char c) { return WordBytes[static_cast<unsigned char>(c)]; }

// The end of the run of bytes of one style that starts at `from` (before n).
size_t StyleRunEnd(const uint8_t* styleIds, size_t from, size_t n)
{
    const uint8_t id = styleIds[from];
    size_t i = from + 1;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(char(id));
    for (; i + 16 <= n; i += 16) {
        const __m128i ids = _mm_loadu_si128(reinterpret_cast<const __m128i*>(styleIds + i));
        if (const unsigned other = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(ids, wanted))) & 0xFFFFu)
            return i + size_t(std::countr_zero(other));
    }
#endif
    while (i < n && styleIds[i] == id)
        ++i;
    return i;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool SameWord(std::string_view a, std::string_view b, bool caseBlind)
{
    return caseBlind ? text::SameIgnoringAsciiCase(a, b) : a == b;
}

bool Holds(const std::vector<std::string>& words, std::string_view word, bool caseBlind)
{
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return SameWord(w, word, caseBlind); });
}

} // namespace

bool TFoldRules::FoldsAnything() const
{
    return !Brackets.empty() || !Openers.empty() || !Comments.empty() || Indentation || Tags || SectionStart != '\0';
}

TLineFolder::TLineFolder(TFoldRules rules) : FRules(std::move(rules))
{
    for (const auto& [open, close] : FRules.Brackets) {
        FOpens[static_cast<unsigned char>(open)] = FMarks[static_cast<unsigned char>(open)] = true;
        FCloses[static_cast<unsigned char>(close)] = FMarks[static_cast<unsigned char>(close)] = true;
    }
    if (FRules.Tags)
        FMarks['<'] = FMarks['/'] = FMarks['>'] = true;
    for (const auto* list : {&FRules.Openers, &FRules.Closers, &FRules.Middles})
        for (const std::string& word : *list) {
            if (word.empty())
                continue;
            const bool hashed = word[0] == '#' && word.size() > 1;
            const char first = hashed ? word[1] : word[0];
            const uint8_t kind = hashed ? HashedWordStart : PlainWordStart;
            FWordStarts[static_cast<unsigned char>(first)] |= kind;
            if (FRules.CaseBlind && ((first | 0x20) >= 'a' && (first | 0x20) <= 'z'))
                FWordStarts[static_cast<unsigned char>(first ^ 0x20)] |= kind;
            FMarks['#'] = FMarks['#'] || hashed;
        }
    for (size_t u = 0; u < 256; ++u) {
        FMarks[u] = FMarks[u] || (FWordStarts[u] & PlainWordStart) != 0;
        FInert[u] = FRules.StyleClasses[u] == scComment || FRules.StyleClasses[u] == scString;
    }
}

TLineFold TLineFolder::Fold(std::string_view text, const uint8_t* styleIds, uint32_t carry) const
{
    return FRules.Indentation ? FoldByIndentation(text, styleIds, carry) : FoldByMarkers(text, styleIds, carry);
}

// A line with text takes its indentation as its level; the last line with text before it
// heads a region when this one is indented deeper. Comment lines and lines that go on
// with a string from the line before are as blank lines.
TLineFold TLineFolder::FoldByIndentation(std::string_view text, const uint8_t* styleIds, uint32_t carry) const
{
    constexpr int32_t tabWidth = 8;
    int32_t indent = 0;
    size_t i = 0;
    for (; i < text.size() && IsBlank(text[i]); ++i)
        indent = text[i] == '\t' ? (indent / tabWidth + 1) * tabWidth : indent + 1;
    const int32_t previous = int32_t(carry & DepthMask);
    const uint32_t since = carry >> SinceShift;
    const bool blank = i == text.size() || ClassAt(styleIds, i) == scComment || ClassAt(styleIds, 0) == scString;
    if (blank)
        return {(FoldBase + previous) | WhiteFlag, since > 0 ? uint32_t(previous) | (std::min(since + 1, MaxSince) << SinceShift) : carry};
    indent = std::min(indent, MaxDepth);
    TLineFold fold{FoldBase + indent, uint32_t(indent) | (1u << SinceShift)};
    if (since > 0 && since < MaxSince) {
        fold.Earlier = int32_t(since);
        fold.EarlierLevel = (FoldBase + previous) | (indent > previous ? HeaderFlag : 0);
    }
    return fold;
}

// An opener from `from` to `end` is quiet before a word or mark of QuietBefore, or when it
// is one of QuietAfterLabel after a colon.
bool TLineFolder::QuietOpener(std::string_view text, size_t from, size_t end) const
{
    const bool blind = FRules.CaseBlind;
    if (!FRules.QuietBefore.empty()) {
        size_t next = end;
        while (next < text.size() && IsBlank(text[next]))
            ++next;
        size_t nextEnd = next;
        while (nextEnd < text.size() && IsWordByte(text[nextEnd]))
            ++nextEnd;
        if (next < text.size() && Holds(FRules.QuietBefore, text.substr(next, std::max(nextEnd, next + 1) - next), blind))
            return true;
    }
    if (!FRules.QuietAfterLabel.empty()) {
        size_t before = from;
        while (before > 0 && IsBlank(text[before - 1]))
            --before;
        if (before > 0 && text[before - 1] == ':' && Holds(FRules.QuietAfterLabel, text.substr(from, end - from), blind))
            return true;
    }
    return false;
}

int TLineFolder::WordKind(std::string_view word, bool& quiet) const
{
    const bool blind = FRules.CaseBlind;
    quiet = Holds(FRules.QuietAfter, word, blind);
    return Holds(FRules.Openers, word, blind) ? 1 : Holds(FRules.Closers, word, blind) ? 2 : Holds(FRules.Middles, word, blind) ? 3 : 0;
}

// The depth goes up at an opening mark and down at a closing one; the line's level is
// the depth it starts at, or the lowest it falls to when it opens again after ("} else {"),
// and it heads a region when it ends deeper than its level.
TLineFold TLineFolder::FoldByMarkers(std::string_view text, const uint8_t* styleIds, uint32_t carry) const
{
    int32_t depth = int32_t(carry & DepthMask);
    int32_t brackets = int32_t((carry >> BracketsShift) & DepthMask);
    bool commentOpen = (carry & CommentOpen) != 0, voidTagOpen = (carry & VoidTagOpen) != 0;
    int32_t start = depth;
    int32_t lowest = depth;
    auto open = [&] { depth = std::min(depth + 1, MaxDepth); };
    auto close = [&] {
        depth = std::max(depth - 1, 0);
        lowest = std::min(lowest, depth);
    };
    const size_t n = text.size();
    size_t first = 0;
    while (first < n && IsBlank(text[first]))
        ++first;
    const bool blank = first == n;
    const bool section = !blank && FRules.SectionStart != '\0' && text[first] == FRules.SectionStart
        && ClassAt(styleIds, first) == scCode;
    if (section)
        start = lowest = depth = brackets = 0;
    size_t quietEnd = std::string_view::npos;  // where a quiet word ended
    // The word from `from` opens, closes or does both when it is one of the lists (with
    // '#' before it when hashed); answers its end.
    auto countWord = [&](size_t from, bool hashed) {
        size_t end = from + 1;
        while (end < n && IsWordByte(text[end]))
            ++end;
        if (!(FWordStarts[static_cast<unsigned char>(text[from])] & (hashed ? HashedWordStart : PlainWordStart)))
            return end;
        const bool afterQuiet = quietEnd != std::string_view::npos
            && std::all_of(text.begin() + std::ptrdiff_t(quietEnd), text.begin() + std::ptrdiff_t(from), IsBlank);
        std::string word = hashed ? "#" : "";
        word.append(text.substr(from, end - from));
        bool quiet = false;
        const int wordKind = WordKind(word, quiet);
        if (wordKind == 1 && !afterQuiet && !QuietOpener(text, from, end))
            open();
        else if (wordKind == 2)
            close();
        else if (wordKind == 3) {
            close();
            open();
        }
        quietEnd = quiet ? end : std::string_view::npos;
        return end;
    };
    // comments and strings go by whole runs of a style, code up to the bytes that may begin
    // a mark
    for (size_t i = first; i < n;) {
        while (i < n && !FMarks[static_cast<unsigned char>(text[i])] && !FInert[styleIds[i]])
            ++i;
        if (i == n)
            break;
        const uint8_t kind = ClassAt(styleIds, i);
        if (kind == scComment) {
            size_t end = StyleRunEnd(styleIds, i, n);
            while (end < n && ClassAt(styleIds, end) == scComment)
                end = StyleRunEnd(styleIds, end, n);
            const std::string_view run = text.substr(i, end - i);
            for (const auto& [opening, closing] : FRules.Comments) {
                size_t body = 0;
                if (!commentOpen && !opening.empty() && run.starts_with(opening)) {
                    commentOpen = true;
                    open();
                    body = opening.size();
                }
                if (commentOpen && !closing.empty() && run.size() >= body + closing.size() && run.ends_with(closing)) {
                    commentOpen = false;
                    close();
                }
            }
            i = end;
            continue;
        }
        if (kind == scString) {
            i = StyleRunEnd(styleIds, i, n);
            continue;
        }
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (kind == scCode && FOpens[u]) {
            open();
            brackets = std::min(brackets + 1, MaxDepth);
        } else if (kind == scCode && FCloses[u]) {
            // one with none open closes nothing ("a)" of a shell's case)
            if (brackets > 0) {
                close();
                --brackets;
            }
        } else if (FRules.Tags && kind == scCode && (c == '<' || c == '/' || c == '>')) {
            const char next = i + 1 < n ? text[i + 1] : '\0';
            if (c == '<' && next == '/') {
                close();
                ++i;
            } else if (c == '<' && (IsWordByte(next) || next == ':')) {
                size_t nameEnd = i + 1;
                while (nameEnd < n && (IsWordByte(text[nameEnd]) || text[nameEnd] == ':' || text[nameEnd] == '-' || text[nameEnd] == '.'))
                    ++nameEnd;
                if (Holds(FRules.VoidTags, text.substr(i + 1, nameEnd - i - 1), FRules.CaseBlind))
                    voidTagOpen = true;
                else
                    open();
                i = nameEnd - 1;
            } else if (c == '/' && next == '>') {
                if (!voidTagOpen)
                    close();
                voidTagOpen = false;
                ++i;
            } else if (c == '>') {
                voidTagOpen = false;
            }
        } else if (c == '#') {
            // a word of the lists that begins with '#', blanks between allowed
            size_t word = i + 1;
            while (word < n && IsBlank(text[word]))
                ++word;
            if (word < n && IsWordByte(text[word])) {
                i = countWord(word, true);
                continue;
            }
        } else if (IsWordByte(c) && (i == 0 || !IsWordByte(text[i - 1]))) {
            size_t before = i;
            while (before > 0 && IsBlank(text[before - 1]))
                --before;
            i = countWord(i, before > 0 && text[before - 1] == '#');
            continue;
        }
        ++i;
    }
    if (section)
        depth = 1;
    const uint32_t nextCarry = uint32_t(depth) | (commentOpen ? CommentOpen : 0) | (voidTagOpen ? VoidTagOpen : 0)
        | uint32_t(brackets) << BracketsShift;
    if (blank)
        return {(FoldBase + start) | WhiteFlag, nextCarry};
    const int32_t level = lowest < start && depth > lowest ? lowest : start;
    return {(FoldBase + level) | (depth > level ? HeaderFlag : 0), nextCarry};
}

} // namespace memo

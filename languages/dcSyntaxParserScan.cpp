// Scanning one line: the line scanner selects the block of the start state's nesting
// chain, then reads token after token (after the block transitions possible at each
// position), writes each token's colour byte over its bytes and packs the end state.
// Outside comments and strings of a scheme without child blocks, the tokens that take no
// rule (blanks, unclaimed punctuation, plain identifiers and keywords) are read in a loop
// of their own. Laid out as block nesting, the tokens read inside comments, strings and
// directives, comment openers, the string, number and directive tests, keywords, the
// tokens that take no rule, identifiers, and the loop over a line (Run, which sees every
// token and packs the end state: the place for any other result of a line).
#include "languages/dcSyntaxParserTables.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace dcsyntax {

using namespace compiled;

namespace {

// Writes a token's colour byte over its bytes in a buffer with room for 16 bytes beyond the
// line: a wide store first; the bytes beyond a short token belong to the tokens that follow,
// which write them again.
constexpr size_t ColourSlack = 16;
inline void FillColours(uint8_t* colours, size_t start, size_t end, uint8_t style)
{
    const uint64_t wide = 0x0101010101010101ull * style;
    std::memcpy(colours + start, &wide, 8);
    std::memcpy(colours + start + 8, &wide, 8);
    if (end - start > 16)
        std::memset(colours + start + 16, style, end - start - 16);
}

class TLineScanner {
public:
    // Each colour byte c is written as colourOf[c].
    TLineScanner(const TCompiledScheme& scheme, std::vector<TBlockInfo>& stack, const uint8_t* colourOf)
        : FScheme(scheme), FStack(stack), FColourOf(colourOf)
    {
    }

    // Takes up the context of a state.
    void Enter(uint32_t state);
    // Scans a line in the context taken up or left by the line before, colouring a buffer of
    // its length and ColourSlack bytes; answers the end state, whose context it is left in.
    uint32_t Run(const uint8_t* text, size_t length, uint8_t* colours, TSyntaxParser* tokenSink,
                 std::string& tokenText);

private:
    // Block nesting
    [[gnu::always_inline]] void Select(uint32_t entry);
    bool Push(const TChildEntry& entry);
    void Pop() { Select(uint32_t(std::max(FStack[FEntry].Outer, 0))); }
    bool EndTest();
    void Transitions();

    // Tokens
    void ReadToken();
    void ReadMultiLineComment();
    void ReadString(const std::vector<TRule>& rules, uint8_t kind);
    void ReadDirectiveChars();
    // The first rule whose left delimiter stands at the position, with the delimiter's end.
    int32_t MatchingRule(const std::vector<TRule>& rules, size_t& end) const;
    size_t BlankRunsMatchEnd(const std::string& d) const;
    bool Open(const std::vector<TRule>& rules, int32_t index, uint32_t tokenState, uint8_t kind,
              size_t end);
    bool CommentTest();
    bool StringTest();
    bool NumberTest();
    bool PrefixedSuffixedNumber();
    bool PrefixedNumber();
    bool Suffix();
    bool DirectiveTest();
    bool IdentifierTest();
    // A token that takes no rule at end, moving end past it: a blank run, a run of unclaimed
    // punctuation, or an identifier that can have neither prefix nor suffix, perhaps a
    // keyword. The block and the text come as arguments, which stores of colours cannot
    // change; so do the styles of such tokens per TDispatch value and the mapping of the
    // keyword styles, which the caller may have mapped already.
    inline bool PlainToken(const TBlockTables& b, const uint8_t* text, size_t length, size_t& end,
                           uint8_t& kind, uint8_t& style, const uint8_t* plainStyles,
                           const uint8_t* keywordStyleOf) const;
    void ReadPlainTokens();
    // The set holding the word from start to end, -1: none. Words of a first byte and
    // length that no keyword has are passed over here.
    int32_t KeywordSet(size_t start, size_t end) const
    {
        const TKeywords& k = B->Keywords;
        if (k.BySearch)
            return KeywordSetBySearch(start, end);
        if (!(k.LengthsByFirst[B->Fold[s[start]]] & LengthBit(end - start)))
            return -1;
        return HashedKeywordSet(start, end);
    }
    int32_t HashedKeywordSet(size_t start, size_t end) const;
    [[gnu::noinline]] int32_t KeywordSetBySearch(size_t start, size_t end) const;

    // Comparisons
    bool Matches(size_t pos, const std::string& d, bool caseBlind) const
    {
        const size_t len = d.size();
        if (len == 0 || len > n - pos)
            return false;
        const uint8_t* p = s + pos;
        const uint8_t* q = reinterpret_cast<const uint8_t*>(d.data());
        if (p[0] != q[0] && (!caseBlind || LowerTable[p[0]] != LowerTable[q[0]]))
            return false;
        // Delimiters are short: compared here rather than by a call.
        if (!caseBlind) {
            for (size_t i = 1; i < len; ++i)
                if (p[i] != q[i])
                    return false;
            return true;
        }
        for (size_t i = 1; i < len; ++i)
            if (LowerTable[p[i]] != LowerTable[q[i]])
                return false;
        return true;
    }
    bool Matches(size_t pos, const std::string& d) const { return Matches(pos, d, B->CaseBlind); }
    bool Is(size_t pos, uint16_t cls) const { return pos < n && (B->Class[s[pos]] & cls); }
    bool Before(size_t pos, uint16_t cls) const { return pos > 0 && (B->Class[s[pos - 1]] & cls); }
    bool StartsWord(const std::string& d) const { return B->Class[uint8_t(d[0])] & cFirst; }
    // The word test of a delimiter that ends at end.
    bool WordEnds(const std::string& d, size_t end) const { return !StartsWord(d) || !Is(end, cOther); }
    size_t Span(size_t pos, uint16_t cls) const
    {
        while (pos < n && (B->Class[s[pos]] & cls))
            ++pos;
        return pos;
    }
    bool PlainNumber(size_t pos, size_t& end, uint8_t& kind) const;
    size_t FindExact(const std::string& d) const;
    void Take(size_t end, uint8_t kind, uint8_t style)
    {
        FPos = end;
        FKind = kind;
        FStyle = style;
    }
    void TakeKind(size_t end, uint8_t kind) { Take(end, kind, B->KindStyle[kind]); }
    void Fill(size_t start, size_t end, uint8_t style) { FillColours(FColours, start, end, FColourOf[style]); }

    const TCompiledScheme& FScheme;
    std::vector<TBlockInfo>& FStack;
    const uint8_t* const FColourOf;
    const uint8_t* s = nullptr;
    size_t n = 0;
    uint8_t* FColours = nullptr;

    const TBlockTables* B = nullptr;
    uint32_t FBlockIndex = 0;
    uint32_t FEntry = 0;
    int32_t FDelimiter = 0;
    bool FPartOfBlock = false;
    bool FCaseSensitive = false;
    uint32_t FTokenState = 0;
    uint32_t FItem = 0;
    uint8_t FKind = 0;
    uint8_t FStyle = 0;
    size_t FPos = 0;
    bool FDirectiveAllowed = true;
    bool FFullLineAllowed = true;
    bool FDirectiveSeen = false;
    bool FCloseString = false;
};

inline void TLineScanner::Select(uint32_t entry)
{
    if (entry >= FStack.size())
        entry = 0;
    const TBlockInfo& info = FStack[entry];
    FEntry = entry;
    FBlockIndex = uint32_t(info.BlockIndex);
    B = &FScheme.Blocks[FBlockIndex];
    FTokenState = tsNone;
    FDelimiter = info.DelimiterIndex;
    FCaseSensitive = !B->CaseBlind;
    if (FBlockIndex != 0)
        FPartOfBlock = B->Delimiters[size_t(FDelimiter)].DelimitersArePartOfBlock;
}

bool TLineScanner::Push(const TChildEntry& entry)
{
    const int32_t outer = int32_t(FEntry);
    for (size_t i = 0; i < FStack.size(); ++i) {
        const TBlockInfo& info = FStack[i];
        if (info.Outer == outer && info.BlockIndex == entry.Block &&
            info.DelimiterIndex == entry.DelimiterIndex) {
            Select(uint32_t(i));
            return true;
        }
    }
    if (FStack.size() >= TSyntaxParser::MaxStackEntries)
        return false;
    FStack.push_back({entry.Block, entry.DelimiterIndex, outer});
    Select(uint32_t(FStack.size() - 1));
    return true;
}

bool TLineScanner::EndTest()
{
    if (FBlockIndex == 0)
        return false;
    const std::string& right = B->Delimiters[size_t(FDelimiter)].RightDelimiter;
    if (right.empty())
        return false;
    if (FPartOfBlock) {
        if (FPos < right.size())
            return false;
        const size_t start = FPos - right.size();
        if (!Matches(start, right) || (StartsWord(right) && Before(start, cOther)))
            return false;
    } else {
        if (!Matches(FPos, right, FScheme.RootCaseBlind) ||
            (StartsWord(right) && Is(FPos + right.size(), cOther)))
            return false;
    }
    Pop();
    return true;
}

void TLineScanner::Transitions()
{
    // Passes at one position. The current block may end here, once: one closing delimiter
    // leaves one block. Then, and after every block entered by a delimiter that ends here,
    // the ways into the children of the block now current are tried; after leaving a
    // block, only those whose delimiter starts here, as the text before belongs to the
    // block left.
    bool mayEnd = true, left = false;
    [[maybe_unused]] size_t passes = 0;
    for (;;) {
        // A pass that repeats has left a block or entered one deeper, and the chains are at
        // most MaxStackEntries deep.
        assert(++passes <= 2 * TSyntaxParser::MaxStackEntries && "block transitions end");
        if (mayEnd && EndTest()) {
            mayEnd = false;
            left = true;
            continue;
        }
        mayEnd = false;
        const TBlockTables& b0 = *B;
        bool enteredOuter = false;
        // A delimiter that ends here ends with the character before, and one that starts
        // here starts with the character here.
        if (!left && FPos > 0 && (b0.Class[s[FPos - 1]] & eOuterEntry))
            for (const TChildEntry& entry : b0.OuterEntries) {
                const std::string& d = entry.Delimiter;
                if (d.empty() || d.size() > FPos)
                    continue;
                const size_t start = FPos - d.size();
                if (!Matches(start, d, b0.CaseBlind))
                    continue;
                if ((b0.Class[uint8_t(d[0])] & cFirst) && start > 0 && (b0.Class[s[start - 1]] & cOther))
                    continue;
                if (Push(entry)) {
                    enteredOuter = true;
                    break;
                }
            }
        if (enteredOuter) {
            if (EndTest())
                return;  // left at once
            continue;
        }
        if (FPos == n || !(b0.Class[s[FPos]] & sInnerEntry))
            return;
        for (const TChildEntry& entry : b0.InnerEntries) {
            const std::string& d = entry.Delimiter;
            if (!Matches(FPos, d, !FCaseSensitive))
                continue;
            const size_t end = FPos + d.size();
            if ((b0.Class[uint8_t(d[0])] & cFirst) && end < n && (b0.Class[s[end]] & cOther))
                continue;
            if (Push(entry))
                return;  // its delimiter is its first token
        }
        return;
    }
}

size_t TLineScanner::FindExact(const std::string& d) const
{
    // Occurrences come in the order of their last characters, which are searched for: a
    // closing delimiter's last character is the rarer one inside comments and strings.
    const size_t length = d.size();
    if (length == 0 || length > n - FPos)
        return std::string::npos;
    const uint8_t last = uint8_t(d.back());
    const uint8_t* from = s + FPos + length - 1;
    const uint8_t* const end = s + n;
    while (from < end) {
        const auto* hit = static_cast<const uint8_t*>(std::memchr(from, last, size_t(end - from)));
        if (!hit)
            return std::string::npos;
        const uint8_t* start = hit - (length - 1);
        if (std::memcmp(start, d.data(), length - 1) == 0)
            return size_t(start - s);
        from = hit + 1;
    }
    return std::string::npos;
}

void TLineScanner::ReadMultiLineComment()
{
    const TRule& rule = B->MultiLineComments[FItem];
    const std::string& right = rule.Right;
    const size_t found = FindExact(right);
    if (found != std::string::npos &&
        !(StartsWord(right) && (Is(found + right.size(), cOther) || Before(found, cOther)))) {
        const size_t end = found + right.size();
        FTokenState = FDirectiveSeen && end < n ? tsDirective : tsNone;
        Take(end, tkMultiLineComment, rule.Style);
    } else {
        Take(n, tkMultiLineComment, rule.Style);
    }
}

void TLineScanner::ReadString(const std::vector<TRule>& rules, uint8_t kind)
{
    const TRule& rule = rules[FItem];
    const std::string& right = rule.Right;
    const size_t found = FindExact(right);
    if (found == std::string::npos ||
        (StartsWord(right) && (Is(found + right.size(), cOther) || Before(found, cOther)))) {
        if (FTokenState == tsSingleLineString &&
            !(B->MetaWrapsLines && s[n - 1] == B->MetaSymbol))
            FCloseString = true;
        Take(n, kind, rule.Style);
        return;
    }
    if (B->MetaSymbol >= 0 && found > FPos && s[found - 1] == B->MetaSymbol) {
        size_t metas = 0;
        for (size_t q = found; q > FPos && s[q - 1] == B->MetaSymbol; --q)
            ++metas;
        if (metas % 2 == 1) {
            const size_t end = found + 1;
            if (FTokenState == tsSingleLineString && end >= n)
                FTokenState = tsNone;
            Take(end, kind, rule.Style);
            return;
        }
    }
    FTokenState = tsNone;
    Take(found + right.size(), kind, rule.Style);
}

void TLineScanner::ReadDirectiveChars()
{
    // Characters that cannot start a comment are one directive token each; taking their
    // run at once gives the same colours, flags and token texts.
    size_t end = FPos + 1;
    while (end < n && !(B->Class[s[end]] & sComment))
        ++end;
    if (end == n && !(B->MetaWrapsLines && s[n - 1] == B->MetaSymbol))
        FTokenState = tsNone;
    TakeKind(end, tkDirective);
}

size_t TLineScanner::BlankRunsMatchEnd(const std::string& d) const
{
    // Each run of blanks inside the delimiter (which neither starts nor ends with one)
    // stands for a run of one or more spaces and tabs; the other characters compare as in
    // Matches.
    const bool caseBlind = B->CaseBlind;
    size_t p = FPos;
    for (size_t i = 0; i < d.size(); ++i) {
        const uint8_t c = uint8_t(d[i]);
        if (IsSpaceOrTab(c)) {
            if (p == n || !IsSpaceOrTab(s[p]))
                return std::string::npos;
            while (p < n && IsSpaceOrTab(s[p]))
                ++p;
            while (i + 1 < d.size() && IsSpaceOrTab(uint8_t(d[i + 1])))
                ++i;
            continue;
        }
        if (p == n || (s[p] != c && (!caseBlind || LowerTable[s[p]] != LowerTable[c])))
            return std::string::npos;
        ++p;
    }
    return p;
}

int32_t TLineScanner::MatchingRule(const std::vector<TRule>& rules, size_t& end) const
{
    for (size_t i = 0; i < rules.size(); ++i) {
        const std::string& left = rules[i].Left;
        if (rules[i].BlankRuns)
            end = BlankRunsMatchEnd(left);
        else
            end = Matches(FPos, left) ? FPos + left.size() : std::string::npos;
        if (end != std::string::npos && WordEnds(left, end))
            return int32_t(i);
    }
    return -1;
}

bool TLineScanner::Open(const std::vector<TRule>& rules, int32_t index, uint32_t tokenState,
                        uint8_t kind, size_t end)
{
    const TRule& rule = rules[size_t(index)];
    FTokenState = tokenState;
    FItem = uint32_t(index);
    Take(end, kind, rule.Style);
    return true;
}

bool TLineScanner::CommentTest()
{
    const TBlockTables& b = *B;
    int32_t i = -1;
    size_t end = 0;
    if ((i = MatchingRule(b.MultiLineComments, end)) >= 0)
        return Open(b.MultiLineComments, i, tsMultiLineComment, tkMultiLineComment, end);
    if (FFullLineAllowed && (i = MatchingRule(b.FullLineComments, end)) >= 0)
        return Open(b.FullLineComments, i, tsNone, tkFullLineComment, n);
    if ((i = MatchingRule(b.SingleLineComments, end)) >= 0)
        return Open(b.SingleLineComments, i, tsNone, tkSingleLineComment, n);
    return false;
}

bool TLineScanner::StringTest()
{
    const TBlockTables& b = *B;
    int32_t i = -1;
    size_t end = 0;
    if ((i = MatchingRule(b.MultiLineStrings, end)) >= 0)
        return Open(b.MultiLineStrings, i, tsMultiLineString, tkMultiLineString, end);
    for (size_t r = 0; r < b.SingleLineStrings.size(); ++r) {
        // Its own word test: a word-like delimiter whose last character continues a
        // word must not be followed by one.
        const std::string& left = b.SingleLineStrings[r].Left;
        if (!Matches(FPos, left))
            continue;
        end = FPos + left.size();
        if (StartsWord(left) && (b.Class[uint8_t(left.back())] & cOther) && Is(end, cOther))
            continue;
        const TRule& rule = b.SingleLineStrings[r];
        if (rule.Right.empty()) {
            // A character code, such as #13: the delimiter and the hexadecimal digits after it.
            FTokenState = tsNone;
            FItem = uint32_t(r);
            Take(Span(end, cHex), tkSingleLineString, rule.Style);
            return true;
        }
        return Open(b.SingleLineStrings, int32_t(r), end < n ? tsSingleLineString : tsNone,
                    tkSingleLineString, end);
    }
    return false;
}

bool TLineScanner::PlainNumber(size_t pos, size_t& end, uint8_t& kind) const
{
    size_t p = Span(pos, cDigit);
    if (p == pos)
        return false;
    kind = tkInteger;
    if (p < n && s[p] == '.') {
        p = Span(p + 1, cDigit);
        kind = tkFloat;
    }
    if (p < n && (s[p] == 'e' || s[p] == 'E')) {
        size_t q = p + 1;
        if (q < n && (s[q] == '+' || s[q] == '-'))
            ++q;
        const size_t digits = Span(q, cDigit);
        if (digits > q) {
            p = digits;
            kind = tkFloat;
        }
    }
    end = p;
    return true;
}

bool TLineScanner::PrefixedNumber()
{
    if (!Is(FPos, sNumPrefix))
        return false;
    const std::vector<TRule>& prefixes = B->NumPrefixes;
    for (size_t i = 0; i < prefixes.size(); ++i) {
        if (!Matches(FPos, prefixes[i].Left))
            continue;
        const size_t start = FPos + prefixes[i].Left.size();
        size_t end = start;
        uint8_t kind = tkHex;
        if (PlainNumber(start, end, kind)) {
            if (kind == tkInteger) {
                const size_t hex = Span(end, cHex);
                if (hex > end) {
                    end = hex;
                    kind = tkHex;
                }
            }
        } else {
            end = Span(start, cHex);
        }
        if (end > start) {
            FTokenState = tsNone;
            FItem = uint32_t(i);
            TakeKind(end, kind);
        } else {
            TakeKind(start, tkSymbol);
        }
        return true;
    }
    return false;
}

bool TLineScanner::Suffix()
{
    if (!Is(FPos, sNumSuffix))
        return false;
    const std::vector<TRule>& suffixes = B->NumSuffixes;
    for (size_t i = 0; i < suffixes.size(); ++i)
        if (Matches(FPos, suffixes[i].Left)) {
            FPos += suffixes[i].Left.size();
            FTokenState = tsNone;
            FItem = uint32_t(i);
            return true;
        }
    return false;
}

bool TLineScanner::PrefixedSuffixedNumber()
{
    const TBlockTables& b = *B;
    if (b.ComposedNumbers) {
        if (PrefixedNumber()) {
            if (Suffix())
                while (b.MultipleNumSuffixes && Suffix()) {
                }
            return true;
        }
    } else {
        for (size_t i = 0; i < b.NumPairs.size(); ++i) {
            const TRule& pair = b.NumPairs[i];
            if (pair.Right.empty() || !Matches(FPos, pair.Left))
                continue;
            const size_t digits = FPos + pair.Left.size();
            const size_t end = Span(digits, cHex);
            if (end > digits && Matches(end, pair.Right)) {
                FTokenState = tsNone;
                FItem = uint32_t(i);
                TakeKind(end + pair.Right.size(), tkHex);
                return true;
            }
        }
    }
    if (!b.ComposedNumbers && PrefixedNumber())
        return true;
    if (b.SuffixedNumbers && Is(FPos, cDigit)) {
        const size_t start = FPos;
        size_t end = start;
        uint8_t kind = tkInteger;
        PlainNumber(start, end, kind);
        FPos = end;
        if (Suffix())
            while (b.MultipleNumSuffixes && Suffix()) {
            }
        TakeKind(FPos, kind);  // without a suffix, the plain number
        return true;
    }
    return false;
}

bool TLineScanner::NumberTest()
{
    if (!B->UseNumbers) {
        if (!Is(FPos, cDigit))
            return false;
        TakeKind(Span(FPos, cDigit), tkInteger);
        return true;
    }
    if (PrefixedSuffixedNumber())
        return true;
    size_t end = FPos;
    uint8_t kind = tkInteger;
    if (!PlainNumber(FPos, end, kind))
        return false;
    TakeKind(end, kind);
    return true;
}

bool TLineScanner::DirectiveTest()
{
    if (!Matches(FPos, B->DirectivePrefix))
        return false;
    FDirectiveSeen = true;
    const size_t end = FPos + B->DirectivePrefix.size();
    if (end < n)
        FTokenState = tsDirective;
    TakeKind(end, tkDirective);
    return true;
}

int32_t TLineScanner::HashedKeywordSet(size_t start, size_t end) const
{
    const TKeywords& k = B->Keywords;
    const size_t length = end - start;
    const uint8_t* const text = s + start;
    const uint64_t key = KeywordKey(text, length, B->CaseBlind, n - start >= 8);
    const size_t mask = k.Slots.size() - 1;
    for (size_t i = KeywordSlot(key, length, k.Shift); k.Slots[i].Length != 0; i = (i + 1) & mask) {
        const TKeywords::TSlot& slot = k.Slots[i];
        if (slot.Key != key || slot.Length != length)
            continue;
        const uint8_t* fold = B->Fold;
        const uint8_t* rest = reinterpret_cast<const uint8_t*>(k.Pool.data()) + slot.Rest;
        size_t j = 8;
        while (j < length && fold[text[j]] == rest[j - 8])
            ++j;
        if (j >= length)
            return int32_t(slot.Set);
    }
    return -1;
}

int32_t TLineScanner::KeywordSetBySearch(size_t start, size_t end) const
{
    const TKeywords& k = B->Keywords;
    std::string framed = ",";
    for (size_t i = start; i < end; ++i)
        framed += char(B->Fold[s[i]]);
    framed += ',';
    for (size_t set = 0; set < k.Strings.size(); ++set)
        if (k.Strings[set][uint8_t(framed[1])].find(framed) != std::string::npos)
            return int32_t(set);
    return -1;
}

// The class of the bytes that continue a token of each TDispatch value but dGeneral.
constexpr uint16_t RunClasses[] = {0, cBlank, cUnclaimed, cOther};

bool TLineScanner::PlainToken(const TBlockTables& b, const uint8_t* text, size_t length, size_t& end,
                              uint8_t& kind, uint8_t& style, const uint8_t* plainStyles,
                              const uint8_t* keywordStyleOf) const
{
    static constexpr uint8_t kinds[] = {tkText, tkText, tkSymbol, tkIdentifier};
    const size_t pos = end;
    const uint8_t type = b.Dispatch[text[pos]];
    if (type == dGeneral)
        return false;
    // A loop of its own for identifiers, whose lengths vary most, so that the ends of
    // their runs and of blank runs are foreseen apart.
    const auto span = [&](uint16_t run) {
        size_t p = pos + 1;
        while (p < length && (b.Class[text[p]] & run))
            ++p;
        return p;
    };
    kind = kinds[type];
    style = plainStyles[type];
    if (type != dIdentifier) {
        end = span(RunClasses[type]);
        return true;
    }
    end = span(cOther);
    const int32_t set = KeywordSet(pos, end);
    if (set >= 0) {
        kind = tkKeyword;
        style = keywordStyleOf[b.Keywords.SetStyles[size_t(set)]];
    }
    return true;
}

void TLineScanner::ReadPlainTokens()
{
    // Outside any token in a block without children, the tokens that take no rule are
    // read and written here in one loop, until a byte that may start a rule.
    const TBlockTables& b = *B;
    const uint8_t* const text = s;
    const size_t length = n;
    uint8_t* const colours = FColours;
    const uint8_t* const colourOf = FColourOf;
    const std::array<uint8_t, 4> plainColours = {colourOf[b.PlainStyles[0]], colourOf[b.PlainStyles[1]],
                                                 colourOf[b.PlainStyles[2]], colourOf[b.PlainStyles[3]]};
    size_t pos = FPos;
    bool onlyText = true;
    while (pos < length) {
        size_t end = pos;
        uint8_t kind = tkText, style = 0;
        if (!PlainToken(b, text, length, end, kind, style, plainColours.data(), colourOf))
            break;
        assert(end > pos && "every token advances the position");
        FillColours(colours, pos, end, style);
        onlyText = onlyText && kind == tkText;
        pos = end;
    }
    FPos = pos;
    if (!onlyText)
        FDirectiveAllowed = FFullLineAllowed = false;
}

bool TLineScanner::IdentifierTest()
{
    const TBlockTables& b = *B;
    const size_t start = FPos;
    size_t pos = start;
    bool found = false;
    const auto identifierRun = [&](size_t at) { return Is(at, cFirst) ? Span(at + 1, cOther) : at; };

    for (size_t i = 0; i < b.IdentPairs.size() && !found; ++i) {
        const TRule& pair = b.IdentPairs[i];
        if (pair.Right.empty() || !Matches(start, pair.Left) ||
            !WordEnds(pair.Left, start + pair.Left.size()))
            continue;
        const size_t runStart = start + pair.Left.size();
        const size_t runEnd = identifierRun(runStart);
        if (runEnd > runStart && Matches(runEnd, pair.Right) &&
            WordEnds(pair.Right, runEnd + pair.Right.size())) {
            pos = runEnd + pair.Right.size();
            FItem = uint32_t(i);
            found = true;
        }
    }
    if (!found)
        for (size_t i = 0; i < b.IdentPrefixes.size() && !found; ++i) {
            const TRule& prefix = b.IdentPrefixes[i];
            if (!Matches(pos, prefix.Left) || !WordEnds(prefix.Left, pos + prefix.Left.size()))
                continue;
            pos += prefix.Left.size();
            const size_t runEnd = identifierRun(pos);
            if (runEnd > pos) {
                pos = runEnd;
                FItem = uint32_t(i);
                found = true;
            } else {
                FKind = tkSymbol;
            }
        }
    if (!found) {
        const size_t runEnd = identifierRun(pos);
        if (runEnd > pos) {
            pos = runEnd;
            found = true;
            for (size_t i = 0; i < b.IdentSuffixes.size(); ++i) {
                const TRule& suffix = b.IdentSuffixes[i];
                if (Matches(pos, suffix.Left) && WordEnds(suffix.Left, pos + suffix.Left.size())) {
                    pos += suffix.Left.size();
                    FItem = uint32_t(i);
                    break;
                }
            }
        }
    }
    if (!found)
        return false;
    FTokenState = tsNone;
    FPos = pos;
    const int32_t set = KeywordSet(start, pos);
    if (set >= 0)
        Take(pos, tkKeyword, b.Keywords.SetStyles[size_t(set)]);
    else
        TakeKind(pos, tkIdentifier);
    return true;
}

void TLineScanner::ReadToken()
{
    switch (FTokenState) {
    case tsMultiLineComment:
        ReadMultiLineComment();
        return;
    case tsSingleLineString:
        ReadString(B->SingleLineStrings, tkSingleLineString);
        return;
    case tsMultiLineString:
        ReadString(B->MultiLineStrings, tkMultiLineString);
        return;
    case tsDirective:
        if ((B->Class[s[FPos]] & sComment) && CommentTest())
            return;
        ReadDirectiveChars();
        return;
    default:
        break;
    }
    size_t end = FPos;
    uint8_t kind = tkText, style = 0;
    if (PlainToken(*B, s, n, end, kind, style, B->PlainStyles.data(), IdentityTable.data())) {
        Take(end, kind, style);
        return;
    }
    const uint8_t c = s[FPos];
    const uint16_t cls = B->Class[c];
    if ((cls & sComment) && CommentTest())
        return;
    if ((cls & sString) && StringTest())
        return;
    if ((cls & sNumber) && NumberTest())
        return;
    if ((cls & sDirective) && FDirectiveAllowed && DirectiveTest())
        return;
    if ((cls & sIdent) && IdentifierTest())
        return;
    TakeKind(FPos + 1, (cls & cPunct) ? uint8_t(tkSymbol) : FKind);
}

void TLineScanner::Enter(uint32_t startState)
{
    // The block's fields come from the stack entry, which also holds delimiter indices
    // beyond the state's six bits; the state's copies of them are not read.
    const TLineState state = TLineState::Unpack(startState);
    Select(state.StackEntry);
    FTokenState = state.TokenState;
    FItem = state.Item;
    // A state that names no rule of this block starts outside any token.
    const bool valid = (FTokenState == tsMultiLineComment && FItem < B->MultiLineComments.size()) ||
        (FTokenState == tsSingleLineString && FItem < B->SingleLineStrings.size()) ||
        (FTokenState == tsMultiLineString && FItem < B->MultiLineStrings.size()) ||
        FTokenState == tsDirective || FTokenState == tsNone;
    if (!valid)
        FTokenState = tsNone;
}

uint32_t TLineScanner::Run(const uint8_t* text, size_t length, uint8_t* colours, TSyntaxParser* tokenSink,
                           std::string& tokenText)
{
    s = text;
    n = length;
    FColours = colours;
    FPos = 0;
    FKind = tkText;
    FStyle = 0;
    FDirectiveAllowed = FFullLineAllowed = true;
    tokenText.clear();  // gathered on this line only
    // A directive continued from the line before goes on after a comment in it.
    FDirectiveSeen = FTokenState == tsDirective;

    const bool mayNest = FScheme.MayNest;
    const bool plainRuns = !mayNest && !tokenSink;
    for (;;) {
        if (FPos < n)
            FKind = tkText;
        if (FTokenState == tsNone && mayNest)
            Transitions();
        if (FCloseString) {
            FCloseString = false;
            FTokenState = tsNone;
        }
        if (FTokenState == tsNone && plainRuns)
            ReadPlainTokens();
        if (FPos >= n)
            break;
        const size_t start = FPos;
        const uint32_t stateBefore = FTokenState;
        ReadToken();
        assert(FPos > start && "every token advances the position");
        FDirectiveAllowed = FDirectiveAllowed && FKind <= tkDirective;
        FFullLineAllowed = FFullLineAllowed && FKind == tkText;
        Fill(start, FPos, FStyle);
        if (tokenSink) {
            const char* token = reinterpret_cast<const char*>(s + start);
            if (stateBefore == tsNone)
                tokenText.assign(token, FPos - start);
            else
                tokenText.append(token, FPos - start);
            if (FTokenState == tsNone)
                tokenSink->OnGetToken(*tokenSink, FKind, tokenText);
        }
    }

    // Equal contexts give equal states: the block's fields follow from the stack entry
    // (and are 0 for the root, so that the root outside any token is state 0), and the
    // item counts only while it names the rule of an open comment or string.
    TLineState end;
    end.StackEntry = FEntry;
    if (FBlockIndex != 0) {
        end.PartOfBlock = FPartOfBlock;
        end.CaseSensitive = FCaseSensitive;
        end.DelimiterIndex = uint32_t(FDelimiter);
    }
    end.TokenState = FTokenState;
    const bool openRule = FTokenState == tsMultiLineComment || FTokenState == tsSingleLineString ||
                          FTokenState == tsMultiLineString;
    end.Item = openRule ? FItem : 0;
    return end.Pack();
}

// A line is coloured in a buffer of its own, with room for wide stores beyond its end and
// apart from where the text lies (colour stores at the text's own offsets within a page
// would hold up the reading of the text that follows them): on the stack for a line of
// common length.
constexpr size_t LineBufferSize = 1024;
uint8_t* LineBuffer(uint8_t* onStack, size_t length, std::vector<uint8_t>& longLineColours)
{
    if (length + ColourSlack <= LineBufferSize)
        return onStack;
    if (longLineColours.size() < length + ColourSlack)
        longLineColours.resize(length + ColourSlack);
    return longLineColours.data();
}

} // namespace

uint32_t ScanLine(const TCompiledScheme& scheme, std::vector<TBlockInfo>& stack, const uint8_t* text,
                  size_t length, uint32_t startState, const TColourOutput& out, TSyntaxParser* tokenSink,
                  std::string& tokenText, std::vector<uint8_t>& longLineColours)
{
    uint8_t buffer[LineBufferSize];
    uint8_t* const to = LineBuffer(buffer, length, longLineColours);
    // The slots are written at once unless the identifiers are asked for too.
    const bool slotsAlone = out.SlotOf && !out.Ids;
    TLineScanner scanner(scheme, stack, slotsAlone ? out.SlotOf : IdentityTable.data());
    scanner.Enter(startState);
    const uint32_t end = scanner.Run(text, length, to, tokenSink, tokenText);
    if (!out.SlotOf || slotsAlone) {
        std::memcpy(out.Colours, to, length);
        return end;
    }
    std::memcpy(out.Ids, to, length);
    uint8_t* const cells = out.Colours;  // held here, where the stores cannot change them
    const uint8_t* const slotOf = out.SlotOf;
    for (size_t i = 0; i < length; ++i)
        cells[i] = slotOf[to[i]];
    return end;
}

uint32_t ScanLines(const TCompiledScheme& scheme, std::vector<TBlockInfo>& stack, const uint8_t* text,
                   const memo::TLineSpan* lines, size_t count, uint32_t startState, const uint8_t* slotOf,
                   uint8_t* cells, uint32_t* endStates, TSyntaxParser* tokenSink, std::string& tokenText,
                   std::vector<uint8_t>& longLineColours)
{
    uint8_t buffer[LineBufferSize];
    // Each line ends in the context in which the next one starts: the scanner stays in it.
    TLineScanner scanner(scheme, stack, slotOf);
    scanner.Enter(startState);
    uint32_t state = startState;
    for (size_t i = 0; i < count; ++i) {
        const memo::TLineSpan& line = lines[i];
        if (line.Length != 0) {
            const uint8_t* const at = text + line.Start;
            uint8_t* const out = cells + line.Start;
            const size_t length =
                LengthBeforeNul(reinterpret_cast<const char*>(at), line.Length, line.HasNul);
            if (length < line.Length)
                std::memset(out + length, slotOf[0], line.Length - length);
            uint8_t* const to = LineBuffer(buffer, length, longLineColours);
            state = scanner.Run(at, length, to, tokenSink, tokenText);
            std::memcpy(out, to, length);
        }
        if (endStates)
            endStates[i] = state;
    }
    return state;
}

} // namespace dcsyntax

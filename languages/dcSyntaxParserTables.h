#pragma once

#include "languages/dcSyntaxParser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The tables a scheme compiles into (dcSyntaxParserCompile.cpp) and the line scanner reads
// (dcSyntaxParserScan.cpp): per block, a class for every byte, the switched-on rules, the
// hashed keywords and the ways into and out of child blocks.
namespace dcsyntax {
namespace compiled {

// Character classes of a compiled block, and the tests that may start at a character.
enum : uint16_t {
    cFirst = 1 << 0,      // FirstIdentChars
    cOther = 1 << 1,      // OtherIdentChars
    cDigit = 1 << 2,
    cHex = 1 << 3,
    cPunct = 1 << 4,
    cBlank = 1 << 5,      // codes 1..32
    cUnclaimed = 1 << 6,  // a punctuation character that no rule of the scheme uses
    sComment = 1 << 7,    // a switched-on comment delimiter may start here
    sString = 1 << 8,
    sNumber = 1 << 9,
    sDirective = 1 << 10,
    sIdent = 1 << 11,
    sInnerEntry = 1 << 12,   // a delimiter drawn by a child block may start here
    eOuterEntry = 1 << 13,   // a delimiter drawn by this block may end with this character
    sNumPrefix = 1 << 14,    // a number prefix may start here
    sNumSuffix = 1 << 15,    // a number suffix may start here
};

constexpr std::array<uint8_t, 256> MakeLowerTable()
{
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[size_t(c)] = uint8_t(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return t;
}
inline constexpr std::array<uint8_t, 256> LowerTable = MakeLowerTable();

constexpr std::array<uint8_t, 256> MakeIdentityTable()
{
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[size_t(c)] = uint8_t(c);
    return t;
}
inline constexpr std::array<uint8_t, 256> IdentityTable = MakeIdentityTable();

// A compiled rule: its delimiters and the colour byte of its tokens.
struct TRule {
    std::string Left;
    std::string Right;
    uint8_t Style = 0;
    bool BlankRuns = false;  // a comment opener with a blank inside: it matches runs of blanks
};

// A way into a child block from the block that holds the list.
struct TChildEntry {
    std::string Delimiter;
    int32_t Block = 0;
    int32_t DelimiterIndex = 0;
};

inline bool IsSpaceOrTab(uint8_t c) { return c == ' ' || c == '\t'; }

// Keywords of a block: every keyword with the number of the first switched-on set that
// holds it, hashed. Blocks whose keywords or identifiers may hold a comma search the
// comma-framed strings per first character instead, which is what decides there.
struct TKeywords {
    // A word's first eight bytes (folded, zero beyond its end), its length, the first set
    // holding it and where its bytes beyond the eighth begin in Pool.
    struct TSlot {
        uint64_t Key = 0;
        uint32_t Length = 0;  // 0: an empty slot
        uint32_t Set = 0;
        uint32_t Rest = 0;
    };
    std::vector<TSlot> Slots;  // a power of two in size, at most an eighth used, so that most words meet an empty slot first; empty when no keyword
    uint32_t Shift = 0;        // 64 minus the bits of a slot index
    // Per folded first byte, the lengths of the words starting with it: bit L-1 for length
    // L, bit 63 for 64 and longer.
    std::array<uint64_t, 256> LengthsByFirst{};
    std::string Pool;
    bool BySearch = false;
    std::vector<std::array<std::string, 256>> Strings;  // per set, when BySearch
    std::vector<uint8_t> SetStyles;
};

// How a character is read in token state 0: which test comes first.
enum TDispatch : uint8_t { dGeneral, dBlank, dUnclaimed, dIdentifier };

struct TBlockTables {
    std::array<uint16_t, 256> Class{};
    std::array<uint8_t, 256> Dispatch{};
    const uint8_t* Fold = nullptr;  // keyword comparison: lower case or exact
    // The switches that rule lists cannot carry; a list holds no rule while its feature is
    // switched off, and the directive prefix is empty then.
    bool CaseBlind = true;
    int16_t MetaSymbol = -1;       // -1: none
    bool MetaWrapsLines = false;   // a meta symbol at the line end continues a string or directive
    bool UseNumbers = false;       // numbers beyond runs of digits
    bool ComposedNumbers = false;  // prefixed numbers take the suffixes
    bool SuffixedNumbers = false;
    bool MultipleNumSuffixes = false;
    std::string DirectivePrefix;
    std::vector<TRule> SingleLineComments, MultiLineComments, FullLineComments,
        SingleLineStrings, MultiLineStrings, NumPrefixes, NumSuffixes, NumPairs,
        IdentPrefixes, IdentSuffixes, IdentPairs;
    TKeywords Keywords;
    std::vector<TChildEntry> OuterEntries;  // delimiters drawn by this block
    std::vector<TChildEntry> InnerEntries;  // delimiters drawn by the child
    std::vector<TDelimiters> Delimiters;    // this block's own BlockDelimiters
    std::array<uint8_t, 13> KindStyle{};
    std::array<uint8_t, 4> PlainStyles{};  // per TDispatch: of blanks, unclaimed runs, identifiers
};

// The key of a word: its first eight bytes, zero beyond its length, with A-Z in lower case
// when caseBlind (as LowerTable folds). Reads eight bytes from word when wide.
inline uint64_t KeywordKey(const uint8_t* word, size_t length, bool caseBlind, bool wide)
{
    uint64_t key = 0;
    if (wide) {
        std::memcpy(&key, word, 8);
        if (length < 8)
            key &= (uint64_t(1) << (8 * length)) - 1;
    } else {
        for (size_t i = 0; i < length && i < 8; ++i)
            key |= uint64_t(word[i]) << (8 * i);
    }
    if (caseBlind) {
        // bytes below 0x80 from 'A' to 'Z' gain 0x20
        const uint64_t low = key & 0x7F7F7F7F7F7F7F7Full;
        const uint64_t fromA = low + 0x3F3F3F3F3F3F3F3Full, beyondZ = low + 0x2525252525252525ull;
        key |= (fromA & ~beyondZ & ~key & 0x8080808080808080ull) >> 2;
    }
    return key;
}

inline uint64_t LengthBit(size_t length) { return uint64_t(1) << (std::min<size_t>(length, 64) - 1); }

inline size_t KeywordSlot(uint64_t key, size_t length, uint32_t shift)
{
    return size_t(((key ^ length) * 0x9E3779B97F4A7C15ull) >> shift);
}

} // namespace compiled

struct TCompiledScheme {
    std::vector<compiled::TBlockTables> Blocks;
    bool MayNest = false;  // some block can be entered
    TCharSet Unclaimed;
    bool RootCaseBlind = true;
};

// Compiles a scheme with at least one block; colour bytes are token kinds when byKind.
std::unique_ptr<TCompiledScheme> CompileScheme(const TSyntaxScheme& scheme, bool byKind);

// Where a line's colour bytes go: into Colours, or when SlotOf is set, SlotOf[colour] into
// Colours and the colour bytes themselves into Ids unless it is null.
struct TColourOutput {
    uint8_t* Colours = nullptr;
    const uint8_t* SlotOf = nullptr;
    uint8_t* Ids = nullptr;
};

// Cuts one line (no NUL in it) into tokens, writing a colour byte per byte and entering
// new nesting chains into stack; passes every completed token to tokenSink's OnGetToken
// when tokenSink is not null. Long lines are coloured in longLineColours first. Answers
// the end state.
uint32_t ScanLine(const TCompiledScheme& scheme, std::vector<TBlockInfo>& stack, const uint8_t* text,
                  size_t length, uint32_t startState, const TColourOutput& out, TSyntaxParser* tokenSink,
                  std::string& tokenText, std::vector<uint8_t>& longLineColours);

// As ScanLine for lines[0..count) of text in order, each starting in the state in which the
// one before ended, the first in startState: the cells of a line go to cells at its start as
// slotOf[colour], the part from a NUL byte on as slotOf[0]. Writes each end state into
// endStates unless it is null and answers the last one.
uint32_t ScanLines(const TCompiledScheme& scheme, std::vector<TBlockInfo>& stack, const uint8_t* text,
                   const memo::TLineSpan* lines, size_t count, uint32_t startState, const uint8_t* slotOf,
                   uint8_t* cells, uint32_t* endStates, TSyntaxParser* tokenSink, std::string& tokenText,
                   std::vector<uint8_t>& longLineColours);

// The length of text[0..length) before its first NUL byte, searched for only when
// mayHoldNul.
inline size_t LengthBeforeNul(const char* text, size_t length, bool mayHoldNul)
{
    const void* nul = mayHoldNul ? std::memchr(text, 0, length) : nullptr;
    return nul ? size_t(static_cast<const char*>(nul) - text) : length;
}

} // namespace dcsyntax

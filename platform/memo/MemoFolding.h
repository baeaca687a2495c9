#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Fold levels of lines, each computed from the line's bytes, the style identifiers the
// parser just wrote for them and a carry from the line before: brackets, keyword pairs,
// markup tags, multi-line comments and section lines count only in the kinds of token
// where they are code, never inside comments and strings; or the lines fold by their
// indentation. Levels are Scintilla's: a number from FoldBase up, with the header and
// white flags.
namespace memo {

// What a style of the parser stands for, as folding sees it.
enum TStyleClass : uint8_t { scCode = 0, scComment = 1, scString = 2, scDirective = 3 };

// What folds in a language.
struct TFoldRules {
    std::vector<std::pair<char, char>> Brackets;  // opening and closing byte
    // Words of code that open, close, or close and open again ("#if": a preprocessor word).
    std::vector<std::string> Openers, Closers, Middles;
    std::vector<std::string> QuietAfter;  // a word right after one of these opens nothing ("end if")
    std::vector<std::string> QuietBefore;  // an opener right before one of these (a word or a mark) opens nothing ("class;")
    std::vector<std::string> QuietAfterLabel;  // openers that open nothing after a label ("u: entity work.x")
    std::vector<std::pair<std::string, std::string>> Comments;  // the marks of a multi-line comment
    bool CaseBlind = false;
    bool Indentation = false;            // the lines fold by their indentation alone
    bool Tags = false;                   // markup elements: <name ...> to </name>
    std::vector<std::string> VoidTags;   // elements that are never closed (<br>)
    char SectionStart = '\0';            // a line starting with it heads the lines up to the next
    std::array<uint8_t, 256> StyleClasses{};  // TStyleClass of each style identifier

    bool FoldsAnything() const;
};

// The levels one line gives: its own and, in indentation mode, the level again of the
// last line with text before it (Earlier lines back, 0: none), which only now is known to
// head a region or not.
struct TLineFold {
    int32_t Level = 0;
    uint32_t Carry = 0;  // for the next line
    int32_t Earlier = 0;
    int32_t EarlierLevel = 0;
};

class TLineFolder {
public:
    static constexpr int32_t FoldBase = 0x400;
    static constexpr int32_t HeaderFlag = 0x2000, WhiteFlag = 0x1000;
    static constexpr int32_t MaxDepth = 0xFFF - FoldBase;

    explicit TLineFolder(TFoldRules rules);
    const TFoldRules& Rules() const { return FRules; }
    // The line's text and its style identifiers, one a byte; carry 0 before the first line.
    TLineFold Fold(std::string_view text, const uint8_t* styleIds, uint32_t carry) const;

private:
    TLineFold FoldByIndentation(std::string_view text, const uint8_t* styleIds, uint32_t carry) const;
    TLineFold FoldByMarkers(std::string_view text, const uint8_t* styleIds, uint32_t carry) const;
    uint8_t ClassAt(const uint8_t* styleIds, size_t i) const { return FRules.StyleClasses[styleIds[i]]; }
    // Which word list holds the word: 1 openers, 2 closers, 3 middles, 0 none; quiet when
    // it is one of QuietAfter.
    int WordKind(std::string_view word, bool& quiet) const;
    bool QuietOpener(std::string_view text, size_t from, size_t end) const;

    TFoldRules FRules;
    std::array<bool, 256> FOpens{}, FCloses{};  // bracket bytes
    // The first byte of a word of a list, after '#' or not.
    static constexpr uint8_t PlainWordStart = 1, HashedWordStart = 2;
    std::array<uint8_t, 256> FWordStarts{};
    std::array<bool, 256> FMarks{};  // the bytes of code that may begin a mark
    std::array<bool, 256> FInert{};  // the styles of comments and strings
};

} // namespace memo

#pragma once

#include "platform/graphics/Graphics.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The syntax scheme: a tree of syntax blocks with their token rules, keyword sets and the
// style table. Plain values: every collection is copied with its items, never shared.
namespace dcsyntax {

using graphics::TColor;
using graphics::TFont;

// A set of the 256 byte values.
using TCharSet = std::bitset<256>;

// The characters of an inclusive range of byte values, e.g. CharRange('a', 'z').
TCharSet CharRange(unsigned char first, unsigned char last);

// Identifier characters of a new block.
TCharSet DefaultFirstIdentChars();   // A-Z _ a-z
TCharSet DefaultOtherIdentChars();   // 0-9 A-Z _ a-z

// The font of a new style.
TFont DefaultStyleFont();

// Style identifier reserved for the web addresses that the editor control marks.
constexpr int32_t UrlStyleId = 12;

// Common part of every token rule.
struct TToken {
    int32_t FontID = -1;   // style of the tokens found; -1: the block's text style
    bool UseToken = true;  // switched on

    bool operator==(const TToken&) const = default;
};

// A rule with one delimiter.
struct TLineToken : TToken {
    std::string LeftDelimiter;

    bool operator==(const TLineToken&) const = default;
};

// A rule with an opening and a closing delimiter (or a prefix and a suffix).
struct TBlockToken : TLineToken {
    std::string RightDelimiter;

    bool operator==(const TBlockToken&) const = default;
};

// A named set of keywords, held as comma text.
struct TKeywordSet : TToken {
    std::string Name;
    std::string Keywords;

    bool operator==(const TKeywordSet&) const = default;
};

using TLineTokenList = std::vector<TLineToken>;
using TBlockTokenList = std::vector<TBlockToken>;
using TKeywordSetList = std::vector<TKeywordSet>;

// How a child block starts and ends inside its parent.
struct TDelimiters {
    std::string LeftDelimiter;   // enters the block
    std::string RightDelimiter;  // leaves it; empty: never left by text
    bool DelimitersArePartOfBlock = false;
    bool UseToken = true;

    bool operator==(const TDelimiters&) const = default;
};

using TDelimitersList = std::vector<TDelimiters>;

// One language region with its rules. Members in the order of the scheme file.
struct TSyntaxBlock {
    std::string Name;
    int32_t ID = -1;
    int32_t ParentID = -1;
    bool CaseSensitive = false;
    bool UseMetaSymbol = false;
    bool UseMetaToWrapLines = true;
    char MetaSymbol = '\0';
    int32_t FIText = -1;
    int32_t FIIntNum = -1;
    int32_t FIFloatNum = -1;
    int32_t FIHexNum = -1;
    int32_t FIDirective = -1;
    int32_t FISymbol = -1;
    int32_t FIIdentifier = -1;
    bool UseSymbols = false;
    bool UseLineDirectives = false;
    bool UseComments = false;
    bool UseSingleLineComments = false;
    bool UseMultiLineComments = false;
    bool UseFullLineComments = false;
    bool UseStrings = false;
    bool UseSingleLineStrings = false;
    bool UseMultiLineStrings = false;
    bool UseNumbers = false;
    bool UsePrefixedNumbers = false;
    bool UseSuffixedNumbers = false;
    bool UseMultipleNumSuffixes = false;
    bool UsePrefixedSuffixedNumbers = false;
    bool UsePSNumComposition = false;
    bool UseIdentifiers = false;
    bool UsePrefixedIdentifiers = false;
    bool UseSuffixedIdentifiers = false;
    bool UsePrefixedSuffixedIdentifiers = false;
    bool UseKeywords = false;
    TDelimitersList BlockDelimiters;
    std::string LineDirectivePrefix;
    TLineTokenList SingleLineCommentDelimiters;
    TBlockTokenList MultiLineCommentDelimiters;
    TLineTokenList FullLineCommentDelimiters;
    TBlockTokenList SingleLineStringDelimiters;
    TBlockTokenList MultiLineStringDelimiters;
    TLineTokenList NumPrefixes;
    TLineTokenList NumSuffixes;
    TBlockTokenList NumPrefixesSuffixes;   // left: prefix, right: suffix
    TLineTokenList IdentPrefixes;
    TLineTokenList IdentSuffixes;
    TBlockTokenList IdentPrefixesSuffixes; // left: prefix, right: suffix
    TKeywordSetList KeywordSets;
    TCharSet FirstIdentChars = DefaultFirstIdentChars();
    TCharSet OtherIdentChars = DefaultOtherIdentChars();

    bool operator==(const TSyntaxBlock&) const = default;
};

// Calls f(list) for each of a block's eleven lists of line and block tokens, in member
// order (the keyword sets are the twelfth rule list).
template <typename Block, typename F> void ForEachTokenList(Block& block, F&& f)
{
    f(block.SingleLineCommentDelimiters); f(block.MultiLineCommentDelimiters);
    f(block.FullLineCommentDelimiters); f(block.SingleLineStringDelimiters);
    f(block.MultiLineStringDelimiters); f(block.NumPrefixes); f(block.NumSuffixes);
    f(block.NumPrefixesSuffixes); f(block.IdentPrefixes); f(block.IdentSuffixes);
    f(block.IdentPrefixesSuffixes);
}

using TSyntaxBlockList = std::vector<TSyntaxBlock>;

// A style.
struct TAttrItem {
    int32_t FontID = -1;       // 0..255, never 12 when allocated; -1: none
    std::string GlobalAttrID;  // global text style that may override this one
    int32_t BlockID = 0;       // block whose text style this style inherits from
    TFont Font = DefaultStyleFont();
    TColor BackColor = graphics::clWindow;
    bool UseDefFont = true;    // font name and size from the enclosing text style
    bool UseDefBack = true;    // background from the enclosing text style

    bool operator==(const TAttrItem&) const = default;
};

// The parser's default style; only its font and background are used.
struct TDefAttrItem : TAttrItem {
    TDefAttrItem();
};

// The scheme's style table. A style added here gets the lowest free identifier.
class TFontList {
public:
    // Appends a style with the lowest free identifier (-1 when none is left). The
    // reference stays valid until the list changes.
    TAttrItem& Add();
    // Appends a copy of a style as it is.
    void Append(const TAttrItem& style) { FItems.push_back(style); }
    void Delete(size_t index) { FItems.erase(FItems.begin() + std::ptrdiff_t(index)); }
    void Clear() { FItems.clear(); }

    size_t Count() const { return FItems.size(); }
    bool Empty() const { return FItems.empty(); }
    TAttrItem& operator[](size_t index) { return FItems[index]; }
    const TAttrItem& operator[](size_t index) const { return FItems[index]; }
    auto begin() { return FItems.begin(); }
    auto end() { return FItems.end(); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    bool operator==(const TFontList&) const = default;

private:
    std::vector<TAttrItem> FItems;
};

// The lowest identifier in 0..255 that no style of the table uses (12 counts as used);
// -1 when none is left.
int32_t NewStyleId(const TFontList& table);
// The first style of the table with the identifier, or null.
TAttrItem* FindStyle(TFontList& table, int32_t fontId);
const TAttrItem* FindStyle(const TFontList& table, int32_t fontId);

// Whoever compiles a scheme into tables (its parser): told when a scheme was copied in.
class TSchemeCompiler {
public:
    virtual void SchemeChanged() = 0;

protected:
    ~TSchemeCompiler() = default;
};

class TSyntaxScheme {
public:
    TSyntaxScheme();
    TSyntaxScheme(const TSyntaxScheme&) = delete;
    TSyntaxScheme& operator=(const TSyntaxScheme&) = delete;

    std::string Name;
    TSyntaxBlockList SyntaxBlocks;
    TFontList FontTable;
    int32_t SyntaxVersion = 1;
    bool UseGlobalOptions = false;  // not stored

    // The two built-in styles, not in the font table.
    TAttrItem UrlStyle;
    TAttrItem WhitespaceStyle;

    // Copies the stored members of another scheme (blocks and styles by value), then
    // recompiles: through the compiler when one is attached, else by upgrading the version.
    // Copying a scheme onto itself changes nothing.
    void Assign(const TSyntaxScheme& source);
    // Name empty, version 1, no blocks and no styles.
    void ClearScheme();
    // The lowest number in 0..255 that no block uses as ID; 0 when all are used.
    int32_t NewBlockId() const;
    // Gives blocks without an identifier one, sets the parents and ties styles to the
    // blocks that name them (for versions below 2); the version becomes 3.
    void UpgradeSchemeVersion();

    // The parser that compiles this scheme; null for a free-standing scheme.
    TSchemeCompiler* Compiler() const { return FCompiler; }
    void SetCompiler(TSchemeCompiler* compiler) { FCompiler = compiler; }

private:
    TSchemeCompiler* FCompiler = nullptr;
};

// Switches off what the first block cannot use, clears the style slots of switched-off
// features and removes the styles that nothing names any more.
void NormaliseScheme(TSyntaxScheme& scheme);

// A scheme with one unnamed block (ID 0) and no styles.
std::unique_ptr<TSyntaxScheme> CreateEmptyScheme();

// The items of comma text: separated by commas or blanks, double quotes around an item
// that holds separators ("" inside quotes stands for one quote). Empty items are dropped.
std::vector<std::string> SplitCommaText(const std::string& text);

} // namespace dcsyntax

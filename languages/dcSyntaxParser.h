#pragma once

#include "languages/dcSyntaxScheme.h"
#include "platform/memo/MemoParser.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The highlighting parser: compiles a syntax scheme into lookup tables and cuts lines of
// bytes into styled tokens, carrying the context from line to line in a 32-bit state.
namespace dcsyntax {

// Token kinds, as passed to OnGetToken.
enum TTokenKind : uint8_t {
    tkText = 0, tkSingleLineComment = 1, tkMultiLineComment = 2, tkDirective = 3,
    tkFullLineComment = 4, tkSingleLineString = 5, tkMultiLineString = 6, tkInteger = 7,
    tkFloat = 8, tkHex = 9, tkIdentifier = 10, tkKeyword = 11, tkSymbol = 12,
};

// Token states carried from line to line.
enum TTokenState : uint8_t {
    tsNone = 0, tsMultiLineComment = 1, tsSingleLineString = 2, tsMultiLineString = 3,
    tsDirective = 4,
};

// The fields of a line state. An end state holds the block fields (bits 16-23) only inside
// a block and the item only while a comment or string is open, so that equal contexts give
// equal states; a start state's block fields are taken from its stack entry.
struct TLineState {
    uint32_t StackEntry = 0;       // bits 24-31
    bool PartOfBlock = false;      // bit 23
    bool CaseSensitive = false;    // bit 22
    uint32_t DelimiterIndex = 0;   // bits 16-21
    uint32_t TokenState = 0;       // bits 8-15
    uint32_t Item = 0;             // bits 0-7

    static TLineState Unpack(uint32_t state)
    {
        return {state >> 24, bool((state >> 23) & 1), bool((state >> 22) & 1), (state >> 16) & 0x3F,
                (state >> 8) & 0xFF, state & 0xFF};
    }
    uint32_t Pack() const
    {
        return (StackEntry & 0xFF) << 24 | uint32_t(PartOfBlock) << 23 | uint32_t(CaseSensitive) << 22 |
               (DelimiterIndex & 0x3F) << 16 | (TokenState & 0xFF) << 8 | (Item & 0xFF);
    }
};

// One link of a block nesting chain: a block (index into SyntaxBlocks), the delimiter
// that entered it (index into its BlockDelimiters, -1 for the root) and the entry of
// the chain outside it (-1 for the root).
struct TBlockInfo {
    int32_t BlockIndex = 0;
    int32_t DelimiterIndex = -1;
    int32_t Outer = -1;
};

// What drawing needs of a style.
struct TStyleLook {
    TFont Font;
    TColor Background = graphics::clWindow;
};

// The editor control's global text styles, consulted for the URL colour and in the
// global options mode.
struct TGlobalTextStyle {
    TColor Color = graphics::clWindowText;
    graphics::TFontStyles Style = 0;
    TColor BackColor = graphics::clWindow;
};
class TGlobalTextStyles {
public:
    virtual TFont EditorFont() const = 0;
    virtual std::optional<TGlobalTextStyle> FindTextStyle(const std::string& name) const = 0;

protected:
    ~TGlobalTextStyles() = default;
};

class TSyntaxParser;
using TGetTokenEvent = std::function<void(TSyntaxParser& sender, int32_t tokenId,
                                          const std::string& tokenStr)>;

struct TCompiledScheme;
struct TColourOutput;

class TSyntaxParser : public memo::TMemoParser, private TSchemeCompiler {
public:
    // The most entries of the block stack table and the most switched-on rules of a list
    // that the line state can name; a nesting chain beyond the table is not entered, and
    // the rules of a list beyond the limit are passed over.
    static constexpr size_t MaxStackEntries = 256;
    static constexpr size_t MaxRulesPerList = 256;

    TSyntaxParser();
    ~TSyntaxParser() override;
    TSyntaxParser(const TSyntaxParser&) = delete;
    TSyntaxParser& operator=(const TSyntaxParser&) = delete;

    // The owned scheme. Setting copies the given scheme into it and recompiles; after
    // changing the owned scheme in place, call UpdateTables.
    TSyntaxScheme& SyntaxScheme() { return FScheme; }
    const TSyntaxScheme& SyntaxScheme() const { return FScheme; }
    void SetSyntaxScheme(const TSyntaxScheme& scheme);

    // The default style (font and background only). Each setter resolves the styles; the
    // font and background setters only when the value changes.
    const TDefAttrItem& DefaultAttr() const { return FDefaultAttr; }
    void SetDefaultAttr(const TDefAttrItem& attr);
    void SetDefaultFont(const TFont& font);
    void SetDefaultBackColor(TColor color);

    bool UseGlobalOptions() const { return FScheme.UseGlobalOptions; }
    void SetUseGlobalOptions(bool use);
    // The control's global text styles (none when null); not owned.
    void SetGlobalTextStyles(const TGlobalTextStyles* styles);
    // The control's global editor options changed.
    void GlobalOptionsChanged();

    // Called for every completed token; costs nothing while unassigned. The handler must
    // not change the parser's scheme or tables.
    TGetTokenEvent OnGetToken;

    // Compiles the scheme and resolves the styles. ResetParser does the same: the parse
    // state lives only while one line is parsed.
    void UpdateTables();
    void ResetParser() { UpdateTables(); }
    // Resolves the effective font and background of every style and tells the listeners.
    void UpdateStyles();

    uint32_t ParseLine(const char* text, int32_t length, uint32_t startState,
                       uint8_t* colours) override;
    uint32_t ParseLineToSlots(const char* text, int32_t length, uint32_t startState,
                              const std::array<uint8_t, 256>& slotOf, uint8_t* cells, uint8_t* ids,
                              bool mayHoldNul) override;
    uint32_t ParseLinesToSlots(const char* text, const memo::TLineSpan* lines, size_t count, int32_t firstLine,
                               uint32_t startState, const std::array<uint8_t, 256>& slotOf, uint8_t* cells,
                               uint32_t* endStates) override;
    TFont GetStyleFont(int32_t styleId) const override;
    bool GetStyleBackground(int32_t styleId, TColor& colour) const override;

    // Colour bytes are token kinds instead of style identifiers (for tools that classify
    // text); off by default.
    bool ColourByKind() const { return FColourByKind; }
    void SetColourByKind(bool byKind);

    // The nesting chains created so far; entry 0 is the root alone.
    const std::vector<TBlockInfo>& BlockStackTable() const { return FStack; }
    // The punctuation characters that no rule of the scheme uses.
    const TCharSet& UnclaimedSymbols() const;

private:
    uint32_t Parse(const char* text, int32_t length, uint32_t startState, const TColourOutput& out, bool mayHoldNul);
    void SchemeChanged() override { UpdateTables(); }
    const TStyleLook& Look(int32_t styleId) const;

    TSyntaxScheme FScheme;
    TDefAttrItem FDefaultAttr;
    const TGlobalTextStyles* FGlobalStyles = nullptr;
    bool FColourByKind = false;
    std::unique_ptr<TCompiledScheme> FCompiled;
    std::vector<TBlockInfo> FStack;
    std::vector<TStyleLook> FLooks;          // 0: whitespace style, 1: URL style, then the font table's
    std::array<int16_t, 256> FStyleTable{};  // style identifier to index into FLooks, -1: none
    std::string FTokenText;                  // gathered for OnGetToken
    std::vector<uint8_t> FLongLineColours;   // where a long line is coloured first
};

} // namespace dcsyntax

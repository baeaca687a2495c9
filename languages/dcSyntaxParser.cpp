// The parser: its settings, compiling its scheme and parsing a line; the
// jobs live in dcSyntaxParserCompile.cpp, dcSyntaxParserScan.cpp and dcSyntaxParserStyles.cpp.
#include "languages/dcSyntaxParser.h"
#include "languages/dcSyntaxParserTables.h"

#include <cstring>
#include <typeinfo>

namespace dcsyntax {

TSyntaxParser::TSyntaxParser()
{
    // Connected before any scheme is assigned: SetSyntaxScheme has no compile call of its own and
    // relies on the scheme reporting back through SchemeChanged, which runs UpdateTables.
    FScheme.SetCompiler(this);
    FStyleTable.fill(-1);
    // Creates FCompiled, which UnclaimedSymbols and the parse methods dereference without a null
    // check.
    UpdateTables();
}

// Defined here because the header only forward-declares TCompiledScheme, and unique_ptr needs the
// complete type to delete it.
TSyntaxParser::~TSyntaxParser() = default;

void TSyntaxParser::SetSyntaxScheme(const TSyntaxScheme& scheme)
{
    // Clearing the owned scheme would empty the source before it could be copied.
    if (&scheme == &FScheme)
        return;
    FScheme.ClearScheme();
    FScheme.Assign(scheme);
}

void TSyntaxParser::SetDefaultAttr(const TDefAttrItem& attr)
{
    FDefaultAttr = attr;
    UpdateStyles();
}

void TSyntaxParser::SetDefaultFont(const TFont& font)
{
    if (font == FDefaultAttr.Font)
        return;
    FDefaultAttr.Font = font;
    UpdateStyles();
}

void TSyntaxParser::SetDefaultBackColor(TColor color)
{
    if (color == FDefaultAttr.BackColor)
        return;
    FDefaultAttr.BackColor = color;
    UpdateStyles();
}

void TSyntaxParser::SetUseGlobalOptions(bool use)
{
    if (use == FScheme.UseGlobalOptions)
        return;
    // The flag is stored in the scheme but affects only how styles resolve, so the tables are not
    // recompiled.
    FScheme.UseGlobalOptions = use;
    UpdateStyles();
}

void TSyntaxParser::SetGlobalTextStyles(const TGlobalTextStyles* styles)
{
    // Only the pointer is kept, so the object must outlive its use here or be replaced by null
    // first.
    FGlobalStyles = styles;
    UpdateStyles();
}

void TSyntaxParser::GlobalOptionsChanged()
{
    if (FScheme.UseGlobalOptions)
        UpdateStyles();
}

const TCharSet& TSyntaxParser::UnclaimedSymbols() const { return FCompiled->Unclaimed; }

void TSyntaxParser::SetColourByKind(bool byKind)
{
    if (byKind == FColourByKind)
        return;
    FColourByKind = byKind;
    // The flag is an input to CompileScheme, so resolving the styles alone would not apply it.
    UpdateTables();
}

void TSyntaxParser::UpdateTables()
{
    FScheme.UpgradeSchemeVersion();
    // Drops every nesting chain but the root (block 0, delimiter -1, outer -1). Line states from
    // before this call may name entries that are gone or later reused, so lines have to be parsed
    // again from the first.
    FStack.assign(1, TBlockInfo{});

    // A scheme without blocks parses as a new scheme's bare root.
    const TSyntaxScheme bare;
    const TSyntaxScheme& source = FScheme.SyntaxBlocks.empty() ? bare : FScheme;
    FCompiled = CompileScheme(source, FColourByKind);
    UpdateStyles();
}

inline uint32_t TSyntaxParser::Parse(const char* text, int32_t length, uint32_t startState, const TColourOutput& out,
                                    bool mayHoldNul)
{
    // The state passes through unchanged, so an open comment or block continues across an empty
    // line.
    if (length <= 0 || !text || !out.Colours)
        return startState;
    // A NUL ends the text read.
    const size_t end = LengthBeforeNul(text, size_t(length), mayHoldNul);
    if (end < size_t(length)) {
        // With length 10 and a NUL at index 4, only bytes 0 to 3 are scanned; cells 4 to 9 are
        // filled here with the slot of style 0, or plain 0 without a slot map.
        std::memset(out.Colours + end, out.SlotOf ? out.SlotOf[0] : 0, size_t(length) - end);
        if (out.SlotOf && out.Ids)
            std::memset(out.Ids + end, 0, size_t(length) - end);
    }
    return ScanLine(*FCompiled, FStack, reinterpret_cast<const uint8_t*>(text), end, startState, out,
                    OnGetToken ? this : nullptr, FTokenText, FLongLineColours);
}

uint32_t TSyntaxParser::ParseLine(const char* text, int32_t length, uint32_t startState,
                                  uint8_t* colours)
{
    return Parse(text, length, startState, {colours}, true);
}

uint32_t TSyntaxParser::ParseLineToSlots(const char* text, int32_t length, uint32_t startState,
                                         const std::array<uint8_t, 256>& slotOf, uint8_t* cells, uint8_t* ids,
                                         bool mayHoldNul)
{
    // A class derived from this one may parse lines its own way: it is asked through
    // ParseLine.
    if (typeid(*this) != typeid(TSyntaxParser))
        return TMemoParser::ParseLineToSlots(text, length, startState, slotOf, cells, ids, mayHoldNul);
    return Parse(text, length, startState, {cells, slotOf.data(), ids}, mayHoldNul);
}

uint32_t TSyntaxParser::ParseLinesToSlots(const char* text, const memo::TLineSpan* lines, size_t count,
                                          int32_t firstLine, uint32_t startState,
                                          const std::array<uint8_t, 256>& slotOf, uint8_t* cells,
                                          uint32_t* endStates)
{
    // An exact type comparison, so a derived class takes the base class route even if it overrides
    // nothing.
    if (typeid(*this) != typeid(TSyntaxParser))
        return TMemoParser::ParseLinesToSlots(text, lines, count, firstLine, startState, slotOf, cells, endStates);
    // Returns before count - 1 can wrap around, and leaves the line position alone.
    if (count == 0)
        return startState;
    // For firstLine 10 and count 3 this sets 12.
    SetLinePos(firstLine + int32_t(count - 1));  // where parsing line by line leaves it
    return ScanLines(*FCompiled, FStack, reinterpret_cast<const uint8_t*>(text), lines, count, startState,
                     slotOf.data(), cells, endStates, OnGetToken ? this : nullptr, FTokenText, FLongLineColours);
}

} // namespace dcsyntax

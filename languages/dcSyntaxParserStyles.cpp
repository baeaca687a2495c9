// Resolving the parser's styles: the effective font and background of every style of the
// scheme's table, from its own values, the nearest enclosing text style, the default style
// and, in the global options mode, the editor control's global text styles.
#include "languages/dcSyntaxParser.h"

namespace dcsyntax {

namespace {

// A global text style by name; none without global styles or without a name.
std::optional<TGlobalTextStyle> GlobalStyle(const TGlobalTextStyles* global, const std::string& name)
{
    if (!global || name.empty())
        return std::nullopt;
    return global->FindTextStyle(name);
}

// The whitespace style's look, which the others fall back on: the default style, and in the
// global options mode the editor's font face and size and the "Whitespace" colours.
TStyleLook WhitespaceLook(const TDefAttrItem& defaults, const TGlobalTextStyles* global)
{
    TStyleLook look{defaults.Font, defaults.BackColor};
    if (global) {
        const TFont editorFont = global->EditorFont();
        look.Font.Name = editorFont.Name;
        look.Font.Height = editorFont.Height;
        if (const auto whitespace = GlobalStyle(global, "Whitespace")) {
            look.Font.Color = whitespace->Color;
            look.Background = whitespace->BackColor;
        }
    }
    look.Font.Style = 0;
    return look;
}

const TSyntaxBlock* BlockWithId(const TSyntaxBlockList& blocks, int32_t id)
{
    for (const TSyntaxBlock& block : blocks)
        if (block.ID == id)
            return &block;
    return nullptr;
}

// The nearest text style, from the style's block outwards, that has its own font (or
// background). A cycle of parents ends after as many steps as there are blocks.
const TAttrItem* NearestTextStyle(const TSyntaxScheme& scheme, int32_t blockId, bool forFont)
{
    const TSyntaxBlockList& blocks = scheme.SyntaxBlocks;
    const TSyntaxBlock* block = BlockWithId(blocks, blockId);
    for (size_t steps = 0; block && steps < blocks.size(); ++steps) {
        if (const TAttrItem* text = FindStyle(scheme.FontTable, block->FIText))
            if (!(forFont ? text->UseDefFont : text->UseDefBack))
                return text;
        block = BlockWithId(blocks, block->ParentID);
    }
    return nullptr;
}

// A style's look: its own values, where it takes the default font face and size or the
// default background those of the nearest text style (else the whitespace style's), and in
// the global options mode the colour and font style of its global style.
TStyleLook StyleLook(const TAttrItem& style, const TSyntaxScheme& scheme, const TStyleLook& whitespace,
                     const TGlobalTextStyles* global)
{
    TStyleLook look;
    look.Font = style.Font;
    if (style.UseDefFont) {
        const TAttrItem* text = NearestTextStyle(scheme, style.BlockID, true);
        look.Font.Name = text ? text->Font.Name : whitespace.Font.Name;
        look.Font.Height = text ? text->Font.Height : whitespace.Font.Height;
    }
    if (style.UseDefBack) {
        const TAttrItem* text = NearestTextStyle(scheme, style.BlockID, false);
        look.Background = text ? text->BackColor : whitespace.Background;
    } else {
        look.Background = style.BackColor;
    }
    if (const auto overriding = GlobalStyle(global, style.GlobalAttrID)) {
        look.Font.Color = overriding->Color;
        look.Font.Style = overriding->Style;
    }
    return look;
}

} // namespace

void TSyntaxParser::UpdateStyles()
{
    const TGlobalTextStyles* global = FScheme.UseGlobalOptions ? FGlobalStyles : nullptr;
    const TStyleLook whitespace = WhitespaceLook(FDefaultAttr, global);

    // The URL colour comes from the global styles in either mode.
    TStyleLook url = whitespace;
    if (const auto urlStyle = GlobalStyle(FGlobalStyles, FScheme.UrlStyle.GlobalAttrID))
        url.Font.Color = urlStyle->Color;
    url.Font.Style = graphics::fsUnderline;

    FLooks = {whitespace, url};
    FStyleTable.fill(-1);
    FStyleTable[UrlStyleId] = 1;
    for (const TAttrItem& style : FScheme.FontTable) {
        if (style.FontID < 0 || style.FontID > 255)
            continue;
        FStyleTable[size_t(style.FontID)] = int16_t(FLooks.size());
        FLooks.push_back(StyleLook(style, FScheme, whitespace, global));
    }
    if (FScheme.FontTable.Empty())
        FStyleTable[0] = 0;
    NotifyListeners();
}

const TStyleLook& TSyntaxParser::Look(int32_t styleId) const
{
    if (styleId < 0 || styleId > 255 || FStyleTable[size_t(styleId)] < 0)
        return FLooks[0];
    return FLooks[size_t(FStyleTable[size_t(styleId)])];
}

TFont TSyntaxParser::GetStyleFont(int32_t styleId) const { return Look(styleId).Font; }

bool TSyntaxParser::GetStyleBackground(int32_t styleId, TColor& colour) const
{
    colour = Look(styleId).Background;
    return true;
}

} // namespace dcsyntax

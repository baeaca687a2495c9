// Resolving the parser's styles: the effective font and background of every style of the
// scheme's table, from its own values, the nearest enclosing text style, the default style
// and, in the global options mode, the editor control's global text styles.
#include "languages/dcSyntaxParser.h"

namespace dcsyntax {

void TSyntaxParser::UpdateStyles()
{
    const bool global = FScheme.UseGlobalOptions && FGlobalStyles;
    const auto globalStyle = [&](const std::string& name) -> std::optional<TGlobalTextStyle> {
        if (!FGlobalStyles || name.empty())
            return std::nullopt;
        return FGlobalStyles->FindTextStyle(name);
    };

    TFont base = FDefaultAttr.Font;
    TColor baseBack = FDefaultAttr.BackColor;
    if (global) {
        const TFont editorFont = FGlobalStyles->EditorFont();
        base.Name = editorFont.Name;
        base.Height = editorFont.Height;
        if (const auto whitespace = globalStyle("Whitespace")) {
            base.Color = whitespace->Color;
            baseBack = whitespace->BackColor;
        }
    }

    FLooks.clear();
    FStyleTable.fill(-1);

    TStyleLook whitespace;
    whitespace.Font = base;
    whitespace.Font.Style = 0;
    whitespace.Background = baseBack;
    FLooks.push_back(whitespace);

    TStyleLook url = whitespace;
    if (const auto urlStyle = globalStyle(FScheme.UrlStyle.GlobalAttrID))
        url.Font.Color = urlStyle->Color;
    url.Font.Style = graphics::fsUnderline;
    FLooks.push_back(url);
    FStyleTable[UrlStyleId] = 1;

    const TSyntaxBlockList& blocks = FScheme.SyntaxBlocks;
    const auto blockWithId = [&](int32_t id) -> const TSyntaxBlock* {
        for (const TSyntaxBlock& block : blocks)
            if (block.ID == id)
                return &block;
        return nullptr;
    };
    // The nearest text style, from the style's block outwards, that has its own font (or
    // background). A cycle of parents ends after as many steps as there are blocks.
    const auto nearestTextStyle = [&](int32_t blockId, bool forFont) -> const TAttrItem* {
        const TSyntaxBlock* block = blockWithId(blockId);
        for (size_t steps = 0; block && steps < blocks.size(); ++steps) {
            if (const TAttrItem* text = FindStyle(FScheme.FontTable, block->FIText))
                if (!(forFont ? text->UseDefFont : text->UseDefBack))
                    return text;
            block = blockWithId(block->ParentID);
        }
        return nullptr;
    };

    for (const TAttrItem& style : FScheme.FontTable) {
        if (style.FontID < 0 || style.FontID > 255)
            continue;
        TStyleLook look;
        look.Font = style.Font;
        if (style.UseDefFont) {
            const TAttrItem* text = nearestTextStyle(style.BlockID, true);
            look.Font.Name = text ? text->Font.Name : base.Name;
            look.Font.Height = text ? text->Font.Height : base.Height;
        }
        if (style.UseDefBack) {
            const TAttrItem* text = nearestTextStyle(style.BlockID, false);
            look.Background = text ? text->BackColor : baseBack;
        } else {
            look.Background = style.BackColor;
        }
        if (global)
            if (const auto overriding = globalStyle(style.GlobalAttrID)) {
                look.Font.Color = overriding->Color;
                look.Font.Style = overriding->Style;
            }
        FStyleTable[size_t(style.FontID)] = int16_t(FLooks.size());
        FLooks.push_back(look);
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

/*
 * Fills, copies, upgrades and prunes syntax schemes, whose blocks and rules refer to styles by
 * number instead of by pointer. A number leads to a style through a search of the scheme's style
 * table, and a negative number in a block or rule means that no style is set. Upgrading and
 * normalising both walk the blocks, visit the numbers found there and then change the table to
 * match. Both treat the first block as the root and leave an empty block list as it is.
 */
#include "languages/dcSyntaxScheme.h"

#include "platform/text/TextHelpers.h"

#include <bitset>
#include <utility>

namespace dcsyntax {

TCharSet CharRange(unsigned char first, unsigned char last)
{
    TCharSet set;
    // The counter is wider than a byte: with last = 255 a byte counter would wrap to 0 and the
    // loop would never end. If first is above last, the set stays empty.
    for (unsigned c = first; c <= last; ++c)
        set.set(c);
    return set;
}

TCharSet DefaultFirstIdentChars()
{
    return CharRange('A', 'Z') | CharRange('_', '_') | CharRange('a', 'z');
}

TCharSet DefaultOtherIdentChars()
{
    return CharRange('0', '9') | DefaultFirstIdentChars();
}

TFont DefaultStyleFont()
{
    TFont font;
    font.Name = "Sans Serif";
    // Eight points at 96 pixels per inch are 10.67 pixels, stored as a height of -11, which Size()
    // turns back into 8.
    font.SetSize(8);
    return font;
}

TDefAttrItem::TDefAttrItem()
{
    Font = TFont();  // Courier New, 10 points
    Font.SetSize(10);
}

TAttrItem& TFontList::Add()
{
    TAttrItem style;
    // With the numbers 0, 1 and 3 in the table, the new style gets 2.
    style.FontID = NewStyleId(*this);
    FItems.push_back(std::move(style));
    return FItems.back();
}

int32_t NewStyleId(const TFontList& table)
{
    // Numbers outside 0..255 are skipped below because std::bitset::set throws std::out_of_range
    // for them. With 0 to 11 taken the result is 13, since 12 is marked before the table is read.
    std::bitset<256> used;
    used.set(UrlStyleId);
    for (const TAttrItem& style : table)
        if (style.FontID >= 0 && style.FontID <= 255)
            used.set(size_t(style.FontID));
    for (int32_t id = 0; id <= 255; ++id)
        if (!used.test(size_t(id)))
            return id;
    return -1;
}

const TAttrItem* FindStyle(const TFontList& table, int32_t fontId)
{
    for (const TAttrItem& style : table)
        if (style.FontID == fontId)
            return &style;
    return nullptr;
}

TAttrItem* FindStyle(TFontList& table, int32_t fontId)
{
    // std::as_const selects the const overload; without it this function would call itself without
    // end. The const_cast is allowed because the table came in as non-const.
    return const_cast<TAttrItem*>(FindStyle(std::as_const(table), fontId));
}

namespace {

TAttrItem BuiltInStyle(int32_t fontId, const char* globalAttrId)
{
    TAttrItem style;
    style.FontID = fontId;
    style.GlobalAttrID = globalAttrId;
    // With both flags off, the style's own font and background count instead of those of the
    // enclosing text style.
    style.UseDefFont = false;
    style.UseDefBack = false;
    return style;
}

// Calls f(fontId) for the seven style slots and the rules of all twelve lists of a block.
template <typename F> void ForEachNamedStyle(const TSyntaxBlock& block, F&& f)
{
    // Unset slots arrive as -1 and switched-off rules are not filtered out, so the callback has to
    // check each number itself.
    for (int32_t slot : {block.FIText, block.FIIntNum, block.FIFloatNum, block.FIHexNum,
                         block.FIDirective, block.FISymbol, block.FIIdentifier})
        f(slot);
    ForEachTokenList(block, [&](const auto& list) {
        for (const TToken& rule : list)
            f(rule.FontID);
    });
    for (const TKeywordSet& set : block.KeywordSets)
        f(set.FontID);
}

} // namespace

TSyntaxScheme::TSyntaxScheme()
    : UrlStyle(BuiltInStyle(UrlStyleId, "Url")), WhitespaceStyle(BuiltInStyle(-1, "Whitespace"))
{
    // The root keeps the default ParentID of -1, which marks it as having no parent.
    TSyntaxBlock& root = SyntaxBlocks.emplace_back();
    root.Name = "Default";
    root.ID = 0;
}

// The compiler link, UseGlobalOptions and the two built-in styles stay those of the target. The
// compiler is told last, once name, version, styles and blocks are all in place.
void TSyntaxScheme::Assign(const TSyntaxScheme& source)
{
    if (&source == this)
        return;
    SyntaxVersion = source.SyntaxVersion;
    Name = source.Name;
    FontTable = source.FontTable;
    SyntaxBlocks = source.SyntaxBlocks;
    if (FCompiler)
        FCompiler->SchemeChanged();
    else
        UpgradeSchemeVersion();
}

// Afterwards there is no root block, so SyntaxBlocks.front() must not be used until a block has
// been added. An attached compiler is not told.
void TSyntaxScheme::ClearScheme()
{
    Name.clear();
    SyntaxVersion = 1;
    SyntaxBlocks.clear();
    FontTable.Clear();
}

int32_t TSyntaxScheme::NewBlockId() const
{
    std::bitset<256> used;
    for (const TSyntaxBlock& block : SyntaxBlocks)
        if (block.ID >= 0 && block.ID <= 255)
            used.set(size_t(block.ID));
    for (int32_t id = 0; id <= 255; ++id)
        if (!used.test(size_t(id)))
            return id;
    // Unlike the -1 of NewStyleId, this value is also a valid identifier, so a caller cannot tell
    // a full range from a free 0.
    return 0;
}

void TSyntaxScheme::UpgradeSchemeVersion()
{
    if (SyntaxVersion < 2 && !SyntaxBlocks.empty()) {
        // Each ID is stored before the next one is sought, so NewBlockId sees it: -1, -1, 0
        // becomes 1, 2, 0.
        for (TSyntaxBlock& block : SyntaxBlocks)
            if (block.ID == -1)
                block.ID = NewBlockId();
        // Read only after the numbering, because the root's own ID may have been -1 until then.
        const int32_t rootId = SyntaxBlocks.front().ID;
        for (TSyntaxBlock& block : SyntaxBlocks)
            block.ParentID = &block == &SyntaxBlocks.front() ? -1 : rootId;
        // Later blocks overwrite earlier ones: a style named by the blocks 0 and 2 ends with
        // BlockID 2.
        for (const TSyntaxBlock& block : SyntaxBlocks)
            ForEachNamedStyle(block, [&](int32_t fontId) {
                // A style without a number also holds -1, so looking up an unset slot could tie
                // that style to a block.
                if (fontId < 0)
                    return;
                if (TAttrItem* style = FindStyle(FontTable, fontId))
                    style->BlockID = block.ID;
            });
    }
    SyntaxVersion = 3;
}

void NormaliseScheme(TSyntaxScheme& scheme)
{
    if (scheme.SyntaxBlocks.empty())
        return;
    TSyntaxBlock& b = scheme.SyntaxBlocks.front();

    // The order of the steps matters: first the single features, then the groups built on them,
    // then the style slots, and only then the count of used styles. Counting earlier would keep
    // styles alive through slots that are about to be cleared.
    b.UseMetaSymbol = b.UseMetaSymbol && b.MetaSymbol != '\0';
    b.UseLineDirectives = b.UseLineDirectives && !b.LineDirectivePrefix.empty();

    const auto keepIfItems = [](bool& flag, const auto& list) { flag = flag && !list.empty(); };
    keepIfItems(b.UseSingleLineComments, b.SingleLineCommentDelimiters);
    keepIfItems(b.UseMultiLineComments, b.MultiLineCommentDelimiters);
    keepIfItems(b.UseFullLineComments, b.FullLineCommentDelimiters);
    keepIfItems(b.UseSingleLineStrings, b.SingleLineStringDelimiters);
    keepIfItems(b.UseMultiLineStrings, b.MultiLineStringDelimiters);
    keepIfItems(b.UsePrefixedNumbers, b.NumPrefixes);
    keepIfItems(b.UseSuffixedNumbers, b.NumSuffixes);
    keepIfItems(b.UsePrefixedIdentifiers, b.IdentPrefixes);
    keepIfItems(b.UseSuffixedIdentifiers, b.IdentSuffixes);
    keepIfItems(b.UsePrefixedSuffixedIdentifiers, b.IdentPrefixesSuffixes);
    keepIfItems(b.UseKeywords, b.KeywordSets);
    // With composition on, the feature may stay on even if its own list of pairs is empty.
    b.UsePrefixedSuffixedNumbers =
        b.UsePrefixedSuffixedNumbers && (b.UsePSNumComposition || !b.NumPrefixesSuffixes.empty());

    b.UseComments = b.UseComments &&
        (b.UseSingleLineComments || b.UseMultiLineComments || b.UseFullLineComments);
    b.UseStrings = b.UseStrings && (b.UseSingleLineStrings || b.UseMultiLineStrings);

    if (!b.UseIdentifiers)
        b.FIIdentifier = -1;
    if (!b.UseSymbols)
        b.FISymbol = -1;
    if (!b.UseLineDirectives)
        b.FIDirective = -1;
    if (!b.UseNumbers)
        b.FIIntNum = b.FIFloatNum = b.FIHexNum = -1;

    std::bitset<256> used;
    const auto use = [&](int32_t fontId) {
        if (fontId >= 0 && fontId <= 255)
            used.set(size_t(fontId));
    };
    for (int32_t slot : {b.FIText, b.FIIntNum, b.FIFloatNum, b.FIHexNum, b.FIDirective,
                         b.FISymbol, b.FIIdentifier})
        use(slot);
    // Rules of a switched-off feature lose their style number, so they no longer hold a style in
    // the table.
    const auto gather = [&](bool on, auto& list) {
        for (TToken& rule : list) {
            if (on)
                use(rule.FontID);
            else
                rule.FontID = -1;
        }
    };
    gather(b.UseSingleLineComments, b.SingleLineCommentDelimiters);
    gather(b.UseMultiLineComments, b.MultiLineCommentDelimiters);
    gather(b.UseFullLineComments, b.FullLineCommentDelimiters);
    gather(b.UseSingleLineStrings, b.SingleLineStringDelimiters);
    gather(b.UseMultiLineStrings, b.MultiLineStringDelimiters);
    gather(b.UsePrefixedNumbers, b.NumPrefixes);
    gather(b.UseSuffixedNumbers, b.NumSuffixes);
    gather(b.UsePrefixedSuffixedNumbers, b.NumPrefixesSuffixes);
    gather(b.UseKeywords, b.KeywordSets);
    // Only the first block is normalised: the styles that the nested blocks name stay.
    for (size_t i = 1; i < scheme.SyntaxBlocks.size(); ++i)
        ForEachNamedStyle(scheme.SyntaxBlocks[i], use);

    // Tracks numbers already met, so of several styles with one number the first stays, the same
    // one that FindStyle returns.
    std::bitset<256> kept;
    for (size_t i = 0; i < scheme.FontTable.Count();) {
        const int32_t id = scheme.FontTable[i].FontID;
        // The range check comes first because std::bitset::test throws for a position outside the
        // set.
        const bool keep = id >= 0 && id <= 255 && used.test(size_t(id)) && !kept.test(size_t(id));
        if (keep) {
            kept.set(size_t(id));
            ++i;
        } else {
            // The index stays put, since the next style moves into the freed place.
            scheme.FontTable.Delete(i);
        }
    }
}

std::unique_ptr<TSyntaxScheme> CreateEmptyScheme()
{
    auto scheme = std::make_unique<TSyntaxScheme>();
    scheme->SyntaxBlocks.front().Name.clear();
    return scheme;
}

// The text a, "b,c" d gives the three items a and b,c and d. A NUL character ends the text, even
// inside quotes.
std::vector<std::string> SplitCommaText(const std::string& text)
{
    std::vector<std::string> items;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] != '\0') {
        if (text::IsControlOrSpaceExceptNul(text[i]) || text[i] == ',') {
            ++i;
            continue;
        }
        std::string item;
        // A quote opens a quoted item only at its start; inside an unquoted item it is an ordinary
        // character. A missing closing quote lets the item run to the end of the text.
        if (text[i] == '"') {
            ++i;
            while (i < n && text[i] != '\0') {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            while (i < n && text[i] != '\0' && !text::IsControlOrSpaceExceptNul(text[i]) && text[i] != ',')
                item += text[i++];
        }
        if (!item.empty())
            items.push_back(std::move(item));
    }
    return items;
}

} // namespace dcsyntax

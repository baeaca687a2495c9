// Tests of the scheme model: a new scheme and its items, style and block identifiers,
// copying, clearing, upgrading and normalising schemes, and the comma text.
#include "languages/dcSyntaxScheme.h"

#include <gtest/gtest.h>

using namespace dcsyntax;

namespace {

// Add picks an identifier itself, and this replaces it with the one the test wants, so a test can
// hold duplicates, gaps or the reserved 12, which Add never gives out.
TAttrItem& AddStyle(TSyntaxScheme& scheme, int32_t fontId)
{
    TAttrItem& style = scheme.FontTable.Add();
    style.FontID = fontId;
    return style;
}

// Keeps the table's order and any duplicates, so comparing the result with a list checks which
// styles are left, their order and how often each occurs.
std::vector<int32_t> StyleIds(const TFontList& table)
{
    std::vector<int32_t> ids;
    for (const TAttrItem& style : table)
        ids.push_back(style.FontID);
    return ids;
}

} // namespace

TEST(SyntaxScheme, NewSchemeHasOneDefaultBlockAndTheBuiltInStyles)
{
    TSyntaxScheme scheme;
    ASSERT_EQ(scheme.SyntaxBlocks.size(), 1u);
    const TSyntaxBlock& root = scheme.SyntaxBlocks[0];
    EXPECT_EQ(root.Name, "Default");
    EXPECT_EQ(root.ID, 0);
    EXPECT_EQ(root.ParentID, -1);
    EXPECT_TRUE(root.UseMetaToWrapLines);
    EXPECT_FALSE(root.CaseSensitive);
    // A style field of -1 names no style, so a new scheme can have an empty FontTable without any
    // field pointing at a missing entry.
    EXPECT_EQ(root.FIText, -1);
    EXPECT_EQ(root.FirstIdentChars, CharRange('A', 'Z') | CharRange('_', '_') | CharRange('a', 'z'));
    EXPECT_TRUE(root.OtherIdentChars.test('7'));
    EXPECT_FALSE(root.OtherIdentChars.test('$'));
    EXPECT_TRUE(scheme.FontTable.Empty());
    EXPECT_EQ(scheme.SyntaxVersion, 1);
    EXPECT_FALSE(scheme.UseGlobalOptions);

    // The URL style lives outside FontTable under the fixed identifier 12, the number that the
    // table's own numbering passes over.
    EXPECT_EQ(scheme.UrlStyle.FontID, 12);
    EXPECT_EQ(scheme.UrlStyle.GlobalAttrID, "Url");
    EXPECT_FALSE(scheme.UrlStyle.UseDefFont);
    EXPECT_FALSE(scheme.UrlStyle.UseDefBack);
    EXPECT_EQ(scheme.WhitespaceStyle.FontID, -1);
    EXPECT_EQ(scheme.WhitespaceStyle.GlobalAttrID, "Whitespace");
    EXPECT_EQ(scheme.WhitespaceStyle.BlockID, 0);
}

TEST(SyntaxScheme, NewItemsHaveTheirInitialValues)
{
    const TSyntaxBlock block;
    // A block made on its own has no identifier yet; UpgradeSchemeVersion later replaces the -1
    // with a free number.
    EXPECT_EQ(block.ID, -1);
    // The zero character stands for no meta symbol; NormaliseScheme turns UseMetaSymbol off when
    // it finds it.
    EXPECT_EQ(block.MetaSymbol, '\0');
    const TBlockToken rule;
    EXPECT_EQ(rule.FontID, -1);
    EXPECT_TRUE(rule.UseToken);
    const TDelimiters delimiters;
    EXPECT_FALSE(delimiters.DelimitersArePartOfBlock);
    EXPECT_TRUE(delimiters.UseToken);
    const TAttrItem style;
    EXPECT_EQ(style.FontID, -1);  // made outside a table
    EXPECT_EQ(style.BlockID, 0);
    EXPECT_EQ(style.BackColor, graphics::clWindow);
    EXPECT_TRUE(style.UseDefFont);
    EXPECT_TRUE(style.UseDefBack);
    const TDefAttrItem defaultStyle;
    EXPECT_EQ(defaultStyle.Font.Name, "Courier New");
    EXPECT_EQ(defaultStyle.Font.Size(), 10);
}

TEST(SyntaxScheme, StyleIdentifiersSkipTwelveAndRunOut)
{
    TFontList table;
    for (int32_t expected = 0; expected < 12; ++expected)
        EXPECT_EQ(table.Add().FontID, expected);
    // NewStyleId only answers the next free number and adds nothing, which is why the Add that
    // follows still gets 13.
    EXPECT_EQ(NewStyleId(table), 13);
    EXPECT_EQ(table.Add().FontID, 13);
    // The search restarts from the bottom instead of continuing after the highest number: with 0
    // to 11 and 13 given out, moving style 3 to 300 makes 3 the lowest free one.
    table[3].FontID = 300;  // outside 0..255 frees 3
    EXPECT_EQ(NewStyleId(table), 3);

    TFontList full;
    // The loop ends because NewStyleId answers -1 once every usable number is taken.
    while (NewStyleId(full) != -1)
        full.Add();
    // The range 0..255 has 256 numbers, and leaving out 12 makes 255 styles.
    EXPECT_EQ(full.Count(), 255u);
    // Add still appends a style when the numbers have run out, but that style carries -1, so
    // callers have to check FontID and not count on a failure.
    EXPECT_EQ(full.Add().FontID, -1);
    EXPECT_EQ(FindStyle(full, 12), nullptr);
}

// Identifiers in a table need not be unique. A search takes the earliest style in table order and
// answers null when there is none, so the result must be checked before use.
TEST(SyntaxScheme, FindStyleAnswersTheFirstMatch)
{
    TSyntaxScheme scheme;
    AddStyle(scheme, 5).GlobalAttrID = "first";
    AddStyle(scheme, 5).GlobalAttrID = "second";
    ASSERT_NE(FindStyle(scheme.FontTable, 5), nullptr);
    EXPECT_EQ(FindStyle(scheme.FontTable, 5)->GlobalAttrID, "first");
    EXPECT_EQ(FindStyle(scheme.FontTable, 6), nullptr);
    EXPECT_EQ(FindStyle(scheme.FontTable, -1), nullptr);
}

TEST(SyntaxScheme, NewBlockIdTakesTheLowestFreeIdentifier)
{
    TSyntaxScheme scheme;
    // The default block already holds 0.
    EXPECT_EQ(scheme.NewBlockId(), 1);
    scheme.SyntaxBlocks.emplace_back().ID = 1;
    scheme.SyntaxBlocks.emplace_back().ID = 3;
    scheme.SyntaxBlocks.emplace_back().ID = 256;  // ignored
    // 0, 1 and 3 are taken, so the gap at 2 is used; 256 lies outside 0..255 and has no influence
    // on the search.
    EXPECT_EQ(scheme.NewBlockId(), 2);
    scheme.SyntaxBlocks.clear();
    for (int32_t id = 0; id <= 255; ++id)
        scheme.SyntaxBlocks.emplace_back().ID = id;
    // With all 256 numbers in use the answer is 0, an identifier already taken, and not the -1
    // that NewStyleId gives for a full table.
    EXPECT_EQ(scheme.NewBlockId(), 0);
}

TEST(SyntaxScheme, CopyingCopiesEveryMemberWithoutSharing)
{
    TSyntaxScheme source;
    source.Name = "Lang";
    source.SyntaxVersion = 3;
    TSyntaxBlock& root = source.SyntaxBlocks[0];
    root.UseKeywords = true;
    root.KeywordSets.emplace_back().Keywords = "if,else";
    root.FirstIdentChars.set('$');
    root.FIText = 0;
    AddStyle(source, 0).Font.Name = "Mono";

    TSyntaxScheme target;
    // Set to differ from the source, whose value is false, so that the check after Assign can tell
    // a kept value from a copied one.
    target.UseGlobalOptions = true;
    target.Assign(source);
    EXPECT_EQ(target.Name, "Lang");
    EXPECT_EQ(target.SyntaxBlocks, source.SyntaxBlocks);
    EXPECT_EQ(target.FontTable, source.FontTable);
    EXPECT_TRUE(target.UseGlobalOptions);  // not a stored member

    // Changes a nested list, a character set and a font in the source after the copy; the target
    // has to keep the old value of each, which a shared or shallow copy would not.
    root.KeywordSets[0].Keywords = "changed";
    root.FirstIdentChars.reset('$');
    source.FontTable[0].Font.Name = "Other";
    EXPECT_EQ(target.SyntaxBlocks[0].KeywordSets[0].Keywords, "if,else");
    EXPECT_TRUE(target.SyntaxBlocks[0].FirstIdentChars.test('$'));
    EXPECT_EQ(target.FontTable[0].Font.Name, "Mono");

    // The snapshot is taken first because an Assign that cleared its target before reading the
    // source would lose everything when both are the same scheme.
    const TSyntaxBlockList before = target.SyntaxBlocks;
    target.Assign(target);
    EXPECT_EQ(target.SyntaxBlocks, before);
    EXPECT_EQ(target.Name, "Lang");
}

TEST(SyntaxScheme, CopyingRecompilesThroughTheCompilerOrUpgrades)
{
    // A stand-alone listener that only counts calls and upgrades nothing, so any change of version
    // seen below comes from Assign itself. It is declared before the schemes and therefore
    // outlives the one that points to it.
    struct Compiler : TSchemeCompiler {
        int calls = 0;
        void SchemeChanged() override { ++calls; }
    } compiler;
    TSyntaxScheme source;
    TSyntaxScheme withCompiler;
    withCompiler.SetCompiler(&compiler);
    withCompiler.Assign(source);
    // One call in total, so attaching the compiler does not notify it; only the copy does.
    EXPECT_EQ(compiler.calls, 1);
    EXPECT_EQ(withCompiler.SyntaxVersion, 1);  // the compiler upgrades when it compiles

    TSyntaxScheme freeStanding;
    freeStanding.Assign(source);
    // With no compiler to do it later, Assign upgrades the copy at once, from the source's 1 to 3.
    EXPECT_EQ(freeStanding.SyntaxVersion, 3);
}

TEST(SyntaxScheme, ClearSchemeEmptiesEverything)
{
    TSyntaxScheme scheme;
    scheme.Name = "x";
    scheme.SyntaxVersion = 3;
    AddStyle(scheme, 1);
    scheme.ClearScheme();
    EXPECT_TRUE(scheme.Name.empty());
    EXPECT_EQ(scheme.SyntaxVersion, 1);
    // Unlike a new scheme, a cleared one has no default block, so code that reads SyntaxBlocks[0]
    // must add a block first.
    EXPECT_TRUE(scheme.SyntaxBlocks.empty());
    EXPECT_TRUE(scheme.FontTable.Empty());
    scheme.UpgradeSchemeVersion();  // nothing to upgrade, no crash
    EXPECT_EQ(scheme.SyntaxVersion, 3);
}

TEST(SyntaxScheme, UpgradeGivesIdentifiersSetsParentsAndTiesStyles)
{
    TSyntaxScheme scheme;
    scheme.SyntaxBlocks.clear();
    TSyntaxBlock& root = scheme.SyntaxBlocks.emplace_back();
    // A parent that the upgrade has to overwrite, since the first block becomes the root whatever
    // was stored there.
    root.ParentID = 7;
    root.FIText = 0;
    scheme.SyntaxBlocks.emplace_back().ID = 0;  // a duplicate stays as it is
    TSyntaxBlock& third = scheme.SyntaxBlocks.emplace_back();
    third.FIText = 1;
    third.MultiLineCommentDelimiters.emplace_back().FontID = 2;
    third.MultiLineCommentDelimiters.back().UseToken = false;  // counted all the same
    third.KeywordSets.emplace_back().FontID = 3;
    third.FIHexNum = 40;  // no such style: passed over
    for (int32_t id : {0, 1, 2, 3})
        AddStyle(scheme, id);

    scheme.UpgradeSchemeVersion();
    EXPECT_EQ(scheme.SyntaxVersion, 3);
    // Blocks that hold -1 get the lowest free number in list order: the first takes 1 and the
    // third then takes 2.
    EXPECT_EQ(scheme.SyntaxBlocks[0].ID, 1);  // 0 is taken by the second block
    EXPECT_EQ(scheme.SyntaxBlocks[2].ID, 2);
    EXPECT_EQ(scheme.SyntaxBlocks[0].ParentID, -1);
    // The other blocks become children of the first by its new identifier, 1, and not by its
    // position, 0. Parents can therefore be set only once the first block has its number.
    EXPECT_EQ(scheme.SyntaxBlocks[1].ParentID, 1);
    EXPECT_EQ(scheme.SyntaxBlocks[2].ParentID, 1);
    // Each style is tied to the block that names it: style 0 through the first block's FIText,
    // style 1 through the third's FIText, style 2 through a comment delimiter and style 3 through
    // a keyword set.
    EXPECT_EQ(scheme.FontTable[0].BlockID, 1);
    EXPECT_EQ(scheme.FontTable[1].BlockID, 2);
    EXPECT_EQ(scheme.FontTable[2].BlockID, 2);
    EXPECT_EQ(scheme.FontTable[3].BlockID, 2);

    // A scheme of a later version keeps its blocks; only the version is raised.
    scheme.SyntaxVersion = 2;
    // The first upgrade set this parent to 1, so a 9 that survives shows that the block steps are
    // not run again.
    scheme.SyntaxBlocks[1].ParentID = 9;
    scheme.UpgradeSchemeVersion();
    EXPECT_EQ(scheme.SyntaxBlocks[1].ParentID, 9);
    EXPECT_EQ(scheme.SyntaxVersion, 3);
}

TEST(SyntaxScheme, NormaliseSwitchesOffWhatCannotBeUsed)
{
    TSyntaxScheme scheme;
    TSyntaxBlock& b = scheme.SyntaxBlocks[0];
    b.UseMetaSymbol = true;          // no meta symbol
    b.UseLineDirectives = true;      // no prefix
    b.UseComments = true;
    b.UseSingleLineComments = true;  // all three lists empty
    b.UseStrings = true;
    b.UseSingleLineStrings = true;
    b.SingleLineStringDelimiters.emplace_back().FontID = 4;
    b.UsePrefixedSuffixedNumbers = true;
    b.UsePSNumComposition = true;    // keeps the pairs switch without pairs
    b.UseKeywords = false;
    b.KeywordSets.emplace_back().FontID = 5;
    b.FIDirective = 6;
    b.FIText = 7;
    b.FIIntNum = 8;                  // numbers off
    b.UsePrefixedIdentifiers = false;
    b.IdentPrefixes.emplace_back().FontID = 9;  // identifier lists are left alone
    for (int32_t id : {4, 5, 6, 7, 8, 9, 7, 12})
        AddStyle(scheme, id);

    NormaliseScheme(scheme);
    EXPECT_FALSE(b.UseMetaSymbol);
    EXPECT_FALSE(b.UseLineDirectives);
    EXPECT_FALSE(b.UseSingleLineComments);
    // The outer switch goes off as well, because no kind of comment is left on beneath it.
    EXPECT_FALSE(b.UseComments);
    EXPECT_TRUE(b.UseStrings);
    EXPECT_TRUE(b.UseSingleLineStrings);
    EXPECT_TRUE(b.UsePrefixedSuffixedNumbers);
    // A style field is reset when the feature it serves is off; here line directives were switched
    // off for want of a prefix, so the order of the steps matters.
    EXPECT_EQ(b.FIDirective, -1);
    EXPECT_EQ(b.FIIntNum, -1);
    EXPECT_EQ(b.FIText, 7);
    EXPECT_EQ(b.KeywordSets.size(), 1u);
    // With keywords off the set itself stays, but it lets go of its style.
    EXPECT_EQ(b.KeywordSets[0].FontID, -1);
    EXPECT_EQ(b.IdentPrefixes[0].FontID, 9);
    // Of 4, 5, 6, 7, 8, 9, 7 and 12 only two remain. The references to 5, 6 and 8 were reset, the
    // second 7 is a duplicate, and no block names 12. Style 9 goes too, although the switched-off
    // prefix list still holds its number.
    EXPECT_EQ(StyleIds(scheme.FontTable), (std::vector<int32_t>{4, 7}));
}

TEST(SyntaxScheme, NormaliseTouchesOnlyTheFirstBlock)
{
    TSyntaxScheme scheme;
    TSyntaxBlock& child = scheme.SyntaxBlocks.emplace_back();
    child.UseComments = true;
    child.FIText = 3;
    child.KeywordSets.emplace_back().FontID = 5;
    AddStyle(scheme, 3);
    AddStyle(scheme, 4);
    AddStyle(scheme, 5);
    NormaliseScheme(scheme);
    // The same setting, comments on with no delimiters, would be switched off in the first block.
    EXPECT_TRUE(scheme.SyntaxBlocks[1].UseComments);
    // The nested block keeps the styles it names; a style no block names goes.
    ASSERT_EQ(scheme.FontTable.Count(), 2u);
    // The first block names no style here, so 3 and 5 survive only through the child's FIText and
    // keyword set.
    EXPECT_EQ(scheme.FontTable[0].FontID, 3);
    EXPECT_EQ(scheme.FontTable[1].FontID, 5);
}

TEST(SyntaxScheme, EmptySchemeHasOneUnnamedBlock)
{
    const std::unique_ptr<TSyntaxScheme> scheme = CreateEmptyScheme();
    ASSERT_EQ(scheme->SyntaxBlocks.size(), 1u);
    EXPECT_EQ(scheme->SyntaxBlocks[0].Name, "");
    EXPECT_EQ(scheme->SyntaxBlocks[0].ID, 0);
    EXPECT_EQ(scheme->SyntaxBlocks[0].FIIdentifier, -1);
    EXPECT_TRUE(scheme->FontTable.Empty());
    // The scheme is handed over at version 1, not yet upgraded.
    EXPECT_EQ(scheme->SyntaxVersion, 1);
}

// A run of commas, spaces and tabs counts as one separator and gives no empty items. Quotes keep
// separators inside an item, and a doubled quote stands for one. A closing quote ends the item
// even with no separator after it, so "ab"cd gives ab and cd. A missing closing quote lets the
// item run to the end, and an empty quoted item is dropped.
TEST(SyntaxScheme, CommaTextSplitsOnCommasAndBlanks)
{
    const struct {
        const char* text;
        std::vector<std::string> items;
    } cases[] = {
        {"", {}},
        {"if,else while  do", {"if", "else", "while", "do"}},
        {" ,, a ,\tb,", {"a", "b"}},
        {"\"a b\",\"c,d\"", {"a b", "c,d"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"ab\"cd", {"ab", "cd"}},
        {"\"open", {"open"}},
        {"\"\",x", {"x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommaText(c.text), c.items) << c.text;
}

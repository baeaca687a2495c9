// Tests of the syntax parser: each row scans a line with a small scheme and gives the
// expected token kind of every byte; then line states, nesting limits, tokens, styles and
// listeners.
#include "languages/dcSyntaxParser.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace dcsyntax;
using graphics::TFont;

namespace {

// Serves rules that have only an opener, such as line comments and number or identifier affixes.
// The remaining fields keep the defaults of TLineToken.
TLineToken Line(const std::string& left)
{
    TLineToken t;
    t.LeftDelimiter = left;
    return t;
}

// The default font ID of -1 leaves the token without a style of its own, which is enough for tests
// that look at token kinds only.
TBlockToken Pair(const std::string& left, const std::string& right, int32_t fontId = -1)
{
    TBlockToken t;
    t.LeftDelimiter = left;
    t.RightDelimiter = right;
    t.FontID = fontId;
    return t;
}

// The words go in as one comma-separated string, the form the scheme itself holds. Splitting them
// is left to the parser.
TKeywordSet Keywords(const std::string& words, int32_t fontId = -1)
{
    TKeywordSet set;
    set.Keywords = words;
    set.FontID = fontId;
    return set;
}

// A small C-like language.
TSyntaxBlock CLike()
{
    // Tests take this block by value and change single switches, so a change here shifts the
    // expected strings of nearly every test below.
    TSyntaxBlock b;
    b.Name = "C";
    b.ID = 0;
    b.CaseSensitive = true;
    b.UseMetaSymbol = true;
    // The meta symbol has two jobs in the rows below: it escapes a closing string delimiter, and
    // at the end of a line it carries a string or directive over to the next line.
    b.MetaSymbol = '\\';
    b.UseComments = b.UseSingleLineComments = b.UseMultiLineComments = true;
    b.SingleLineCommentDelimiters = {Line("//")};
    b.MultiLineCommentDelimiters = {Pair("/*", "*/")};
    b.UseStrings = b.UseSingleLineStrings = true;
    b.SingleLineStringDelimiters = {Pair("\"", "\""), Pair("'", "'")};
    b.UseNumbers = b.UsePrefixedNumbers = b.UseSuffixedNumbers = true;
    b.NumPrefixes = {Line("0x")};
    b.NumSuffixes = {Line("U"), Line("L")};
    b.UseLineDirectives = true;
    b.LineDirectivePrefix = "#";
    b.UseKeywords = true;
    b.KeywordSets = {Keywords("if,else,int,return")};
    b.UseIdentifiers = b.UseSymbols = true;
    return b;
}

// Fills the caller's scheme and returns a reference to it, so the result lives only as long as
// that object. Version 3 makes the parser take the block IDs as given; a version 1 scheme gets its
// IDs assigned when it is compiled, as the upgrade test near the end shows.
TSyntaxScheme& SchemeOf(TSyntaxScheme& scheme, std::vector<TSyntaxBlock> blocks)
{
    scheme.SyntaxBlocks = std::move(blocks);
    scheme.SyntaxVersion = 3;
    return scheme;
}

// Parses lines in order as the editor control does and shows each byte's token kind.
class Highlighter {
public:
    // Colouring by kind makes the parser write token kinds instead of style IDs, so the expected
    // strings don't depend on any font table. The scheme is local and ends with the constructor,
    // while the parser goes on being used.
    explicit Highlighter(std::vector<TSyntaxBlock> blocks)
    {
        TSyntaxScheme scheme;
        parser.SetColourByKind(true);
        parser.SetSyntaxScheme(SchemeOf(scheme, std::move(blocks)));
    }

    // Starts from the state the previous call left and stores the new one, so the order of calls
    // matters: a comment opened by one call is still open in the next. Each byte becomes one
    // hexadecimal digit, and a value of 16 or more shows as '?'. An empty line gives an empty
    // string but still passes the state through the parser.
    std::string Kinds(const std::string& line)
    {
        std::vector<uint8_t> colours(line.size(), 0);
        state = parser.ParseLine(line.data(), int32_t(line.size()), state, colours.data());
        std::string kinds;
        for (uint8_t c : colours)
            kinds += c < 16 ? "0123456789abcdef"[c] : '?';
        return kinds;
    }

    // The state runs on from line to line and isn't reset first, so a caller that needs a clean
    // start has to use a new Highlighter or set state to 0.
    std::vector<std::string> Kinds(const std::vector<std::string>& lines)
    {
        std::vector<std::string> kinds;
        for (const std::string& line : lines)
            kinds.push_back(Kinds(line));
        return kinds;
    }

    TSyntaxParser parser;
    uint32_t state = 0;
};

// One digit per byte: 0 text and blanks, 1 single-line comment, 2 multi-line comment, 3 line
// directive, 4 full-line comment, 5 string, 7 integer, 8 number with a fraction or exponent, 9
// prefixed number, a identifier, b keyword, c symbol. "x // y" thus gives "a01111".
struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> kinds;
};

// A new Highlighter for each case keeps an open token of one case from leaking into the next. The
// first line labels a failure, so a case needs at least one line.
void ExpectKinds(const std::vector<TSyntaxBlock>& blocks, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        Highlighter h(blocks);
        EXPECT_EQ(h.Kinds(c.lines), c.kinds) << c.lines[0];
    }
}

} // namespace

TEST(SyntaxParser, LineStateBitLayout)
{
    // From the top: eight bits of stack entry, one bit PartOfBlock, one bit CaseSensitive, six
    // bits of delimiter index, eight of token state, eight of item. 69 & 63 is 5, and with
    // PartOfBlock set and CaseSensitive clear the second byte is 0x80 + 5 = 0x85.
    TLineState s;
    s.StackEntry = 0xAB;
    s.PartOfBlock = true;
    s.CaseSensitive = false;
    s.DelimiterIndex = 69;  // six bits are kept
    s.TokenState = 3;
    s.Item = 0x7F;
    EXPECT_EQ(s.Pack(), 0xAB85037Fu);
    const TLineState u = TLineState::Unpack(0xAB85037Fu);
    EXPECT_EQ(u.StackEntry, 0xABu);
    EXPECT_TRUE(u.PartOfBlock);
    EXPECT_FALSE(u.CaseSensitive);
    EXPECT_EQ(u.DelimiterIndex, 5u);
    EXPECT_EQ(u.TokenState, 3u);
    EXPECT_EQ(u.Item, 0x7Fu);
    // 0x00400000 is bit 22 alone, which pins down the place of CaseSensitive, the one flag left
    // clear above.
    EXPECT_EQ(TLineState::Unpack(0x00400000u).CaseSensitive, true);
}

TEST(SyntaxParser, CommentsAndStrings)
{
    ExpectKinds({CLike()}, {
        // An empty line keeps a multi-line comment open.
        {{"/* a", "", "b */ x"}, {"2222", "", "22220a"}},
        {{"x // y", "z"}, {"a01111", "a"}},
        {{"/*/ x", "*/"}, {"22222", "22"}},
        // A single-line string ends at the end of its line...
        {{"\"abc", "x"}, {"5555", "a"}},
        // ... unless the line ends with the meta symbol.
        {{"\"ab\\", "cd\"x"}, {"5555", "555a"}},
        // An escaped closing delimiter keeps the string open; an escaped meta symbol does not.
        {{"'a\\'b' x"}, {"5555550a"}},
        {{"'a\\\\' x"}, {"555550a"}},
        {{"\"a\\\""}, {"5555"}},
        // An opening delimiter at the end of a line is a string of its own.
        {{"x = \"", "y"}, {"a0c05", "a"}},
        // Characters of code 128 and above that no rule claims are text.
        {{"\xC3\xA9t\xE9"}, {"00a0"}},
    });
}

TEST(SyntaxParser, AStringRuleWithoutAClosingDelimiterIsACharacterCode)
{
    TSyntaxBlock b = CLike();
    b.UseMetaSymbol = false;
    // "#$" and "#" have no closer, so such a token ends with the last hexadecimal digit: "#13#10"
    // is two tokens side by side, and in "#$zz" only the two delimiter bytes are string because z
    // is no such digit.
    b.SingleLineStringDelimiters = {Pair("'", "'"), Pair("#$", ""), Pair("#", "")};
    // "#" is also the directive prefix of the base block, and "#7f" stands first on its line,
    // where both rules could claim it.
    b.UseLineDirectives = false;
    ExpectKinds({b}, {
        // the delimiter and the hexadecimal digits after it
        {{"x := #13#10'a'#$0A + #", "y"}, {"a0cc055555555555550c05", "a"}},
        {{"#7f;#$zz"}, {"555c55aa"}},
    });
}

TEST(SyntaxParser, DirectivesAndFullLineComments)
{
    TSyntaxBlock b = CLike();
    b.UseFullLineComments = true;
    b.FullLineCommentDelimiters = {Line("!")};
    ExpectKinds({b}, {
        {{"#define A 1"}, {"33333333333"}},
        {{"  #if x // c"}, {"003333331111"}},
        {{"/* c */#x"}, {"222222233"}},
        {{"a #x"}, {"a0ca"}},
        {{"#define A \\", "  B", "C"}, {"33333333333", "333", "a"}},
        {{"#if /* a", "b */ c", "d"}, {"33332222", "22220a", "a"}},
        {{"#x /* a */ b"}, {"333222222233"}},
        {{"#define A \\", "/* c */ B", "C"}, {"33333333333", "222222233", "a"}},
        {{"  ! note"}, {"00444444"}},
        {{"x ! note"}, {"a0c0aaaa"}},
    });
}

TEST(SyntaxParser, BlanksInsideACommentOpenerMatchAnyRunOfBlanks)
{
    // As a command language writes a comment after a command or an opening brace.
    TSyntaxBlock b = CLike();
    // "{ \t #" holds two blanks, yet "{ #y" with a single one matches: a run of blanks in the
    // opener stands for one or more in the line. "{#y" has none and falls apart into symbols and
    // an identifier.
    b.SingleLineCommentDelimiters = {Line(";#"), Line("; #"), Line("{ \t #"), Line("REM ")};
    b.MultiLineCommentDelimiters = {Pair("( *", "*)")};
    ExpectKinds({b}, {
        {{"variable TZData;\t\t\t# Array whose keys"}, {"aaaaaaaa0aaaaaa1111111111111111111111"}},
        {{"percent {\t\t\t# Character following"}, {"aaaaaaa01111111111111111111111111"}},
        {{"x; #y", "x;#y", "x;  \t #y"}, {"a1111", "a111", "a1111111"}},
        {{"{ #y", "{#y"}, {"1111", "cca"}},
        // A blank is needed where the opener has one, and only inside it is it a run.
        {{"x;y #z"}, {"aca0ca"}},
        {{"REM  x", "REMx"}, {"111111", "aaaa"}},
        {{"(   * a *) x"}, {"22222222220a"}},
    });
}

TEST(SyntaxParser, NumbersWithPrefixesAndSuffixes)
{
    // An exponent needs digits, so "1e" is the integer 1 and an identifier, while "2." alone
    // already counts as a fraction. After "0x" the digits decide the kind: 0x10 has decimal digits
    // only and gives 7, 0x1F gives 9, and 0x1.5 gives 8. In "0xg" no digit follows, so both prefix
    // bytes become symbols. A number takes one suffix here, which leaves the L of "10UL" as an
    // identifier.
    ExpectKinds({CLike()}, {
        {{"12 1.5 1e3 1e+3 1e 2.e"}, {"77088808880888807a088a"}},
        {{"0x10 0x1F 0x1.5 0xff"}, {"77770999908888809999"}},
        {{"0xg"}, {"cca"}},
        {{"10U 10UL"}, {"7770777a"}},
        {{"x1 _9"}, {"aa0aa"}},
    });
    TSyntaxBlock multiple = CLike();
    // Now U and L are both taken into "10UL".
    multiple.UseMultipleNumSuffixes = true;
    ExpectKinds({multiple}, {{{"10UL 0x1U"}, {"77770777a"}}});  // a prefixed number takes no suffix

    // With number recognition off a run of digits is an integer all the same.
    TSyntaxBlock plain = CLike();
    // Without number recognition the point is a symbol between two integers, so "1.5" gives 7c7.
    plain.UseNumbers = false;
    ExpectKinds({plain}, {{{"1.5"}, {"7c7"}}});

    // Composed prefix and suffix numbers, and pairs.
    TSyntaxBlock composed = CLike();
    composed.UsePrefixedNumbers = false;
    // With composition on, any entry of NumPrefixes may be joined with one of NumSuffixes: "0x"
    // and "L" enclose 1F, and all five bytes are one token. Plain prefixed numbers are switched
    // off so that they can't claim "0x1F" first.
    composed.UsePrefixedSuffixedNumbers = composed.UsePSNumComposition = true;
    ExpectKinds({composed}, {{{"0x1FL"}, {"99999"}}});
    TSyntaxBlock pairs = CLike();
    pairs.UsePrefixedNumbers = false;
    pairs.UsePrefixedSuffixedNumbers = true;
    // Here prefix and suffix belong together as listed. "$1Fh" and "x0y" match whole, but "$h" has
    // no digits between its ends and gives a symbol and an identifier.
    pairs.NumPrefixesSuffixes = {Pair("$", "h"), Pair("x", "y")};
    pairs.NumPrefixesSuffixes[1].UseToken = false;  // pairs are tried whatever their switch
    ExpectKinds({pairs}, {{{"$1Fh x0y $h"}, {"999909990ca"}}});
}

TEST(SyntaxParser, IdentifiersAndKeywords)
{
    TSyntaxBlock blind = CLike();
    blind.CaseSensitive = false;
    blind.KeywordSets = {Keywords("begin"), Keywords("\"a,b\"")};
    // A keyword has to match the whole word: "begins" stays an identifier although it starts with
    // one.
    ExpectKinds({blind}, {{{"BEGIN Begin begins"}, {"bbbbb0bbbbb0aaaaaa"}}});
    ExpectKinds({CLike()}, {{{"if If iff"}, {"bb0aa0aaa"}}});

    TSyntaxBlock affixes = CLike();
    affixes.UsePrefixedIdentifiers = affixes.UseSuffixedIdentifiers = true;
    affixes.UsePrefixedSuffixedIdentifiers = true;
    // Prefixes may stack, so "$@c" is one identifier of three bytes. A prefix with no identifier
    // after it, like the lone "$" or "[", is only a symbol.
    affixes.IdentPrefixes = {Line("$"), Line("@")};
    affixes.IdentSuffixes = {Line("?")};
    affixes.IdentPrefixesSuffixes = {Pair("[", "]")};
    // The lookup uses the full text with its affixes: "y?" is a keyword while "y" is not, and
    // "[x]" is one while "[z]" is not.
    affixes.KeywordSets = {Keywords("$if,[x],y?")};
    ExpectKinds({affixes}, {
        {{"$a @b $@c $ ["}, {"aa0aa0aaa0c0c"}},
        {{"$if [x] [z] y? y"}, {"bbb0bbb0aaa0bb0a"}},
    });
}

TEST(SyntaxParser, KeywordsAreFoundWhateverTheirLengthAndPlace)
{
    // Words of up to eight bytes and longer, near the end of a line (fewer than eight bytes
    // left) and in a case-blind block, where only A-Z fold.
    TSyntaxBlock blind = CLike();
    blind.CaseSensitive = false;
    // Both bytes have to be identifier characters, or they would be plain text and the words with
    // them would never reach the keyword lookup.
    blind.FirstIdentChars.set(0xC1).set(0xE1);
    blind.OtherIdentChars.set(0xC1).set(0xE1);
    // The literal is split after \xE1 because a hexadecimal escape takes every digit that follows,
    // and "b" would be read as part of it. In the last row \xC1 isn't folded to \xE1, so that word
    // fails, while the "B" after \xE1 folds and matches.
    blind.KeywordSets = {Keywords("implementation,abcdefgh,abcdefghi,end,\xE1" "b")};
    ExpectKinds({blind}, {
        {{"IMPLEMENTATION implementatioN implementations"},
         {"bbbbbbbbbbbbbb0bbbbbbbbbbbbbb0aaaaaaaaaaaaaaa"}},
        {{"abcdefgh abcdefghi abcdefg abcdefghij"}, {"bbbbbbbb0bbbbbbbbb0aaaaaaa0aaaaaaaaaa"}},
        {{"x END", "eNd"}, {"a0bbb", "bbb"}},
        {{"\xE1" "b \xC1" "b \xE1" "B"}, {"bb0aa0bb"}},
    });
    TSyntaxBlock exact = CLike();
    exact.KeywordSets = {Keywords("implementation,end")};
    ExpectKinds({exact}, {{{"implementation Implementation end End"}, {"bbbbbbbbbbbbbb0aaaaaaaaaaaaaa0bbb0aaa"}}});
}

TEST(SyntaxParser, KeywordsTakeTheStyleOfTheirFirstSet)
{
    TSyntaxBlock b = CLike();
    b.FIText = 0;
    b.KeywordSets = {Keywords("alpha,both", 1), Keywords("both,gamma", 2), Keywords("gamma", 3)};
    // With this set off, "alpha" is no keyword and takes the text style 0. "both" then gets its
    // style from the second set, and "gamma", which is in the second and third, also takes 2.
    b.KeywordSets[0].UseToken = false;  // passed over
    TSyntaxScheme scheme;
    TSyntaxParser parser;
    // Colouring by kind is left off here, so the bytes written are style IDs.
    parser.SetSyntaxScheme(SchemeOf(scheme, {b}));
    const std::string line = "alpha both gamma";
    std::vector<uint8_t> colours(line.size());
    const uint32_t state = parser.ParseLine(line.data(), int32_t(line.size()), 0, colours.data());
    EXPECT_EQ(colours, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 0, 2, 2, 2, 2, 2}));
    EXPECT_EQ(state, 0u);  // a closed token leaves nothing behind
}

TEST(SyntaxParser, SymbolsClaimedAndUnclaimed)
{
    Highlighter h({CLike()});
    // "/" and "*" are claimed by the comments, so they are single symbol tokens.
    EXPECT_EQ(h.Kinds("a+=(b)/c*d"), "acccaccaca");
    // Holds the characters that no rule of the block can begin with or use: "/" is taken by the
    // comments, "#" by directives, "_" by identifiers and "\" as the meta symbol. A rule added to
    // CLike that starts with one of the free characters changes this set.
    const TCharSet& unclaimed = h.parser.UnclaimedSymbols();
    EXPECT_TRUE(unclaimed.test('+'));
    EXPECT_TRUE(unclaimed.test('('));
    EXPECT_FALSE(unclaimed.test('/'));
    EXPECT_FALSE(unclaimed.test('#'));
    EXPECT_FALSE(unclaimed.test('_'));
    EXPECT_FALSE(unclaimed.test('\\'));
}

namespace {

// A root with two children: one whose delimiters the root draws, one that draws its own.
std::vector<TSyntaxBlock> Nested()
{
    // "select" is a keyword in both children but not in the root, so b or a under that word tells
    // which block the parser is in at that point.
    TSyntaxBlock root = CLike();
    TSyntaxBlock outer;
    outer.ID = 1;
    outer.ParentID = 0;
    outer.UseKeywords = true;
    outer.KeywordSets = {Keywords("select")};
    TDelimiters angle;
    angle.LeftDelimiter = "<<";
    angle.RightDelimiter = ">>";
    outer.BlockDelimiters = {angle};
    // The copy keeps the parent and the keywords, so the two children differ only in ID, in their
    // delimiters and in who draws these.
    TSyntaxBlock inner = outer;
    inner.ID = 2;
    inner.BlockDelimiters[0].LeftDelimiter = "<?";
    inner.BlockDelimiters[0].RightDelimiter = "?>";
    inner.BlockDelimiters[0].DelimitersArePartOfBlock = true;
    return {root, outer, inner};
}

} // namespace

TEST(SyntaxParser, ChildBlocksAreEnteredAndLeft)
{
    // In the second row the block stays open over the line end and is left in the middle of the
    // next line; the third line is back in the root. In the last row a block is entered and left
    // with nothing between.
    ExpectKinds(Nested(), {
        {{"select x<<select a>>select"}, {"aaaaaa0accbbbbbb0accaaaaaa"}},
        {{"x<<select", "select>>y", "select"}, {"accbbbbbb", "bbbbbbcca", "aaaaaa"}},
        {{"x<?select?>select"}, {"accbbbbbbccaaaaaa"}},
        {{"<<>>select"}, {"ccccaaaaaa"}},
    });
}

TEST(SyntaxParser, ChildDelimitersCompareAsTheirBlockDoes)
{
    // Delimiters that begin or end with a letter, in a case-blind root and in an exact one.
    std::vector<TSyntaxBlock> blocks = Nested();
    // A delimiter with a letter in it is still coloured byte by byte: "<A" shows as c and a, not
    // as one symbol.
    blocks[1].BlockDelimiters[0].LeftDelimiter = "<a";
    blocks[1].BlockDelimiters[0].RightDelimiter = "a>";
    blocks[2].BlockDelimiters[0].LeftDelimiter = "b?";
    blocks[2].BlockDelimiters[0].RightDelimiter = "?b";
    // The copy has to be taken before the switch is changed, since the second set of rows needs
    // the root still exact.
    std::vector<TSyntaxBlock> blind = blocks;
    blind[0].CaseSensitive = false;
    ExpectKinds(blind, {
        {{"<A select A> select"}, {"ca0bbbbbb0ac0aaaaaa"}},
        {{"B? select ?B select"}, {"ac0bbbbbb0ca0aaaaaa"}},
    });
    // In the exact root "<A" and "B?" don't match their lower-case openers, so the child isn't
    // entered and "select" stays an identifier throughout.
    ExpectKinds(blocks, {
        {{"<A select A> select"}, {"ca0aaaaaa0ac0aaaaaa"}},
        {{"B? select ?B select"}, {"ac0aaaaaa0ca0aaaaaa"}},
    });
}

TEST(SyntaxParser, ABlockMayStartWhereAnotherEnds)
{
    ExpectKinds(Nested(), {
        // the second child is entered where the first one's closing delimiter ends
        {{"<?select?><?select?>"}, {"ccbbbbbbccccbbbbbbcc"}},
        {{"<?select?><<select>>"}, {"ccbbbbbbccccbbbbbbcc"}},
    });
    // One closing delimiter leaves one block.
    std::vector<TSyntaxBlock> blocks = Nested();
    // A child of the "<<" block that is opened by "[" and closed by the same ">>" as its parent.
    // The first ">>" leaves only this block, so the next "select" is still a keyword of the outer
    // one; the second ">>" leads back to the root.
    TSyntaxBlock square = blocks[1];
    square.ID = 3;
    square.ParentID = 1;
    square.BlockDelimiters[0].LeftDelimiter = "[";
    blocks.push_back(square);
    ExpectKinds(blocks, {{{"<<[select>>select>>select"}, {"cccbbbbbbccbbbbbbccaaaaaa"}}});
}

TEST(SyntaxParser, DelimitersDrawnByTheBlockTheyBelongTo)
{
    std::vector<TSyntaxBlock> blocks = Nested();
    // Each block has its own symbol style, so the style under a delimiter names the block that
    // drew it: 1 is the root, 3 the second child. A 2 would mean the first child had drawn its own
    // delimiters, which it must not.
    blocks[0].FISymbol = 1;
    blocks[0].FIText = 0;
    blocks[1].FISymbol = 2;
    blocks[2].FISymbol = 3;
    blocks[1].UseSymbols = blocks[2].UseSymbols = true;
    TSyntaxScheme scheme;
    TSyntaxParser parser;
    parser.SetSyntaxScheme(SchemeOf(scheme, blocks));
    const auto colours = [&](const std::string& line) {
        std::vector<uint8_t> c(line.size());
        parser.ParseLine(line.data(), int32_t(line.size()), 0, c.data());
        return c;
    };
    EXPECT_EQ(colours("<<>>"), (std::vector<uint8_t>{1, 1, 1, 1}));
    EXPECT_EQ(colours("<?>"), (std::vector<uint8_t>{3, 3, 3}));
    // Entries are added as chains are first met, so both lines have to be parsed before this count
    // holds.
    EXPECT_EQ(parser.BlockStackTable().size(), 3u);  // root and the two chains
}

TEST(SyntaxParser, SameLineAndStateGiveTheSameResult)
{
    Highlighter h(Nested());
    const std::vector<std::string> lines = {"x<<a", "/* c", "*/ <?b", "'s"};
    std::vector<uint32_t> starts, ends;
    std::vector<std::string> first;
    for (const std::string& line : lines) {
        starts.push_back(h.state);
        first.push_back(h.Kinds(line));
        ends.push_back(h.state);
    }
    // Going backwards means each line is parsed after others than before, and with a stack table
    // that is already filled. Only the line and its start state may decide the result. The index
    // is tested before it is decremented, so the unsigned value stops cleanly after 0.
    for (size_t i = lines.size(); i-- > 0;) {
        h.state = starts[i];
        EXPECT_EQ(h.Kinds(lines[i]), first[i]);
        EXPECT_EQ(h.state, ends[i]);
    }
}

TEST(SyntaxParser, EqualContextsGiveEqualStates)
{
    // Lines that end in the root outside any token end in state 0, whether they entered
    // and left blocks or closed tokens on the way.
    for (const std::string line : {"x", "x<<a>>y", "x<?a?>y", "<<a>><?b?>", "'s' 10U", "/* c */ if"}) {
        Highlighter h(Nested());
        h.Kinds(line);
        EXPECT_EQ(h.state, 0u) << line;
    }
    // Inside a block: the state of the block, whatever came before on the line.
    Highlighter h(Nested());
    // Leaves the "<<" block open at the line end, and its state is the reference for the lines
    // below.
    h.Kinds("x<<a");
    const uint32_t inBlock = h.state;
    // The first line leaves the block and enters it again; the last one also passes through the
    // other child. All must end in the very same state number, so a chain met again has to reuse
    // its stack entry rather than get a new one.
    for (const std::string line : {"b>>y<<c", "'q' b", "b>><?c?><<"}) {
        h.state = inBlock;
        h.Kinds(line);
        EXPECT_EQ(h.state, inBlock) << line;
    }
}

TEST(SyntaxParser, ALineAfterABlockParsesAsAfterPlainText)
{
    std::vector<TSyntaxBlock> blocks = Nested();
    // The block before may have been any of three, but the root must go on comparing exactly:
    // "<?X" is no opener, and "select" after it is an identifier, whereas "<?x" opens the block.
    blocks[2].BlockDelimiters[0].LeftDelimiter = "<?x";  // exact in the case-sensitive root
    for (const std::string before : {"a", "<<a>>", "<?x?>"}) {
        Highlighter h(blocks);
        h.Kinds(before);
        EXPECT_EQ(h.Kinds("<?X select?>"), "cca0aaaaaacc") << before;
        EXPECT_EQ(h.Kinds("<?x select?>"), "cca0bbbbbbcc") << before;
    }
}

TEST(SyntaxParser, EveryByteIsWrittenAndNulEndsTheLine)
{
    TSyntaxParser parser;
    TSyntaxScheme scheme;
    TSyntaxBlock b = CLike();
    b.FIText = 7;
    b.FIIdentifier = 9;
    parser.SetSyntaxScheme(SchemeOf(scheme, {b}));
    // The array is needed because of the embedded NUL. sizeof counts the terminator too, so one is
    // taken off and eight bytes are parsed.
    const char text[] = "ab c\0d e";
    // The filler 0xEE is no style in use, so a byte the parser skipped would stand out. From the
    // NUL on the bytes are 0, not the text style 7: they are written, but not as text.
    std::vector<uint8_t> colours(sizeof text - 1, 0xEE);
    parser.ParseLine(text, int32_t(colours.size()), 0, colours.data());
    EXPECT_EQ(colours, (std::vector<uint8_t>{9, 9, 7, 9, 0, 0, 0, 0}));

    // An empty line, or no text at all, returns the start state unchanged.
    EXPECT_EQ(parser.ParseLine("", 0, 0x01000105u, colours.data()), 0x01000105u);
    EXPECT_EQ(parser.ParseLine(nullptr, 3, 0x200u, colours.data()), 0x200u);
}

TEST(SyntaxParser, ALineOfAnyLengthIsColouredAsItsPiecesAndNoFurther)
{
    // Lines are coloured in a buffer of their own, one on the stack up to about a kilobyte:
    // lengths on both sides of it, and the caller's bytes beyond the line stay as they were.
    const std::string unit = "int x1 = 0x1FU + 25L; /* c */ \"s\" y;  ";
    // One unit is 38 bytes and closes every token it opens, so the kinds of a repeated unit are
    // the unit's kinds repeated. 26 units are 988 bytes and 27 are 1026, which puts the counts
    // from 25 to 30 around the buffer limit.
    Highlighter pieces({CLike()});
    const std::string unitKinds = pieces.Kinds(unit);
    for (size_t count : {1, 2, 25, 26, 27, 28, 29, 30, 100, 400}) {
        std::string line, kinds;
        for (size_t i = 0; i < count; ++i) {
            line += unit;
            kinds += unitKinds;
        }
        // At most two bytes are cut, and the unit ends in two blanks, so no token is ever
        // shortened.
        for (size_t extra = 0; extra < 3; ++extra) {  // cut at a few more places
            const std::string cut = line.substr(0, line.size() - extra);
            Highlighter h({CLike()});
            // The 64 extra bytes are a guard zone: a copy back from the buffer that is rounded up
            // to a larger step would overwrite some of them.
            std::vector<uint8_t> colours(cut.size() + 64, 0xEE);
            h.parser.ParseLine(cut.data(), int32_t(cut.size()), 0, colours.data());
            std::string got;
            for (size_t i = 0; i < cut.size(); ++i)
                got += colours[i] < 16 ? "0123456789abcdef"[colours[i]] : '?';
            EXPECT_EQ(got, kinds.substr(0, cut.size())) << cut.size();
            EXPECT_EQ(std::vector<uint8_t>(colours.begin() + std::ptrdiff_t(cut.size()), colours.end()),
                      std::vector<uint8_t>(64, 0xEE)) << cut.size();
        }
    }
}

TEST(SyntaxParser, SlotsAreTheMappedColoursOfEveryLine)
{
    // The colours as slots in one step: the same as the colours mapped, for short and long
    // lines and one with a NUL, with the identifiers beside them when asked for.
    std::array<uint8_t, 256> slotOf{};
    // Far from the identity, so a byte left unmapped is noticed: colour 0 becomes slot 255. Two
    // neighbouring colours share a slot, which is why the raw identifiers are compared separately.
    for (size_t i = 0; i < slotOf.size(); ++i)
        slotOf[i] = uint8_t(255 - i / 2);
    const std::string unit = "int x1 = 0x1FU; /* c */ \"s\" y;  ";
    std::string longLine;
    for (int i = 0; i < 60; ++i)
        longLine += unit;
    // The length is given because a string built from the bare literal would stop at the embedded
    // NUL. The 12 bytes include the literal's own terminator, so this line holds two NULs. The
    // long line has 60 units of 32 bytes, 1920 in all.
    for (const std::string& line : {unit, longLine, std::string("ab c\0d /* e", 12)}) {
        Highlighter plain({CLike()}), mapped({CLike()});
        std::vector<uint8_t> colours(line.size(), 0xEE), cells(line.size(), 0xEE), ids(line.size(), 0xEE);
        const uint32_t state = plain.parser.ParseLine(line.data(), int32_t(line.size()), 0, colours.data());
        const bool hasNul = line.find('\0') != std::string::npos;
        EXPECT_EQ(mapped.parser.ParseLineToSlots(line.data(), int32_t(line.size()), 0, slotOf, cells.data(), ids.data(),
                                                 hasNul),
                  state);
        // Has to come before the loop below, which overwrites the colours with their slots.
        EXPECT_EQ(ids, colours);
        for (uint8_t& c : colours)
            c = slotOf[c];
        EXPECT_EQ(cells, colours) << line.size();
        std::vector<uint8_t> alone(line.size(), 0xEE);
        // Without a place for the identifiers the slots must come out the same.
        mapped.parser.ParseLineToSlots(line.data(), int32_t(line.size()), 0, slotOf, alone.data(), nullptr, hasNul);
        EXPECT_EQ(alone, colours);
    }
}

TEST(SyntaxParser, ABlockOfLinesParsesAsItsLinesInTurn)
{
    // Lines that open and close comments, strings and child blocks, an empty line, a NUL and
    // a line beyond the stack buffer, parsed in one call: the slots and end states of the
    // lines parsed one by one, the line breaks between them untouched.
    std::array<uint8_t, 256> slotOf{};
    for (size_t i = 0; i < slotOf.size(); ++i)
        slotOf[i] = uint8_t(i * 5 + 1);
    std::string longLine;
    for (int i = 0; i < 80; ++i)
        longLine += "select <<a 'b' /* c */>> 12 ";
    const std::vector<std::string> texts = {
        "x<<select", "/* open", "", "still */ select>>y 'a", std::string("ab\0 /* c", 8), "x<?select",
        "select?>select", longLine, "\"s\" 0x1F /* tail",
    };
    for (size_t first = 0; first < 2; ++first) {  // from the first line, and from a state within
        // One parser goes line by line and gives the reference; the other gets the same text in
        // one call.
        Highlighter byLine(Nested()), byBlock(Nested());
        std::string text;
        std::vector<memo::TLineSpan> lines;
        std::vector<uint8_t> expected;
        std::vector<uint32_t> states;
        uint32_t state = 0, startState = 0;
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string& line = texts[i];
            std::vector<uint8_t> cells(line.size());
            state = byLine.parser.ParseLineToSlots(line.data(), int32_t(line.size()), state, slotOf, cells.data(),
                                                   nullptr, true);
            if (i < first) {
                startState = state;
                // The start state names an entry of the stack table, and this parser's table has
                // to hold it too. Parsing the skipped line creates it, with the same number
                // because both parsers meet the chains in the same order. The cells are only
                // scratch here.
                byBlock.parser.ParseLine(line.data(), int32_t(line.size()), 0, cells.data());
                continue;
            }
            // The span holds the offset of the line in the text, so it is taken before the line is
            // appended. Its length leaves out the line break.
            lines.push_back({text.size(), line.size(), line.find('\0') != std::string::npos});
            text += line + "\n";
            expected.insert(expected.end(), cells.begin(), cells.end());
            // Stands for the line break, whose cell must keep its filler.
            expected.push_back(0xEE);
            states.push_back(state);
        }
        std::vector<uint8_t> cells(text.size(), 0xEE);
        std::vector<uint32_t> ends(lines.size());
        // The line number of the first span is passed in as well, so after the call LinePos is the
        // index of the last text, 8, in both rounds.
        EXPECT_EQ(byBlock.parser.ParseLinesToSlots(text.data(), lines.data(), lines.size(), int32_t(first),
                                                   startState, slotOf, cells.data(), ends.data()),
                  state);
        EXPECT_EQ(ends, states);
        EXPECT_EQ(cells, expected);
        EXPECT_EQ(byBlock.parser.LinePos(), int32_t(texts.size() - 1));
    }
}

TEST(SyntaxParser, AnyStartStateIsSafe)
{
    Highlighter h(Nested());
    // States no parse of this scheme has handed out: the first names stack entry 255 while the
    // table holds just the root, others give token states and items beyond the rules of the block.
    // Each must still give kinds below 16 and end with a stack entry that exists.
    for (uint32_t state : {0xFFFFFFFFu, 0x00000105u, 0x00000301u, 0x7F3F04FFu, 0x0000FF00u}) {
        h.state = state;
        const std::string kinds = h.Kinds("x/*'\"<<y>>");
        EXPECT_EQ(kinds.find('?'), std::string::npos);
        EXPECT_LT(h.state >> 24, h.parser.BlockStackTable().size());
    }
}

TEST(SyntaxParser, NestingChainsBeyondTheTableAreNotEntered)
{
    TSyntaxBlock root = CLike();
    TSyntaxBlock paren;
    paren.ID = 1;
    paren.ParentID = 1;  // its own child: every "(" nests one level deeper
    paren.UseKeywords = true;
    paren.KeywordSets = {Keywords("in")};
    TDelimiters d;
    d.LeftDelimiter = "(";
    d.RightDelimiter = ")";
    paren.BlockDelimiters = {d};
    // Both blocks have ID 1, and the second also has parent 1, so it is a child of this one and of
    // itself. Without this block nothing would lead from the root into the nesting.
    TSyntaxBlock entry = paren;  // the way in from the root, with the same ID
    entry.ParentID = 0;
    Highlighter h({root, entry, paren});
    // entry 0 is the root, entry 1 the way in, entries 2..255 paren levels
    const std::string opening(300, '(');
    // The first 255 parentheses each enter a level and fill the table. The other 45 are plain
    // symbols in the deepest block, where "in" is still a keyword.
    EXPECT_EQ(h.Kinds(opening + "in"), std::string(300, 'c') + "bb");
    EXPECT_EQ(h.parser.BlockStackTable().size(), TSyntaxParser::MaxStackEntries);
    const std::string closing(300, ')');
    // 255 of these close a level, and the 45 left over are symbols of the root, where "in" is only
    // an identifier. The openers that weren't entered leave nothing to be closed.
    EXPECT_EQ(h.Kinds(closing + "in"), std::string(300, 'c') + "aa");
    EXPECT_EQ(h.state >> 24, 0u);
}

TEST(SyntaxParser, DelimiterIndicesBeyondTheStateFieldSurvive)
{
    TSyntaxBlock root = CLike();
    TSyntaxBlock child;
    child.ID = 1;
    child.ParentID = 0;
    child.UseKeywords = true;
    child.KeywordSets = {Keywords("b,y")};
    for (int i = 0; i < 69; ++i) {
        TDelimiters unused;
        unused.LeftDelimiter = "~" + std::to_string(i) + "~";
        unused.RightDelimiter = "%" + std::to_string(i) + "%";
        child.BlockDelimiters.push_back(unused);
    }
    TDelimiters used;
    used.LeftDelimiter = "<<";
    used.RightDelimiter = ">>";
    child.BlockDelimiters.push_back(used);  // index 69
    Highlighter h({root, child});
    EXPECT_EQ(h.Kinds("x<<b"), "accb");
    // The field keeps 69 & 63 = 5, which is also the index of the "%5%" pair. The next line must
    // nevertheless close at ">>", so the field by itself can't decide which closer applies. There
    // "y" is a keyword of the child only, and its kind a proves the block was left.
    EXPECT_EQ(TLineState::Unpack(h.state).DelimiterIndex, 69u & 0x3F);
    EXPECT_EQ(h.Kinds("b>>y"), "bcca");
}

TEST(SyntaxParser, RulesBeyondTheItemFieldArePassedOver)
{
    TSyntaxBlock b = CLike();
    b.MultiLineCommentDelimiters.clear();
    for (int i = 0; i < 300; ++i)
        b.MultiLineCommentDelimiters.push_back(Pair("<" + std::to_string(i) + ">", "</>"));
    // The item field has eight bits, so 255 is the last index it can hold. An index of 280 would
    // be cut to 24 and continue as a different rule on the next line, so "{" is left a plain
    // symbol.
    b.MultiLineCommentDelimiters[255] = Pair("[", "]");
    b.MultiLineCommentDelimiters[280] = Pair("{", "}");
    ExpectKinds({b}, {
        {{"[ a", "b ] c"}, {"222", "2220a"}},
        {{"{ a", "b } c"}, {"c0a", "a0c0a"}},
    });
    Highlighter h({b});
    h.Kinds("[ a");
    EXPECT_EQ(h.state & 0xFF, 255u);
}

TEST(SyntaxParser, TokensAreReported)
{
    TSyntaxScheme scheme;
    TSyntaxParser parser;
    parser.SetSyntaxScheme(SchemeOf(scheme, {CLike()}));
    std::vector<std::pair<int32_t, std::string>> tokens;
    parser.OnGetToken = [&](TSyntaxParser& sender, int32_t kind, const std::string& text) {
        EXPECT_EQ(&sender, &parser);
        tokens.emplace_back(kind, text);
    };
    uint32_t state = 0;
    for (const std::string line : {"if 'a\\'b'", "#x /*c*/ y", "/* a", "b */"}) {
        std::vector<uint8_t> colours(line.size());
        state = parser.ParseLine(line.data(), int32_t(line.size()), state, colours.data());
    }
    // Texts are gathered within a line: a comment continued from the line before is
    // reported with this line's part only.
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {11, "if"}, {0, " "}, {5, "'a\\'b'"}, {3, "#x /*c*/ y"}, {2, "b */"}};
    EXPECT_EQ(tokens, expected);
}

namespace {

struct Listener : memo::TMemoParserListener {
    // Plain counters, so a test can check that a call notifies exactly once or not at all.
    int changes = 0;
    int destroyed = 0;
    void ParserStylesChanged(memo::TMemoParser*) override { ++changes; }
    void ParserDestroyed(memo::TMemoParser*) override { ++destroyed; }
};

struct GlobalStyles : TGlobalTextStyles {
    // Name and height differ from every other font in these tests, so a font taken from here is
    // recognised at once.
    TFont EditorFont() const override
    {
        TFont font;
        font.Name = "Global";
        font.Height = -20;
        return font;
    }
    std::optional<TGlobalTextStyle> FindTextStyle(const std::string& name) const override
    {
        // Only three names are known, each with its own colour. Any other name gives nullopt.
        if (name == "Url")
            return TGlobalTextStyle{graphics::clGreen, graphics::fsBold, graphics::clBlack};
        if (name == "Whitespace")
            return TGlobalTextStyle{graphics::clNavy, 0, graphics::clYellow};
        if (name == "Keyword")
            return TGlobalTextStyle{graphics::clMaroon, graphics::fsItalic, graphics::clBlack};
        return std::nullopt;
    }
};

// Every value is derived from the ID, so a result shows which style it came from: "Own2" and
// height -12 from style 2, a background of RGB(0, 2, 0) likewise. The two flags are the reverse of
// the scheme's UseDef switches.
TAttrItem Style(int32_t id, int32_t blockId, bool ownFont, bool ownBack)
{
    TAttrItem style;
    style.FontID = id;
    style.BlockID = blockId;
    style.UseDefFont = !ownFont;
    style.UseDefBack = !ownBack;
    style.Font.Name = "Own" + std::to_string(id);
    style.Font.Height = -10 - id;
    style.Font.Color = graphics::RGB(uint8_t(id), 0, 0);
    style.Font.Style = graphics::fsBold;
    style.BackColor = graphics::RGB(0, uint8_t(id), 0);
    return style;
}

} // namespace

TEST(SyntaxParser, StylesInheritFromTheNearestTextStyle)
{
    TSyntaxScheme scheme;
    TSyntaxBlock root = CLike();
    root.FIText = 0;
    TSyntaxBlock child;
    child.ID = 5;
    child.ParentID = 0;
    child.FIText = 2;
    TSyntaxBlock loopA, loopB;  // parents in a cycle
    loopA.ID = 7;
    loopA.ParentID = 8;
    loopB.ID = 8;
    loopB.ParentID = 7;
    SchemeOf(scheme, {root, child, loopA, loopB});
    // Style 2 is the child's own text style but takes its font from elsewhere, so the search goes
    // on to the root's text style 0. Style 3 gets its font from 0 as well, but its background from
    // 2, the nearest that has one. Colour and font style are never inherited: each keeps its own
    // red value and bold.
    for (const TAttrItem& style : {Style(0, 0, true, true), Style(1, 0, false, false),
                                   Style(2, 5, false, true), Style(3, 5, false, false),
                                   Style(4, 9, false, false), Style(6, 7, false, false),
                                   Style(300, 0, true, true)})
        scheme.FontTable.Append(style);

    TSyntaxParser parser;
    TDefAttrItem base;
    base.Font.Name = "Base";
    base.Font.Height = -30;
    // Purple and italic are set to tell the parts apart below: the whitespace style takes the
    // colour but not the italic.
    base.Font.Color = graphics::clPurple;
    base.Font.Style = graphics::fsItalic;
    base.BackColor = graphics::clAqua;
    parser.SetDefaultAttr(base);
    parser.SetSyntaxScheme(scheme);

    struct Expected {
        int32_t id;
        const char* name;
        int32_t height;
        graphics::TColor color;
        graphics::TColor back;
    } table[] = {
        {0, "Own0", -10, graphics::RGB(0, 0, 0), graphics::RGB(0, 0, 0)},
        {1, "Own0", -10, graphics::RGB(1, 0, 0), graphics::RGB(0, 0, 0)},
        {2, "Own0", -10, graphics::RGB(2, 0, 0), graphics::RGB(0, 2, 0)},   // font: child's text style inherits
        {3, "Own0", -10, graphics::RGB(3, 0, 0), graphics::RGB(0, 2, 0)},
        {4, "Base", -30, graphics::RGB(4, 0, 0), graphics::clAqua},      // no block 9
        {6, "Base", -30, graphics::RGB(6, 0, 0), graphics::clAqua},      // cycle of parents
    };
    for (const Expected& e : table) {
        const TFont font = parser.GetStyleFont(e.id);
        EXPECT_EQ(font.Name, e.name) << e.id;
        EXPECT_EQ(font.Height, e.height) << e.id;
        // Parents in a cycle must end the search and fall back to the base font, as a block that
        // doesn't exist does.
        EXPECT_EQ(font.Color, e.color) << e.id;
        EXPECT_EQ(font.Style, graphics::fsBold) << e.id;
        graphics::TColor back = 0;
        EXPECT_TRUE(parser.GetStyleBackground(e.id, back));
        EXPECT_EQ(back, e.back) << e.id;
    }

    // Identifiers without a style, and 300, draw with the whitespace style.
    for (int32_t id : {-1, 5, 255, 256, 300}) {
        const TFont font = parser.GetStyleFont(id);
        EXPECT_EQ(font.Name, "Base") << id;
        EXPECT_EQ(font.Color, graphics::clPurple) << id;
        EXPECT_EQ(font.Style, 0) << id;
    }
    const TFont url = parser.GetStyleFont(12);
    EXPECT_EQ(url.Name, "Base");
    EXPECT_EQ(url.Height, -30);
    EXPECT_EQ(url.Color, graphics::clPurple);
    EXPECT_EQ(url.Style, graphics::fsUnderline);
    graphics::TColor back = 0;
    parser.GetStyleBackground(12, back);
    EXPECT_EQ(back, graphics::clAqua);
}

TEST(SyntaxParser, DefaultStyleAndGlobalOptions)
{
    // Declared before the parser, so both outlive it and can still be called while it is
    // destroyed.
    Listener listener;
    GlobalStyles global;
    TSyntaxParser parser;
    EXPECT_EQ(parser.GetStyleFont(0).Name, "Courier New");  // the whitespace style
    EXPECT_EQ(parser.GetStyleFont(0).Size(), 10);

    parser.AddListener(&listener);
    TFont font = parser.DefaultAttr().Font;
    parser.SetDefaultFont(font);  // unchanged: nothing to resolve
    parser.SetDefaultBackColor(parser.DefaultAttr().BackColor);
    EXPECT_EQ(listener.changes, 0);
    font.Name = "Mono";
    parser.SetDefaultFont(font);
    parser.SetDefaultBackColor(graphics::clBlack);
    EXPECT_EQ(listener.changes, 2);
    // Notifies although no setting has changed, unlike the setters above, which stay silent when
    // given the value they already have.
    parser.UpdateTables();
    EXPECT_EQ(listener.changes, 3);

    parser.SetGlobalTextStyles(&global);
    // Global options are still off at this point, yet the colour of "Url" is already the global
    // one; the font name still comes from the default font.
    EXPECT_EQ(parser.GetStyleFont(12).Color, graphics::clGreen);  // the control's "Url" colour
    EXPECT_EQ(parser.GetStyleFont(12).Name, "Mono");

    TSyntaxScheme scheme;
    TAttrItem keyword = Style(1, 0, false, true);
    // The link to the global style by name has no effect until global options are on. Then colour,
    // font style and the editor font replace the style's own values.
    keyword.GlobalAttrID = "Keyword";
    scheme.FontTable.Append(keyword);
    parser.SetSyntaxScheme(scheme);
    EXPECT_EQ(parser.GetStyleFont(1).Color, graphics::RGB(1, 0, 0));
    parser.SetUseGlobalOptions(true);
    EXPECT_TRUE(parser.SyntaxScheme().UseGlobalOptions);
    EXPECT_EQ(parser.GetStyleFont(1).Color, graphics::clMaroon);
    EXPECT_EQ(parser.GetStyleFont(1).Style, graphics::fsItalic);
    EXPECT_EQ(parser.GetStyleFont(1).Name, "Global");
    EXPECT_EQ(parser.GetStyleFont(-1).Color, graphics::clNavy);
    // Counted from here, since the calls in between may have notified as well.
    const int before = listener.changes;
    parser.GlobalOptionsChanged();
    EXPECT_EQ(listener.changes, before + 1);
    parser.RemoveListener(&listener);
    // The listener is gone by now, so this change must not raise the count.
    parser.SetGlobalTextStyles(nullptr);
    EXPECT_EQ(listener.changes, before + 1);
}

TEST(SyntaxParser, ListenersLearnOfTheParsersEnd)
{
    // Lives outside the inner scope, so it still exists when the parser's destructor runs at the
    // closing brace.
    Listener listener;
    {
        TSyntaxParser parser;
        parser.AddListener(&listener);
    }
    EXPECT_EQ(listener.destroyed, 1);
}

TEST(SyntaxParser, CompilingUpgradesAndResetsTheStackTable)
{
    TSyntaxScheme old;
    old.SyntaxBlocks = Nested();
    // All IDs are wiped, so the links between the blocks have to come from the upgrade: the blocks
    // are numbered by position, and both children are hung under block 0.
    for (TSyntaxBlock& block : old.SyntaxBlocks)
        block.ID = block.ParentID = -1;
    old.SyntaxBlocks[0].FIText = 0;
    old.FontTable.Add();
    old.SyntaxVersion = 1;

    Highlighter h({});
    // The switch to colouring by kind was set on the parser and stays in force with the new
    // scheme.
    h.parser.SetSyntaxScheme(old);
    const TSyntaxScheme& scheme = h.parser.SyntaxScheme();
    EXPECT_EQ(scheme.SyntaxVersion, 3);
    EXPECT_EQ(scheme.SyntaxBlocks[1].ID, 1);
    EXPECT_EQ(scheme.SyntaxBlocks[2].ParentID, 0);
    EXPECT_EQ(h.Kinds("<<select"), "ccbbbbbb");
    EXPECT_EQ(h.parser.BlockStackTable().size(), 2u);
    // Only the root entry is left, so a state obtained before may name an entry that is gone.
    // Parsing has to start again from state 0.
    h.parser.ResetParser();
    EXPECT_EQ(h.parser.BlockStackTable().size(), 1u);

    // A scheme without blocks parses as a bare root.
    h.parser.SyntaxScheme().SyntaxBlocks.clear();
    h.parser.UpdateTables();
    h.state = 0;
    EXPECT_EQ(h.Kinds("a+1"), "ac7");
}

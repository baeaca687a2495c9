/*
 * Checks the toggling of comments on a group of lines, and which marks a syntax scheme yields for
 * it. The group is treated as one: if all its lines with text are commented, each loses one level,
 * otherwise each gains one, and blank lines neither count nor change. The last test builds small
 * schemes to show which delimiter wins when a block offers several.
 */
#include "editor_window/CommentToggle.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// The members are the line mark, then the left and right marks of a block comment; each constant
// fills one style only.
const TCommentMarks Slashes{"//", {}, {}};
const TCommentMarks Markup{{}, "<!--", "-->"};

TEST(CommentToggle, LinesAreCommentedAtTheirSmallestIndentationAndComeBackAsTheyWere)
{
    // The mark goes in at the smallest indentation of the lines with text. With 4 and 8 blanks it
    // stands at column 4, and the second line keeps its other 4 blanks behind the mark and its
    // blank.
    const struct {
        const char* Pins;
        TCommentMarks Marks;
        Lines Before, Commented;
    } rows[] = {
        {"one line", Slashes, {"int a;"}, {"// int a;"}},
        {"the smallest indentation", Slashes, {"    if (x)", "        y();"}, {"    // if (x)", "    //     y();"}},
        {"blank lines stay", Slashes, {"a;", "", "  \t", "b;"}, {"// a;", "", "  \t", "// b;"}},
        {"tabs", Slashes, {"\tx;", "\t\ty;"}, {"\t// x;", "\t// \ty;"}},
        {"a commented line among others", Slashes, {"// a;", "b;"}, {"// // a;", "// b;"}},
        {"a block comment around each line", Markup, {"<p>", "  text  "}, {"<!-- <p> -->", "<!--   text   -->"}},
        {"a hash", {"#", {}, {}}, {"all: x", "\tcc -o x x.c"}, {"# all: x", "# \tcc -o x x.c"}},
    };
    for (const auto& row : rows) {
        const Lines commented = ToggledComments(row.Before, row.Marks);
        EXPECT_EQ(commented, row.Commented) << row.Pins;
        // Trailing blanks and tabs must survive too, so toggling back may take only what was
        // added.
        EXPECT_EQ(ToggledComments(commented, row.Marks), row.Before) << row.Pins << ": toggled back";
    }
}

TEST(CommentToggle, CommentedLinesLoseOneMarkAndOneBlank)
{
    // One way only: "//a;" becomes "a;", which would come back as "// a;".
    const struct {
        const char* Pins;
        TCommentMarks Marks;
        Lines Before, After;
    } rows[] = {
        {"without a blank after the mark", Slashes, {"//a;", "  //b;"}, {"a;", "  b;"}},
        {"two blanks: one goes", Slashes, {"//  a;"}, {" a;"}},
        {"only one level", Slashes, {"// // a;"}, {"// a;"}},
        {"a block comment", Markup, {"<!--x-->", "  <!-- y -->"}, {"x", "  y"}},
        {"blank lines between", Slashes, {"// a;", "", "// b;"}, {"a;", "", "b;"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ToggledComments(row.Before, row.Marks), row.After) << row.Pins;
}

TEST(CommentToggle, NothingChangesWithoutMarksOrText)
{
    EXPECT_EQ(ToggledComments({"a;"}, {}), Lines{"a;"});
    // The parentheses around the expected lines keep the macro from splitting them at the comma.
    EXPECT_EQ(ToggledComments({"", "  "}, Slashes), (Lines{"", "  "}));
    EXPECT_EQ(ToggledComments({"<!-- open"}, Markup), Lines{"<!-- <!-- open -->"}) << "an unclosed comment is text";
}

TEST(CommentToggle, TheMarksOfTheOutermostBlock)
{
    using namespace dcsyntax;
    // The marks of a scheme whose outermost block, listed after an inner one, is filled.
    const auto marksOf = [](auto fill) {
        TSyntaxScheme built;
        // Drops whatever blocks a new scheme starts with, so only the two built here count.
        built.SyntaxBlocks.clear();
        TSyntaxBlock root;
        root.ID = 0;
        root.UseComments = true;
        fill(root);
        TSyntaxBlock inner;
        inner.ID = 1;
        inner.ParentID = 0;
        inner.UseComments = inner.UseSingleLineComments = true;
        inner.SingleLineCommentDelimiters = {{{}, "--"}};
        // The inner block comes first, so choosing by position instead of by parent would give
        // "--".
        built.SyntaxBlocks = {inner, root};
        return CommentMarksOf(built);
    };
    const auto line = [](std::string left) { return TLineToken{{}, std::move(left)}; };
    const auto pair = [](std::string left, std::string right) { return TBlockToken{{{}, std::move(left)}, std::move(right)}; };

    const TCommentMarks full = marksOf([&](TSyntaxBlock& b) {
        b.UseFullLineComments = b.UseSingleLineComments = true;
        b.FullLineCommentDelimiters = {line("#")};
        b.SingleLineCommentDelimiters = {line(";#")};
    });
    // The full-line delimiter wins over the single-line one.
    EXPECT_EQ(full.Line, "#");
    const TCommentMarks single = marksOf([&](TSyntaxBlock& b) {
        b.UseSingleLineComments = b.UseMultiLineComments = true;
        b.SingleLineCommentDelimiters = {line("//"), line("///")};
        b.MultiLineCommentDelimiters = {pair("/*", "*/")};
    });
    // The first single-line delimiter listed wins, also over the block pair.
    EXPECT_EQ(single.Line, "//");
    const TCommentMarks block = marksOf([&](TSyntaxBlock& b) {
        b.UseMultiLineComments = true;
        b.MultiLineCommentDelimiters = {pair("<!--", "-->")};
    });
    EXPECT_EQ(block.Line, "");
    EXPECT_EQ(block.Left + " " + block.Right, "<!-- -->");
    EXPECT_TRUE(marksOf([&](TSyntaxBlock& b) {
        b.UseComments = false;
        b.UseSingleLineComments = true;
        b.SingleLineCommentDelimiters = {line("//")};
    }).Empty()) << "comments switched off";
    // Stands in both lists: the full-line list then offers nothing, and the single-line list gives
    // its second entry.
    TLineToken off = line("#");
    off.UseToken = false;
    EXPECT_EQ(marksOf([&](TSyntaxBlock& b) {
        b.UseFullLineComments = b.UseSingleLineComments = true;
        b.FullLineCommentDelimiters = {off};
        b.SingleLineCommentDelimiters = {off, line("'")};
    }).Line, "'") << "a rule switched off is no mark";
}

} // namespace

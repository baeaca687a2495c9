/*
 * Checks how a line's bytes become runs of printable text, and how those runs are laid out in rows
 * on pages. ExpandPrintRuns turns tabs into spaces and splits the text where the slot changes;
 * TPrintLayout takes such runs line by line and gives back rows with page, height and pieces.
 * Characters of a fixed width of 10 make each position easy to work out, and rows are compared as
 * short strings.
 */
#include "platform/memo/PrintLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace memo;

namespace {

// Every character 10 wide, whatever its slot.
class TFixedWidths : public TPrintMeasure {
public:
    qreal CharWidth(int, QChar) const override { return 10; }
    qreal TextWidth(int, const QString& text) const override { return 10 * qreal(text.size()); }
};

// Tab stops every four columns.
int32_t NextStop(int32_t column) { return (column / 4 + 1) * 4; }

// A row as "page/y/line[*]: text|text", * on a line's first row.
std::string Describe(const TPrintRow& row)
{
    // Positions are cut to whole numbers. Each piece is followed by "@" and its x, and a row
    // without pieces ends at the colon.
    std::string text = std::to_string(row.Page) + "/" + std::to_string(int(row.Y)) + "/"
                       + std::to_string(row.Line) + (row.FirstOfLine ? "*" : "") + ":";
    for (size_t i = 0; i < row.Pieces.size(); ++i)
        text += (i ? "|" : " ") + row.Pieces[i].Text.toStdString() + "@" + std::to_string(int(row.Pieces[i].X));
    return text;
}

// One layout object takes all the lines in order, because page and height carry on from one line
// to the next.
std::vector<std::string> LayOut(const TPrintGeometry& geometry, const std::vector<std::vector<TPrintRun>>& lines)
{
    const TFixedWidths widths;
    TPrintLayout layout(geometry, widths);
    std::vector<std::string> rows;
    for (size_t line = 0; line < lines.size(); ++line)
        for (const TPrintRow& row : layout.AddLine(int32_t(line), lines[line]))
            rows.push_back(Describe(row));
    return rows;
}

// The row at 50 ends exactly at the bottom of 60 and still fits; the fifth row starts page 2 at
// 20.
TPrintGeometry Page(qreal right, bool wrap)
{
    TPrintGeometry geometry;
    geometry.TextLeft = 5;
    geometry.Right = right;
    geometry.Top = 20;
    geometry.Bottom = 60;  // rows at 20, 30, 40 and 50
    geometry.LineHeight = 10;
    geometry.Wrap = wrap;
    return geometry;
}

} // namespace

TEST(PrintRuns, TabsFillToTheNextStopFromTheStartColumnAndSlotsSplitRuns)
{
    struct TCase {
        std::string Bytes;
        std::vector<uint8_t> Slots;
        int32_t Column;
        std::vector<std::pair<std::string, int>> Runs;
    };
    // Slots has one entry for each byte, so a two-byte character has two. In "ab\tc" the tab
    // stands at column 2 and fills two columns up to 4; it shares slot 2 with b, which gives "b  "
    // as one run.
    const TCase cases[] = {
        {"a\tb", {1, 1, 1}, 0, {{"a   b", 1}}},
        {"a\tb", {1, 1, 1}, 2, {{"a b", 1}}},  // from column 2 the tab fills one column
        {"\t\t", {3, 3}, 0, {{"        ", 3}}},
        {"ab\tc", {1, 2, 2, 1}, 0, {{"a", 1}, {"b  ", 2}, {"c", 1}}},
        {"\xc3\xa9\tx", {1, 1, 1, 1}, 0, {{"\xc3\xa9   x", 1}}},  // two bytes, one column
        {"", {}, 0, {}},
    };
    for (const TCase& c : cases) {
        const std::vector<TPrintRun> runs = ExpandPrintRuns(c.Bytes, c.Slots, c.Column, NextStop);
        std::vector<std::pair<std::string, int>> got;
        for (const TPrintRun& run : runs)
            got.emplace_back(run.Text.toStdString(), run.Slot);
        EXPECT_EQ(got, c.Runs) << c.Bytes;
    }
}

TEST(PrintLayout, UnwrappedLinesAreOneRowEachAndFillPagesBelowTheTop)
{
    const std::vector<std::vector<TPrintRun>> lines = {
        {{"one", 1}}, {}, {{"three", 1}, {" more than the page is wide", 2}}, {{"four", 1}}, {{"five", 1}}};
    EXPECT_EQ(LayOut(Page(50, false), lines), (std::vector<std::string>{
        "1/20/0*: one@5",
        "1/30/1*:",
        "1/40/2*: three@5| more than the page is wide@55",
        "1/50/3*: four@5",
        "2/20/4*: five@5",
    }));
}

TEST(PrintLayout, WrappedRunsGoOnInTheNextRowAndOntoTheNextPage)
{
    // Text from 5 to 40: three characters a row.
    const std::vector<std::vector<TPrintRun>> lines = {
        {{"ab", 1}, {"cdefgh", 2}}, {{"ijklmnop", 1}}};
    EXPECT_EQ(LayOut(Page(40, true), lines), (std::vector<std::string>{
        "1/20/0*: ab@5|c@25",
        "1/30/0: def@5",
        "1/40/0: gh@5",
        "1/50/1*: ijk@5",
        "2/20/1: lmn@5",
        "2/30/1: op@5",
    }));
}

TEST(PrintLayout, ARowTooNarrowForACharacterStillTakesOne)
{
    // Only 7 is left for a character 10 wide. A row that took none would never get further in the
    // text.
    EXPECT_EQ(LayOut(Page(12, true), {{{"xyz", 1}}}), (std::vector<std::string>{
        "1/20/0*: x@5", "1/30/0: y@5", "1/40/0: z@5"}));
}

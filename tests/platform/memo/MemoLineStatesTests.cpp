// The two structures under the styling: the gap buffer of line states against a plain
// vector over seeded runs of edits, and the styled lines' tail as edits move it. Their
// asserts are seen to hold in builds that keep them.
#include "platform/memo/MemoStyling.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <utility>
#include <vector>

using memo::TLineStates;
using memo::TStyledLines;

namespace {

// Reads line by line through the const index operator, so the result is in line order wherever the
// gap lies in the buffer.
std::vector<uint32_t> Contents(const TLineStates& states)
{
    std::vector<uint32_t> contents;
    for (size_t line = 0; line < states.Size(); ++line)
        contents.push_back(states[line]);
    return contents;
}

TEST(LineStates, StartEmptyAndAssignZeros)
{
    TLineStates states;
    EXPECT_EQ(states.Size(), 0u);
    states.Assign(3);
    EXPECT_EQ(Contents(states), (std::vector<uint32_t>{0, 0, 0}));
    states[1] = 7;
    states.Assign(2);
    EXPECT_EQ(Contents(states), (std::vector<uint32_t>{0, 0}));
}

TEST(LineStates, InsertAndEraseAtTheEndsAndInside)
{
    TLineStates states;
    states.Assign(4);
    // Nonzero values 1 to 4 tell the old lines from inserted ones, which come in as 0.
    for (size_t line = 0; line < 4; ++line)
        states[line] = uint32_t(line + 1);
    states.Insert(0, 1);
    states.Insert(5, 2);
    states.Insert(3, 1);
    EXPECT_EQ(Contents(states), (std::vector<uint32_t>{0, 1, 2, 0, 3, 4, 0, 0}));
    states.Erase(0, 2);
    states.Erase(4, 2);
    EXPECT_EQ(Contents(states), (std::vector<uint32_t>{2, 0, 3, 4}));
    states.Erase(1, 1);
    states.Insert(0, 0);
    states.Erase(3, 0);
    EXPECT_EQ(Contents(states), (std::vector<uint32_t>{2, 3, 4}));
    states.Erase(0, 3);
    EXPECT_EQ(states.Size(), 0u);
}

// Long seeded runs of edits anywhere, some larger than the gap, checked after each against
// a vector that does the same.
TEST(LineStates, FollowAVectorThroughRandomEdits)
{
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Both ends are included, so a picked line may equal the size: an insert then appends, an
        // erase gets a count of 0 and a write is skipped.
        auto pick = [&random](size_t count) { return std::uniform_int_distribution<size_t>(0, count)(random); };
        TLineStates states;
        std::vector<uint32_t> model(pick(50));
        states.Assign(model.size());
        for (int step = 0; step < 2000; ++step) {
            const size_t line = pick(model.size());
            // Picks 0 to 3, so two of the four values fall to the default and about half the steps
            // write a state.
            switch (pick(3)) {
            case 0: {
                const size_t count = pick(step % 100 == 0 ? 3000 : 5);
                states.Insert(line, count);
                model.insert(model.begin() + std::ptrdiff_t(line), count, 0u);
                break;
            }
            case 1: {
                // The count is held to the lines left from the picked one, because Erase asserts
                // that the lines it removes exist.
                const size_t count = pick(std::min<size_t>(model.size() - line, 8));
                states.Erase(line, count);
                model.erase(model.begin() + std::ptrdiff_t(line), model.begin() + std::ptrdiff_t(line + count));
                break;
            }
            default:
                if (line < model.size()) {
                    const uint32_t value = uint32_t(random());
                    states[line] = value;
                    model[line] = value;
                }
            }
            // Checked at every step, so the first edit that breaks the buffer is the one reported,
            // before later edits can hide it.
            ASSERT_TRUE(states.Valid());
            ASSERT_EQ(Contents(states), model) << "step " << step;
        }
    }
}

// An edit of lines [First, Last] adding LinesAdded, on styled lines with the tail before it.
struct TTailRow {
    const char* Name;
    TStyledLines Before;
    int32_t First, Last, LinesAdded;
    // What is expected after the edit. TailFrom and TailTo of 0 mean no tail, and TailStartState
    // is then not compared.
    int32_t StyledEnd, TailFrom, TailTo;
    uint32_t TailStartState;
};

const TTailRow TailRows[] = {
    // lines styled up to 10; an edit of line 3 leaves lines 4 to 9 styled behind it
    {"inside the styled lines", {10, 0, 0, 0}, 3, 3, 0, 3, 4, 10, 99},
    {"inside, adding two lines", {10, 0, 0, 0}, 3, 3, 2, 3, 6, 12, 99},
    {"inside, removing two lines", {10, 0, 0, 0}, 3, 5, -2, 3, 4, 8, 99},
    {"at the styled end: no tail", {10, 0, 0, 0}, 9, 9, 1, 9, 0, 0, 0},
    // a tail [6, 12) from state 5
    {"before the tail moves it", {2, 6, 12, 5}, 4, 4, 3, 2, 9, 15, 5},
    {"in the tail shortens it", {2, 6, 12, 5}, 7, 8, -1, 2, 8, 11, 99},
    {"over the tail's end ends it", {2, 6, 12, 5}, 10, 12, 0, 2, 0, 0, 5},
    {"behind the tail ends it", {2, 6, 12, 5}, 14, 14, 4, 2, 0, 0, 5},
};

class StyledLines : public ::testing::TestWithParam<TTailRow> {};

TEST_P(StyledLines, EditsMoveTheTail)
{
    const TTailRow& row = GetParam();
    TStyledLines styled = row.Before;
    ASSERT_TRUE(styled.Valid());
    // The state 99 is in no row's Before, so a tail that starts with it was cut by this edit,
    // while one that starts with 5 was only moved.
    styled.BeforeEdit(row.First, row.Last, 99);
    EXPECT_TRUE(styled.EditPending);
    styled.AfterEdit(row.LinesAdded);
    EXPECT_FALSE(styled.EditPending);
    EXPECT_TRUE(styled.Valid());
    EXPECT_EQ(styled.StyledEnd, row.StyledEnd);
    EXPECT_EQ(styled.TailFrom, row.TailFrom);
    EXPECT_EQ(styled.TailTo, row.TailTo);
    if (styled.TailTo > 0) {
        EXPECT_EQ(styled.TailStartState, row.TailStartState);
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, StyledLines, ::testing::ValuesIn(TailRows),
                         [](const auto& info) {
                             // Test names take only letters, digits and underscores, so every
                             // other character becomes an underscore; the rows' names must still
                             // differ after that.
                             std::string name;
                             for (const char* c = info.param.Name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(StyledLines, ValidOnlyWithAnEmptyTailOrOneInOrder)
{
    EXPECT_TRUE((TStyledLines{0, 0, 0, 0}).Valid());
    EXPECT_TRUE((TStyledLines{3, 4, 9, 0}).Valid());
    EXPECT_FALSE((TStyledLines{3, 9, 4, 0}).Valid());
    // A tail without lines is written as 0, 0; equal bounds anywhere else are not valid.
    EXPECT_FALSE((TStyledLines{3, 4, 4, 0}).Valid());
    EXPECT_FALSE((TStyledLines{-1, 0, 0, 0}).Valid());
}

#ifdef NDEBUG
constexpr bool Asserting = false;
#else
constexpr bool Asserting = true;
#endif

// What the asserts stop: lines erased that are not there, an edit told half.
TEST(LineStatesDeathTest, MisuseStopsWhereAssertsAreKept)
{
    if (!Asserting)
        GTEST_SKIP() << "asserts are compiled out";
    // This style runs the test binary anew for each death check instead of going on in a forked
    // copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TLineStates states;
    states.Assign(3);
    EXPECT_DEATH(states.Erase(2, 2), "only lines that are there go");
    EXPECT_DEATH(states.Insert(4, 1), "");
    EXPECT_DEATH(static_cast<void>(std::as_const(states)[3]), "");
    TStyledLines styled;
    EXPECT_DEATH(styled.AfterEdit(1), "an edit was told before");
    // Death statements run in a child process, so the AfterEdit above left this object as it was.
    // This call runs in the test itself and leaves an edit pending for the check below.
    styled.BeforeEdit(0, 0, 0);
    EXPECT_DEATH(styled.BeforeEdit(0, 0, 0), "the edit before was told whole");
}

} // namespace

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The tab stops of a text as columns: a list such as "4,7" sets stops at columns 4 and 7,
// and the last interval repeats (10, 13, ...); a single value n stops every n columns.
namespace memo {

class TTabStops {
public:
    TTabStops() { Set("4,7"); }

    // Values that are not numbers, not positive or not rising are skipped; without any
    // value the stops are every 8 columns.
    void Set(const std::string& stops);
    const std::string& Text() const { return FText; }
    int32_t Next(int32_t column) const;      // the first stop after the column
    int32_t Previous(int32_t column) const;  // the last stop before the column, or 0
    int32_t Interval() const;                // the interval that repeats
    bool Uniform() const { return FUniform; }  // every stop a multiple of the interval

private:
    std::string FText;
    std::vector<int32_t> FStops;
    bool FUniform = false;
};

} // namespace memo

/*
 * Parses a list of tab columns once, in Set, and answers the column queries from the rising list
 * that Set leaves. That list holds at least one positive stop, which the queries rely on when they
 * read the last stop and divide by the interval.
 */
#include "platform/memo/MemoTabStops.h"

namespace memo {

void TTabStops::Set(const std::string& stops)
{
    std::vector<int32_t> parsed;
    size_t i = 0;
    while (i < stops.size()) {
        while (i < stops.size() && (stops[i] == ',' || stops[i] == ' '))
            ++i;
        int32_t value = 0;
        bool digits = false;
        // The bound is tested before each digit, so value stays below 100000. Further digits start
        // a new number: "123456" reads as 12345 and then 6, which is dropped because it does not
        // rise.
        while (i < stops.size() && stops[i] >= '0' && stops[i] <= '9' && value < 10000) {
            value = value * 10 + (stops[i++] - '0');
            digits = true;
        }
        if (!digits) {
            if (i < stops.size())
                ++i;
            continue;
        }
        if (value > 0 && (parsed.empty() || value > parsed.back()))
            parsed.push_back(value);
    }
    if (parsed.empty())
        parsed.push_back(8);
    FText = stops;
    FStops = std::move(parsed);
    const int32_t interval = Interval();
    bool uniform = true;
    for (size_t k = 0; k < FStops.size(); ++k)
        uniform = uniform && FStops[k] == int32_t(k + 1) * interval;
    FUniform = uniform;
}

int32_t TTabStops::Interval() const
{
    // A single stop counts its interval from column 0.
    return FStops.size() > 1 ? FStops.back() - FStops[FStops.size() - 2] : FStops[0];
}

int32_t TTabStops::Next(int32_t column) const
{
    for (int32_t stop : FStops)
        if (stop > column)
            return stop;
    const int32_t last = FStops.back();
    const int32_t interval = Interval();
    // With stops 4 and 7, column 11 gives 7 + ((11 - 7) / 3 + 1) * 3 = 13.
    return last + ((column - last) / interval + 1) * interval;
}

int32_t TTabStops::Previous(int32_t column) const
{
    int32_t previous = 0;
    for (int32_t stop = Next(0); stop < column; stop = Next(stop))
        previous = stop;
    return previous;
}

} // namespace memo

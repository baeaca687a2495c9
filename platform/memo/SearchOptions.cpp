/*
 * Holds the one search settings object, built on first use and handed out by reference.
 */
#include "platform/memo/SearchOptions.h"

namespace memo {

TSearchOptions& SharedSearchOptions()
{
    static TSearchOptions options;
    return options;
}

} // namespace memo

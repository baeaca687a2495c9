#pragma once

#include <string>

// The search settings of the editor control pack; one object serves every editor of the
// process.
namespace memo {

enum class TSearchDirection : uint8_t { sdForward, sdBackward };
enum class TSearchScope : uint8_t { ssGlobal, ssSelectedText };
enum class TSearchOrigin : uint8_t { soFromCursor, soEntireScope };

struct TSearchOptions {
    std::string TextToFind;
    std::string ReplaceWith;
    bool CaseSensitive = false;
    bool WholeWordsOnly = false;
    bool RegularExpr = false;
    bool PromptOnReplace = true;
    bool ReplaceAll = false;
    TSearchDirection Direction = TSearchDirection::sdForward;
    TSearchScope Scope = TSearchScope::ssGlobal;
    TSearchOrigin Origin = TSearchOrigin::soEntireScope;
    bool ShowNotFound = true;   // report a search that finds nothing
    bool InReplace = false;     // the last operation was a replacement
    bool FirstSearch = true;    // no search ran since the settings were confirmed

    bool operator==(const TSearchOptions&) const = default;
};

// The process's shared search settings.
TSearchOptions& SharedSearchOptions();

} // namespace memo

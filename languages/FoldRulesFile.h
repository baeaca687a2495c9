#pragma once

#include "languages/dcSyntaxScheme.h"
#include "platform/memo/MemoFolding.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A language's fold rules, in a file of their own beside its scheme ("C.fold" beside
// "C.syn"); the format is told with ReadFoldRules.
namespace languages {

struct TFoldRulesRead {
    memo::TFoldRules Rules;
    std::vector<std::string> Errors;  // "line 3: ...", one a bad line; the rules hold the good lines
};

// Reads the text of a rules file; the style classes are left to the caller.
TFoldRulesRead ReadFoldRules(std::string_view text);

// The rules of a language that has no rules file, or whose file does not read: brackets.
memo::TFoldRules DefaultFoldRules();

// What each style of the scheme is to folding: the styles of its comment and string rules
// are comments and strings, those of its directives directives, unless a block's text,
// symbols, identifiers or keywords are drawn in them too.
std::array<uint8_t, 256> StyleClassesOf(const dcsyntax::TSyntaxScheme& scheme);

// "C.fold" for "…/C.syn".
std::string FoldRulesFileOf(const std::string& schemeFile);

// The rules of the file (the default ones when there is none) with the scheme's style
// classes; a file that does not read gives the default rules and the message in error.
memo::TFoldRules LoadFoldRules(const std::string& rulesFile, const dcsyntax::TSyntaxScheme& scheme, std::string* error);

} // namespace languages

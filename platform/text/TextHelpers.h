#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Small helpers on 8-bit texts. Each meaning of a blank test and of a case-blind
// comparison has a name of its own; pick the one whose meaning the caller's format has.
namespace text {

// ---- Blank tests --------------------------------------------------------------------

// The space and the tab.
bool IsSpaceOrTab(char c);

// White space within a line: the space, the tab, the vertical tab and the form feed.
bool IsLineWhiteSpace(char c);

// The characters with codes 0 to 32: the space and the control characters, NUL included.
bool IsControlOrSpace(char c);

// The characters with codes 1 to 32: for texts whose reading stops at a NUL.
bool IsControlOrSpaceExceptNul(char c);

// The text without the characters at both ends for which isBlank holds.
std::string_view Trim(std::string_view text, bool (*isBlank)(char));
std::string_view TrimControlOrSpace(std::string_view text);

// ---- Short texts ----------------------------------------------------------------------

// Names, keys, values and paths passed between the units are short texts: at most 255
// bytes.
constexpr std::size_t ShortTextLength = 255;
// The text cut to a short text.
std::string ShortText(std::string text);

// ---- Case-blind comparison ----------------------------------------------------------

// Only the ASCII letters have a case; every other byte stands for itself.
char AsciiUpper(char c);
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);
// Negative, 0 or positive, as the texts order byte-wise once ASCII letters are upper case.
int CompareIgnoringAsciiCase(std::string_view a, std::string_view b);

// Each byte folded by the C library's current locale (as strcasecmp folds), over the
// whole length of both texts.
bool SameIgnoringCLocaleCase(std::string_view a, std::string_view b);

// Both texts read as UTF-8 and compared with Unicode case folding; a byte that is not
// UTF-8 reads as the replacement character, so all such bytes are equal.
bool SameIgnoringUnicodeCase(std::string_view a, std::string_view b);

} // namespace text

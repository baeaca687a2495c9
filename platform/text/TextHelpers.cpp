/*
 * Implements the blank tests, trimming, length cap and case-blind comparisons for 8-bit texts.
 * Trim takes one of the tests as a function pointer, and the ASCII comparisons share AsciiUpper,
 * while the locale and Unicode ones leave the folding to the C library and to QString.
 */
#include "platform/text/TextHelpers.h"

#include <QString>

#include <algorithm>
#include <cctype>

namespace text {

std::string ShortText(std::string text)
{
    if (text.size() > ShortTextLength)
        text.resize(ShortTextLength);
    return text;
}

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

bool IsLineWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The cast matters where char is signed: without it the bytes from 0x80 up would be negative and
// count as blanks, so Trim would eat UTF-8 letters.
bool IsControlOrSpace(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool IsControlOrSpaceExceptNul(char c) { return c != '\0' && IsControlOrSpace(c); }

std::string_view Trim(std::string_view text, bool (*isBlank)(char))
{
    // A text of blanks alone is used up here, so the second loop ends at once. The result still
    // points into the caller's bytes.
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimControlOrSpace(std::string_view text) { return Trim(text, IsControlOrSpace); }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

int CompareIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Unsigned, so that bytes from 0x80 up sort after ASCII on every platform.
        const auto x = static_cast<unsigned char>(AsciiUpper(a[i]));
        const auto y = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With the common part equal the shorter text sorts first: "ab" before "ABC".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool SameIgnoringCLocaleCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        // tolower is defined just for EOF and unsigned char values, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool SameIgnoringUnicodeCase(std::string_view a, std::string_view b)
{
    return QString::fromUtf8(a.data(), qsizetype(a.size()))
               .compare(QString::fromUtf8(b.data(), qsizetype(b.size())), Qt::CaseInsensitive)
        == 0;
}

} // namespace text

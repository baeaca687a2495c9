#include "host_runtime/TextUtils.h"

#include "platform/text/TextHelpers.h"

#include <charconv>

namespace rt {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of c as a digit of base 10 or 16, or -1.
int DigitValue(char c, int base)
{
    if (IsDigit(c))
        return c - '0';
    if (base == 16) {
        const char upper = text::AsciiUpper(c);
        if (upper >= 'A' && upper <= 'F')
            return upper - 'A' + 10;
    }
    return -1;
}

// Reads a number literal from the front: the scanner stops at the first character that
// does not fit and remembers its 0-based index.
class TLiteralScanner {
public:
    explicit TLiteralScanner(std::string_view text) : FText(text) {}

    std::size_t Position() const { return FPosition; }
    bool AtEnd() const { return FPosition == FText.size(); }
    // Past the end this yields a zero character, which is neither a digit, a sign nor a space, so
    // the skipping loops stop there without a bounds check of their own. A zero byte inside the
    // text looks the same; only AtEnd tells the two apart.
    char Peek(std::size_t ahead = 0) const
    {
        return FPosition + ahead < FText.size() ? FText[FPosition + ahead] : '\0';
    }
    // Does no bounds check: callers skip only characters they have already seen, which keeps
    // FPosition at or below the text's size.
    void Skip(std::size_t count = 1) { FPosition += count; }

    bool SkipOneOf(std::string_view characters)
    {
        if (AtEnd() || characters.find(Peek()) == std::string_view::npos)
            return false;
        Skip();
        return true;
    }
    void SkipSpaces()
    {
        while (Peek() == ' ')
            Skip();
    }
    // Skips a run of decimal digits and answers how many there were.
    std::size_t SkipDigits()
    {
        const std::size_t start = FPosition;
        while (IsDigit(Peek()))
            Skip();
        return FPosition - start;
    }

private:
    std::string_view FText;
    std::size_t FPosition = 0;
};

// Tokens of the natural order: maximal runs of digits, each made 8 characters long, and
// maximal runs of other characters, spaces removed; empty once the text is exhausted.
class TNaturalTokens {
public:
    explicit TNaturalTokens(std::string_view text) : FText(text) { RemoveSpaces(FText); }

    std::string Next()
    {
        if (FPosition >= FText.size())
            return {};
        const bool digits = IsDigit(FText[FPosition]);
        std::size_t end = FPosition;
        while (end < FText.size() && IsDigit(FText[end]) == digits)
            ++end;
        std::string token = FText.substr(FPosition, end - FPosition);
        FPosition = end;
        // Equal length makes byte order agree with numeric order: "2" becomes "00000002" and "10"
        // becomes "00000010", so 2 sorts before 10. A run of nine digits such as "123456789" is
        // cut to "23456789".
        if (digits)
            token = token.size() >= DigitTokenLength
                ? token.substr(token.size() - DigitTokenLength)
                : std::string(DigitTokenLength - token.size(), '0') + token;
        return token;
    }

private:
    static constexpr std::size_t DigitTokenLength = 8;
    std::string FText;
    std::size_t FPosition = 0;
};

int Sign(int comparison) { return comparison < 0 ? -1 : comparison > 0 ? 1 : 0; }

// -1 or 1 at the first unequal pair of tokens, 0 when all tokens are equal.
int NaturalOrder(std::string_view a, std::string_view b)
{
    TNaturalTokens tokensOfA(a), tokensOfB(b);
    for (;;) {
        const std::string tokenOfA = tokensOfA.Next();
        const std::string tokenOfB = tokensOfB.Next();
        if (tokenOfA != tokenOfB)
            return Sign(tokenOfA.compare(tokenOfB));
        // The tokens are equal here, so one being empty means that both texts ended together.
        if (tokenOfA.empty())
            return 0;
    }
}

} // namespace

bool SameTextTrimmed(std::string_view a, std::string_view b)
{
    return a == b
        || text::SameIgnoringAsciiCase(text::TrimControlOrSpace(a), text::TrimControlOrSpace(b));
}

bool TextToInteger(std::string_view text, int32_t& value)
{
    if (text.empty()) {
        value = 0;
        return true;
    }
    TLiteralScanner scanner(text);
    const auto failHere = [&] {
        value = int32_t(scanner.Position() + 1);
        return false;
    };
    scanner.SkipSpaces();
    const bool negative = scanner.Peek() == '-';
    scanner.SkipOneOf("+-");
    int base = 10;
    // The sign is read before the base prefix, so "-$10" is -16 while "$-10" fails at position 2.
    if (scanner.SkipOneOf("$xX")) {
        base = 16;
    } else if (scanner.Peek() == '0' && (scanner.Peek(1) == 'x' || scanner.Peek(1) == 'X')) {
        base = 16;
        scanner.Skip(2);
    }
    // Hexadecimal digits give the full 32 bits; decimal ones the signed range.
    const uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
    // A sign or prefix with no digit after it fails one past the end: "0x" gives position 3.
    if (scanner.AtEnd())
        return failHere();
    uint64_t magnitude = 0;
    for (; !scanner.AtEnd(); scanner.Skip()) {
        const int digit = DigitValue(scanner.Peek(), base);
        if (digit < 0)
            return failHere();
        magnitude = magnitude * base + digit;
        // Testing after each digit keeps magnitude far below the 64-bit limit, and the reported
        // position is that of the digit that went too far: "2147483648" fails at 10.
        if (magnitude > limit)
            return failHere();
    }
    const uint32_t bits = uint32_t(magnitude);
    // Negating as unsigned avoids signed overflow: "-2147483648" has the bits 0x80000000, which
    // negate to themselves and read as the smallest int32_t. "$FFFFFFFF" reads as -1.
    value = int32_t(negative ? 0u - bits : bits);
    return true;
}

bool TextToFloat(std::string_view text, double& value)
{
    if (text.empty()) {
        value = 0;
        return true;
    }
    TLiteralScanner scanner(text);
    const auto failAt = [&](std::size_t index) {
        value = double(index + 1);
        return false;
    };
    scanner.SkipSpaces();
    const bool negative = scanner.Peek() == '-';
    scanner.SkipOneOf("+-");
    // The number is converted from behind the sign, because std::from_chars accepts no leading
    // plus.
    const std::size_t numberStart = scanner.Position();
    std::size_t mantissaDigits = scanner.SkipDigits();
    if (scanner.SkipOneOf("."))
        mantissaDigits += scanner.SkipDigits();
    // Digits on either side of the point will do, so "5." and ".5" pass while "." fails at
    // position 2.
    if (mantissaDigits == 0)
        return failAt(scanner.Position());
    if (scanner.SkipOneOf("eE")) {
        scanner.SkipOneOf("+-");
        if (scanner.SkipDigits() == 0)
            return failAt(scanner.Position());
    }
    if (!scanner.AtEnd())
        return failAt(scanner.Position());
    double magnitude = 0;
    const auto [end, error] = std::from_chars(text.data() + numberStart, text.data() + text.size(),
                                              magnitude, std::chars_format::general);
    // The scan has already settled the syntax; what remains is a value out of range, such as
    // "1e999", reported at the start of its digits.
    if (error != std::errc() || end != text.data() + text.size())
        return failAt(numberStart);
    value = negative ? -magnitude : magnitude;
    return true;
}

std::string IntegerToText(int32_t value) { return std::to_string(value); }

std::string FloatToText(double value)
{
    // The largest double takes 309 digits before the point; with a sign, the point and two
    // decimals that makes 313 characters.
    char buffer[400]; // room for the widest double in fixed notation
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

void RemoveSpaces(std::string& text) { std::erase(text, ' '); }

int CompareNatural(std::string_view a, std::string_view b)
{
    if (a == b)
        return 0;
    // Only byte-wise equal texts answer 0. "a 1" and "a1" tie in the natural order, and the final
    // comparison puts "a 1" first because a space sorts before a digit.
    if (const int order = NaturalOrder(a, b))
        return order;
    return Sign(a.compare(b));
}

} // namespace rt

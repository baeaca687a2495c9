// Reads the object text form into an object tree: a recursive reader of objects,
// properties and values (identifiers, numbers, strings, sets, lists and collections),
// bounded in depth, that says where the text is wrong.
#include "platform/streaming/ObjectTextReader.h"

#include "platform/text/TextHelpers.h"

#include <cassert>
#include <charconv>
#include <cstring>

namespace streaming {
namespace {

// Objects and values nest at most this deep, so that no text can exhaust the stack.
constexpr int MaxDepth = 200;

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// Expects a character that IsHexDigit accepts. Setting bit 0x20 turns a capital into its small
// letter, so "F" and "f" both give 5 + 10 = 15.
int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

class TTextReader {
public:
    // Keeps a view, not a copy: the text must stay alive while the reader is in use.
    explicit TTextReader(std::string_view text) : FText(text) {}

    TObject ReadRoot()
    {
        SkipBlanks();
        TObject root = ReadObject(0);
        SkipBlanks();
        // Only blanks may follow the root's "end"; a second object or a stray NUL byte is an
        // error.
        if (FPos < FText.size())
            Fail("text after the end of the object");
        return root;
    }

private:
    std::string_view FText;
    size_t FPos = 0;
    // Counted from 1 and advanced only in SkipBlanks. That suffices because no other method steps
    // over a line feed: strings stop with an error at one.
    int FLine = 1;

    [[noreturn]] void Fail(const std::string& what) const { throw EReadError(FLine, what); }

    // One step of a loop that must advance: a step that reads nothing would repeat forever.
    template <typename Step> auto Advancing(Step step)
    {
        // Read only by the assertion, so it is unused in builds that define NDEBUG.
        [[maybe_unused]] const size_t before = FPos;
        auto result = step();
        assert(FPos > before && "every step of the loop reads something");
        return result;
    }

    // Gives NUL at the end of the text, but also for a NUL byte inside it; AtEnd tells the two
    // apart where the error message depends on it.
    char Peek() const { return FPos < FText.size() ? FText[FPos] : '\0'; }
    bool AtEnd() const { return FPos >= FText.size(); }

    void SkipBlanks()
    {
        while (FPos < FText.size()) {
            const unsigned char c = FText[FPos];
            // Blanks are the control characters and the space, except NUL, which stays in place
            // and makes the next read fail. The unsigned type keeps bytes from 0x80 up from
            // comparing as negative and passing for blanks.
            if (c == 0 || c > ' ')
                return;
            if (c == '\n')
                ++FLine;
            ++FPos;
        }
    }

    void Expect(char c)
    {
        SkipBlanks();
        if (Peek() != c) {
            if (AtEnd())
                Fail(std::string("unexpected end of text, '") + c + "' expected");
            Fail(std::string("'") + c + "' expected");
        }
        ++FPos;
    }

    // Consumes the character only on a match, but skips the blanks before it either way.
    bool TryChar(char c)
    {
        SkipBlanks();
        if (Peek() != c)
            return false;
        ++FPos;
        return true;
    }

    // Moves past blanks but not past the identifier, so callers can decide on the word and then
    // let another method read it. The result is a view into the text and is empty when no
    // identifier starts here.
    std::string_view PeekIdentifier()
    {
        SkipBlanks();
        size_t end = FPos;
        if (end < FText.size() && IsIdentStart(FText[end]))
            while (end < FText.size() && IsIdentChar(FText[end]))
                ++end;
        return FText.substr(FPos, end - FPos);
    }

    std::string ReadIdentifier()
    {
        const std::string_view ident = PeekIdentifier();
        if (ident.empty())
            Fail(AtEnd() ? "unexpected end of text, identifier expected" : "identifier expected");
        FPos += ident.size();
        return std::string(ident);
    }

    // An identifier with "." between its parts ("Font.Color", "Form1.Button1").
    std::string ReadDottedIdentifier()
    {
        std::string name = ReadIdentifier();
        // No blank may stand before or after the dot. A dot without a letter or underscore behind
        // it is left unread, so "Font." gives "Font" and the caller then fails on the dot.
        while (Peek() == '.' && FPos + 1 < FText.size() && IsIdentStart(FText[FPos + 1])) {
            ++FPos;
            name += '.';
            name += ReadIdentifier();
        }
        return name;
    }

    static bool IsKeyword(std::string_view ident, const char* keyword)
    {
        return text::SameIgnoringCLocaleCase(ident, keyword);
    }

    static bool IsObjectKeyword(std::string_view ident)
    {
        return IsKeyword(ident, "object") || IsKeyword(ident, "inherited") || IsKeyword(ident, "inline");
    }

    // Objects and values share this one count. A property adds a level for its value, a list one
    // for its elements and an object one for its children, so mixed nesting is bounded as well.
    void CheckDepth(int depth) const
    {
        if (depth > MaxDepth)
            Fail("nested too deeply");
    }

    TObject ReadObject(int depth)
    {
        CheckDepth(depth);
        TObject object;
        const std::string filing = ReadIdentifier();
        if (IsKeyword(filing, "inherited"))
            object.Filing = TObject::TFiling::Inherited;
        else if (IsKeyword(filing, "inline"))
            object.Filing = TObject::TFiling::Inline;
        else if (!IsKeyword(filing, "object"))
            Fail("'object' expected");
        object.ClassName = ReadIdentifier();
        // The first identifier is the class unless a colon shows that it was the name: "object
        // TPanel" has an empty name, "object Panel1: TPanel" has both.
        if (TryChar(':')) {
            object.Name = std::move(object.ClassName);
            object.ClassName = ReadIdentifier();
        }
        if (TryChar('[')) {
            object.Index = ReadIntegerToken();
            Expect(']');
        }
        // Properties come before children. The loop ends at the first word that closes this object
        // or opens a child; once a child has been read, a further property fails in ReadEnd, which
        // wants "end".
        for (;;) {
            const std::string_view ident = PeekIdentifier();
            if (ident.empty() || IsKeyword(ident, "end") || IsObjectKeyword(ident))
                break;
            object.Properties.push_back(Advancing([&] { return ReadProperty(depth); }));
        }
        while (IsObjectKeyword(PeekIdentifier()))
            object.Children.push_back(Advancing([&] { return ReadObject(depth + 1); }));
        ReadEnd();
        return object;
    }

    void ReadEnd()
    {
        if (!IsKeyword(ReadIdentifier(), "end"))
            Fail("'end' expected");
    }

    TProperty ReadProperty(int depth)
    {
        TProperty property;
        property.Name = ReadDottedIdentifier();
        Expect('=');
        property.Value = ReadValue(depth + 1);
        return property;
    }

    // The first character alone decides the kind. Each branch consumes at least that character or
    // throws, which the loops of ReadList and ReadObject rely on to end.
    TValue ReadValue(int depth)
    {
        CheckDepth(depth);
        SkipBlanks();
        const char c = Peek();
        if (AtEnd())
            Fail("unexpected end of text, value expected");
        if (c == '\'' || c == '#')
            return TValue::OfString(ReadString());
        if (c == '-' || c == '$' || IsDigit(c))
            return ReadNumber();
        if (IsIdentStart(c))
            return TValue::OfIdentifier(ReadDottedIdentifier());
        // The readers of bracketed values start behind the opening bracket and consume the closing
        // one themselves.
        ++FPos;
        switch (c) {
        case '[': return ReadSet();
        case '(': return ReadList(depth);
        case '<': return ReadCollection(depth);
        case '{': return ReadBinary();
        default: --FPos; Fail("value expected");
        }
    }

    // Quoted pieces and "#n" codes without a gap between them, runs of which may be
    // joined by "+".
    std::string ReadString()
    {
        std::string text;
        for (;;) {
            ReadStringPieces(text);
            SkipBlanks();
            // Only a "+" carries the string on over a gap. In a list, ('a' 'b') is therefore two
            // elements, while ('a' + 'b') is the single string "ab".
            if (Peek() != '+')
                return text;
            ++FPos;
            SkipBlanks();
            if (Peek() != '\'' && Peek() != '#')
                Fail(AtEnd() ? "unexpected end of text, string expected" : "string expected");
        }
    }

    void ReadStringPieces(std::string& text)
    {
        for (;;) {
            const char c = Peek();
            if (c == '\'') {
                ++FPos;
                for (;;) {
                    // A string has to close on the line it starts on; longer ones are joined from
                    // pieces with "+".
                    if (AtEnd() || FText[FPos] == '\n' || FText[FPos] == '\r')
                        Fail("unterminated string");
                    const char d = FText[FPos++];
                    if (d == '\'') {
                        // A doubled apostrophe stands for one, and a single one closes the piece:
                        // 'it''s' reads as it's, and '' as the empty string.
                        if (Peek() != '\'')
                            break;
                        ++FPos;
                    }
                    text += d;
                }
            } else if (c == '#') {
                ++FPos;
                text += ReadCharacterCode();
            } else {
                return;
            }
        }
    }

    // The character of "#n" or "#$hex"; a code beyond the 8-bit range reads as "?", as
    // a wide character without an ANSI counterpart.
    char ReadCharacterCode()
    {
        uint32_t code = 0;
        bool any = false;
        const bool hex = Peek() == '$';
        if (hex)
            ++FPos;
        while (!AtEnd() && (hex ? IsHexDigit(FText[FPos]) : IsDigit(FText[FPos]))) {
            // Capping at each digit keeps a long run of digits from overflowing 32 bits and
            // wrapping round to a small code. The cap lies above 255, so such a code still ends up
            // as "?".
            code = std::min<uint32_t>(code * (hex ? 16 : 10) + HexValue(FText[FPos]), 0x10FFFF);
            ++FPos;
            any = true;
        }
        if (!any)
            Fail("character code expected");
        return code <= 255 ? char(code) : '?';
    }

    // Reads the order value in brackets of an object or item. A negative or "$" number will do,
    // but one with a fraction or an exponent is refused.
    int64_t ReadIntegerToken()
    {
        SkipBlanks();
        TValue value = ReadNumber();
        if (value.Kind != TValue::TKind::Integer)
            Fail("integer expected");
        return value.Integer;
    }

    TValue ReadNumber()
    {
        const size_t start = FPos;
        const bool negative = Peek() == '-';
        if (negative)
            ++FPos;
        if (Peek() == '$') {
            ++FPos;
            uint64_t value = 0;
            int digits = 0;
            while (IsHexDigit(Peek())) {
                // Sixteen digits fill 64 bits, so counting them, leading zeros included, rules out
                // overflow. The bits are then taken as signed: $FFFFFFFFFFFFFFFF is -1, and -$10
                // is -16.
                if (++digits > 16)
                    Fail("integer out of range");
                value = value * 16 + HexValue(FText[FPos++]);
            }
            if (digits == 0)
                Fail("hexadecimal digit expected");
            return TValue::OfInteger(int64_t(negative ? 0 - value : value));
        }
        if (!IsDigit(Peek()))
            Fail("number expected");
        while (IsDigit(Peek()))
            ++FPos;
        bool isFloat = false;
        // The dot belongs to the number only when a digit follows it.
        if (Peek() == '.' && FPos + 1 < FText.size() && IsDigit(FText[FPos + 1])) {
            isFloat = true;
            ++FPos;
            while (IsDigit(Peek()))
                ++FPos;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            // Looks ahead with its own position, so that an "e" without digits behind it stays
            // unread. An exponent alone makes a float: 1e3 is the float 1000, not an integer.
            size_t p = FPos + 1;
            if (p < FText.size() && (FText[p] == '+' || FText[p] == '-'))
                ++p;
            if (p < FText.size() && IsDigit(FText[p])) {
                isFloat = true;
                FPos = p;
                while (IsDigit(Peek()))
                    ++FPos;
            }
        }
        // The range starts at the minus sign, so from_chars sees the signed number and the lowest
        // 64-bit integer can be read too.
        const char* first = FText.data() + start;
        const char* last = FText.data() + FPos;
        if (isFloat) {
            double value = 0;
            const auto [end, error] = std::from_chars(first, last, value);
            if (error != std::errc() || end != last)
                Fail("float out of range");
            // A type suffix (single, currency, date) does not change the value.
            if (strchr("sScCdDtT", Peek()) && Peek() != '\0' && !IsIdentChar(PeekAt(1)))
                ++FPos;
            return TValue::OfFloat(value);
        }
        int64_t value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last)
            Fail("integer out of range");
        return TValue::OfInteger(value);
    }

    // Lets ReadNumber look behind a suffix letter: the "s" of "1.5s" is consumed, but in "1.5sec"
    // it begins a longer word and stays.
    char PeekAt(size_t offset) const
    {
        return FPos + offset < FText.size() ? FText[FPos + offset] : '\0';
    }

    TValue ReadSet()
    {
        std::vector<std::string> members;
        // "[]" is the empty set. Otherwise an identifier must follow each comma, so "[a, ]" fails.
        if (!TryChar(']')) {
            do
                members.push_back(ReadIdentifier());
            while (TryChar(','));
            Expect(']');
        }
        return TValue::OfSet(std::move(members));
    }

    TValue ReadList(int depth)
    {
        std::vector<TValue> elements;
        // Elements have no separator other than blanks. When the text ends before ")", ReadValue
        // throws, which also ends the loop.
        while (!TryChar(')'))
            elements.push_back(Advancing([&] { return ReadValue(depth + 1); }));
        return TValue::OfList(std::move(elements));
    }

    TValue ReadCollection(int depth)
    {
        std::vector<TCollectionItem> items;
        while (!TryChar('>')) {
            if (!IsKeyword(ReadIdentifier(), "item"))
                Fail("'item' expected");
            TCollectionItem item;
            if (TryChar('[')) {
                item.Index = ReadIntegerToken();
                Expect(']');
            }
            for (;;) {
                const std::string_view ident = PeekIdentifier();
                if (ident.empty() || IsKeyword(ident, "end"))
                    break;
                // Collection and item add no level of their own; ReadProperty adds the one for the
                // value.
                item.Properties.push_back(Advancing([&] { return ReadProperty(depth); }));
            }
            ReadEnd();
            items.push_back(std::move(item));
        }
        return TValue::OfCollection(std::move(items));
    }

    TValue ReadBinary()
    {
        std::string bytes;
        // The first digit of a byte waiting for its second, or -1 for none. Blanks and line ends
        // may fall between the two: "4 1" is the byte 0x41.
        int pending = -1;
        for (;;) {
            SkipBlanks();
            const char c = Peek();
            if (c == '}') {
                ++FPos;
                break;
            }
            if (!IsHexDigit(c))
                Fail(AtEnd() ? "unexpected end of text, '}' expected" : "hexadecimal digit expected");
            ++FPos;
            if (pending < 0) {
                pending = HexValue(c);
            } else {
                bytes += char(pending * 16 + HexValue(c));
                pending = -1;
            }
        }
        // A digit left without its partner is an error, not half a byte.
        if (pending >= 0)
            Fail("odd number of hexadecimal digits");
        return TValue::OfBinary(std::move(bytes));
    }
};

} // namespace

// A reader serves for one text: its position and line count are never reset.
TObject ReadObjectText(std::string_view text) { return TTextReader(text).ReadRoot(); }

} // namespace streaming

// Encodings: their names, UTF-8 reading and writing of code points, detection from the
// marks and the bytes, then decoding and encoding of each kind.
#include "platform/text/TextEncoding.h"

#include "platform/text/TextHelpers.h"

#include <array>
#include <cstring>

namespace text {

namespace {

using K = TEncodingKind;

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LEMark = "\xFF\xFE";
constexpr std::string_view Utf16BEMark = "\xFE\xFF";
constexpr std::string_view Utf32LEMark{"\xFF\xFE\0\0", 4};
constexpr std::string_view Utf32BEMark{"\0\0\xFE\xFF", 4};

constexpr TEncoding Choosable[] = {
    {K::Utf8, false}, {K::Utf8, true}, {K::Utf16LE, true}, {K::Utf16BE, true},
    {K::Utf32LE, true}, {K::Utf32BE, true}, {K::Windows1252, false}, {K::Latin1, false},
};

std::string_view KindName(K kind)
{
    switch (kind) {
    case K::Utf8: return "UTF-8";
    case K::Utf16LE: return "UTF-16 LE";
    case K::Utf16BE: return "UTF-16 BE";
    case K::Utf32LE: return "UTF-32 LE";
    case K::Utf32BE: return "UTF-32 BE";
    case K::Windows1252: return "Windows-1252";
    case K::Latin1: return "Latin-1";
    }
    return {};
}

std::string_view MarkOf(K kind)
{
    switch (kind) {
    case K::Utf8: return Utf8Mark;
    case K::Utf16LE: return Utf16LEMark;
    case K::Utf16BE: return Utf16BEMark;
    case K::Utf32LE: return Utf32LEMark;
    case K::Utf32BE: return Utf32BEMark;
    default: return {};
    }
}

// The characters of Windows-1252's bytes 0x80 to 0x9F; the five without one are their own number.
constexpr std::array<char16_t, 32> Windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes of a code unit; at most that many bytes for each byte of UTF-8.
size_t UnitSize(K kind) { return kind == K::Utf32LE || kind == K::Utf32BE ? 4 : kind == K::Utf16LE || kind == K::Utf16BE ? 2 : 1; }

// Where the run of ASCII bytes that begins at `at` ends, eight bytes at a time while it can:
// most texts are mostly ASCII.
size_t AsciiRunEnd(std::string_view text, size_t at)
{
    for (uint64_t word; text.size() - at >= 8; at += 8) {
        std::memcpy(&word, text.data() + at, 8);
        if (word & 0x8080808080808080u)
            break;
    }
    while (at < text.size() && uint8_t(text[at]) < 0x80)
        ++at;
    return at;
}

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The code point of the well-formed UTF-8 sequence at `at`, which moves past it; nothing
// (and `at` unmoved) for an ill-formed one.
std::optional<char32_t> ReadUtf8(std::string_view text, size_t& at)
{
    const auto byte = [&](size_t i) { return uint8_t(text[i]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    size_t length;
    char32_t c, least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - at < length)
        return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || IsSurrogate(c))
        return std::nullopt;
    at += length;
    return c;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The unit of `size` bytes at `at`, in either order.
uint32_t ReadUnit(std::string_view bytes, size_t at, size_t size, bool bigEndian)
{
    uint32_t unit = 0;
    for (size_t i = 0; i < size; ++i)
        unit |= uint32_t(uint8_t(bytes[at + i])) << (8 * (bigEndian ? size - 1 - i : i));
    return unit;
}

void AppendUnit(std::string& out, uint32_t unit, size_t size, bool bigEndian)
{
    for (size_t i = 0; i < size; ++i)
        out += char(unit >> (8 * (bigEndian ? size - 1 - i : i)));
}

std::optional<std::string> DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    for (size_t at = 0; at < bytes.size(); at += 2) {
        char32_t c = ReadUnit(bytes, at, 2, bigEndian);
        if (c >= 0xDC00 && c <= 0xDFFF)
            return std::nullopt;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (at + 4 > bytes.size())
                return std::nullopt;
            const char32_t low = ReadUnit(bytes, at + 2, 2, bigEndian);
            if (low < 0xDC00 || low > 0xDFFF)
                return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            at += 2;
        }
        AppendUtf8(text, c);
    }
    return text;
}

std::optional<std::string> DecodeUtf32(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 4 != 0)
        return std::nullopt;
    std::string text;
    text.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size(); at += 4) {
        const char32_t c = ReadUnit(bytes, at, 4, bigEndian);
        if (c > 0x10FFFF || IsSurrogate(c))
            return std::nullopt;
        AppendUtf8(text, c);
    }
    return text;
}

// Whether bytes without a mark read as UTF-16 text in the order: more than half of the units
// lie below U+0100 (a NUL byte each), none of those is NUL or a control character other than
// tab, line breaks and form feed, and every surrogate is paired. A binary file has NUL units
// or control characters; text in UTF-8 or an 8-bit encoding has no NUL bytes at all.
bool LooksLikeUtf16(std::string_view bytes, bool bigEndian)
{
    if (bytes.empty() || bytes.size() % 2 != 0)
        return false;
    size_t belowLatinEnd = 0;
    bool highSurrogate = false;  // the unit before wants a low surrogate
    for (size_t at = 0; at < bytes.size(); at += 2) {
        const uint32_t unit = ReadUnit(bytes, at, 2, bigEndian);
        if ((unit >= 0xDC00 && unit <= 0xDFFF) != highSurrogate)
            return false;
        highSurrogate = unit >= 0xD800 && unit <= 0xDBFF;
        if (unit >= 0x100)
            continue;
        const bool allowedControl = unit == '\t' || unit == '\n' || unit == '\r' || unit == '\f';
        if ((unit < 0x20 && !allowedControl) || (unit >= 0x7F && unit < 0xA0))
            return false;
        ++belowLatinEnd;
    }
    return !highSurrogate && belowLatinEnd > bytes.size() / 4;
}

std::string DecodeEightBit(std::string_view bytes, K kind)
{
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (size_t at = 0; at < bytes.size(); ++at) {
        const size_t runEnd = AsciiRunEnd(bytes, at);
        text.append(bytes.substr(at, runEnd - at));
        if ((at = runEnd) == bytes.size())
            break;
        const uint8_t b = uint8_t(bytes[at]);
        AppendUtf8(text, kind == K::Windows1252 && b < 0xA0 ? Windows1252High[b - 0x80] : char32_t(b));
    }
    return text;
}

// The byte of the code point in the 8-bit kind; nothing when it has none.
std::optional<uint8_t> EightBitByte(char32_t c, K kind)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return uint8_t(c);
    if (kind == K::Latin1)
        return c <= 0xFF ? std::optional<uint8_t>(uint8_t(c)) : std::nullopt;
    for (size_t i = 0; i < Windows1252High.size(); ++i)
        if (Windows1252High[i] == c)
            return uint8_t(0x80 + i);
    return std::nullopt;
}

} // namespace

std::string EncodingName(TEncoding encoding)
{
    std::string name(KindName(encoding.Kind));
    if (encoding.Mark)
        name += " with BOM";
    return name;
}

std::optional<TEncoding> EncodingNamed(std::string_view name)
{
    for (const K kind : {K::Utf8, K::Utf16LE, K::Utf16BE, K::Utf32LE, K::Utf32BE, K::Windows1252, K::Latin1})
        for (const bool mark : {false, true})
            if ((!mark || !MarkOf(kind).empty()) && SameIgnoringAsciiCase(name, EncodingName({kind, mark})))
                return TEncoding{kind, mark};
    return std::nullopt;
}

std::span<const TEncoding> ChoosableEncodings() { return Choosable; }

bool IsUtf8(std::string_view bytes)
{
    for (size_t at = AsciiRunEnd(bytes, 0); at < bytes.size(); at = AsciiRunEnd(bytes, at))
        if (!ReadUtf8(bytes, at))
            return false;
    return true;
}

TEncoding DetectEncoding(std::string_view bytes, TEncodingKind fallback)
{
    // The UTF-32 LE mark begins with the UTF-16 LE one: the longer marks are tried first.
    for (const K kind : {K::Utf32LE, K::Utf32BE, K::Utf16LE, K::Utf16BE})
        if (bytes.starts_with(MarkOf(kind)))
            return {kind, true};
    // NUL bytes are valid UTF-8 but in no text of it: a file with NULs may be UTF-16 without its mark.
    if (bytes.find('\0') != std::string_view::npos)
        for (const K kind : {K::Utf16LE, K::Utf16BE})
            if (LooksLikeUtf16(bytes, kind == K::Utf16BE))
                return {kind, false};
    if (IsUtf8(bytes))
        return {K::Utf8, bytes.starts_with(Utf8Mark)};
    return {fallback, false};
}

std::optional<TDecoded> Decode(std::string_view bytes, TEncodingKind kind)
{
    TDecoded decoded;
    const std::string_view mark = MarkOf(kind);
    if (!mark.empty() && bytes.starts_with(mark)) {
        bytes.remove_prefix(mark.size());
        decoded.Mark = true;
    }
    std::optional<std::string> text;
    switch (kind) {
    case K::Utf8:
        if (IsUtf8(bytes))
            text = std::string(bytes);
        break;
    case K::Utf16LE: text = DecodeUtf16(bytes, false); break;
    case K::Utf16BE: text = DecodeUtf16(bytes, true); break;
    case K::Utf32LE: text = DecodeUtf32(bytes, false); break;
    case K::Utf32BE: text = DecodeUtf32(bytes, true); break;
    case K::Windows1252:
    case K::Latin1: text = DecodeEightBit(bytes, kind); break;
    }
    if (!text)
        return std::nullopt;
    decoded.Text = std::move(*text);
    return decoded;
}

int64_t UnencodableAt(std::string_view text, TEncoding encoding)
{
    const K kind = encoding.Kind;
    if (kind == K::Utf8)
        return -1;
    const bool eightBit = kind == K::Windows1252 || kind == K::Latin1;
    for (size_t at = AsciiRunEnd(text, 0); at < text.size(); at = AsciiRunEnd(text, at)) {
        const size_t start = at;
        const std::optional<char32_t> c = ReadUtf8(text, at);
        if (!c || (eightBit && !EightBitByte(*c, kind)))
            return int64_t(start);
    }
    return -1;
}

TEncoded Encode(std::string_view text, TEncoding encoding)
{
    TEncoded encoded{{}, UnencodableAt(text, encoding)};
    if (encoded.UnencodableAt >= 0)
        return encoded;
    std::string& out = encoded.Bytes;
    const K kind = encoding.Kind;
    if (encoding.Mark)
        out += MarkOf(kind);
    if (kind == K::Utf8) {  // the text's own bytes, whatever they are
        out += text;
        return encoded;
    }
    out.reserve(out.size() + text.size() * UnitSize(kind));
    for (size_t at = 0; at < text.size();) {
        if (UnitSize(kind) == 1) {  // ASCII runs are their own bytes in the 8-bit kinds
            const size_t runEnd = AsciiRunEnd(text, at);
            out.append(text.substr(at, runEnd - at));
            if ((at = runEnd) == text.size())
                break;
        }
        const char32_t c = *ReadUtf8(text, at);
        switch (kind) {
        case K::Utf16LE:
        case K::Utf16BE:
            if (c >= 0x10000) {
                AppendUnit(out, 0xD800 + ((c - 0x10000) >> 10), 2, kind == K::Utf16BE);
                AppendUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), 2, kind == K::Utf16BE);
            } else {
                AppendUnit(out, c, 2, kind == K::Utf16BE);
            }
            break;
        case K::Utf32LE:
        case K::Utf32BE: AppendUnit(out, c, 4, kind == K::Utf32BE); break;
        default: out += char(*EightBitByte(c, kind));
        }
    }
    return encoded;
}

} // namespace text

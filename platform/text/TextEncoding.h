#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The encodings of text files and the conversions between a file's bytes and the UTF-8
// text the editor holds. Every conversion is exact: a text decoded from bytes encodes back
// to the same bytes, and bytes that would not are not decoded at all.
namespace text {

enum class TEncodingKind { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Windows1252, Latin1 };

// An encoding and whether the file begins with its byte-order mark (never for the 8-bit ones).
struct TEncoding {
    TEncodingKind Kind = TEncodingKind::Utf8;
    bool Mark = false;
    bool operator==(const TEncoding&) const = default;
};

// Its name as menus and the status bar show it: "UTF-8", "UTF-16 LE with BOM", "Latin-1".
std::string EncodingName(TEncoding encoding);
// The encoding of a name that EncodingName gives, any letter case; nothing for another text.
std::optional<TEncoding> EncodingNamed(std::string_view name);
// The encodings a user chooses from, in menu order; the Unicode ones beyond UTF-8 with their mark.
std::span<const TEncoding> ChoosableEncodings();

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing beyond U+10FFFF).
bool IsUtf8(std::string_view bytes);

// The encoding of a file: its UTF-32 or UTF-16 mark; else UTF-16 without the mark when the
// bytes hold NULs and read as UTF-16 text (mostly characters below U+0100, no NUL or other
// control character but tab, line breaks and form feed, surrogates paired); else UTF-8 (with
// or without its mark) when the bytes are valid UTF-8, else the 8-bit fallback.
TEncoding DetectEncoding(std::string_view bytes, TEncodingKind fallback);

// The bytes read in the kind of encoding as UTF-8, without the mark; the answer's Mark says
// whether they began with one. Nothing when the bytes do not decode exactly: a length that
// is no multiple of the unit, an unpaired surrogate, a code point beyond U+10FFFF, invalid UTF-8.
// Windows-1252's five bytes without a character (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the
// control characters of the same number, so that they come back.
struct TDecoded {
    std::string Text;
    bool Mark = false;
};
std::optional<TDecoded> Decode(std::string_view bytes, TEncodingKind kind);

// The byte offset in the UTF-8 text of the first character the encoding cannot hold (or of
// bytes that are not UTF-8); -1 when it holds them all. UTF-8 holds any bytes.
int64_t UnencodableAt(std::string_view text, TEncoding encoding);

// The UTF-8 text in the encoding, its mark first when it has one. UnencodableAt is as
// above; Bytes is empty when it is not -1. In UTF-8 the
// text's bytes go out as they are.
struct TEncoded {
    std::string Bytes;
    int64_t UnencodableAt = -1;
};
TEncoded Encode(std::string_view text, TEncoding encoding);

} // namespace text

#include "platform/text/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Reads any bytes as a file in every encoding: what decodes is UTF-8 and encodes back to
// the same bytes, and what the detected encoding cannot decode is refused, never changed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    using K = text::TEncodingKind;
    for (const K kind : {K::Utf8, K::Utf16LE, K::Utf16BE, K::Utf32LE, K::Utf32BE, K::Windows1252, K::Latin1}) {
        const auto decoded = text::Decode(bytes, kind);
        if (!decoded)
            continue;
        if (!text::IsUtf8(decoded->Text))
            __builtin_trap();
        const text::TEncoded encoded = text::Encode(decoded->Text, {kind, decoded->Mark});
        if (encoded.UnencodableAt != -1 || encoded.Bytes != bytes)
            __builtin_trap();
    }
    // A text that is not UTF-8, in every encoding: refused or encoded, never out of bounds.
    for (const text::TEncoding encoding : text::ChoosableEncodings())
        if (const text::TEncoded encoded = text::Encode(bytes, encoding);
            encoded.UnencodableAt > int64_t(size) || (encoded.UnencodableAt >= 0 && !encoded.Bytes.empty()))
            __builtin_trap();
    // UTF-16 without its mark is guessed only for bytes that decode in it to a text without
    // NUL or another control character but tab, line breaks and form feed.
    if (const text::TEncoding detected = text::DetectEncoding(bytes, K::Windows1252);
        (detected.Kind == K::Utf16LE || detected.Kind == K::Utf16BE) && !detected.Mark) {
        const auto decoded = text::Decode(bytes, detected.Kind);
        if (!decoded || decoded->Mark)
            __builtin_trap();
        const std::string_view shown = decoded->Text;
        for (size_t at = 0; at < shown.size(); ++at) {
            const auto byte = uint8_t(shown[at]);
            const bool c0 = byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f';
            const bool c1 = (byte == 0xC2 && at + 1 < shown.size() && uint8_t(shown[at + 1]) < 0xA0) || byte == 0x7F;
            if (c0 || c1)
                __builtin_trap();
        }
    }
    return 0;
}

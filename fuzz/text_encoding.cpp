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
    text::DetectEncoding(bytes, K::Windows1252);
    return 0;
}

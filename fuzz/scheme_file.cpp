// The scheme file reader on any bytes: no crash, no sanitizer finding; a tree that was read
// is written and read back unchanged, and a scheme that was read is written stably.
#include "languages/dcSyntaxFile.h"
#include "platform/streaming/ObjectTextReader.h"
#include "platform/streaming/ObjectTextWriter.h"

#include <cstdlib>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckTreeRoundTrip(std::string_view input)
{
    streaming::TObject tree;
    try {
        tree = streaming::ReadObjectText(input);
    } catch (const streaming::EReadError&) {
        return;
    }
    Require(streaming::ReadObjectText(streaming::WriteObjectText(tree)) == tree);
}

// Styles without an identifier receive one when read, so the text is stable from the
// second writing on.
void CheckSchemeRoundTrip(std::string_view input)
{
    dcsyntax::TSyntaxScheme scheme;
    try {
        dcsyntax::SchemeFromText(scheme, input);
    } catch (const streaming::EReadError&) {
        return;
    }
    dcsyntax::TSyntaxScheme second;
    dcsyntax::SchemeFromText(second, dcsyntax::SchemeToText(scheme));
    const std::string text = dcsyntax::SchemeToText(second);
    dcsyntax::TSyntaxScheme third;
    dcsyntax::SchemeFromText(third, text);
    Require(dcsyntax::SchemeToText(third) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckTreeRoundTrip(input);
    CheckSchemeRoundTrip(input);
    return 0;
}

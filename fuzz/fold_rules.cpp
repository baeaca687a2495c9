// The fold rules reader and the line folder on any bytes: no crash, no sanitizer finding;
// every level a line gets is a level (a number from the base up, with the flags only).
// The input is a rules file, a NUL, then lines of text whose style identifiers are the
// bytes themselves, each identifier's class taken from its low bits.
#include "languages/FoldRulesFile.h"

#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = std::min(input.find('\0'), input.size());
    languages::TFoldRulesRead read = languages::ReadFoldRules(input.substr(0, split));
    for (size_t id = 0; id < read.Rules.StyleClasses.size(); ++id)
        read.Rules.StyleClasses[id] = uint8_t(id % 4);
    read.Rules.Indentation = read.Rules.Indentation && (size % 2 == 0);
    const memo::TLineFolder folder(read.Rules);
    const std::string_view text = split < input.size() ? input.substr(split + 1) : std::string_view();
    uint32_t carry = 0;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        const memo::TLineFold fold = folder.Fold(line, reinterpret_cast<const uint8_t*>(line.data()), carry);
        for (const int32_t level : {fold.Level, fold.EarlierLevel}) {
            const int32_t number = level & 0xFFF;
            if ((level & ~0x3FFF) != 0 || (level != 0 && number < memo::TLineFolder::FoldBase))
                std::abort();
        }
        if (fold.Earlier < 0)
            std::abort();
        carry = fold.Carry;
        at = end + 1;
    }
    return 0;
}

// Random schemes built through the model and random lines: every colour byte is written,
// kinds stay within 0..12, the same line with the same start state gives the same result
// (as colours and as slots, line by line and as a block of lines), and the root outside
// any token is always state 0.
#include "languages/dcSyntaxParser.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdlib>
#include <cstring>

using namespace dcsyntax;

namespace {

// Delimiters from a small alphabet, so that rules meet the text often.
std::string Delimiter(FuzzedDataProvider& in)
{
    static const char alphabet[] = "ab/*\"'#\\<>x0_ \t\xE9";
    std::string d;
    const size_t length = in.ConsumeIntegralInRange<size_t>(0, 3);
    for (size_t i = 0; i < length; ++i)
        d += alphabet[in.ConsumeIntegralInRange<size_t>(0, sizeof alphabet - 2)];
    return d;
}

int32_t FontId(FuzzedDataProvider& in) { return in.ConsumeIntegralInRange<int32_t>(-2, 260); }

template <typename Rule> void Rules(FuzzedDataProvider& in, std::vector<Rule>& rules)
{
    const size_t count = in.ConsumeIntegralInRange<size_t>(0, 3);
    for (size_t i = 0; i < count; ++i) {
        Rule& rule = rules.emplace_back();
        rule.FontID = FontId(in);
        rule.UseToken = in.ConsumeIntegralInRange(0, 7) != 0;
        rule.LeftDelimiter = Delimiter(in);
        if constexpr (requires { rule.RightDelimiter; })
            rule.RightDelimiter = Delimiter(in);
    }
}

TSyntaxBlock Block(FuzzedDataProvider& in)
{
    TSyntaxBlock b;
    b.ID = in.ConsumeIntegralInRange<int32_t>(-1, 4);
    b.ParentID = in.ConsumeIntegralInRange<int32_t>(-1, 4);
    for (bool* flag : {&b.CaseSensitive, &b.UseMetaSymbol, &b.UseMetaToWrapLines, &b.UseSymbols,
                       &b.UseLineDirectives, &b.UseComments, &b.UseSingleLineComments,
                       &b.UseMultiLineComments, &b.UseFullLineComments, &b.UseStrings,
                       &b.UseSingleLineStrings, &b.UseMultiLineStrings, &b.UseNumbers,
                       &b.UsePrefixedNumbers, &b.UseSuffixedNumbers, &b.UseMultipleNumSuffixes,
                       &b.UsePrefixedSuffixedNumbers, &b.UsePSNumComposition, &b.UseIdentifiers,
                       &b.UsePrefixedIdentifiers, &b.UseSuffixedIdentifiers,
                       &b.UsePrefixedSuffixedIdentifiers, &b.UseKeywords})
        *flag = in.ConsumeBool();
    b.MetaSymbol = in.ConsumeBool() ? '\\' : in.ConsumeIntegral<char>();
    for (int32_t* slot : {&b.FIText, &b.FIIntNum, &b.FIFloatNum, &b.FIHexNum, &b.FIDirective,
                          &b.FISymbol, &b.FIIdentifier})
        *slot = FontId(in);
    b.LineDirectivePrefix = Delimiter(in);
    ForEachTokenList(b, [&](auto& list) { Rules(in, list); });
    const size_t sets = in.ConsumeIntegralInRange<size_t>(0, 3);
    for (size_t i = 0; i < sets; ++i) {
        TKeywordSet& set = b.KeywordSets.emplace_back();
        set.FontID = FontId(in);
        set.UseToken = in.ConsumeBool();
        set.Keywords = in.ConsumeRandomLengthString(24);
    }
    const size_t delimiters = in.ConsumeIntegralInRange<size_t>(0, 3);
    for (size_t i = 0; i < delimiters; ++i) {
        TDelimiters& d = b.BlockDelimiters.emplace_back();
        d.LeftDelimiter = Delimiter(in);
        d.RightDelimiter = Delimiter(in);
        d.DelimitersArePartOfBlock = in.ConsumeBool();
        d.UseToken = in.ConsumeIntegralInRange(0, 7) != 0;
    }
    if (in.ConsumeBool()) {
        for (int i = 0; i < 4; ++i) {
            b.FirstIdentChars.flip(in.ConsumeIntegral<uint8_t>());
            b.OtherIdentChars.flip(in.ConsumeIntegral<uint8_t>());
        }
    }
    return b;
}

std::string Text(FuzzedDataProvider& in)
{
    static const char alphabet[] = "ab/*\"'#\\<>x0159eEfF.+-_ \t\xE9,;()\0";  // NUL ends the text read
    std::string line;
    // now and then a line beyond the parser's stack buffer
    const size_t length = in.ConsumeIntegralInRange<size_t>(0, in.ConsumeIntegralInRange(0, 15) == 0 ? 2000 : 40);
    for (size_t i = 0; i < length; ++i) {
        const uint8_t pick = in.ConsumeIntegral<uint8_t>();
        line += pick < 240 ? alphabet[pick % (sizeof alphabet - 1)] : char(pick);
    }
    return line;
}

// Slots of style identifiers, as the editor control maps them.
const std::array<uint8_t, 256> SlotOf = [] {
    std::array<uint8_t, 256> slots{};
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i] = uint8_t((i * 7) ^ 0x5A);
    return slots;
}();

uint32_t Parse(TSyntaxParser& parser, const std::string& line, uint32_t state,
               std::vector<uint8_t>& colours, uint8_t sentinel)
{
    colours.assign(line.size(), sentinel);
    return parser.ParseLine(line.data(), int32_t(line.size()), state, colours.data());
}

// Lines parsed one by one, each in the state in which the one before ended, with their
// slots laid out as in one text (a separator byte between lines) and their end states.
struct TChain {
    uint32_t Start = 0;
    std::string Text;
    std::vector<memo::TLineSpan> Lines;
    std::vector<uint8_t> Slots;
    std::vector<uint32_t> Ends;

    void Add(const std::string& line, bool hasNul, const std::vector<uint8_t>& slots, uint32_t end)
    {
        Lines.push_back({Text.size(), line.size(), hasNul});
        Text += line;
        Text += '\n';
        Slots.insert(Slots.end(), slots.begin(), slots.end());
        Slots.push_back(0xEE);
        Ends.push_back(end);
    }
};

// The chain parsed again as one block gives the same slots and end states and leaves the
// separators alone.
void CheckChain(TSyntaxParser& parser, const TChain& chain)
{
    if (chain.Lines.empty())
        return;
    std::vector<uint8_t> cells(chain.Text.size(), 0xEE);
    std::vector<uint32_t> ends(chain.Lines.size());
    if (parser.ParseLinesToSlots(chain.Text.data(), chain.Lines.data(), chain.Lines.size(), 0, chain.Start, SlotOf,
                                 cells.data(), ends.data()) != chain.Ends.back() ||
        ends != chain.Ends || cells != chain.Slots)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    TSyntaxScheme scheme;
    scheme.SyntaxBlocks.clear();
    const size_t blocks = in.ConsumeIntegralInRange<size_t>(0, 4);
    for (size_t i = 0; i < blocks; ++i)
        scheme.SyntaxBlocks.push_back(Block(in));
    scheme.SyntaxVersion = in.ConsumeIntegralInRange(1, 3);
    const size_t styles = in.ConsumeIntegralInRange<size_t>(0, 4);
    for (size_t i = 0; i < styles; ++i) {
        TAttrItem& style = scheme.FontTable.Add();
        if (in.ConsumeBool())
            style.FontID = FontId(in);
        style.BlockID = in.ConsumeIntegralInRange<int32_t>(-1, 4);
        style.UseDefFont = in.ConsumeBool();
        style.UseDefBack = in.ConsumeBool();
    }

    TSyntaxParser byStyle, byKind;
    byKind.SetColourByKind(true);
    byStyle.SetSyntaxScheme(scheme);
    byKind.SetSyntaxScheme(scheme);
    if (in.ConsumeBool())
        byStyle.OnGetToken = [](TSyntaxParser&, int32_t kind, const std::string& text) {
            if (kind < 0 || kind > 12 || text.empty())
                std::abort();
        };
    for (int32_t id : {-1, 0, 12, 255, 256})
        byStyle.GetStyleFont(id);

    uint32_t state = 0;
    std::vector<uint8_t> first, second, kinds;
    TChain chain;
    while (in.remaining_bytes() > 0) {
        if (in.ConsumeIntegralInRange(0, 15) == 0)
            state = in.ConsumeIntegral<uint32_t>();
        const std::string line = Text(in);
        // A state naming an entry that the table does not hold yet restores the root; once
        // parsing creates that entry, the same state means it. Only states of known entries
        // are parsed twice, so that both parsers' tables grow alike.
        const bool known = (state >> 24) < byStyle.BlockStackTable().size();
        if (!known || (!chain.Ends.empty() && chain.Ends.back() != state)) {
            CheckChain(byStyle, chain);
            chain = TChain();
        }
        if (chain.Ends.empty())
            chain.Start = state;
        const uint32_t end = Parse(byStyle, line, state, first, 0x00);
        if (known && (Parse(byStyle, line, state, second, 0xFF) != end || first != second))
            std::abort();
        if (Parse(byKind, line, state, kinds, 0xEE) != end)
            std::abort();
        // The same colours as slots, alone and with the colours themselves beside them, the
        // caller telling whether the line holds a NUL.
        if (known) {
            const bool hasNul = line.find('\0') != std::string::npos;
            std::vector<uint8_t> slots(line.size(), 0xEE), ids(line.size(), 0xEE), alone(line.size(), 0xEE);
            if (byStyle.ParseLineToSlots(line.data(), int32_t(line.size()), state, SlotOf, slots.data(), ids.data(),
                                         hasNul) != end ||
                ids != first)
                std::abort();
            if (byStyle.ParseLineToSlots(line.data(), int32_t(line.size()), state, SlotOf, alone.data(), nullptr,
                                         hasNul) != end ||
                alone != slots)
                std::abort();
            for (size_t i = 0; i < line.size(); ++i)
                if (slots[i] != SlotOf[first[i]])
                    std::abort();
            chain.Add(line, hasNul, slots, end);
        }
        for (uint8_t kind : kinds)
            if (kind > tkSymbol)
                std::abort();
        // An empty line gives its start state back as it is; any other names a real entry,
        // and ends in state 0 when it ends in the root outside any token.
        if (!line.empty() && (end >> 24) >= byStyle.BlockStackTable().size())
            std::abort();
        if (!line.empty() && (end >> 24) == 0 && ((end >> 8) & 0xFF) == tsNone && end != 0)
            std::abort();
        state = end;
    }
    CheckChain(byStyle, chain);
    return 0;
}

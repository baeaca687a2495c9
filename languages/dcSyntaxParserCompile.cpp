// Compiling a scheme into the parser's tables: the characters no rule claims, then per
// block its switched-on rules with their colour bytes, its keywords hashed, the ways into
// its children, and a class and a first test for every byte.
#include "languages/dcSyntaxParserTables.h"

#include <algorithm>

namespace dcsyntax {

using namespace compiled;

namespace {

// Covers the ASCII marks with two departures worth knowing: the underscore (95) is left out, and
// the control byte 127 counts as punctuation. Bytes from 128 up are never punctuation, so they
// cannot become unclaimed either.
bool IsPunctuation(unsigned c)
{
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 94) || c == 96 ||
           (c >= 123 && c <= 127);
}

// The id is cut to a byte before the test, so a font id of -1 becomes 255, which means "no style
// of its own" and gives way to the text style. If the text id is -1 as well, the result stays 255.
uint8_t StyleByte(int32_t fontId, int32_t textId)
{
    const uint8_t style = uint8_t(fontId);
    return style == 255 ? uint8_t(textId) : style;
}

void Claim(TCharSet& used, const std::string& text)
{
    // The unsigned loop variable matters: bytes above 127 must index bits 128 to 255, where a
    // signed char would turn negative.
    for (unsigned char c : text)
        used.set(c);
}

// The requires test lets one template serve rule types with and without a RightDelimiter. Callers
// pass both as false where only the left delimiter is wanted, as for comments that run to the end
// of the line.
template <typename List> void ClaimRules(TCharSet& used, const List& rules, bool both)
{
    for (const auto& rule : rules) {
        if (!rule.UseToken)
            continue;
        Claim(used, rule.LeftDelimiter);
        if constexpr (requires { rule.RightDelimiter; })
            if (both)
                Claim(used, rule.RightDelimiter);
    }
}

// The union is taken over all blocks, so a character claimed in one block is claimed in every
// block. Whole delimiters are claimed, not just their first characters, because the scanner takes
// a run of unclaimed punctuation as one symbol token and tries no rule inside it. A new kind of
// rule that may contain punctuation has to be added here too.
TCharSet UsedCharacters(const TSyntaxScheme& scheme)
{
    TCharSet used;
    for (const TSyntaxBlock& b : scheme.SyntaxBlocks) {
        used |= b.FirstIdentChars | b.OtherIdentChars;
        if (b.UseMetaSymbol)
            used.set(static_cast<unsigned char>(b.MetaSymbol));
        for (const TDelimiters& d : b.BlockDelimiters)
            if (d.UseToken) {
                Claim(used, d.LeftDelimiter);
                Claim(used, d.RightDelimiter);
            }
        if (b.UseComments) {
            if (b.UseSingleLineComments)
                ClaimRules(used, b.SingleLineCommentDelimiters, false);
            if (b.UseMultiLineComments)
                ClaimRules(used, b.MultiLineCommentDelimiters, true);
            if (b.UseFullLineComments)
                ClaimRules(used, b.FullLineCommentDelimiters, false);
        }
        if (b.UseStrings) {
            if (b.UseSingleLineStrings)
                ClaimRules(used, b.SingleLineStringDelimiters, true);
            if (b.UseMultiLineStrings)
                ClaimRules(used, b.MultiLineStringDelimiters, true);
        }
        if (b.UseNumbers) {
            if (b.UsePrefixedNumbers)
                ClaimRules(used, b.NumPrefixes, false);
            if (b.UseSuffixedNumbers)
                ClaimRules(used, b.NumSuffixes, false);
            if (b.UsePrefixedSuffixedNumbers)
                ClaimRules(used, b.NumPrefixesSuffixes, true);
        }
        if (b.UsePrefixedIdentifiers)
            ClaimRules(used, b.IdentPrefixes, false);
        if (b.UseSuffixedIdentifiers)
            ClaimRules(used, b.IdentSuffixes, false);
        if (b.UsePrefixedSuffixedIdentifiers)
            ClaimRules(used, b.IdentPrefixesSuffixes, true);
        if (b.UseLineDirectives)
            Claim(used, b.LineDirectivePrefix);
    }
    return used;
}

// The colour byte of a token: its style, or its kind when the parser colours by kind.
struct TStyler {
    // The fallback handed to StyleByte for rules without a style of their own.
    int32_t Text = -1;
    bool ByKind = false;
    uint8_t operator()(int32_t fontId, uint8_t kind) const
    {
        return ByKind ? kind : StyleByte(fontId, Text);
    }
};

// The switched-on rules of a list (every rule with allRules), at most MaxRulesPerList;
// none while the list's feature is off.
template <typename List>
std::vector<TRule> CompileRules(bool on, const List& rules, const TStyler& style, uint8_t kind,
                                bool allRules = false)
{
    // A rule's place in this result is the item number the scanner keeps in its line state, so
    // switched-off rules shift the numbers: with the first of three rules off, the second becomes
    // item 0.
    std::vector<TRule> compiled;
    if (!on)
        return compiled;
    for (const auto& rule : rules) {
        if (!rule.UseToken && !allRules)
            continue;
        // Tested after the switch, so skipped rules do not use up the limit.
        if (compiled.size() == TSyntaxParser::MaxRulesPerList)
            break;
        TRule& r = compiled.emplace_back();
        r.Left = rule.LeftDelimiter;
        if constexpr (requires { rule.RightDelimiter; })
            r.Right = rule.RightDelimiter;
        r.Style = style(rule.FontID, kind);
    }
    return compiled;
}

// Comment openers with a blank between two other characters match any run of spaces and
// tabs there (as "; #" after a command in some languages).
void MarkBlankRuns(std::vector<TRule>& openers)
{
    // For "; #" the size is 3, both ends are non-blank and the middle is a blank, so the flag is
    // set; " #" starts with a blank and is compared literally. The scanner's matching of blank
    // runs relies on a delimiter never starting or ending with a blank.
    for (TRule& rule : openers) {
        const std::string& d = rule.Left;
        const auto blank = [](char c) { return IsSpaceOrTab(uint8_t(c)); };
        rule.BlankRuns = d.size() > 2 && !blank(d.front()) && !blank(d.back()) &&
                         std::any_of(d.begin() + 1, d.end() - 1, blank);
    }
}

// Marks the character at index of a delimiter, in both cases where the block is case-blind.
void MarkCharacter(TBlockTables& t, uint16_t bit, const std::string& delimiter, size_t index)
{
    // This return also covers callers that compute the index as size() - 1, which wraps round for
    // an empty delimiter; the index is not used before this point.
    if (delimiter.empty())
        return;
    const uint8_t c = uint8_t(delimiter[index]);
    t.Class[c] |= bit;
    // A delimiter starting with 'r' (114) marks 'R' (114 - 32 = 82) too, so the scanner can test
    // the raw byte of the text without folding it first.
    if (t.CaseBlind) {
        t.Class[LowerTable[c]] |= bit;
        t.Class[c >= 'a' && c <= 'z' ? c - 32 : c] |= bit;
    }
}

// The marks are only a filter: a marked byte makes the scanner compare the full delimiters, while
// an unmarked one skips that test. A rule whose first character is not marked would never be
// tried.
void MarkStarts(TBlockTables& t, uint16_t bit, const std::vector<TRule>& rules)
{
    for (const TRule& rule : rules)
        MarkCharacter(t, bit, rule.Left, 0);
}

// Needed beside the class bits because sIdent is shared by ordinary first identifier characters
// and by the starts of prefixes and pairs, so the bit alone cannot tell them apart.
bool StartsAny(const std::vector<TRule>& rules, uint8_t c, bool caseBlind)
{
    for (const TRule& rule : rules)
        if (!rule.Left.empty() &&
            (uint8_t(rule.Left[0]) == c ||
             (caseBlind && LowerTable[uint8_t(rule.Left[0])] == LowerTable[c])))
            return true;
    return false;
}

bool HoldsComma(const std::vector<TRule>& rules)
{
    for (const TRule& rule : rules)
        if (rule.Left.find(',') != std::string::npos || rule.Right.find(',') != std::string::npos)
            return true;
    return false;
}

// Fills one of two forms, comma-framed strings to search or a hash table, and the scanner picks by
// BySearch. It reads the block's identifier prefixes, suffixes and pairs, so those lists must be
// compiled first. In both forms a word listed in several sets belongs to the earliest.
void CompileKeywords(TBlockTables& t, const TSyntaxBlock& b, const TStyler& style)
{
    TKeywords& k = t.Keywords;
    std::vector<std::vector<std::string>> sets;
    for (const TKeywordSet& set : b.KeywordSets) {
        if (!set.UseToken)
            continue;
        if (sets.size() == TSyntaxParser::MaxRulesPerList)
            break;
        // Folding the whole text before it is split stores the words in lower case; the scanner
        // folds the text's bytes the same way when it compares.
        std::string text = set.Keywords;
        if (!b.CaseSensitive)
            for (char& c : text)
                c = char(LowerTable[uint8_t(c)]);
        sets.push_back(SplitCommaText(text));
        // Pushed together with the set, so that a set number found by the scanner indexes its
        // style.
        k.SetStyles.push_back(style(set.FontID, tkKeyword));
    }

    bool commaInKeyword = false;
    size_t count = 0;
    for (const auto& words : sets)
        for (const std::string& word : words) {
            commaInKeyword = commaInKeyword || word.find(',') != std::string::npos;
            ++count;
        }
    const bool commaInIdentifier = b.FirstIdentChars.test(',') || b.OtherIdentChars.test(',') ||
        HoldsComma(t.IdentPrefixes) || HoldsComma(t.IdentSuffixes) || HoldsComma(t.IdentPairs);
    // The two forms differ once commas are involved: with "a" and "ab" next to each other in a
    // set, the string ",a,ab," also matches the single identifier "a,ab", which the hash table
    // would not find.
    k.BySearch = commaInKeyword || commaInIdentifier;

    if (k.BySearch) {
        for (const auto& words : sets) {
            auto& strings = k.Strings.emplace_back();
            for (const std::string& word : words) {
                // Words are grouped by first byte, and each group is framed on both sides: "do"
                // and "dim" give ",do,dim,", where a search for ",do," cannot hit part of a longer
                // word. An empty word reads the string's terminating null and lands in group 0.
                std::string& s = strings[uint8_t(word[0])];
                if (s.empty())
                    s.push_back(',');
                s += word;
                s += ',';
            }
        }
        return;
    }
    // With no words there are no length bits either, so the scanner's filter turns every word away
    // before it would touch the empty slot table.
    if (count == 0)
        return;
    // At least 64 slots and at least eight per word: 100 words need 800, so bits becomes 10,
    // giving 1024 slots and a shift of 54. As the table is at most an eighth full, each probe ends
    // at a free slot.
    uint32_t bits = 6;
    while ((size_t(1) << bits) < count * 8)
        ++bits;
    const size_t mask = (size_t(1) << bits) - 1;
    k.Slots.assign(mask + 1, {});
    k.Shift = 64 - bits;
    for (size_t set = 0; set < sets.size(); ++set)
        for (const std::string& word : sets[set]) {
            // Length 0 is also the mark of a free slot, so an empty word could not be stored as an
            // occupied one.
            if (word.empty())
                continue;  // no identifier is empty
            const auto* bytes = reinterpret_cast<const uint8_t*>(word.data());
            const uint64_t key = KeywordKey(bytes, word.size(), false, false);  // folded already
            // The key stands for the first eight bytes and the pool holds what follows:
            // "procedure" keeps only "e" there. The scanner likewise compares from byte 8 on.
            const std::string rest = word.size() > 8 ? word.substr(8) : std::string();
            size_t i = KeywordSlot(key, word.size(), k.Shift);
            bool known = false;
            // Linear probing that wraps round through the mask. The scanner walks the same path
            // from the same start, so slots must not be freed or moved afterwards without
            // rebuilding the table.
            for (; k.Slots[i].Length != 0; i = (i + 1) & mask) {
                const TKeywords::TSlot& slot = k.Slots[i];
                if (slot.Key == key && slot.Length == word.size() &&
                    k.Pool.compare(slot.Rest, rest.size(), rest) == 0) {
                    known = true;  // an earlier set holds it already
                    break;
                }
            }
            if (known)
                continue;
            // The pool's size is taken before the rest is appended, which makes it the offset
            // where this word's rest begins.
            k.Slots[i] = {key, uint32_t(word.size()), uint32_t(set), uint32_t(k.Pool.size())};
            k.Pool += rest;
            // Lets the scanner reject a word by its first byte and length without hashing it.
            k.LengthsByFirst[bytes[0]] |= LengthBit(word.size());
        }
}

// The order of the steps matters: case-blindness and the rule lists come first, keywords and
// character marks are derived from them, and the dispatch table needs the finished marks.
TBlockTables CompileBlock(const TSyntaxScheme& scheme, size_t index, const TCharSet& unclaimed,
                          bool byKind)
{
    const TSyntaxBlock& b = scheme.SyntaxBlocks[index];
    TBlockTables t;
    const bool comments = b.UseComments, strings = b.UseStrings, numbers = b.UseNumbers;
    // A composed number is read as a prefix, digits and then suffixes from the separate lists.
    // Those lists are therefore compiled below even if their own switches are off, and the pair
    // list stays empty.
    const bool composed = numbers && b.UsePrefixedSuffixedNumbers && b.UsePSNumComposition;
    t.CaseBlind = !b.CaseSensitive;
    // The wider signed type keeps -1 apart from all byte values, so comparing a text byte with an
    // absent meta symbol is simply false.
    t.MetaSymbol = b.UseMetaSymbol ? int16_t(uint8_t(b.MetaSymbol)) : int16_t(-1);
    t.MetaWrapsLines = b.UseMetaSymbol && b.UseMetaToWrapLines;
    t.UseNumbers = numbers;
    t.ComposedNumbers = composed;
    t.SuffixedNumbers = numbers && b.UseSuffixedNumbers;
    t.MultipleNumSuffixes = b.UseMultipleNumSuffixes;
    if (b.UseLineDirectives)
        t.DirectivePrefix = b.LineDirectivePrefix;
    // Copied whole, switched-off delimiters included, because the scanner indexes this list with
    // positions counted over the full list.
    t.Delimiters = b.BlockDelimiters;

    const int32_t text = b.FIText;
    const TStyler style{text, byKind};
    // Prefixes, suffixes and pairs colour nothing themselves: their tokens take kind styles.
    t.SingleLineComments = CompileRules(comments && b.UseSingleLineComments, b.SingleLineCommentDelimiters,
                                        style, tkSingleLineComment);
    t.MultiLineComments = CompileRules(comments && b.UseMultiLineComments, b.MultiLineCommentDelimiters,
                                       style, tkMultiLineComment);
    t.FullLineComments = CompileRules(comments && b.UseFullLineComments, b.FullLineCommentDelimiters,
                                      style, tkFullLineComment);
    MarkBlankRuns(t.SingleLineComments);
    MarkBlankRuns(t.MultiLineComments);
    MarkBlankRuns(t.FullLineComments);
    t.SingleLineStrings = CompileRules(strings && b.UseSingleLineStrings, b.SingleLineStringDelimiters,
                                       style, tkSingleLineString);
    t.MultiLineStrings = CompileRules(strings && b.UseMultiLineStrings, b.MultiLineStringDelimiters,
                                      style, tkMultiLineString);
    t.NumPrefixes = CompileRules((numbers && b.UsePrefixedNumbers) || composed, b.NumPrefixes, style, tkText);
    t.NumSuffixes = CompileRules(t.SuffixedNumbers || composed, b.NumSuffixes, style, tkText);
    t.NumPairs = CompileRules(numbers && b.UsePrefixedSuffixedNumbers && !composed, b.NumPrefixesSuffixes,
                              style, tkText, true);
    t.IdentPrefixes = CompileRules(b.UsePrefixedIdentifiers, b.IdentPrefixes, style, tkText);
    t.IdentSuffixes = CompileRules(b.UseSuffixedIdentifiers, b.IdentSuffixes, style, tkText);
    t.IdentPairs = CompileRules(b.UsePrefixedSuffixedIdentifiers, b.IdentPrefixesSuffixes, style, tkText, true);
    if (b.UseKeywords)
        CompileKeywords(t, b, style);

    for (const TSyntaxBlock& child : scheme.SyntaxBlocks) {
        if (child.ParentID != b.ID)
            continue;
        // The position in the scheme doubles as the index into the compiled blocks, so both must
        // keep the same order.
        const int32_t childIndex = int32_t(&child - scheme.SyntaxBlocks.data());
        for (size_t d = 0; d < child.BlockDelimiters.size(); ++d) {
            const TDelimiters& delimiters = child.BlockDelimiters[d];
            if (!delimiters.UseToken)
                continue;
            // With a two-character delimiter at position 4, an inner entry switches to the child
            // at 4, so the delimiter is the child's first token. An outer entry switches at 6,
            // after the parent has read it.
            auto& list = delimiters.DelimitersArePartOfBlock ? t.InnerEntries : t.OuterEntries;
            list.push_back({delimiters.LeftDelimiter, childIndex, int32_t(d)});
        }
    }

    // Tokens of a feature that is off are still recognised by kind but take the text style.
    t.KindStyle[tkText] = style(text, tkText);
    t.KindStyle[tkDirective] = style(b.UseLineDirectives ? b.FIDirective : text, tkDirective);
    t.KindStyle[tkInteger] = style(b.UseNumbers ? b.FIIntNum : text, tkInteger);
    t.KindStyle[tkFloat] = style(b.UseNumbers ? b.FIFloatNum : text, tkFloat);
    t.KindStyle[tkHex] = style(b.UseNumbers ? b.FIHexNum : text, tkHex);
    t.KindStyle[tkIdentifier] = style(b.UseIdentifiers ? b.FIIdentifier : text, tkIdentifier);
    t.KindStyle[tkSymbol] = style(b.UseSymbols ? b.FISymbol : text, tkSymbol);
    // Indexed by dispatch value: general, blank, unclaimed, identifier. The first entry only fills
    // the place, as general bytes are not read as plain tokens.
    t.PlainStyles = {0, t.KindStyle[tkText], t.KindStyle[tkSymbol], t.KindStyle[tkIdentifier]};

    for (unsigned c = 0; c < 256; ++c) {
        uint16_t& cls = t.Class[c];
        if (b.FirstIdentChars.test(c))
            cls |= cFirst | sIdent;
        if (b.OtherIdentChars.test(c))
            cls |= cOther;
        // Digits start a number even with numbers off; the scanner then takes the digit run as an
        // integer, coloured as text by the fallback above.
        if (c >= '0' && c <= '9')
            cls |= cDigit | cHex | sNumber;
        if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
            cls |= cHex;
        if (IsPunctuation(c))
            cls |= cPunct;
        // Takes in the control characters as well as the space, but not byte 0.
        if (c >= 1 && c <= 32)
            cls |= cBlank;
        if (unclaimed.test(c))
            cls |= cUnclaimed;
    }
    MarkStarts(t, sComment, t.MultiLineComments);
    MarkStarts(t, sComment, t.FullLineComments);
    MarkStarts(t, sComment, t.SingleLineComments);
    MarkStarts(t, sString, t.MultiLineStrings);
    MarkStarts(t, sString, t.SingleLineStrings);
    // Prefixes are marked twice: sNumber gets the scanner into its number test, and sNumPrefix
    // lets that test try the prefix list. Suffixes get only their own bit, since they follow
    // digits and do not start a number.
    MarkStarts(t, sNumber, t.NumPrefixes);
    MarkStarts(t, sNumber, t.NumPairs);
    MarkStarts(t, sNumPrefix, t.NumPrefixes);
    MarkStarts(t, sNumSuffix, t.NumSuffixes);
    if (!t.DirectivePrefix.empty())
        MarkStarts(t, sDirective, {TRule{t.DirectivePrefix, {}, 0}});
    // Lets a prefix such as '$' reach the identifier test although it need not be a first
    // identifier character.
    MarkStarts(t, sIdent, t.IdentPrefixes);
    MarkStarts(t, sIdent, t.IdentPairs);

    for (const TChildEntry& entry : t.InnerEntries)
        MarkCharacter(t, sInnerEntry, entry.Delimiter, 0);
    // The last character is marked here, because the scanner looks for these delimiters once they
    // lie behind it and tests the byte just before its position.
    for (const TChildEntry& entry : t.OuterEntries)
        MarkCharacter(t, eOuterEntry, entry.Delimiter, entry.Delimiter.size() - 1);

    t.Fold = b.CaseSensitive ? IdentityTable.data() : LowerTable.data();
    const bool plainIdentifiers = !b.UseSuffixedIdentifiers;
    // A second pass, since the choice for a byte depends on the marks of all rules.
    for (unsigned c = 0; c < 256; ++c) {
        const uint16_t cls = t.Class[c];
        const uint16_t starts = cls & (sComment | sString | sNumber | sDirective);
        // A letter that may also open something else must take the full tests: if a string opens
        // with r", every word starting with 'r' goes the general way.
        const bool identifierOnly = (cls & cFirst) && !starts &&
            !StartsAny(t.IdentPrefixes, uint8_t(c), t.CaseBlind) && !StartsAny(t.IdentPairs, uint8_t(c), t.CaseBlind);
        // The first condition that holds decides. The first three outcomes let the scanner take a
        // whole run without trying rules; suffixes rule out the identifier one, because any
        // identifier might then carry a suffix.
        t.Dispatch[c] = (cls & cBlank) ? dBlank
                      : (cls & cUnclaimed) ? dUnclaimed
                      : identifierOnly && plainIdentifiers ? dIdentifier
                                                           : dGeneral;
    }
    return t;
}

} // namespace

// The scheme must hold at least one block: the first is the root and is read without a check.
std::unique_ptr<TCompiledScheme> CompileScheme(const TSyntaxScheme& scheme, bool byKind)
{
    auto compiled = std::make_unique<TCompiledScheme>();
    TCharSet punctuation;
    for (unsigned c = 0; c < 256; ++c)
        punctuation.set(c, IsPunctuation(c));
    // Computed before any block is compiled, as each one copies it into its classes. Claimed
    // letters and digits drop out here, since only punctuation is kept.
    compiled->Unclaimed = punctuation & ~UsedCharacters(scheme);
    // Kept for the whole scheme because a closing delimiter that is not part of its block is
    // compared by the root's case rule, not the block's own.
    compiled->RootCaseBlind = !scheme.SyntaxBlocks.front().CaseSensitive;
    compiled->Blocks.reserve(scheme.SyntaxBlocks.size());
    for (size_t i = 0; i < scheme.SyntaxBlocks.size(); ++i)
        compiled->Blocks.push_back(CompileBlock(scheme, i, compiled->Unclaimed, byKind));
    // One way into a child anywhere is enough. When there is none, the scanner skips block
    // transitions and may read plain tokens in its fast loop.
    for (const TBlockTables& block : compiled->Blocks)
        compiled->MayNest = compiled->MayNest || !block.OuterEntries.empty() || !block.InnerEntries.empty();
    return compiled;
}

} // namespace dcsyntax

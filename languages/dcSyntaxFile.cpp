// The scheme file (.syn): named values, fields that read and write one member of an item
// each, the record tables of every item kind built from them, messages, identifier sets,
// and last the reading and writing of whole schemes.
#include "languages/dcSyntaxFile.h"

#include "host_runtime/EDAClientMessageBox.h"
#include "platform/os/AtomicFile.h"
#include "platform/streaming/ObjectTextReader.h"
#include "platform/streaming/ObjectTextWriter.h"
#include "platform/text/TextHelpers.h"

#include <QFile>

#include <cstdio>
#include <functional>
#include <optional>

namespace dcsyntax {

using streaming::TCollectionItem;
using streaming::TProperty;
using streaming::TPropertyList;
using streaming::TValue;

namespace {

// ---- Values -------------------------------------------------------------------------

struct TNamedValue {
    const char* Name;
    uint32_t Value;
};

// Plain colours hold red in the lowest byte and blue in the third, as clRed 0x000000FF and clBlue
// 0x00FF0000 show. The table serves both directions: AsColor looks up the name and ColorValue the
// number, so an entry added here is at once readable and written by name.
constexpr TNamedValue ColorNames[] = {
    {"clBlack", 0x00000000}, {"clMaroon", 0x00000080}, {"clGreen", 0x00008000},
    {"clOlive", 0x00008080}, {"clNavy", 0x00800000}, {"clPurple", 0x00800080},
    {"clTeal", 0x00808000}, {"clGray", 0x00808080}, {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF}, {"clLime", 0x0000FF00}, {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000}, {"clFuchsia", 0x00FF00FF}, {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF}, {"clMoneyGreen", 0x00C0DCC0}, {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF}, {"clMedGray", 0x00A4A0A0}, {"clActiveBorder", 0x8000000A},
    {"clActiveCaption", 0x80000002}, {"clAppWorkSpace", 0x8000000C},
    {"clBackground", 0x80000001}, {"clBtnFace", 0x8000000F}, {"clBtnHighlight", 0x80000014},
    {"clBtnShadow", 0x80000010}, {"clBtnText", 0x80000012}, {"clCaptionText", 0x80000009},
    {"clDefault", 0x20000000}, {"clGradientActiveCaption", 0x8000001B},
    {"clGradientInactiveCaption", 0x8000001C}, {"clGrayText", 0x80000011},
    {"clHighlight", 0x8000000D}, {"clHighlightText", 0x8000000E}, {"clHotLight", 0x8000001A},
    {"clInactiveBorder", 0x8000000B}, {"clInactiveCaption", 0x80000003},
    {"clInactiveCaptionText", 0x80000013}, {"clInfoBk", 0x80000018},
    {"clInfoText", 0x80000017}, {"clMenu", 0x80000004}, {"clMenuBar", 0x8000001E},
    {"clMenuHighlight", 0x8000001D}, {"clMenuText", 0x80000007}, {"clNone", 0x1FFFFFFF},
    {"clScrollBar", 0x80000000}, {"cl3DDkShadow", 0x80000015}, {"cl3DLight", 0x80000016},
    {"clWindow", 0x80000005}, {"clWindowFrame", 0x80000006}, {"clWindowText", 0x80000008},
};

// A charset without an entry here is still kept: CharsetValue writes it as a plain number and
// AsCharset reads that back.
constexpr TNamedValue CharsetNames[] = {
    {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SYMBOL_CHARSET", 2}, {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129}, {"JOHAB_CHARSET", 130},
    {"GB2312_CHARSET", 134}, {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161},
    {"TURKISH_CHARSET", 162}, {"HEBREW_CHARSET", 177}, {"ARABIC_CHARSET", 178},
    {"BALTIC_CHARSET", 186}, {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},
    {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
};

// Every pitch the font can hold needs an entry, because the Font.Pitch writer passes the result of
// NameOf straight on without a numeric fallback.
constexpr TNamedValue PitchNames[] = {
    {"fpDefault", uint32_t(graphics::TFontPitch::fpDefault)},
    {"fpVariable", uint32_t(graphics::TFontPitch::fpVariable)},
    {"fpFixed", uint32_t(graphics::TFontPitch::fpFixed)},
};

// FontStylesValue walks this table, so its order is the order of the members in a written set.
constexpr TNamedValue FontStyleNames[] = {
    {"fsBold", graphics::fsBold}, {"fsItalic", graphics::fsItalic},
    {"fsUnderline", graphics::fsUnderline}, {"fsStrikeOut", graphics::fsStrikeOut},
};

// The first entry with the value wins. No match gives nullptr, which ColorValue and CharsetValue
// take as the sign to write a number instead.
template <size_t N> const char* NameOf(const TNamedValue (&names)[N], uint32_t value)
{
    for (const TNamedValue& named : names)
        if (named.Value == value)
            return named.Name;
    return nullptr;
}

// Letter case is ignored, so "clred" finds clRed. An unknown name gives no value, and the member
// being read then stays as it was.
template <size_t N> std::optional<uint32_t> ValueOf(const TNamedValue (&names)[N], std::string_view name)
{
    for (const TNamedValue& named : names)
        if (text::SameIgnoringCLocaleCase(named.Name, name))
            return named.Value;
    return std::nullopt;
}

std::optional<int32_t> AsInteger(const TValue& value)
{
    // The range is tested on the wide value before the cast: 2147483648 is refused instead of
    // wrapping to a negative number.
    if (value.Kind != TValue::TKind::Integer || value.Integer < INT32_MIN || value.Integer > INT32_MAX)
        return std::nullopt;
    return int32_t(value.Integer);
}

std::optional<std::string> AsString(const TValue& value)
{
    if (value.Kind != TValue::TKind::String)
        return std::nullopt;
    return value.Text;
}

std::optional<bool> AsBoolean(const TValue& value)
{
    if (!value.IsBoolean())
        return std::nullopt;
    return value.AsBoolean();
}

// An identifier of the table or an integer in the range of the 32-bit value.
template <size_t N>
std::optional<uint32_t> AsNamedOrNumber(const TValue& value, const TNamedValue (&names)[N], int64_t max)
{
    // An identifier is decided by the table alone; an unknown one is refused.
    if (value.Kind == TValue::TKind::Identifier)
        return ValueOf(names, value.Text);
    // Negative numbers are let in because ColorValue writes colours as signed integers. The
    // unnamed colour 0x80000019 goes out as -2147483623, and the cast turns it back into the same
    // bits; the unsigned form 2147483673 is accepted for colours as well.
    if (value.Kind == TValue::TKind::Integer && value.Integer >= INT32_MIN && value.Integer <= max)
        return uint32_t(value.Integer);
    return std::nullopt;
}

std::optional<TColor> AsColor(const TValue& value) { return AsNamedOrNumber(value, ColorNames, UINT32_MAX); }

std::optional<uint8_t> AsCharset(const TValue& value)
{
    const auto charset = AsNamedOrNumber(value, CharsetNames, 255);
    // The second test is needed for negative input: -1 passes the lower bound of AsNamedOrNumber
    // and arrives here as 4294967295, which must not be cut down to 255.
    if (!charset || *charset > 255)
        return std::nullopt;
    return uint8_t(*charset);
}

std::optional<graphics::TFontStyles> AsFontStyles(const TValue& value)
{
    if (value.Kind != TValue::TKind::Set)
        return std::nullopt;
    // One unknown member refuses the whole set, so a style is never half applied. An empty set is
    // a valid value and gives 0, which clears the font styles.
    graphics::TFontStyles styles = 0;
    for (const std::string& member : value.Members) {
        const auto style = ValueOf(FontStyleNames, member);
        if (!style)
            return std::nullopt;
        styles |= graphics::TFontStyles(*style);
    }
    return styles;
}

TValue ColorValue(TColor color)
{
    if (const char* name = NameOf(ColorNames, color))
        return TValue::OfIdentifier(name);
    // A colour without a name is written as a signed number, for example 0x00123456 as 1193046;
    // with the top bit set it comes out negative.
    return TValue::OfInteger(int32_t(color));
}

TValue CharsetValue(uint8_t charset)
{
    if (const char* name = NameOf(CharsetNames, charset))
        return TValue::OfIdentifier(name);
    return TValue::OfInteger(charset);
}

TValue FontStylesValue(graphics::TFontStyles styles)
{
    // A font without styles gives an empty set, not a missing value, so the Font.Style line is
    // written in that case too.
    std::vector<std::string> members;
    for (const TNamedValue& named : FontStyleNames)
        if (styles & named.Value)
            members.push_back(named.Name);
    return TValue::OfSet(std::move(members));
}

// ---- Fields: how one member of an item is read from its line and when it is written --

template <typename T> struct TField {
    // The name at the start of the line in the file, written as it stands here and compared
    // without letter case when reading.
    const char* Name;
    // Takes the value of a line; false when the value is of the wrong kind.
    std::function<bool(T&, const TValue&)> Read;
    // The value to write, or none when the member is not written.
    std::function<std::optional<TValue>(const T&)> Write;
};

// The order of the fields is the order of the lines in a written file; reading takes the lines in
// whatever order the file has them.
template <typename T> using TFields = std::vector<TField<T>>;

template <typename T> void ReadProperties(T& item, const TPropertyList& properties, const TFields<T>& fields)
{
    // The file's lines drive the loop. A line with an unknown name is passed over, a member
    // without a line keeps its initial value, and when a name is repeated the last acceptable
    // value stays.
    for (const TProperty& property : properties)
        for (const TField<T>& field : fields)
            if (text::SameIgnoringCLocaleCase(field.Name, property.Name)) {
                field.Read(item, property.Value);  // a wrong value leaves the member as it was
                break;
            }
}

template <typename T> TPropertyList WriteProperties(const T& item, const TFields<T>& fields)
{
    TPropertyList properties;
    // A field without a Write function is only read, which lets a property be accepted from files
    // without ever being saved. A Write that answers none leaves out the line, so the reader falls
    // back on the item's initial value.
    for (const TField<T>& field : fields)
        if (field.Write)
            if (std::optional<TValue> value = field.Write(item))
                properties.push_back({field.Name, std::move(*value)});
    return properties;
}

// Reads a value with parse into the member; a value that parse refuses is skipped.
template <typename T, typename M, typename Parse> auto Reader(M T::*member, Parse parse)
{
    // The member pointer and the parser are captured by value because the function stays in the
    // static field tables long after this call has returned. The cast to M brings a parsed value
    // to the member's own type, such as a 32-bit number to an enumeration.
    return [member, parse](T& item, const TValue& value) {
        const auto parsed = parse(value);
        if (parsed)
            item.*member = M(*parsed);
        return parsed.has_value();
    };
}

// An integer, written when not -1.
template <typename T> TField<T> IntegerField(const char* name, int32_t T::*member)
{
    // Zero is a value like others and is written; only -1 leaves no line. It survives a save and a
    // load only if a new item starts with -1 in this member.
    return {name, Reader(member, AsInteger), [member](const T& item) -> std::optional<TValue> {
                if (item.*member == -1)
                    return std::nullopt;
                return TValue::OfInteger(item.*member);
            }};
}

// A string, written when not empty.
template <typename T> TField<T> StringField(const char* name, std::string T::*member)
{
    // An empty string leaves no line, so it comes back only where a new item starts with an empty
    // string.
    return {name, Reader(member, AsString), [member](const T& item) -> std::optional<TValue> {
                if ((item.*member).empty())
                    return std::nullopt;
                return TValue::OfString(item.*member);
            }};
}

// A switch that is off initially, written "True" when on.
template <typename T> TField<T> SwitchField(const char* name, bool T::*member)
{
    return {name, Reader(member, AsBoolean), [member](const T& item) -> std::optional<TValue> {
                if (!(item.*member))
                    return std::nullopt;
                return TValue::OfBoolean(true);
            }};
}

// A switch that is on initially, written "False" when off.
template <typename T> TField<T> OnSwitchField(const char* name, bool T::*member)
{
    return {name, Reader(member, AsBoolean), [member](const T& item) -> std::optional<TValue> {
                if (item.*member)
                    return std::nullopt;
                return TValue::OfBoolean(false);
            }};
}

// A switch written with its value whenever another switch is on, and never otherwise.
template <typename T> TField<T> DependentSwitchField(const char* name, bool T::*member, bool T::*condition)
{
    // With the condition on, an off switch is written as an explicit False; with it off, the value
    // is not saved at all. Reading does not look at the condition, so the two lines may come in
    // either order.
    return {name, Reader(member, AsBoolean), [member, condition](const T& item) -> std::optional<TValue> {
                if (!(item.*condition))
                    return std::nullopt;
                return TValue::OfBoolean(item.*member);
            }};
}

// A collection whose items are read and written with their own fields. A collection
// named in the file is emptied and refilled.
template <typename T, typename Item>
TField<T> CollectionField(const char* name, std::vector<Item> T::*member, const TFields<Item>& itemFields,
                          bool T::*condition = nullptr)
{
    // The item fields are captured by reference, so they must live as long as the tables that use
    // them. The functions below meet this by returning function-local statics; a temporary list
    // passed here would dangle.
    return {name,
            [member, &itemFields](T& item, const TValue& value) {
                if (value.Kind != TValue::TKind::Collection)
                    return false;
                // The items are gathered aside and moved in as a whole, replacing what the member
                // held instead of adding to it. Each starts as a new item, so lines missing from
                // the file leave its initial values.
                std::vector<Item> list;
                for (const TCollectionItem& fileItem : value.Items)
                    ReadProperties(list.emplace_back(), fileItem.Properties, itemFields);
                item.*member = std::move(list);
                return true;
            },
            [member, &itemFields, condition](const T& item) -> std::optional<TValue> {
                // With the condition off the items stay in memory but are not saved, so they are
                // gone after the next load. Without a condition even an empty list is written, as
                // an empty collection.
                if (condition && !(item.*condition))
                    return std::nullopt;
                std::vector<TCollectionItem> items;
                for (const Item& listItem : item.*member)
                    items.push_back({std::nullopt, WriteProperties(listItem, itemFields)});
                return TValue::OfCollection(std::move(items));
            }};
}

// ---- The record tables ----------------------------------------------------------------

template <typename Token> void AddTokenFields(TFields<Token>& fields)
{
    // Called first by each token table, so these two lines lead every written token, before its
    // delimiters or its name.
    fields.push_back(IntegerField<Token>("FontID", &Token::FontID));
    fields.push_back(OnSwitchField<Token>("UseToken", &Token::UseToken));
}

const TFields<TLineToken>& LineTokenFields()
{
    // Built on the first call and kept until the program ends. CollectionField holds on to the
    // returned reference, so this must stay a static and not become a returned copy.
    static const TFields<TLineToken> fields = [] {
        TFields<TLineToken> f;
        AddTokenFields(f);
        f.push_back(StringField<TLineToken>("LeftDelimiter", &TLineToken::LeftDelimiter));
        return f;
    }();
    return fields;
}

const TFields<TBlockToken>& BlockTokenFields()
{
    static const TFields<TBlockToken> fields = [] {
        TFields<TBlockToken> f;
        AddTokenFields(f);
        f.push_back(StringField<TBlockToken>("LeftDelimiter", &TBlockToken::LeftDelimiter));
        f.push_back(StringField<TBlockToken>("RightDelimiter", &TBlockToken::RightDelimiter));
        return f;
    }();
    return fields;
}

const TFields<TKeywordSet>& KeywordSetFields()
{
    // All words of a set are one string here, so a set without words simply has no Keywords line.
    static const TFields<TKeywordSet> fields = [] {
        TFields<TKeywordSet> f;
        AddTokenFields(f);
        f.push_back(StringField<TKeywordSet>("Name", &TKeywordSet::Name));
        f.push_back(StringField<TKeywordSet>("Keywords", &TKeywordSet::Keywords));
        return f;
    }();
    return fields;
}

const TFields<TDelimiters>& DelimitersFields()
{
    // These delimiters carry no FontID, hence no AddTokenFields. The two switches are left out at
    // opposite values: DelimitersArePartOfBlock when off, UseToken when on.
    static const TFields<TDelimiters> fields = {
        StringField<TDelimiters>("LeftDelimiter", &TDelimiters::LeftDelimiter),
        StringField<TDelimiters>("RightDelimiter", &TDelimiters::RightDelimiter),
        SwitchField<TDelimiters>("DelimitersArePartOfBlock", &TDelimiters::DelimitersArePartOfBlock),
        OnSwitchField<TDelimiters>("UseToken", &TDelimiters::UseToken),
    };
    return fields;
}

TField<TSyntaxBlock> IdentCharsField(const char* name, TCharSet TSyntaxBlock::*member, TCharSet (*initial)())
{
    return {name,
            [member](TSyntaxBlock& block, const TValue& value) {
                // An empty string is accepted and gives an empty set, so a file can take away
                // every initial character.
                const auto text = AsString(value);
                if (text)
                    block.*member = TextToIdentChars(*text);
                return text.has_value();
            },
            [member, initial](const TSyntaxBlock& block) -> std::optional<TValue> {
                // Only a set that differs from the initial one is written. If the initial set ever
                // changes, files without this line take on the new characters when they are
                // loaded.
                if (block.*member == initial())
                    return std::nullopt;
                return TValue::OfString(IdentCharsToText(block.*member));
            }};
}

const TFields<TSyntaxBlock>& BlockFields()
{
    using B = TSyntaxBlock;
    // Most collections are tied to the switch of their kind and saved only while it is on;
    // BlockDelimiters has no such condition and is written for every block. A new member needs an
    // entry here to be saved at all, and its rule for leaving out the line must match the block's
    // initial value.
    static const TFields<B> fields = {
        StringField<B>("Name", &B::Name),
        IntegerField<B>("ID", &B::ID),
        IntegerField<B>("ParentID", &B::ParentID),
        SwitchField<B>("CaseSensitive", &B::CaseSensitive),
        SwitchField<B>("UseMetaSymbol", &B::UseMetaSymbol),
        DependentSwitchField<B>("UseMetaToWrapLines", &B::UseMetaToWrapLines, &B::UseMetaSymbol),
        {"MetaSymbol",
         [](B& block, const TValue& value) {
             const auto text = AsString(value);
             // Exactly one byte is accepted. An empty string or a character encoded in several
             // bytes leaves the previous symbol in place.
             if (!text || text->size() != 1)
                 return false;
             block.MetaSymbol = (*text)[0];
             return true;
         },
         [](const B& block) -> std::optional<TValue> {
             if (!block.UseMetaSymbol)
                 return std::nullopt;
             return TValue::OfString(std::string(1, block.MetaSymbol));
         }},
        IntegerField<B>("FIText", &B::FIText),
        IntegerField<B>("FIIntNum", &B::FIIntNum),
        IntegerField<B>("FIFloatNum", &B::FIFloatNum),
        IntegerField<B>("FIHexNum", &B::FIHexNum),
        IntegerField<B>("FIDirective", &B::FIDirective),
        IntegerField<B>("FISymbol", &B::FISymbol),
        IntegerField<B>("FIIdentifier", &B::FIIdentifier),
        SwitchField<B>("UseSymbols", &B::UseSymbols),
        SwitchField<B>("UseLineDirectives", &B::UseLineDirectives),
        SwitchField<B>("UseComments", &B::UseComments),
        SwitchField<B>("UseSingleLineComments", &B::UseSingleLineComments),
        SwitchField<B>("UseMultiLineComments", &B::UseMultiLineComments),
        SwitchField<B>("UseFullLineComments", &B::UseFullLineComments),
        SwitchField<B>("UseStrings", &B::UseStrings),
        SwitchField<B>("UseSingleLineStrings", &B::UseSingleLineStrings),
        SwitchField<B>("UseMultiLineStrings", &B::UseMultiLineStrings),
        SwitchField<B>("UseNumbers", &B::UseNumbers),
        SwitchField<B>("UsePrefixedNumbers", &B::UsePrefixedNumbers),
        SwitchField<B>("UseSuffixedNumbers", &B::UseSuffixedNumbers),
        DependentSwitchField<B>("UseMultipleNumSuffixes", &B::UseMultipleNumSuffixes, &B::UseSuffixedNumbers),
        SwitchField<B>("UsePrefixedSuffixedNumbers", &B::UsePrefixedSuffixedNumbers),
        DependentSwitchField<B>("UsePSNumComposition", &B::UsePSNumComposition, &B::UsePrefixedSuffixedNumbers),
        SwitchField<B>("UseIdentifiers", &B::UseIdentifiers),
        SwitchField<B>("UsePrefixedIdentifiers", &B::UsePrefixedIdentifiers),
        SwitchField<B>("UseSuffixedIdentifiers", &B::UseSuffixedIdentifiers),
        SwitchField<B>("UsePrefixedSuffixedIdentifiers", &B::UsePrefixedSuffixedIdentifiers),
        SwitchField<B>("UseKeywords", &B::UseKeywords),
        CollectionField<B>("BlockDelimiters", &B::BlockDelimiters, DelimitersFields()),
        {"LineDirectivePrefix", Reader(&B::LineDirectivePrefix, AsString),
         [](const B& block) -> std::optional<TValue> {
             // The prefix is saved only while line directives are in use, so switching them off
             // and saving drops it from the file.
             if (!block.UseLineDirectives || block.LineDirectivePrefix.empty())
                 return std::nullopt;
             return TValue::OfString(block.LineDirectivePrefix);
         }},
        CollectionField<B>("SingleLineCommentDelimiters", &B::SingleLineCommentDelimiters, LineTokenFields(), &B::UseSingleLineComments),
        CollectionField<B>("MultiLineCommentDelimiters", &B::MultiLineCommentDelimiters, BlockTokenFields(), &B::UseMultiLineComments),
        CollectionField<B>("FullLineCommentDelimiters", &B::FullLineCommentDelimiters, LineTokenFields(), &B::UseFullLineComments),
        CollectionField<B>("SingleLineStringDelimiters", &B::SingleLineStringDelimiters, BlockTokenFields(), &B::UseSingleLineStrings),
        CollectionField<B>("MultiLineStringDelimiters", &B::MultiLineStringDelimiters, BlockTokenFields(), &B::UseMultiLineStrings),
        CollectionField<B>("NumPrefixes", &B::NumPrefixes, LineTokenFields(), &B::UsePrefixedNumbers),
        CollectionField<B>("NumSuffixes", &B::NumSuffixes, LineTokenFields(), &B::UseSuffixedNumbers),
        CollectionField<B>("NumPrefixesSuffixes", &B::NumPrefixesSuffixes, BlockTokenFields(), &B::UsePrefixedSuffixedNumbers),
        CollectionField<B>("IdentPrefixes", &B::IdentPrefixes, LineTokenFields(), &B::UsePrefixedIdentifiers),
        CollectionField<B>("IdentSuffixes", &B::IdentSuffixes, LineTokenFields(), &B::UseSuffixedIdentifiers),
        CollectionField<B>("IdentPrefixesSuffixes", &B::IdentPrefixesSuffixes, BlockTokenFields(), &B::UsePrefixedSuffixedIdentifiers),
        CollectionField<B>("KeywordSets", &B::KeywordSets, KeywordSetFields(), &B::UseKeywords),
        IdentCharsField("FirstIdentChars", &B::FirstIdentChars, DefaultFirstIdentChars),
        IdentCharsField("OtherIdentChars", &B::OtherIdentChars, DefaultOtherIdentChars),
    };
    return fields;
}

// A font member of a style ("Font.Color"), always written unless said otherwise.
template <typename M, typename Parse, typename Format>
TField<TAttrItem> FontField(const char* name, M TFont::*member, Parse parse, Format format)
{
    // Reader cannot serve here because the member belongs to the style's Font and not to the style
    // itself. The format function may answer a plain value, which is then always written, or an
    // optional one, which can leave out the line.
    return {name,
            [member, parse](TAttrItem& style, const TValue& value) {
                const auto parsed = parse(value);
                if (parsed)
                    style.Font.*member = M(*parsed);
                return parsed.has_value();
            },
            [member, format](const TAttrItem& style) -> std::optional<TValue> { return format(style.Font.*member); }};
}

const TFields<TAttrItem>& StyleFields()
{
    using S = TAttrItem;
    static const TFields<S> fields = {
        IntegerField<S>("FontID", &S::FontID),
        StringField<S>("GlobalAttrID", &S::GlobalAttrID),
        {"BlockID", Reader(&S::BlockID, AsInteger),
         [](const S& style) -> std::optional<TValue> {
             // Here 0 is the value left out, so -1 is written, the reverse of IntegerField.
             if (style.BlockID == 0)
                 return std::nullopt;
             return TValue::OfInteger(style.BlockID);
         }},
        FontField("Font.Charset", &TFont::Charset, AsCharset, CharsetValue),
        FontField("Font.Color", &TFont::Color, AsColor, ColorValue),
        FontField("Font.Height", &TFont::Height, AsInteger, TValue::OfInteger),
        // An empty font name is passed over, as the font itself would pass it over.
        FontField("Font.Name", &TFont::Name,
                  [](const TValue& value) {
                      auto name = AsString(value);
                      // A value that is not a string has already made name empty, so both refusals
                      // end the same way and the font keeps its name.
                      return name && name->empty() ? std::nullopt : name;
                  },
                  [](const std::string& name) -> std::optional<TValue> {
                      if (name.empty())
                          return std::nullopt;
                      return TValue::OfString(name);
                  }),
        FontField("Font.Pitch", &TFont::Pitch,
                  [](const TValue& value) -> std::optional<uint32_t> {
                      // Unlike colours and charsets, a pitch is accepted by name only; a number is
                      // refused.
                      if (value.Kind != TValue::TKind::Identifier)
                          return std::nullopt;
                      return ValueOf(PitchNames, value.Text);
                  },
                  [](graphics::TFontPitch pitch) -> std::optional<TValue> {
                      if (pitch == graphics::TFontPitch::fpDefault)
                          return std::nullopt;
                      return TValue::OfIdentifier(NameOf(PitchNames, uint32_t(pitch)));
                  }),
        FontField("Font.Style", &TFont::Style, AsFontStyles, FontStylesValue),
        {"Font.Size",
         [](S& style, const TValue& value) {
             // A size in points is accepted from a file but has no Write function; the saved style
             // carries Font.Height instead. When a file holds both lines they are applied in file
             // order, so the later one is handled last.
             const auto points = AsInteger(value);
             if (points)
                 style.Font.SetSize(*points);
             return points.has_value();
         },
         nullptr},
        {"BackColor", Reader(&S::BackColor, AsColor),
         [](const S& style) -> std::optional<TValue> {
             // The window colour is left out, so a new style must start with it for the value to
             // come back. Other colours go out by name or number through ColorValue.
             if (style.BackColor == graphics::clWindow)
                 return std::nullopt;
             return ColorValue(style.BackColor);
         }},
        OnSwitchField<S>("UseDefFont", &S::UseDefFont),
        OnSwitchField<S>("UseDefBack", &S::UseDefBack),
    };
    return fields;
}

// The font table: each style read from the file first receives the lowest free
// identifier of the table, then the values of its lines.
TField<TSyntaxScheme> FontTableField()
{
    return {"FontTable",
            [](TSyntaxScheme& scheme, const TValue& value) {
                if (value.Kind != TValue::TKind::Collection)
                    return false;
                // The table is filled in place, unlike other collections, because its Add gives
                // out the identifiers. Clearing first keeps old styles from occupying identifiers
                // the new ones could get.
                scheme.FontTable.Clear();
                // Each style's lines are applied before the next Add. If the first style has
                // FontID 7, that replaces the identifier it was given, and the second Add already
                // sees 7 as taken. A style without a FontID line keeps the one from Add.
                for (const TCollectionItem& item : value.Items)
                    ReadProperties(scheme.FontTable.Add(), item.Properties, StyleFields());
                return true;
            },
            [](const TSyntaxScheme& scheme) -> std::optional<TValue> {
                std::vector<TCollectionItem> items;
                for (const TAttrItem& style : scheme.FontTable)
                    items.push_back({std::nullopt, WriteProperties(style, StyleFields())});
                return TValue::OfCollection(std::move(items));
            }};
}

const TFields<TSyntaxScheme>& SchemeFields()
{
    using S = TSyntaxScheme;
    // The version has its own writer so that it is always in the file; IntegerField would drop a
    // version of -1.
    static const TFields<S> fields = {
        StringField<S>("P.Name", &S::Name),
        CollectionField<S>("P.SyntaxBlocks", &S::SyntaxBlocks, BlockFields()),
        [] {
            // The field is built under its plain name and renamed, as the properties of the scheme
            // itself all carry the "P." prefix in the file.
            TField<S> field = FontTableField();
            field.Name = "P.FontTable";
            return field;
        }(),
        {"P.SyntaxVersion", Reader(&S::SyntaxVersion, AsInteger),
         [](const S& scheme) -> std::optional<TValue> { return TValue::OfInteger(scheme.SyntaxVersion); }},
    };
    return fields;
}

// ---- Messages ---------------------------------------------------------------------------

void WriteToStandardError(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }

// The text is taken as bytes in the local 8-bit encoding, so messages must be passed in that
// encoding to show correctly.
void ShowInMessageBox(const std::string& message) { rt::ShowErrorMessage(QString::fromLocal8Bit(message)); }

// Constant initialisation makes the handler usable before any dynamic initialiser runs. It is
// never null, since SetSchemeFileMessageHandler replaces null, so callers need no test.
constinit TSchemeFileMessageHandler MessageHandler = WriteToStandardError;

} // namespace

// ---- Identifier sets --------------------------------------------------------------------

std::string IdentCharsToText(const TCharSet& chars)
{
    // Writes the set in ascending order of character code, with neighbours joined into ranges:
    // letters, digits and the underscore give "0-9A-Z_a-z". TextToIdentChars reads this form back
    // into the same set.
    std::string text;
    for (unsigned code = 0; code < 256; ++code) {
        if (!chars.test(code))
            continue;
        // A backslash or hyphen that stands alone or opens a range is escaped, or it would be read
        // as an operator.
        if (code == '\\' || code == '-')
            text += '\\';
        text += char(code);
        unsigned last = code;
        // The bound comes first because testing position 256 would throw.
        while (last < 255 && chars.test(last + 1))
            ++last;
        // Two neighbours already form a range, so a and b give "a-b". The end of a range needs no
        // escape, as the reader takes the character after a hyphen literally: the run from + to -
        // is written "+--".
        if (last > code) {
            text += '-';
            text += char(last);
            // The loop goes on behind the run, so its characters are not written again.
            code = last;
        }
    }
    return text;
}

TCharSet TextToIdentChars(std::string_view text)
{
    TCharSet chars;
    // The start for the next range: the last single or escaped character. It is 0 until there is
    // one, so a text beginning "-z" covers all codes from 0 up to z.
    unsigned char remembered = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '-' || c == '\\') {
            // At the end of the text the missing character counts as 0, so "a-" adds nothing
            // beyond a.
            const unsigned char next = i + 1 < text.size() ? text[i + 1] : 0;
            // The character after the operator is consumed here, which is why a second hyphen or
            // backslash is taken literally.
            ++i;
            if (c == '-') {
                // The counter is wider than a byte, otherwise a range ending at 255 would never
                // stop. A descending range such as "z-a" adds nothing. The start is not moved, so
                // "a-c-e" covers a to c and then a to e.
                for (unsigned code = remembered; code <= next; ++code)
                    chars.set(code);
            } else {
                chars.set(next);
                remembered = next;
            }
        } else {
            // Without the cast a character above 127 could be negative where char is signed, and
            // would index far outside the set.
            chars.set((unsigned char)c);
            remembered = c;
        }
    }
    return chars;
}

// ---- Reading and writing ----------------------------------------------------------------

std::string SchemeToText(const TSyntaxScheme& scheme)
{
    streaming::TObject holder;
    // The scheme's properties are wrapped in one object of this class. SchemeFromText takes only
    // the properties and does not check the class name.
    holder.ClassName = "TPersHolder";
    holder.Properties = WriteProperties(scheme, SchemeFields());
    return streaming::WriteObjectText(holder);
}

void SchemeFromText(TSyntaxScheme& scheme, std::string_view text)
{
    // Parsing and filling go into separate objects first, so text that makes the parser throw
    // leaves the caller's scheme untouched.
    const streaming::TObject holder = streaming::ReadObjectText(text);
    // A fresh scheme supplies the initial values for all lines the writer left out; reading into
    // the caller's scheme would let old values show through.
    TSyntaxScheme read;
    ReadProperties(read, holder.Properties, SchemeFields());
    // Reached only once the whole text has been read. From here on the old contents are gone.
    scheme.ClearScheme();
    scheme.Assign(read);
}

void LoadSchemeFile(TSyntaxScheme& scheme, const std::string& fileName)
{
    QFile file(QFile::decodeName(fileName.c_str()));
    if (!file.open(QIODevice::ReadOnly))
        throw ESchemeFileError("Cannot open file \"" + fileName + "\". " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got and reports no failure itself, so the file is asked before
    // parsing. Otherwise a partly read file could be taken for a complete scheme.
    if (file.error() != QFileDevice::NoError)
        throw ESchemeFileError("Cannot read file \"" + fileName + "\". " + file.errorString().toStdString());
    try {
        // The view shares the buffer of bytes, which outlives the call, and carries its length, so
        // a zero byte does not cut the text short.
        SchemeFromText(scheme, std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const streaming::EReadError&) {
        // Only unreadable content is shown through the handler; failures to open or read are
        // reported by ESchemeFileError alone. The original exception goes on to the caller, who
        // must still handle it.
        MessageHandler("Can't read syntax scheme from file \"" + fileName + "\".");
        throw;
    }
}

void SaveSchemeFile(const TSyntaxScheme& scheme, const std::string& fileName)
{
    QString error;
    // The text is complete before the file is touched, and the atomic write keeps a failed save
    // from leaving a half-written scheme. The failure reaches the caller as an exception and not
    // through the message handler.
    if (!os::WriteFileAtomically(QFile::decodeName(fileName.c_str()), SchemeToText(scheme), &error))
        throw ESchemeFileError(error.toStdString());
}

void SetSchemeFileMessageHandler(TSchemeFileMessageHandler handler)
{
    // Null stands for standard error, which keeps MessageHandler callable at all times.
    MessageHandler = handler ? handler : WriteToStandardError;
}

// Until this runs, and again after ShutDownSchemeFileMessages, messages go to standard error, so
// loading a scheme needs no message box.
void StartUpSchemeFileMessages() { SetSchemeFileMessageHandler(ShowInMessageBox); }

void ShutDownSchemeFileMessages() { SetSchemeFileMessageHandler(nullptr); }

} // namespace dcsyntax

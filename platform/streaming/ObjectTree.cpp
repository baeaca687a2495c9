/*
 * Builds, compares and classifies the values of the tree. A factory sets the kind and the one
 * field that belongs to it, and comparison reads that same field only, so the two must agree on
 * the pairing. Booleans have no kind of their own: they are identifiers recognised by their text.
 */
#include "platform/streaming/ObjectTree.h"

#include "platform/text/TextHelpers.h"

namespace streaming {

bool TCollectionItem::operator==(const TCollectionItem& other) const
{
    // An item without an index differs from one with index 0.
    return Index == other.Index && Properties == other.Properties;
}

bool TValue::operator==(const TValue& other) const
{
    // Integer 1 and float 1.0 are unequal, as are a string and an identifier with the same text.
    if (Kind != other.Kind)
        return false;
    switch (Kind) {
    case TKind::Integer: return Integer == other.Integer;
    case TKind::Float: return Float == other.Float;
    case TKind::String:
    case TKind::Identifier:
    // Compares exact bytes: the identifiers True and true differ here, though IsBoolean accepts
    // both.
    case TKind::Binary: return Text == other.Text;
    case TKind::Set: return Members == other.Members;
    case TKind::List: return Elements == other.Elements;
    case TKind::Collection: return Items == other.Items;
    }
    return false;
}

TValue TValue::OfInteger(int64_t value)
{
    TValue v;
    v.Kind = TKind::Integer;
    v.Integer = value;
    return v;
}

TValue TValue::OfFloat(double value)
{
    TValue v;
    v.Kind = TKind::Float;
    v.Float = value;
    return v;
}

TValue TValue::OfString(std::string text)
{
    TValue v;
    v.Kind = TKind::String;
    v.Text = std::move(text);
    return v;
}

TValue TValue::OfIdentifier(std::string name)
{
    TValue v;
    v.Kind = TKind::Identifier;
    v.Text = std::move(name);
    return v;
}

TValue TValue::OfBoolean(bool value) { return OfIdentifier(value ? "True" : "False"); }

TValue TValue::OfSet(std::vector<std::string> members)
{
    TValue v;
    v.Kind = TKind::Set;
    v.Members = std::move(members);
    return v;
}

TValue TValue::OfList(std::vector<TValue> elements)
{
    TValue v;
    v.Kind = TKind::List;
    v.Elements = std::move(elements);
    return v;
}

TValue TValue::OfCollection(std::vector<TCollectionItem> items)
{
    TValue v;
    v.Kind = TKind::Collection;
    v.Items = std::move(items);
    return v;
}

TValue TValue::OfBinary(std::string bytes)
{
    TValue v;
    v.Kind = TKind::Binary;
    v.Text = std::move(bytes);
    return v;
}

bool TValue::IsBoolean() const
{
    return Kind == TKind::Identifier
        && (text::SameIgnoringCLocaleCase(Text, "True") || text::SameIgnoringCLocaleCase(Text, "False"));
}

// Looks at the text alone, whatever the kind, and gives false for anything but True; IsBoolean
// tells a real False apart.
bool TValue::AsBoolean() const { return text::SameIgnoringCLocaleCase(Text, "True"); }

EReadError::EReadError(int line, const std::string& what)
    : std::runtime_error("line " + std::to_string(line) + ": " + what), FLine(line)
{
}

} // namespace streaming

#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The component streaming format as a tree: an object is a list of properties and child
// objects, a property a dotted name and a value.
namespace streaming {

struct TProperty;
using TPropertyList = std::vector<TProperty>;

// One item of a collection value: its optional order value and its members.
struct TCollectionItem {
    std::optional<int64_t> Index;
    TPropertyList Properties;

    bool operator==(const TCollectionItem&) const;
};

struct TValue {
    enum class TKind : uint8_t { Integer, Float, String, Identifier, Set, List, Collection, Binary };

    TKind Kind = TKind::Integer;
    int64_t Integer = 0;
    double Float = 0;
    std::string Text;                    // String and Binary: the bytes; Identifier: the name
    std::vector<std::string> Members;    // Set: the member identifiers
    std::vector<TValue> Elements;        // List
    std::vector<TCollectionItem> Items;  // Collection

    static TValue OfInteger(int64_t value);
    static TValue OfFloat(double value);
    static TValue OfString(std::string text);
    static TValue OfIdentifier(std::string name);
    static TValue OfBoolean(bool value);
    static TValue OfSet(std::vector<std::string> members);
    static TValue OfList(std::vector<TValue> elements);
    static TValue OfCollection(std::vector<TCollectionItem> items);
    static TValue OfBinary(std::string bytes);

    // True for the identifiers True and False, in any letter case.
    bool IsBoolean() const;
    bool AsBoolean() const;

    bool operator==(const TValue&) const;
};

struct TProperty {
    std::string Name;  // with its path: "P.Name", "Font.Color"
    TValue Value;

    bool operator==(const TProperty&) const = default;
};

struct TObject {
    enum class TFiling : uint8_t { Object, Inherited, Inline };

    TFiling Filing = TFiling::Object;
    std::string Name;  // may be empty
    std::string ClassName;
    std::optional<int64_t> Index;
    TPropertyList Properties;
    std::vector<TObject> Children;

    bool operator==(const TObject&) const = default;
};

// The text is not valid text of the format, or ends early.
class EReadError : public std::runtime_error {
public:
    EReadError(int line, const std::string& what);
    int Line() const { return FLine; }

private:
    int FLine;
};

} // namespace streaming

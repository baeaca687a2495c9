/*
 * Turns an object tree into its text form by appending to one growing string. WriteObjectText
 * starts a single writer at level 0, which calls itself for child objects and then hands the
 * finished string over. Values are written by kind, and lists and collections lead back to the
 * value and property writers at deeper levels. The nesting level travels as a parameter, so the
 * string is the only state. A value leaves its last line open, and the code that asked for it ends
 * the line.
 */
#include "platform/streaming/ObjectTextWriter.h"

#include <charconv>

namespace streaming {
namespace {

// Characters of a string per line when it is cut over several lines.
constexpr size_t StringLineLength = 64;
// Bytes of binary data per line.
constexpr size_t BinaryLineLength = 32;

class TTextWriter {
public:
    // Moves the string out, so it is the last call on a writer.
    std::string Take() { return std::move(FText); }

    void WriteObject(const TObject& object, int level)
    {
        Indent(level);
        switch (object.Filing) {
        case TObject::TFiling::Object: FText += "object "; break;
        case TObject::TFiling::Inherited: FText += "inherited "; break;
        case TObject::TFiling::Inline: FText += "inline "; break;
        }
        if (!object.Name.empty())
            FText += object.Name + ": ";
        FText += object.ClassName;
        // Tests for presence, not for the value: an index of 0 is written as " [0]".
        if (object.Index)
            FText += " [" + std::to_string(*object.Index) + "]";
        NewLine();
        WriteProperties(object.Properties, level + 1);
        for (const TObject& child : object.Children)
            WriteObject(child, level + 1);
        Indent(level);
        FText += "end";
        NewLine();
    }

private:
    std::string FText;

    void Indent(int level) { FText.append(size_t(2 * level), ' '); }
    void NewLine() { FText += "\r\n"; }

    void WriteProperties(const TPropertyList& properties, int level)
    {
        for (const TProperty& property : properties) {
            Indent(level);
            FText += property.Name;
            FText += " = ";
            WriteValue(property.Value, level);
            NewLine();
        }
    }

    // Writes a value that starts on a line of the given level; the line end after it is
    // the caller's.
    void WriteValue(const TValue& value, int level)
    {
        switch (value.Kind) {
        case TValue::TKind::Integer: FText += std::to_string(value.Integer); break;
        case TValue::TKind::Float: WriteFloat(value.Float); break;
        case TValue::TKind::String: WriteString(value.Text, level); break;
        case TValue::TKind::Identifier: FText += value.Text; break;
        case TValue::TKind::Set: WriteSet(value.Members); break;
        case TValue::TKind::List: WriteList(value.Elements, level); break;
        case TValue::TKind::Collection: WriteCollection(value.Items, level); break;
        case TValue::TKind::Binary: WriteBinary(value.Text, level); break;
        }
    }

    void WriteFloat(double value)
    {
        char buffer[64];
        // Without a precision, to_chars gives the shortest text that reads back as the same
        // double, and it ignores the locale, so the decimal sign is a point.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        std::string text(buffer, result.ptr);
        // 5.0 arrives here as "5" and becomes "5.0"; 1e20 arrives as "1e+20" and stays as it is.
        if (text.find_first_of(".e") == std::string::npos)
            text += ".0";  // keeps the value a float when read back
        FText += text;
    }

    void WriteString(std::string_view text, int level)
    {
        if (text.size() <= StringLineLength) {
            FText += QuotedString(text);
            return;
        }
        // Cuts by bytes of the value before quoting, so a line with "#n" codes grows longer than
        // 64 characters. 130 bytes give pieces of 64, 64 and 2, the first two followed by " +";
        // 128 bytes give two pieces and one " +".
        for (size_t start = 0; start < text.size(); start += StringLineLength) {
            NewLine();
            Indent(level + 1);
            FText += QuotedString(text.substr(start, StringLineLength));
            if (start + StringLineLength < text.size())
                FText += " +";
        }
    }

    void WriteSet(const std::vector<std::string>& members)
    {
        FText += '[';
        for (size_t i = 0; i < members.size(); ++i) {
            if (i > 0)
                FText += ", ";
            FText += members[i];
        }
        FText += ']';
    }

    void WriteList(const std::vector<TValue>& elements, int level)
    {
        FText += '(';
        // The line break comes before an element, so ")" stands directly after the last one and an
        // empty list is "()".
        for (const TValue& element : elements) {
            NewLine();
            Indent(level + 1);
            WriteValue(element, level + 1);
        }
        FText += ')';
    }

    void WriteCollection(const std::vector<TCollectionItem>& items, int level)
    {
        FText += '<';
        for (const TCollectionItem& item : items) {
            NewLine();
            Indent(level + 1);
            FText += "item";
            if (item.Index)
                FText += " [" + std::to_string(*item.Index) + "]";
            NewLine();
            // Members lie one level below their "item" and "end" lines, hence two below the
            // property that holds the collection.
            WriteProperties(item.Properties, level + 2);
            Indent(level + 1);
            FText += "end";
        }
        FText += '>';
    }

    void WriteBinary(std::string_view bytes, int level)
    {
        static constexpr char Digits[] = "0123456789ABCDEF";
        FText += '{';
        for (size_t i = 0; i < bytes.size(); ++i) {
            // Also true for the first byte, so the digits start on a line of their own, while
            // empty data stays "{}".
            if (i % BinaryLineLength == 0) {
                NewLine();
                Indent(level + 1);
            }
            // As a signed char a byte from 128 up would be negative and index outside Digits. Byte
            // 175 gives 10 and 15, written "AF".
            const unsigned char b = bytes[i];
            FText += Digits[b >> 4];
            FText += Digits[b & 15];
        }
        FText += '}';
    }
};

} // namespace

// Goes through the bytes once, with `open` telling whether a quoted piece is under way; quotes are
// written only where that changes. The text it's followed by a line feed becomes 'it'#39's'#10.
std::string QuotedString(std::string_view text)
{
    if (text.empty())
        return "''";
    std::string quoted;
    bool open = false;
    for (const char c : text) {
        const unsigned char code = c;
        // The unsigned code keeps bytes from 128 up, such as those of UTF-8 letters, inside the
        // quotes.
        if (code >= ' ' && c != '\'') {
            if (!open)
                quoted += '\'';
            open = true;
            quoted += c;
        } else {
            if (open)
                quoted += '\'';
            open = false;
            quoted += '#';
            quoted += std::to_string(code);
        }
    }
    if (open)
        quoted += '\'';
    return quoted;
}

std::string WriteObjectText(const TObject& root)
{
    TTextWriter writer;
    writer.WriteObject(root, 0);
    return writer.Take();
}

} // namespace streaming

#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Parameter texts: the carrier of every process argument and answer, a flat text of
// name/value entries such as "Dialog=FileOpenSave|Mode=0|Prompt=Load Keyword Text File".
//
// - Entries are separated by "|"; the first "=" of an entry separates name from value,
//   further "=" belong to the value. There is no escape: a value cannot hold "|".
// - Names are compared without ASCII letter case and without leading or trailing blanks
//   (codes up to 32). An entry without "=", or with an empty name, is ignored.
// - Values keep their characters as written; only GetParameterValue trims them.
// - Entries keep their order; a name may occur more than once and every lookup takes the
//   first entry with that name.
namespace rt {

// Names and the values that are read and written are short texts.
constexpr std::size_t MaxParameterNameLength = 255;
constexpr std::size_t MaxParameterValueLength = 255;

struct TParameter {
    std::string Name;                 // at most MaxParameterNameLength characters
    std::optional<std::string> Value; // a parameter without a value is written as " "

    bool operator==(const TParameter&) const = default;
};

using TParameterList = std::vector<TParameter>;

// Clears the list and fills it from the text (read up to its first zero byte, if any).
void ParseParameters(TParameterList& list, std::string_view text);

// The list as a parameter text: "name=value" joined by "|", nothing added around them.
std::string BuildParameters(const TParameterList& list);

// Writes the list as a parameter text into buffer[0..size) with its terminating zero.
// When it does not fit, the buffer stays as it was and the answer is false.
bool BuildParameters(const TParameterList& list, char* buffer, std::size_t size);

// The first parameter whose name matches, or nullptr.
const TParameter* FindParameter(const TParameterList& list, std::string_view name);
TParameter* FindParameter(TParameterList& list, std::string_view name);

// Appends a parameter with the trimmed name (cut to MaxParameterNameLength); nothing is
// added when the trimmed name is empty.
void AddParameter(TParameterList& list, std::string_view name,
                  std::optional<std::string_view> value);

// True when the text holds the name; the value comes back as its first
// MaxParameterValueLength characters, trimmed, and is empty when the name is absent. A
// missing or empty text holds no name. The last text read is kept parsed, compared by
// content, so reading several names of one text parses it once.
bool GetParameterValue(const char* text, std::string_view name, std::string& value);

// As GetParameterValue, with the value whole however long it is: the reader of an answer
// written by SetExactParameterValue (a path, say).
bool GetWholeParameterValue(const char* text, std::string_view name, std::string& value);

// Sets the first entry of the name in the parameter text held in buffer[0..size), or
// appends the pair, and writes the whole text back normalised (names trimmed, entries
// without "=" dropped). The value is trimmed.
//
// Answers false and leaves the buffer as it was when the result does not fit in size bytes
// with its terminating zero, when the trimmed value is longer than MaxParameterValueLength,
// or when the pair cannot be written faithfully: an empty or over-long name, a name holding
// "=", or a name or value holding "|" or a zero byte (which would split the text into other
// entries than the one asked for).
bool SetParameterValue(char* buffer, std::size_t size, std::string_view name,
                       std::string_view value);

struct TParameterPair {
    std::string_view Name;
    std::string_view Value;
};
// Whether the pairs join the entries that the text holds, or replace them all.
enum class TParameterWrite { Keep, Replace };
// Sets every pair as SetParameterValue does, in one write: the buffer changes only when
// each pair can be written faithfully and the whole result fits.
bool SetParameterValues(char* buffer, std::size_t size, std::initializer_list<TParameterPair> pairs,
                        TParameterWrite write = TParameterWrite::Keep);

// As SetParameterValue for a value that must arrive as it stands, of any length that fits
// the buffer: a value with blanks at its ends is refused too (a read would trim them, and
// a file name would become another one). GetWholeParameterValue reads it back unchanged.
bool SetExactParameterValue(char* buffer, std::size_t size, std::string_view name,
                            std::string_view value);

template <std::size_t Size>
bool SetParameterValue(char (&buffer)[Size], std::string_view name, std::string_view value)
{
    return SetParameterValue(buffer, Size, name, value);
}

} // namespace rt

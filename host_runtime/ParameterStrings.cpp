/*
 * Reads and edits parameter texts by way of a TParameterList. Lookups go through ReadValue, which
 * shares one cached parse of the last text. Setters parse the buffer afresh, change the list
 * through SetInList and write the buffer only as their last step, so a refusal on the way leaves
 * it untouched.
 */
#include "host_runtime/ParameterStrings.h"

#include "host_runtime/TextUtils.h"
#include "platform/text/TextHelpers.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace rt {
namespace {

constexpr char EntrySeparator = '|';
constexpr char NameValueSeparator = '=';

// The last text that GetParameterValue parsed, kept with its parameters.
struct TParsedTextCache {
    // An owned copy of the text, since the caller may rewrite its buffer between two reads. List
    // is always the parse of this copy.
    std::string Text;
    TParameterList List;
};

TParsedTextCache& LastParsedText()
{
    static TParsedTextCache cache;
    return cache;
}

bool Holds(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

// A name or value that would read back as other entries than the one written.
bool SplitsText(std::string_view text) { return Holds(text, EntrySeparator) || Holds(text, '\0'); }

// Expects a name that is already trimmed. An over-long name is refused here because AddParameter
// would shorten it without notice.
bool IsWritableName(std::string_view trimmedName)
{
    return !trimmedName.empty() && trimmedName.size() <= MaxParameterNameLength
        && !SplitsText(trimmedName) && !Holds(trimmedName, NameValueSeparator);
}

bool ReadValue(const char* text, std::string_view name, std::size_t maxLength, std::string& value)
{
    value.clear();
    if (!text || !*text)
        return false;
    TParsedTextCache& cache = LastParsedText();
    // Compares characters, not addresses: a process writes its answer into the buffer that held
    // the request, so the same pointer can carry a new text.
    if (cache.Text != text) {
        cache.Text = text;
        ParseParameters(cache.List, cache.Text);
    }
    const TParameter* parameter = FindParameter(cache.List, name);
    if (!parameter)
        return false;
    // The cut comes before the trim, so with a limit of 255, a value of 254 letters, a blank and
    // more letters comes back as the 254 letters.
    if (parameter->Value)
        value = text::TrimControlOrSpace(std::string_view(*parameter->Value).substr(0, maxLength));
    return true;
}

// Sets the pair in the list with the value as it stands (the callers decide what it is);
// false when it cannot be written faithfully.
bool SetInList(TParameterList& list, std::string_view name, std::string_view value)
{
    const std::string_view trimmedName = text::TrimControlOrSpace(name);
    if (!IsWritableName(trimmedName) || SplitsText(value))
        return false;
    // Only the first match changes, and it keeps its stored spelling: setting "a" to 3 in
    // "A=1|A=2" gives "A=3|A=2".
    if (TParameter* existing = FindParameter(list, trimmedName))
        existing->Value = std::string(value);
    else
        AddParameter(list, trimmedName, value);
    return true;
}

// The entries of the text held in buffer[0..size).
TParameterList ParsedBuffer(const char* buffer, std::size_t size)
{
    TParameterList list;
    // strnlen keeps the read inside the buffer even when no zero byte ends the text.
    ParseParameters(list, std::string_view(buffer, strnlen(buffer, size)));
    return list;
}

} // namespace

void ParseParameters(TParameterList& list, std::string_view text)
{
    list.clear();
    text = text.substr(0, text.find('\0'));
    // Takes one entry per round: "A=1|B|C=x=y" gives A with "1", skips B, and gives C with "x=y".
    for (;;) {
        const std::size_t entryEnd = text.find(EntrySeparator);
        const std::string_view entry = text.substr(0, entryEnd);
        const std::size_t separator = entry.find(NameValueSeparator);
        if (separator != std::string_view::npos) {
            const std::string_view name = entry.substr(0, std::min(separator, MaxParameterNameLength));
            AddParameter(list, name, entry.substr(separator + 1));
        }
        // Must come before the prefix is removed: npos + 1 wraps to 0, which would remove nothing
        // and repeat the last entry forever.
        if (entryEnd == std::string_view::npos)
            return;
        text.remove_prefix(entryEnd + 1);
    }
}

std::string BuildParameters(const TParameterList& list)
{
    std::string text;
    for (const TParameter& parameter : list) {
        if (!text.empty())
            text += EntrySeparator;
        text += parameter.Name;
        text += NameValueSeparator;
        // The blank stands for a missing value and is trimmed on reading, so GetParameterValue
        // reports the name as present with an empty value.
        text += parameter.Value ? *parameter.Value : std::string(" ");
    }
    return text;
}

bool BuildParameters(const TParameterList& list, char* buffer, std::size_t size)
{
    const std::string text = BuildParameters(list);
    // The terminating zero needs one byte more than the text: "A=1" fits a size of 4 but not of 3.
    // A size of 0 is always refused.
    if (!buffer || text.size() >= size)
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

const TParameter* FindParameter(const TParameterList& list, std::string_view name)
{
    const std::string_view wanted = text::TrimControlOrSpace(name);
    // Stored names are trimmed as well, because a list can be filled without AddParameter, and a
    // name cut there may end in a blank.
    const auto found = std::ranges::find_if(list, [wanted](const TParameter& parameter) {
        return text::SameIgnoringAsciiCase(text::TrimControlOrSpace(parameter.Name), wanted);
    });
    return found == list.end() ? nullptr : &*found;
}

TParameter* FindParameter(TParameterList& list, std::string_view name)
{
    // as_const selects the const overload; without it this function would call itself. Casting
    // const away is allowed because the caller's list is not const. The pointer holds only until
    // the list grows or is cleared.
    return const_cast<TParameter*>(FindParameter(std::as_const(list), name));
}

void AddParameter(TParameterList& list, std::string_view name,
                  std::optional<std::string_view> value)
{
    const std::string_view trimmed = text::TrimControlOrSpace(name).substr(0, MaxParameterNameLength);
    if (trimmed.empty())
        return;
    list.push_back({std::string(trimmed),
                    value ? std::optional<std::string>(*value) : std::nullopt});
}

bool GetParameterValue(const char* text, std::string_view name, std::string& value)
{
    return ReadValue(text, name, MaxParameterValueLength, value);
}

bool GetWholeParameterValue(const char* text, std::string_view name, std::string& value)
{
    return ReadValue(text, name, std::string_view::npos, value);
}

bool SetParameterValue(char* buffer, std::size_t size, std::string_view name,
                       std::string_view value)
{
    return SetParameterValues(buffer, size, {{name, value}});
}

bool SetParameterValues(char* buffer, std::size_t size, std::initializer_list<TParameterPair> pairs,
                        TParameterWrite write)
{
    if (!buffer || size == 0)
        return false;
    // The list owns copies of all names and values, so the pairs may point into the buffer that is
    // rewritten at the end.
    TParameterList list = write == TParameterWrite::Keep ? ParsedBuffer(buffer, size) : TParameterList();
    for (const TParameterPair& pair : pairs) {
        const std::string_view trimmed = text::TrimControlOrSpace(pair.Value);
        // The length is checked after trimming, so 255 characters between blanks pass. The limit
        // matches what GetParameterValue returns, so no accepted value is cut on reading.
        if (trimmed.size() > MaxParameterValueLength || !SetInList(list, pair.Name, trimmed))
            return false;
    }
    return BuildParameters(list, buffer, size);
}

bool SetExactParameterValue(char* buffer, std::size_t size, std::string_view name,
                            std::string_view value)
{
    // A shorter trimmed size reveals blanks at the ends: "a.txt " shrinks from 6 to 5 and is
    // refused, while an empty value passes.
    if (!buffer || size == 0 || text::TrimControlOrSpace(value).size() != value.size())
        return false;
    TParameterList list = ParsedBuffer(buffer, size);
    return SetInList(list, name, value) && BuildParameters(list, buffer, size);
}

} // namespace rt

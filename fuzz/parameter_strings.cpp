// Parameter texts: parse, read every name, write back, and set one pair, trimmed or exact,
// into a buffer of an arbitrary size. Input: two bytes of buffer size, then text, zero,
// name, zero, value.
#include "host_runtime/ParameterStrings.h"
#include "platform/text/TextHelpers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

using namespace rt;

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

std::string_view NextField(std::string_view& input)
{
    const std::size_t end = input.find('\0');
    const std::string_view field = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return field;
}

std::string ReadValueOf(const TParameter& parameter)
{
    return std::string(text::TrimControlOrSpace(std::string_view(*parameter.Value).substr(0, MaxParameterValueLength)));
}

void CheckParsedList(const std::string& text)
{
    TParameterList list;
    ParseParameters(list, text);
    for (const TParameter& parameter : list) {
        Require(!parameter.Name.empty() && parameter.Name.size() <= MaxParameterNameLength);
        Require(text::TrimControlOrSpace(parameter.Name) == parameter.Name);
        Require(parameter.Name.find_first_of("|=") == std::string::npos);
        Require(parameter.Value && parameter.Value->find('|') == std::string::npos);
    }
    // Written back, the text parses into the same list, and writing it again changes nothing.
    const std::string built = BuildParameters(list);
    TParameterList reparsed;
    ParseParameters(reparsed, built);
    Require(reparsed == list);
    Require(BuildParameters(reparsed) == built);
    // Every name reads as its first entry's value.
    std::size_t checked = 0;
    for (const TParameter& parameter : list) {
        if (++checked > 64)
            break;
        std::string value;
        Require(GetParameterValue(text.c_str(), parameter.Name, value));
        Require(value == ReadValueOf(*FindParameter(list, parameter.Name)));
    }
}

// A buffer of the size holding as much of the text as fits.
std::unique_ptr<char[]> BufferWith(const std::string& text, std::size_t size)
{
    auto buffer = std::make_unique<char[]>(size);
    if (size > 0) {
        const std::size_t length = std::min(text.size(), size - 1);
        std::memcpy(buffer.get(), text.data(), length);
        buffer[length] = '\0';
    }
    return buffer;
}

// An exact value is refused, the buffer unchanged, or it reads back whole as it stands.
void CheckSetExactPair(const std::string& text, std::size_t size, std::string_view name, std::string_view value)
{
    const auto buffer = BufferWith(text, size);
    const std::string before(buffer.get(), size);
    if (!SetExactParameterValue(buffer.get(), size, name, value)) {
        Require(std::string(buffer.get(), size) == before);
        return;
    }
    std::string readBack;
    Require(GetWholeParameterValue(buffer.get(), name, readBack));
    Require(readBack == value);
}

void CheckSetPair(const std::string& text, std::size_t size, std::string_view name, std::string_view value)
{
    const auto buffer = BufferWith(text, size);
    const std::string before(buffer.get(), size);
    TParameterList original;
    ParseParameters(original, std::string_view(buffer.get(), size));
    if (!SetParameterValue(buffer.get(), size, name, value)) {
        Require(std::string(buffer.get(), size) == before);
        return;
    }
    TParameterList written;
    ParseParameters(written, buffer.get());
    const TParameter* existing = FindParameter(original, name);
    Require(written.size() == original.size() + (existing ? 0 : 1));
    std::string readBack;
    Require(GetParameterValue(buffer.get(), name, readBack));
    Require(text::TrimControlOrSpace(value).size() <= MaxParameterValueLength);
    Require(readBack == text::TrimControlOrSpace(value));
    // Every other entry is kept as it was.
    const TParameter* changed = FindParameter(written, name);
    for (std::size_t i = 0; i < original.size(); ++i)
        Require(&written[i] == changed || written[i] == original[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t bufferSize = (std::size_t(data[0]) << 8 | data[1]) % 4096;
    std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string text(NextField(input));
    const std::string_view name = NextField(input);
    const std::string_view value = input;
    CheckParsedList(text);
    CheckSetPair(text, bufferSize, name, value);
    CheckSetExactPair(text, bufferSize, name, value);
    return 0;
}

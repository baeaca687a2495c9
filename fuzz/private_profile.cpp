#include "platform/os/PrivateProfile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Reads any bytes as a profile file, looks up what it holds, edits it and reads it again:
// every lookup of the edited text must find the written value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    os::TPrivateProfile profile = os::TPrivateProfile::Parse(text);
    const std::string_view section = text.substr(0, text.find_first_of("\r\n]"));
    for (const std::string& key : profile.Keys(section))
        if (!profile.Value(section, key))
            __builtin_trap();
    profile.HasSection("Text Preferences");

    const std::string_view value = text.substr(0, 64);
    if (profile.SetValue(section, "FuzzKey", value)) {
        const os::TPrivateProfile again = os::TPrivateProfile::Parse(profile.Text());
        if (again.Value(section, "FuzzKey") != std::string(value))
            __builtin_trap();
    }
    profile.EraseSection(section);
    if (profile.HasSection(section))
        __builtin_trap();
    return 0;
}

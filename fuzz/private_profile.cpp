#include "platform/os/PrivateProfile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reads any bytes as a profile file, looks up what it holds, edits it and reads it again:
// a write of a listed key, and of a new one, is what every later lookup finds, in the
// profile and in its stored bytes read anew.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    os::TPrivateProfile profile = os::TPrivateProfile::Parse(text);
    const std::string_view section = text.substr(0, text.find_first_of("\r\n]"));
    const std::vector<std::string> keys = profile.Keys(section);
    profile.HasSection("Text Preferences");
    os::TPrivateProfile::Parse(profile.Bytes());

    const std::string_view value = text.substr(0, 64);
    const std::string written[] = {keys.empty() ? std::string("FuzzKey") : keys.front(), "FuzzKey"};
    for (const std::string& key : written) {
        if (!profile.SetValue(section, key, value))
            continue;
        if (profile.Value(section, key) != std::string(value))
            __builtin_trap();
        const os::TPrivateProfile again = os::TPrivateProfile::Parse(profile.Bytes());
        if (again.Value(section, key) != std::string(value))
            __builtin_trap();
    }
    profile.EraseSection(section);
    if (profile.HasSection(section))
        __builtin_trap();
    return 0;
}

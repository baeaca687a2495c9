#pragma once

#include "platform/graphics/Graphics.h"

#include <cstdint>
#include <string>
#include <string_view>

// The shared editor preferences in the per-user settings file "TextEditVeyra.INI" in the
// maker's folder, a private-profile file with the section "Text Preferences" (an older
// section "TextEditorPreferences" is only read).
namespace preferences {

inline constexpr char SettingsFileLeafName[] = "TextEditVeyra.INI";
inline constexpr char PreferencesSection[] = "Text Preferences";
inline constexpr char LegacyPreferencesSection[] = "TextEditorPreferences";

// Module start: points the settings file at the maker's folder and reads the preferences.
// False when that path cannot be used (no folder, or longer than a short text); the
// preferences then keep their values and no file is read or written.
bool OpenSettingsFile();

// Sets the path that every profile call uses. A path longer than a short text is refused
// (false) and leaves no file set: cut short, it would name another file.
bool SetSettingsFileName(std::string_view path);
const std::string& SettingsFileName();

// Fills the shared preferences from the file; what is missing keeps its value.
void ReadPreferences();
// Writes the shared preferences to the file in one atomic replacement; true only when
// the file on disk holds them.
bool WritePreferences();

// The profile primitives on the settings file. A read treats a missing or empty value as
// absent and answers the default; a write answers whether the value reached the disk.
std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultValue);
// Integers read with the runtime's conversion; a text that is not wholly a number gives
// the value of its leading number.
int32_t ReadProfileInteger(std::string_view section, std::string_view key, int32_t defaultValue);
// True when the value holds "TRUE" in any letter case; false for any other value.
bool ReadProfileBoolean(std::string_view section, std::string_view key, bool defaultValue);
// The integer's lowest 8 bits.
uint8_t ReadProfileByte(std::string_view section, std::string_view key, uint8_t defaultValue);
// The default also when the value is no real number.
double ReadProfileReal(std::string_view section, std::string_view key, double defaultValue);

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);
bool WriteProfileInteger(std::string_view section, std::string_view key, int32_t value);
bool WriteProfileBoolean(std::string_view section, std::string_view key, bool value);
bool WriteProfileByte(std::string_view section, std::string_view key, uint8_t value);
bool WriteProfileReal(std::string_view section, std::string_view key, double value);

} // namespace preferences

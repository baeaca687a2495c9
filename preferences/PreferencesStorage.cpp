// The shared preferences in the settings file: the stored fields (PreferenceFields.h) read
// and written by one loop each, the font's keys after them, the older section read when
// present; then the settings file's path, and the profile primitives on it.
#include "preferences/PreferencesStorage.h"

#include "host_runtime/RuntimeUtils.h"
#include "host_runtime/TextUtils.h"
#include "platform/os/PrivateProfile.h"
#include "platform/text/TextHelpers.h"
#include "preferences/EditorPreferences.h"
#include "preferences/PreferenceFields.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace preferences {
namespace {

// The settings file's path; set at module start, after every static initialiser.
std::string& FileName()
{
    // An empty path means that no settings file is set: profile reads then answer their defaults
    // and writes return false. The string is built on the first call, so the function can be
    // called at any time.
    static std::string path;
    return path;
}

// Profile values are read through a buffer of 257 bytes.
constexpr std::size_t ReadBufferSize = 257;

// Boolean reads these words back by searching for "TRUE" in the upper-cased value, so the false
// word must not contain it.
std::string_view BooleanText(bool value) { return value ? "True" : "False"; }

// The number goes through int32_t here and comes back through Integer and a cast to TColor in
// ReadField and ReadFont, so both directions have to keep the same width.
std::string ColourText(graphics::TColor colour) { return rt::IntegerToText(int32_t(colour)); }

using T = TTextEditorPreferences;
// What the older section holds besides the font.
const TPreferenceEntry LegacyFields[] = {
    {"InsertMode", &T::InsertMode},
    {"AutoIndentMode", &T::AutoIndentMode},
    {"BackspaceUnindents", &T::BackspaceUnindents},
    {"OverwriteBlocks", &T::OverwriteBlocks},
    {"SyntaxHighlight", &T::UseSyntaxHighlighting},
    {"GroupUndo", &T::GroupUndo},
    {"WindowColor", &T::WindowColor},
};

// The styles are bits of TFont::Style: StoredValues tests them with &, AddFontStyles sets them
// with |=. One table for both keeps the written and the read keys alike.
constexpr std::pair<const char*, graphics::TFontStyle> FontStyleKeys[] = {
    {"FontBold", graphics::fsBold},
    {"FontItalic", graphics::fsItalic},
    {"FontUnderline", graphics::fsUnderline},
    {"FontStrikeOut", graphics::fsStrikeOut},
};

std::string FieldText(const T& p, const TPreferenceField& field)
{
    // The last branch takes whatever the named types leave, which is the double member now. A type
    // added to TPreferenceField needs its own branch here and in ReadField.
    return std::visit(
        [&](auto member) -> std::string {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, bool T::*>)
                return std::string(BooleanText(p.*member));
            else if constexpr (std::is_same_v<M, int32_t T::*>)
                return rt::IntegerToText(p.*member);
            else if constexpr (std::is_same_v<M, std::string T::*>)
                return p.*member;
            else if constexpr (std::is_same_v<M, graphics::TColor T::*>)
                return ColourText(p.*member);
            else
                return rt::FloatToText(p.*member);
        },
        field);
}

// The value of the leading whole number of the text, 0 when it has none.
int32_t LeadingInteger(std::string_view text)
{
    // After a failed conversion the code takes value as the 1-based position of the first
    // character that did not fit, not as a number.
    int32_t value = 0;
    if (rt::TextToInteger(text, value))
        return value;
    // For "12abc" the position is 3, so the first 2 characters, "12", are converted again and give
    // 12. For "abc" it is 1, the leading part is empty and the answer is 0. The max keeps a
    // position below 1 from becoming a huge length.
    const std::string_view leading = text.substr(0, std::size_t(std::max(value - 1, 0)));
    return rt::TextToInteger(leading, value) ? value : 0;
}

// The reads of one read of the preferences, all from one reading of the file.
class TProfileReader {
public:
    // Only a reference is kept, so the profile must outlive the reader. A temporary profile serves
    // only within the expression that creates it.
    explicit TProfileReader(const os::TPrivateProfile& profile) : FProfile(profile) {}

    // A missing or empty value is absent and answers the default.
    std::string String(std::string_view section, std::string_view key, std::string_view defaultValue) const
    {
        // Asking with an empty default makes a missing key and an empty value look alike.
        std::string value = FProfile.String(section, key, "", ReadBufferSize);
        if (value.empty())
            return std::string(defaultValue);
        // The min matters because resize would pad a shorter value with null characters. Only text
        // from the file is cut; the caller's default is returned whole.
        value.resize(std::min(value.size(), text::ShortTextLength));
        return value;
    }
    int32_t Integer(std::string_view section, std::string_view key, int32_t defaultValue) const
    {
        // The default stands in only for an absent value. One that is present but has no leading
        // number, such as "abc", gives 0.
        const std::string value = String(section, key, "");
        return value.empty() ? defaultValue : LeadingInteger(value);
    }
    bool Boolean(std::string_view section, std::string_view key, bool defaultValue) const
    {
        std::string value = String(section, key, "");
        if (value.empty())
            return defaultValue;
        // Upper-casing first makes the search ignore case. A present value without the word, such
        // as "1" or "Yes", reads false even when the default is true.
        std::transform(value.begin(), value.end(), value.begin(), text::AsciiUpper);
        return value.find("TRUE") != std::string::npos;
    }
    uint8_t Byte(std::string_view section, std::string_view key, uint8_t defaultValue) const
    {
        // Values outside a byte wrap: 260 gives 4 and -1 gives 255.
        return uint8_t(Integer(section, key, defaultValue) & 0xFF);
    }
    double Real(std::string_view section, std::string_view key, double defaultValue) const
    {
        const std::string text = String(section, key, "");
        // Unlike Integer, this uses no leading part of a text that fails to convert; the default
        // is answered instead.
        double value = 0;
        return !text.empty() && rt::TextToFloat(text, value) ? value : defaultValue;
    }

private:
    const os::TPrivateProfile& FProfile;
};

// The reader of the settings file as it is now; an empty profile without a file.
os::TPrivateProfile SettingsProfile()
{
    // The file is loaded anew at each call, so single reads see changes made on disk in between,
    // but two of them need not come from the same state of the file.
    return FileName().empty() ? os::TPrivateProfile() : os::TPrivateProfile::Load(FileName());
}

// Reads the field with its current value as the default.
void ReadField(const TProfileReader& reader, const char* section, const TPreferenceEntry& stored, T& p)
{
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            // The reference lets each branch assign in place; since the old value is also the
            // default, an absent key leaves the field as it was.
            auto& value = p.*member;
            if constexpr (std::is_same_v<M, bool T::*>)
                value = reader.Boolean(section, stored.Key, value);
            else if constexpr (std::is_same_v<M, int32_t T::*>)
                value = reader.Integer(section, stored.Key, value);
            else if constexpr (std::is_same_v<M, std::string T::*>)
                value = reader.String(section, stored.Key, value);
            else if constexpr (std::is_same_v<M, graphics::TColor T::*>)
                value = graphics::TColor(reader.Integer(section, stored.Key, int32_t(value)));
            else
                value = reader.Real(section, stored.Key, value);
        },
        stored.Field);
}

// Keys 1 to 42 of "Text Preferences" with their texts, in the order in which they are written.
std::vector<std::pair<const char*, std::string>> StoredValues(const T& p)
{
    std::vector<std::pair<const char*, std::string>> values;
    for (const TPreferenceEntry& stored : PreferenceFields)
        values.emplace_back(stored.Key, FieldText(p, stored.Field));
    const graphics::TFont& font = p.Font;
    values.emplace_back("FontColor", ColourText(font.Color));
    values.emplace_back("FontHeight", rt::IntegerToText(font.Height));
    values.emplace_back("FontName", font.Name);
    values.emplace_back("FontPitch", rt::IntegerToText(int32_t(font.Pitch)));
    values.emplace_back("FontSize", rt::IntegerToText(font.Size()));
    // A style that is off is written too, as "False", so that it replaces a "True" from an earlier
    // write.
    for (const auto& [key, style] : FontStyleKeys)
        values.emplace_back(key, BooleanText(font.Style & style));
    return values;
}

// Colour, height, name, pitch and size of the font; the size, read last, wins.
void ReadFont(const TProfileReader& reader, const char* section, graphics::TFont& font)
{
    font.Color = graphics::TColor(reader.Integer(section, "FontColor", int32_t(font.Color)));
    font.Height = reader.Integer(section, "FontHeight", font.Height);
    font.Name = reader.String(section, "FontName", font.Name);
    // The pitch is range-checked before the cast, so a byte above fpFixed leaves the current pitch
    // instead of making an invalid enumerator.
    const uint8_t pitch = reader.Byte(section, "FontPitch", uint8_t(font.Pitch));
    if (pitch <= uint8_t(graphics::TFontPitch::fpFixed))
        font.Pitch = graphics::TFontPitch(pitch);
    // The default is the size the font reports after the height was read. SetSize runs only for a
    // different size, so a matching or absent one leaves that height untouched.
    const int32_t size = reader.Integer(section, "FontSize", font.Size());
    if (size != font.Size())
        font.SetSize(size);
}

// Adds the style of every style key that reads true.
void AddFontStyles(const TProfileReader& reader, const char* section, graphics::TFont& font)
{
    for (const auto& [key, style] : FontStyleKeys)
        if (reader.Boolean(section, key, false))
            font.Style |= style;
}

void ReadCurrentPreferences(const TProfileReader& reader, T& p)
{
    for (const TPreferenceEntry& stored : PreferenceFields)
        ReadField(reader, PreferencesSection, stored, p);
    ReadFont(reader, PreferencesSection, p.Font);
    // AddFontStyles can only switch styles on, so they are cleared first; a style key that is
    // missing or false thus ends with the style off.
    p.Font.Style = 0;
    AddFontStyles(reader, PreferencesSection, p.Font);
}

// The older section sets a few fields and adds its styles to the font's.
void ReadLegacyPreferences(const TProfileReader& reader, T& p)
{
    for (const TPreferenceEntry& stored : LegacyFields)
        ReadField(reader, LegacyPreferencesSection, stored, p);
    // The style is not cleared here, so a style already on stays on even when its key reads false.
    ReadFont(reader, LegacyPreferencesSection, p.Font);
    AddFontStyles(reader, LegacyPreferencesSection, p.Font);
}

} // namespace

bool SetSettingsFileName(std::string_view path)
{
    if (path.size() > text::ShortTextLength) {
        // Clearing the old path keeps later calls from using the file set before.
        FileName().clear();
        return false;
    }
    FileName() = path;
    return true;
}

// The reference is to the live path, so it shows any later SetSettingsFileName.
const std::string& SettingsFileName() { return FileName(); }

bool OpenSettingsFile()
{
    const std::string folder = rt::GetMakerSettingsFolder();
    // The folder is tested first, since an empty one would give a path in the root directory; in
    // that case the path set before stays. A true result says that the path was accepted, not that
    // the file exists.
    if (folder.empty() || !SetSettingsFileName(folder + "/" + SettingsFileLeafName))
        return false;
    ReadPreferences();
    return true;
}

void ReadPreferences()
{
    if (FileName().empty())
        return;
    const os::TPrivateProfile profile = os::TPrivateProfile::Load(FileName());
    const TProfileReader reader(profile);
    // The section's presence decides, not its keys: a key missing from the current section is not
    // looked up in the older one. With neither section, each read answers the value already held.
    if (profile.HasSection(PreferencesSection))
        ReadCurrentPreferences(reader, SharedPreferences());
    else
        ReadLegacyPreferences(reader, SharedPreferences());
}

bool WritePreferences()
{
    if (FileName().empty())
        return false;
    // The existing file is loaded first so that its other sections and keys survive when Save
    // replaces it.
    os::TPrivateProfile profile = os::TPrivateProfile::Load(FileName());
    bool stored = true;
    // SetValue stands before && so that it still runs for the remaining keys after one has failed.
    for (const auto& [key, value] : StoredValues(SharedPreferences()))
        stored = profile.SetValue(PreferencesSection, key, value) && stored;
    // Save also comes first: the accepted values are saved even when one was refused, and the
    // answer is then false.
    return profile.Save(FileName()) && stored;
}

std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultValue)
{
    // The temporary profile lives until the end of this full expression, long enough for the
    // reader's reference; the result is a string of its own.
    return TProfileReader(SettingsProfile()).String(section, key, defaultValue);
}

int32_t ReadProfileInteger(std::string_view section, std::string_view key, int32_t defaultValue)
{
    return TProfileReader(SettingsProfile()).Integer(section, key, defaultValue);
}

bool ReadProfileBoolean(std::string_view section, std::string_view key, bool defaultValue)
{
    return TProfileReader(SettingsProfile()).Boolean(section, key, defaultValue);
}

uint8_t ReadProfileByte(std::string_view section, std::string_view key, uint8_t defaultValue)
{
    return TProfileReader(SettingsProfile()).Byte(section, key, defaultValue);
}

double ReadProfileReal(std::string_view section, std::string_view key, double defaultValue)
{
    return TProfileReader(SettingsProfile()).Real(section, key, defaultValue);
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value)
{
    // Without a path nothing is written. The typed writes below come through here, so this check
    // covers them too.
    return !FileName().empty() && os::WritePrivateProfileString(section, key, value, FileName());
}

bool WriteProfileInteger(std::string_view section, std::string_view key, int32_t value)
{
    return WriteProfileString(section, key, rt::IntegerToText(value));
}

bool WriteProfileBoolean(std::string_view section, std::string_view key, bool value)
{
    return WriteProfileString(section, key, BooleanText(value));
}

bool WriteProfileByte(std::string_view section, std::string_view key, uint8_t value)
{
    // The byte widens to int32_t without a sign, so 200 is written as 200 and reads back unchanged
    // through Byte.
    return WriteProfileInteger(section, key, value);
}

bool WriteProfileReal(std::string_view section, std::string_view key, double value)
{
    return WriteProfileString(section, key, rt::FloatToText(value));
}

} // namespace preferences

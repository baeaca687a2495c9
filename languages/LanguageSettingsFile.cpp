/*
 * Moves the language table between lists of pairs and an ini profile held in memory. Reading and
 * writing each build their own TLanguageSettingsFile, so every call starts from a newly loaded
 * profile. Saving erases and refills the sections in that profile, and only the final flush saves
 * it to the path it was loaded from.
 */
#include "languages/LanguageSettingsFile.h"

#include "platform/text/TextHelpers.h"

namespace languages {
namespace {

std::string_view Cut(std::string_view text) { return text.substr(0, text::ShortTextLength); }

// Values are read through a buffer of 257 bytes, then cut to a short text.
constexpr std::size_t ReadBufferSize = 257;

} // namespace

// FPath must stay declared before FProfile, whose initializer loads from it after the parameter
// has been moved away.
TLanguageSettingsFile::TLanguageSettingsFile(std::string path)
    : FPath(std::move(path)), FProfile(os::TPrivateProfile::Load(FPath))
{
}

std::string TLanguageSettingsFile::ReadIniString(std::string_view section, std::string_view key,
                                                 std::string_view defaultValue) const
{
    // A key present with an empty value yields empty text, not the default.
    const std::optional<std::string> value = FProfile.Value(Cut(section), Cut(key));
    return std::string(Cut(std::string_view(value ? *value : defaultValue)
                               .substr(0, ReadBufferSize - 1)));
}

std::vector<std::string> TLanguageSettingsFile::ReadIniKeys(std::string_view section) const
{
    std::vector<std::string> keys = FProfile.Keys(Cut(section));
    for (std::string& key : keys)
        key.resize(std::min(key.size(), text::ShortTextLength));
    return keys;
}

bool TLanguageSettingsFile::WriteIniString(std::string_view section, std::string_view key,
                                           std::string_view value)
{
    return FProfile.SetValue(Cut(section), Cut(key), value);
}

void TLanguageSettingsFile::EraseIniSection(std::string_view section)
{
    FProfile.EraseSection(Cut(section));
}

bool TLanguageSettingsFile::FlushIniFile(std::string* error)
{
    QString failure;
    const bool flushed = FProfile.Save(FPath, &failure);
    // The caller's text is left untouched on success.
    if (!flushed && error)
        *error = failure.toStdString();
    return flushed;
}

TIniEntries ReadFileAssociations(const std::string& path)
{
    const TLanguageSettingsFile file(path);
    TIniEntries associations;
    for (std::string& key : file.ReadIniKeys(AssociationsSection)) {
        // The language is looked up before the key is moved into the pair.
        std::string language = file.ReadIniString(AssociationsSection, key, "");
        associations.emplace_back(std::move(key), std::move(language));
    }
    return associations;
}

bool WriteLanguageSettings(const std::string& path, const TIniEntries& schemes,
                           const TIniEntries& templates, const TIniEntries& associations,
                           std::string* error)
{
    TLanguageSettingsFile file(path);
    bool written = true;
    for (const auto& [section, entries] : {std::pair{SchemesSection, &schemes},
                                           std::pair{TemplatesSection, &templates},
                                           std::pair{AssociationsSection, &associations}}) {
        // Without erasing first, entries of deleted or renamed languages would stay in the file.
        file.EraseIniSection(section);
        // The write stands before `&& written`, so one refused entry does not keep the later ones
        // from being written.
        for (const auto& [key, value] : *entries)
            written = file.WriteIniString(section, key, value) && written;
    }
    // Flushing comes first, so the accepted entries are saved even when one was refused; the
    // result is then false with no error message set.
    return file.FlushIniFile(error) && written;
}

} // namespace languages

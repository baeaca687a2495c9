#pragma once

#include "platform/os/PrivateProfile.h"

#include <string>
#include <utility>
#include <vector>

// The languages settings file "Languages.ini" beside the scheme and template files:
//
//   [SyntaxSchemes]     language name = its scheme file                   (written only)
//   [CodeTemplates]     language name = its template file, or empty       (written only)
//   [FileAssociations]  extension without the dot = language name         (read back)
//
// The language manager names the files from the settings file's folder ("C.syn").
//
// Section names, keys and the values read are short texts of at most 255 characters.
namespace languages {

inline constexpr char SchemesSection[] = "SyntaxSchemes";
inline constexpr char TemplatesSection[] = "CodeTemplates";
inline constexpr char AssociationsSection[] = "FileAssociations";

using TIniEntries = std::vector<std::pair<std::string, std::string>>;

// The file's five operations. The file is read once when the object is made; writes stay
// pending until FlushIniFile, which replaces the file on disk in one atomic step.
class TLanguageSettingsFile {
public:
    explicit TLanguageSettingsFile(std::string path);

    // The key's value, cut to 255 characters; the default when the section or key is missing.
    std::string ReadIniString(std::string_view section, std::string_view key,
                              std::string_view defaultValue) const;
    // The section's keys in file order, each cut to 255 characters.
    std::vector<std::string> ReadIniKeys(std::string_view section) const;
    // Sets the key (section and key cut to 255 characters) to the value, which is written
    // whole: a path cut short would name another file. False when the texts cannot be
    // stored in the file (a line break in them).
    bool WriteIniString(std::string_view section, std::string_view key, std::string_view value);
    void EraseIniSection(std::string_view section);
    // Makes every pending write reach the disk; true only when it did, else error, when
    // given, is the message of the failed save.
    bool FlushIniFile(std::string* error = nullptr);

private:
    std::string FPath;
    os::TPrivateProfile FProfile;
};

// The pairs (extension, language name) of "FileAssociations" in file order.
TIniEntries ReadFileAssociations(const std::string& path);

// Empties and writes the three sections in their order, the other sections staying as they
// are; true only when the whole table reached the disk. Error, when given, is the message of
// a failed save.
bool WriteLanguageSettings(const std::string& path, const TIniEntries& schemes,
                           const TIniEntries& templates, const TIniEntries& associations,
                           std::string* error = nullptr);

} // namespace languages

#pragma once

#include "platform/os/FileStamp.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The language table: which languages exist, where each one's scheme and code template
// files are, and which file extensions belong to which language. The table lives on disk:
// a language exists when its scheme file is in the language directory, its templates when
// its template file is there, and the associations are kept in the languages settings file.
// Several tables share it through the disk: each reloads when the settings file changed.
namespace languages {

struct TLanguage {
    std::string Name;
    std::string SchemeFile;    // full path, or empty
    std::string TemplateFile;  // full path, or empty

    bool operator==(const TLanguage&) const = default;
};

struct TLanguageAssociation {
    std::string Extension;  // without the dot
    std::string Language;

    bool operator==(const TLanguageAssociation&) const = default;
};

// Names and extensions compare without ASCII letter case; every lookup takes the first match.
class TLanguageManager {
public:
    // Folders relative to the host's program folder, with a trailing separator (where such a
    // folder cannot be written, the user's own copy of it at the same place below the host
    // maker's settings folder); extensions without the dot; the settings file's name inside
    // SyntaxDirectory. All empty at first.
    const std::string& SyntaxDirectory() const { return FSyntaxDirectory; }
    const std::string& TemplateDirectory() const { return FTemplateDirectory; }
    const std::string& SyntaxFileExtension() const { return FSyntaxFileExtension; }
    const std::string& TemplateFileExtension() const { return FTemplateFileExtension; }
    const std::string& IniFileName() const { return FIniFileName; }
    void SetSyntaxDirectory(std::string value) { FSyntaxDirectory = std::move(value); }
    void SetTemplateDirectory(std::string value) { FTemplateDirectory = std::move(value); }
    void SetSyntaxFileExtension(std::string value) { FSyntaxFileExtension = std::move(value); }
    void SetTemplateFileExtension(std::string value) { FTemplateFileExtension = std::move(value); }
    void SetIniFileName(std::string value) { FIniFileName = std::move(value); }

    // Rebuilds the table from disk when the settings file is another version than at the
    // last load (or there was none); a missing settings file leaves the table as it is.
    void RefreshLanguages();
    // Writes the table to the settings file; true only when it reached the disk. Error, when
    // given, is the message of a failed save.
    bool SaveLanguages(std::string* error = nullptr);

    void ClearLanguages();
    bool LanguageExists(std::string_view name) const;
    // A name that is not a plain file name (empty, "." or "..", holding a path separator,
    // a line break or a zero byte) is refused by every operation that adds a language.
    static bool IsValidLanguageName(std::string_view name);
    void AddLanguage(std::string_view name);
    // Sets the scheme file of the language, adding the language when there is none.
    void SetSchemeFile(std::string_view name, std::string_view path);
    void SetTemplateFile(std::string_view name, std::string_view path);
    // Deletes the language's scheme and template files, then the language and its
    // associations.
    void DeleteLanguage(std::string_view name);
    // Renames the language with its files on disk and its associations. Refused (false,
    // nothing changed) when the old name is unknown, the new one exists or is not valid,
    // or a file cannot be renamed on disk.
    bool RenameLanguage(std::string_view oldName, std::string_view newName);

    // Gives the extension to the language (which must exist).
    void SetAssociation(std::string_view extension, std::string_view language);
    void RemoveAssociations(std::string_view language);
    // Appends the extensions of the language, in table order.
    void GetAssociations(std::string_view language, std::vector<std::string>& extensions) const;
    // The language of the extension, blanks around it cut; empty when there is none.
    std::string LanguageOfExtension(std::string_view extension) const;

    std::string SchemeFileOf(std::string_view language) const;
    std::string TemplateFileOf(std::string_view language) const;
    // The path such a language's file has in the language directory; empty for a name that
    // is not valid.
    std::string SchemeFileNameFor(std::string_view name) const;
    std::string TemplateFileNameFor(std::string_view name) const;

    // Indexed access; an index outside the list gives no item and a store is ignored.
    int32_t LanguageCount() const { return int32_t(FLanguages.size()); }
    const TLanguage* Language(int32_t index) const;
    void SetLanguage(int32_t index, TLanguage language);
    int32_t AssociationCount() const { return int32_t(FAssociations.size()); }
    const TLanguageAssociation* Association(int32_t index) const;
    void SetAssociationItem(int32_t index, TLanguageAssociation association);

private:
    TLanguage* FindLanguage(std::string_view name);
    const TLanguage* FindLanguage(std::string_view name) const;
    // The language of the name cut of blanks; none for an empty name.
    const TLanguage* FindTrimmed(std::string_view name) const;
    std::string FileNameFor(std::string_view name, const std::string& directory,
                            const std::string& extension) const;
    std::string SettingsFilePath() const;

    std::string FSyntaxDirectory;
    std::string FTemplateDirectory;
    std::string FSyntaxFileExtension;
    std::string FTemplateFileExtension;
    std::string FIniFileName;
    std::vector<TLanguage> FLanguages;
    std::vector<TLanguageAssociation> FAssociations;
    std::optional<os::TFileStamp> FLoadedStamp;  // the settings file at the last load
};

} // namespace languages

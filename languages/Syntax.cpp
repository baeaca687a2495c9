// The language manager: where the language folders are (a user's own copy where the
// shipped folder cannot be written), the language table read from and saved to its
// settings file, and the languages, their files and the extension associations.
#include "languages/Syntax.h"

#include "host_runtime/RuntimeUtils.h"
#include "host_runtime/TextUtils.h"
#include "languages/LanguageSettingsFile.h"
#include "platform/os/FileExistence.h"
#include "platform/os/FileStamp.h"
#include "platform/os/FolderCopy.h"
#include "platform/text/TextHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace languages {
namespace {

bool SameName(std::string_view a, std::string_view b) { return text::SameIgnoringAsciiCase(a, b); }

// The host's program folder with a trailing separator; empty when the host does not say,
// and then no path is formed at all (a relative one would name other files).
std::string ProgramDirectory()
{
    std::string directory =
        rt::HostExtractFileDir(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
    // A folder that already ends in a separator keeps just that one.
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    return directory;
}

QString PathName(const std::string& path) { return QFile::decodeName(path.c_str()); }

// The full path of a language directory given relative to the host's program folder, with a
// trailing separator; empty when the host does not say where its folder is. The languages of
// an installed program are not its users' to change: where the shipped directory cannot be
// written, each user works on an own copy at the same place below the host maker's settings
// folder, made from the shipped one when first needed and brought up to date with it whenever
// the shipped directory changed (an update of the program), what the user changed staying.
std::string DirectoryPath(const std::string& relative)
{
    const std::string program = ProgramDirectory();
    if (program.empty())
        return {};
    const std::string shipped = program + relative;
    const QFileInfo folder(PathName(shipped));
    // A directory outside the program folder has no place below the settings folder.
    const bool outside = QDir::cleanPath(PathName(relative)).startsWith("..");
    if (!folder.isDir() || folder.isWritable() || outside)
        return shipped;
    const std::string settings = rt::GetMakerSettingsFolder();
    if (settings.empty())
        return shipped;
    const std::string own = settings + '/' + relative;
    static std::map<std::string, std::optional<os::TFileStamp>> broughtFrom;
    const std::optional<os::TFileStamp> stamp = os::FileStampOf(shipped);
    if (const auto found = broughtFrom.find(own); found == broughtFrom.end() || found->second != stamp) {
        os::UpdateFolderCopy(PathName(shipped), PathName(own));
        broughtFrom[own] = stamp;
    }
    return QFileInfo(PathName(own)).isDir() ? own : shipped;
}

// The names of the folder's files with the extension, ordered by name without letter case.
// Listed by an iterator without name filters and compared here: a QDir lists through name
// filters ("*" when it is given none), each a regular expression, and the engine's code and
// compiled pattern would stay in memory for this one listing.
QStringList FilesWithExtension(const std::string& directory, const std::string& extension)
{
    const QString suffix = QStringLiteral(".") + PathName(extension);
    QStringList files;
    for (QDirIterator entry(PathName(directory), QDir::Files | QDir::Hidden); entry.hasNext();) {
        entry.next();
        if (entry.fileName().endsWith(suffix, Qt::CaseInsensitive))
            files.append(entry.fileName());
    }
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return files;
}

} // namespace

bool TLanguageManager::IsValidLanguageName(std::string_view name)
{
    // The length 5 is given explicitly because the list ends in a zero byte, which a plain C
    // string would lose. Trimming serves only the test for blanks; the name itself is not changed.
    return !text::TrimControlOrSpace(name).empty() && name != "." && name != ".."
        && name.find_first_of(std::string_view("/\\\r\n\0", 5)) == std::string_view::npos;
}

TLanguage* TLanguageManager::FindLanguage(std::string_view name)
{
    const auto found = std::find_if(FLanguages.begin(), FLanguages.end(),
                                    [&](const TLanguage& l) { return SameName(l.Name, name); });
    return found == FLanguages.end() ? nullptr : &*found;
}

const TLanguage* TLanguageManager::FindLanguage(std::string_view name) const
{
    // Casting const away is sound here because the other overload only searches and changes
    // nothing.
    return const_cast<TLanguageManager*>(this)->FindLanguage(name);
}

std::string TLanguageManager::SettingsFilePath() const
{
    const std::string directory = DirectoryPath(FSyntaxDirectory);
    return directory.empty() ? std::string() : directory + FIniFileName;
}

// The order of the steps matters: schemes create the languages, and templates and associations are
// then dropped if their language is not in the table. Changes not yet saved are lost when the
// table is rebuilt.
void TLanguageManager::RefreshLanguages()
{
    const std::string settingsFile = SettingsFilePath();
    const std::optional<os::TFileStamp> stamp =
        settingsFile.empty() ? std::nullopt : os::FileStampOf(settingsFile);
    if (!stamp || stamp == FLoadedStamp)
        return;
    // The stamp is taken before anything is read, so a settings file replaced during the load
    // differs from it and is loaded again at the next refresh.
    FLoadedStamp = stamp;
    ClearLanguages();

    const std::string syntaxDirectory = DirectoryPath(FSyntaxDirectory);
    for (const QString& entry : FilesWithExtension(syntaxDirectory, FSyntaxFileExtension)) {
        const std::string file = QFile::encodeName(entry).toStdString();
        const std::string name = rt::HostExtractFileName(file);
        AddLanguage(name);
        SetSchemeFile(name, syntaxDirectory + file);
    }
    const std::string templateDirectory = DirectoryPath(FTemplateDirectory);
    for (const QString& entry : FilesWithExtension(templateDirectory, FTemplateFileExtension)) {
        const std::string file = QFile::encodeName(entry).toStdString();
        SetTemplateFile(rt::HostExtractFileName(file), templateDirectory + file);
    }
    for (const auto& [extension, language] : ReadFileAssociations(settingsFile))
        SetAssociation(extension, language);
}

bool TLanguageManager::SaveLanguages(std::string* error)
{
    const std::string settingsFile = SettingsFilePath();
    // Files are named from the table's folder, so that the table holds no path of the program
    // folder or of the user's copy and stays right wherever that folder goes.
    const QDir folder = QFileInfo(PathName(settingsFile)).absoluteDir();
    const auto stored = [&](const std::string& path) {
        return path.empty() ? path : QFile::encodeName(folder.relativeFilePath(PathName(path))).toStdString();
    };
    TIniEntries schemes, templates, associations;
    for (const TLanguage& language : FLanguages) {
        schemes.emplace_back(language.Name, stored(language.SchemeFile));
        templates.emplace_back(language.Name, stored(language.TemplateFile));
    }
    for (const TLanguageAssociation& association : FAssociations)
        associations.emplace_back(association.Extension, association.Language);
    return WriteLanguageSettings(settingsFile, schemes, templates, associations, error);
}

void TLanguageManager::ClearLanguages()
{
    FLanguages.clear();
    FAssociations.clear();
}

bool TLanguageManager::LanguageExists(std::string_view name) const
{
    return FindLanguage(name) != nullptr;
}

void TLanguageManager::AddLanguage(std::string_view name)
{
    if (IsValidLanguageName(name) && !LanguageExists(name))
        FLanguages.push_back({std::string(name), {}, {}});
}

// Unlike SetTemplateFile, this may add the language, because a scheme file is what makes a
// language exist.
void TLanguageManager::SetSchemeFile(std::string_view name, std::string_view path)
{
    if (TLanguage* language = FindLanguage(name))
        language->SchemeFile = path;
    else if (IsValidLanguageName(name))
        FLanguages.push_back({std::string(name), std::string(path), {}});
}

void TLanguageManager::SetTemplateFile(std::string_view name, std::string_view path)
{
    if (TLanguage* language = FindLanguage(name))
        language->TemplateFile = path;
}

void TLanguageManager::DeleteLanguage(std::string_view name)
{
    const std::string deleted(name);  // name may refer to a language about to go
    std::erase_if(FLanguages, [&](const TLanguage& language) {
        if (!SameName(language.Name, deleted))
            return false;
        for (const std::string& file : {language.SchemeFile, language.TemplateFile})
            if (os::FileOrFolderExists(file))
                QFile::remove(PathName(file));
        return true;
    });
    RemoveAssociations(deleted);
}

bool TLanguageManager::RenameLanguage(std::string_view oldName, std::string_view newName)
{
    TLanguage* language = FindLanguage(oldName);
    if (!language || LanguageExists(newName) || !IsValidLanguageName(newName))
        return false;

    // Each existing file moves to its new name, or the rename is undone and refused: a
    // table that pointed at a file that is not there would lose the language on reload.
    struct TMove {
        std::string* Stored;
        std::string Target;
    };
    std::vector<TMove> moves;
    if (os::FileOrFolderExists(language->SchemeFile))
        moves.push_back({&language->SchemeFile, SchemeFileNameFor(newName)});
    if (os::FileOrFolderExists(language->TemplateFile))
        moves.push_back({&language->TemplateFile, TemplateFileNameFor(newName)});
    for (std::size_t done = 0; done < moves.size(); ++done) {
        if (!QFile::rename(PathName(*moves[done].Stored), PathName(moves[done].Target))) {
            while (done-- > 0)
                QFile::rename(PathName(moves[done].Target), PathName(*moves[done].Stored));
            return false;
        }
    }
    for (TMove& move : moves)
        *move.Stored = std::move(move.Target);

    const std::string previous = std::exchange(language->Name, std::string(newName));
    for (TLanguageAssociation& association : FAssociations)
        if (SameName(association.Language, previous))
            association.Language = newName;
    return true;
}

// An extension belongs to one language at a time, so giving it to another replaces the earlier
// owner in place. An unknown language is ignored, which during a load drops associations whose
// scheme file has gone.
void TLanguageManager::SetAssociation(std::string_view extension, std::string_view language)
{
    if (!LanguageExists(language))
        return;
    const auto found = std::find_if(FAssociations.begin(), FAssociations.end(),
        [&](const TLanguageAssociation& a) { return SameName(a.Extension, extension); });
    if (found != FAssociations.end())
        found->Language = language;
    else
        FAssociations.push_back({std::string(extension), std::string(language)});
}

void TLanguageManager::RemoveAssociations(std::string_view language)
{
    // Copied because the argument may view the name inside an association, whose text shifts while
    // entries are being erased.
    const std::string removed(language);
    std::erase_if(FAssociations, [&](const TLanguageAssociation& a) {
        return SameName(a.Language, removed);
    });
}

// The vector is not cleared first, so a caller can collect the extensions of several languages in
// one list.
void TLanguageManager::GetAssociations(std::string_view language,
                                       std::vector<std::string>& extensions) const
{
    for (const TLanguageAssociation& association : FAssociations)
        if (SameName(association.Language, language))
            extensions.push_back(association.Extension);
}

std::string TLanguageManager::LanguageOfExtension(std::string_view extension) const
{
    // Only the extension asked for is trimmed, not the stored ones, and a leading dot is not
    // removed: ".pas" does not match "pas".
    extension = text::TrimControlOrSpace(extension);
    if (extension.empty())
        return {};
    for (const TLanguageAssociation& association : FAssociations)
        if (SameName(association.Extension, extension))
            return association.Language;
    return {};
}

const TLanguage* TLanguageManager::FindTrimmed(std::string_view name) const
{
    name = text::TrimControlOrSpace(name);
    return name.empty() ? nullptr : FindLanguage(name);
}

std::string TLanguageManager::SchemeFileOf(std::string_view language) const
{
    const TLanguage* found = FindTrimmed(language);
    return found ? found->SchemeFile : std::string();
}

std::string TLanguageManager::TemplateFileOf(std::string_view language) const
{
    const TLanguage* found = FindTrimmed(language);
    return found ? found->TemplateFile : std::string();
}

// Checks the name before joining it to the folder, so a separator in it cannot lead to another
// folder. The path is only formed; whether a file is there is not checked.
std::string TLanguageManager::FileNameFor(std::string_view name, const std::string& directory,
                                          const std::string& extension) const
{
    const std::string folder = DirectoryPath(directory);
    if (folder.empty() || !IsValidLanguageName(name))
        return {};
    return rt::HostForceFileExtension(folder + std::string(name), extension);
}

std::string TLanguageManager::SchemeFileNameFor(std::string_view name) const
{
    return FileNameFor(name, FSyntaxDirectory, FSyntaxFileExtension);
}

std::string TLanguageManager::TemplateFileNameFor(std::string_view name) const
{
    return FileNameFor(name, FTemplateDirectory, FTemplateFileExtension);
}

const TLanguage* TLanguageManager::Language(int32_t index) const
{
    return index >= 0 && index < LanguageCount() ? &FLanguages[std::size_t(index)] : nullptr;
}

// Stores the entry as given: the name is not checked for validity or duplicates, no file is moved
// and associations keep the former name. RenameLanguage is the way to change a name together with
// those.
void TLanguageManager::SetLanguage(int32_t index, TLanguage language)
{
    if (index >= 0 && index < LanguageCount())
        FLanguages[std::size_t(index)] = std::move(language);
}

const TLanguageAssociation* TLanguageManager::Association(int32_t index) const
{
    return index >= 0 && index < AssociationCount() ? &FAssociations[std::size_t(index)]
                                                    : nullptr;
}

// Replaces the entry without the checks of SetAssociation, so the caller must see to it that the
// language exists and the extension is not listed twice.
void TLanguageManager::SetAssociationItem(int32_t index, TLanguageAssociation association)
{
    if (index >= 0 && index < AssociationCount())
        FAssociations[std::size_t(index)] = std::move(association);
}

} // namespace languages

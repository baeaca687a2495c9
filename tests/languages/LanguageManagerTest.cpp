/*
 * Runs a TLanguageManager against real scheme, template and settings files in a temporary folder
 * made anew for each fixture test. The usual path is to write files with Put, call
 * RefreshLanguages to fill the table from them, query or change the table, and then check both the
 * table and what lies on disk. The manager reaches its files through the host client, so SetUp
 * starts the client and TearDown stops it. The last test has no fixture and reads the languages in
 * the host's program folder instead.
 */
#include "LanguageFolder.h"
#include "languages/Syntax.h"

#include "host_runtime/HostClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace languages;

namespace {

// A language folder of its own below the host's program folder, and a manager on it.
class LanguageTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::StartUpHostClient();
        // A fatal failure here skips the test body, so no test runs on a folder that could not be
        // made; TearDown still runs.
        ASSERT_TRUE(FFolder.isValid());
        ApplySettings(FManager);
    }
    // Runs as well after the test that has already shut the client down itself, so a second
    // shutdown must do no harm.
    void TearDown() override { rt::ShutDownHostClient(); }

    // Takes the manager as a parameter so that a test can put a second one on the same folder and
    // see what the first one saved.
    void ApplySettings(TLanguageManager& manager) const { UseLanguageFolder(manager, FFolder.path()); }
    std::string Path(const QString& name) const
    {
        // The tests compare paths as whole strings, so the path is cleaned and encoded here before
        // it is held against the manager's.
        return QFile::encodeName(QDir::cleanPath(FFolder.filePath(name))).toStdString();
    }
    // Replaces a file that exists. The assertion leaves this helper alone, not the calling test,
    // which goes on with its next line.
    void Put(const QString& name, const QByteArray& content = "scheme") const
    {
        QFile file(FFolder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    bool Exists(const QString& name) const { return QFile::exists(FFolder.filePath(name)); }
    QByteArray Settings() const
    {
        QFile file(FFolder.filePath("Languages.ini"));
        // The marker tells an absent file from an empty one, which would read as an empty text.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : "<missing>";
    }
    // The usual folder: C with templates, Pascal without, a template without a scheme, and
    // associations of which one names a language without a scheme file.
    void PutUsualFolder() const
    {
        Put("C.syn");
        Put("C.tpl", "templates");
        // Lower-case name and upper-case extension: the file must be found by "syn" and matched to
        // the language "Pascal" of the table below.
        Put("pascal.SYN");
        Put("D.tpl", "templates");
        Put("notes.txt");
        // Blanks around "=" and the lower-case "c" after H are deliberate. Of the five lines three
        // survive a refresh: D has a template but no scheme, and Gone has no file.
        Put("Languages.ini", "[FileAssociations]\r\nc=C\r\nH = c\r\npas=Pascal\r\nd=D\r\nx=Gone\r\n");
    }
    // Keeps the table's order, so that comparing the result checks the sorting too.
    std::vector<std::string> Names(const TLanguageManager& manager) const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < manager.LanguageCount(); ++i)
            names.push_back(manager.Language(i)->Name);
        return names;
    }

    // Lies below the program folder because UseLanguageFolder hands the manager a path relative to
    // it. The X's are replaced by a unique ending, and the folder is removed with the fixture.
    QTemporaryDir FFolder{QCoreApplication::applicationDirPath() + "/languages-XXXXXX"};
    TLanguageManager FManager;
};

} // namespace

TEST_F(LanguageTable, ReloadFindsLanguagesOnDiskAndKeepsAssociationsOfExistingOnes)
{
    PutUsualFolder();
    FManager.RefreshLanguages();
    EXPECT_EQ(Names(FManager), (std::vector<std::string>{"C", "pascal"}));
    EXPECT_EQ(*FManager.Language(0), (TLanguage{"C", Path("C.syn"), Path("C.tpl")}));
    // A language without a template file stays in the table with an empty template path.
    EXPECT_EQ(*FManager.Language(1), (TLanguage{"pascal", Path("pascal.SYN"), ""}));
    EXPECT_FALSE(FManager.LanguageExists("D"));

    ASSERT_EQ(FManager.AssociationCount(), 3);
    EXPECT_EQ(*FManager.Association(0), (TLanguageAssociation{"c", "C"}));
    // The entry keeps the file's own spelling, "H" and "c"; the blanks around "=" are gone, and
    // the language is matched to "C" without regard to case.
    EXPECT_EQ(*FManager.Association(1), (TLanguageAssociation{"H", "c"}));
    EXPECT_EQ(*FManager.Association(2), (TLanguageAssociation{"pas", "Pascal"}));
}

TEST_F(LanguageTable, SchemesAreListedByNameWithoutLetterCase)
{
    // The last three names must not be taken for schemes: the extension has to be "syn" as a
    // whole, after a dot.
    for (const char* name : {"zeta.syn", "Beta.SYN", "alpha.syn", "Gamma.Syn", "delta.synx", "syn", "x.txt"})
        Put(name);
    // An empty settings file is needed all the same, since a refresh without one loads nothing.
    Put("Languages.ini", "");
    FManager.RefreshLanguages();
    // A plain byte order would put Beta and Gamma before alpha, as capitals sort first.
    EXPECT_EQ(Names(FManager), (std::vector<std::string>{"alpha", "Beta", "Gamma", "zeta"}));
}

TEST_F(LanguageTable, LookupsIgnoreLetterCaseAndBlanksButNotWildcards)
{
    PutUsualFolder();
    FManager.RefreshLanguages();
    // The answer is spelled as in the association, not as in the language table: "h" gives "c",
    // and "PAS" gives "Pascal" although the scheme is pascal.SYN. "*" and "?" are plain text that
    // matches nothing, and "d" was dropped on loading.
    const struct {
        const char* Extension;
        const char* Language;
    } cases[] = {{"c", "C"}, {"C", "C"}, {" c\t", "C"}, {"h", "c"}, {"PAS", "Pascal"},
                 {"*", ""},  {"?", ""},  {"", ""},      {"d", ""},  {"cpp", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(FManager.LanguageOfExtension(c.Extension), c.Language) << c.Extension;

    EXPECT_EQ(FManager.SchemeFileOf(" PASCAL "), Path("pascal.SYN"));
    EXPECT_EQ(FManager.TemplateFileOf("c"), Path("C.tpl"));
    EXPECT_EQ(FManager.SchemeFileOf(""), "");
    EXPECT_EQ(FManager.TemplateFileOf("Unknown"), "");
    // The list starts with an entry to show that GetAssociations appends and does not clear.
    std::vector<std::string> extensions{"kept"};
    FManager.GetAssociations("c", extensions);
    EXPECT_EQ(extensions, (std::vector<std::string>{"kept", "c", "H"}));
    // Basic is not in the table: these two build a path from the name alone, whether or not the
    // file exists.
    EXPECT_EQ(FManager.SchemeFileNameFor("Basic"), Path("Basic.syn"));
    EXPECT_EQ(FManager.TemplateFileNameFor("Basic"), Path("Basic.tpl"));
}

TEST_F(LanguageTable, SavedTableReloadsTheSame)
{
    PutUsualFolder();
    FManager.RefreshLanguages();
    FManager.SetAssociation("CPP", "c");
    // Changes the row read as "H", which keeps its spelling and its place, while the new "CPP"
    // above goes to the end.
    FManager.SetAssociation("h", "pascal");
    FManager.SetAssociation("zz", "Nobody");  // no such language: ignored
    ASSERT_TRUE(FManager.SaveLanguages());
    // Files are named relative to the table's own folder, and pascal gets an empty template line
    // instead of none.
    EXPECT_EQ(Settings(), QByteArray("[SyntaxSchemes]\r\nC=C.syn\r\npascal=pascal.SYN\r\n"
                                     "[CodeTemplates]\r\nC=C.tpl\r\npascal=\r\n"
                                     "[FileAssociations]\r\nc=C\r\nH=pascal\r\npas=Pascal\r\nCPP=c\r\n"));

    // A second manager starts empty, so whatever it holds can only have come from the disk.
    TLanguageManager reloaded;
    ApplySettings(reloaded);
    reloaded.RefreshLanguages();
    // The counts are asserted first because Language gives a null pointer past the end, which the
    // loop would dereference.
    ASSERT_EQ(reloaded.LanguageCount(), FManager.LanguageCount());
    for (int32_t i = 0; i < FManager.LanguageCount(); ++i)
        EXPECT_EQ(*reloaded.Language(i), *FManager.Language(i));
    ASSERT_EQ(reloaded.AssociationCount(), FManager.AssociationCount());
    for (int32_t i = 0; i < FManager.AssociationCount(); ++i)
        EXPECT_EQ(*reloaded.Association(i), *FManager.Association(i));
}

// A table saved by an earlier version named its files by full paths: it reads as ever, and
// saved again it names them from its own folder, without a path of the program folder.
TEST_F(LanguageTable, ATableOfFullPathsReadsAndIsSavedWithoutThem)
{
    Put("C.syn");
    Put("Languages.ini", QByteArray("[SyntaxSchemes]\r\nC=") + Path("C.syn").c_str()
                             + "\r\n[CodeTemplates]\r\nC=\r\n[FileAssociations]\r\nc=C\r\n");
    FManager.RefreshLanguages();
    EXPECT_EQ(FManager.LanguageOfExtension("c"), "C");
    EXPECT_EQ(FManager.SchemeFileOf("C"), Path("C.syn"));
    ASSERT_TRUE(FManager.SaveLanguages());
    const QByteArray table = Settings();
    EXPECT_FALSE(table.contains(QFile::encodeName(QCoreApplication::applicationDirPath())));
    EXPECT_FALSE(table.contains(QFile::encodeName(FFolder.path())));
    EXPECT_EQ(table, "[SyntaxSchemes]\r\nC=C.syn\r\n[CodeTemplates]\r\nC=\r\n[FileAssociations]\r\nc=C\r\n");
}

TEST_F(LanguageTable, UnchangedSettingsFileLoadsOnceAndASaveReloads)
{
    PutUsualFolder();
    FManager.RefreshLanguages();
    FManager.AddLanguage("Memory");  // lives only in this table
    // The file has not changed since the first refresh, so the table is left alone. A real reload
    // would drop Memory, which has no scheme file.
    FManager.RefreshLanguages();
    EXPECT_TRUE(FManager.LanguageExists("Memory"));

    TLanguageManager other;
    ApplySettings(other);
    other.RefreshLanguages();
    // Takes away both "c=C" and "H = c", since the language is compared without letter case.
    other.RemoveAssociations("C");
    ASSERT_TRUE(other.SaveLanguages());

    // The other manager's save changed the file, so this refresh does load it, and what lived only
    // in memory is lost.
    FManager.RefreshLanguages();
    EXPECT_FALSE(FManager.LanguageExists("Memory"));
    EXPECT_EQ(FManager.LanguageOfExtension("c"), "");
    EXPECT_EQ(FManager.LanguageOfExtension("pas"), "Pascal");
}

TEST_F(LanguageTable, WithoutSettingsFileNothingIsLoaded)
{
    Put("C.syn");
    FManager.AddLanguage("Kept");
    FManager.RefreshLanguages();
    // C.syn is on disk but is not picked up, and the table keeps what it held.
    EXPECT_EQ(Names(FManager), std::vector<std::string>{"Kept"});
    ASSERT_TRUE(FManager.SaveLanguages());  // the first save creates the file
    FManager.RefreshLanguages();
    // Once the settings file exists the folder is searched: C is found, and Kept goes because it
    // has no scheme file.
    EXPECT_EQ(Names(FManager), std::vector<std::string>{"C"});
}

TEST_F(LanguageTable, RenameMovesFilesAndAssociationsOrIsRefused)
{
    PutUsualFolder();
    FManager.RefreshLanguages();
    EXPECT_FALSE(FManager.RenameLanguage("C", "c"));  // the name exists, in other letter case
    EXPECT_FALSE(FManager.RenameLanguage("C", "PASCAL"));
    EXPECT_FALSE(FManager.RenameLanguage("Unknown", "New"));
    // A name becomes part of a file name and a line of the settings file, so folder separators,
    // "..", blank names and line breaks are refused.
    for (const char* unsafe : {"../C", "sub/C", "..", "", " ", "two\nlines"})
        EXPECT_FALSE(FManager.RenameLanguage("C", unsafe)) << unsafe;
    EXPECT_EQ(*FManager.Language(0), (TLanguage{"C", Path("C.syn"), Path("C.tpl")}));

    ASSERT_TRUE(FManager.RenameLanguage("c", "Cee"));
    EXPECT_EQ(*FManager.Language(0), (TLanguage{"Cee", Path("Cee.syn"), Path("Cee.tpl")}));
    EXPECT_TRUE(Exists("Cee.syn") && Exists("Cee.tpl"));
    EXPECT_FALSE(Exists("C.syn") || Exists("C.tpl"));
    EXPECT_EQ(FManager.LanguageOfExtension("c"), "Cee");
    // This association names its language "c", not "C", and has to follow the rename as well.
    EXPECT_EQ(FManager.LanguageOfExtension("h"), "Cee");
}

TEST_F(LanguageTable, RenameThatFailsOnDiskChangesNothing)
{
    PutUsualFolder();
    FManager.RefreshLanguages();
    // D.tpl has no scheme, so D is no language, but its template file is in the way.
    EXPECT_FALSE(FManager.RenameLanguage("C", "D"));
    EXPECT_EQ(*FManager.Language(0), (TLanguage{"C", Path("C.syn"), Path("C.tpl")}));
    // The missing D.syn shows that no half of the rename is left behind when the template cannot
    // be moved.
    EXPECT_TRUE(Exists("C.syn") && Exists("C.tpl") && Exists("D.tpl") && !Exists("D.syn"));
    EXPECT_EQ(FManager.LanguageOfExtension("c"), "C");
}

TEST_F(LanguageTable, DeleteRemovesFilesAndAssociations)
{
    PutUsualFolder();
    FManager.RefreshLanguages();
    FManager.DeleteLanguage("c");
    EXPECT_FALSE(Exists("C.syn") || Exists("C.tpl"));
    EXPECT_TRUE(Exists("pascal.SYN") && Exists("D.tpl"));
    EXPECT_EQ(Names(FManager), std::vector<std::string>{"pascal"});
    // Both "c" and "H" belonged to the deleted language; "pas" remains.
    ASSERT_EQ(FManager.AssociationCount(), 1);
    EXPECT_EQ(FManager.Association(0)->Language, "Pascal");
}

TEST_F(LanguageTable, TableOperationsKeepNamesUnique)
{
    FManager.AddLanguage("C");
    FManager.AddLanguage("c");
    // For a known name, in whatever case, SetSchemeFile changes the row; for an unknown one such
    // as Java it adds a row. SetTemplateFile adds none, so Nobody does not appear.
    FManager.SetSchemeFile("c", "/s/c.syn");
    FManager.SetSchemeFile("Java", "/s/Java.syn");
    FManager.SetTemplateFile("Nobody", "/s/Nobody.tpl");
    FManager.AddLanguage("../escape");
    EXPECT_EQ(Names(FManager), (std::vector<std::string>{"C", "Java"}));
    EXPECT_EQ(FManager.SchemeFileOf("C"), "/s/c.syn");
    EXPECT_EQ(FManager.SchemeFileNameFor("../escape"), "");

    EXPECT_EQ(FManager.Language(2), nullptr);
    EXPECT_EQ(FManager.Language(-1), nullptr);
    EXPECT_EQ(FManager.Association(0), nullptr);
    // Setting an item at an index outside the table is ignored and does not make the table grow.
    FManager.SetLanguage(5, {"X", "", ""});
    FManager.SetAssociationItem(0, {"x", "X"});
    EXPECT_EQ(FManager.LanguageCount(), 2);
    EXPECT_EQ(FManager.AssociationCount(), 0);
    FManager.ClearLanguages();
    EXPECT_EQ(FManager.LanguageCount(), 0);
}

TEST_F(LanguageTable, WithoutTheHostsPathServiceNoFileIsTouched)
{
    PutUsualFolder();
    // The files are in place and the manager is set up, so the stopped client alone accounts for
    // the empty results.
    rt::ShutDownHostClient();
    FManager.RefreshLanguages();
    EXPECT_EQ(FManager.LanguageCount(), 0);
    EXPECT_FALSE(FManager.SaveLanguages());
    EXPECT_EQ(FManager.SchemeFileNameFor("C"), "");
}

TEST(ShippedLanguageTable, HostProgramFolderHoldsTheShippedLanguages)
{
    rt::StartUpHostClient();
    TLanguageManager manager;
    // The directory is relative to the program folder, as the absolute paths expected below show.
    manager.SetSyntaxDirectory("System/Languages/");
    manager.SetTemplateDirectory("System/Languages/");
    manager.SetSyntaxFileExtension("syn");
    manager.SetTemplateFileExtension("tpl");
    manager.SetIniFileName("Languages.ini");
    manager.RefreshLanguages();
    const std::string folder =
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/System/Languages/";
    EXPECT_EQ(manager.LanguageOfExtension("CPP"), "C++");
    EXPECT_EQ(manager.SchemeFileOf("C"), folder + "C.syn");
    EXPECT_EQ(manager.SchemeFileNameFor("C++"), folder + "C++.syn");
    rt::ShutDownHostClient();
}

/*
 * Holds the shipped scheme files and their association table against the definitions they come
 * from. The first test compares the source tree's files with what the definitions write, the
 * second loads the copies in the host's program folder and saves them again, and the third checks
 * Languages.ini against the scheme files. All comparisons are of exact bytes, so a change in the
 * writer or in a definition shows up until the files are written anew.
 */
#include "tests/support/TestSupport.h"
#include "tools/shipped-languages/ShippedSchemes.h"

#include "languages/dcSyntaxFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <set>

using namespace dcsyntax;

namespace {

QString ShippedFolder() { return sourceDir() + "/data/System/Languages"; }

std::string ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A missing file reads as empty, which then fails the comparison with the expected text in the
    // caller.
    return file.readAll().toStdString();
}

// The associations of Languages.ini: extension and language, in file order.
std::vector<std::pair<std::string, std::string>> Associations()
{
    std::vector<std::pair<std::string, std::string>> associations;
    bool inSection = false;
    // Splitting at CRLF leaves lines joined that end in a bare line feed; the last check of the
    // associations test looks for those.
    for (const QString& line : QString::fromStdString(ReadBytes(ShippedFolder() + "/Languages.ini")).split("\r\n")) {
        // A header both opens and closes the section. In the branch below, the language is
        // everything after the first "=".
        if (line.startsWith('['))
            inSection = line.compare("[FileAssociations]", Qt::CaseInsensitive) == 0;
        else if (inSection && line.contains('='))
            associations.emplace_back(line.section('=', 0, 0).toStdString(), line.section('=', 1).toStdString());
    }
    return associations;
}

} // namespace

// The .syn files are written from the definitions in tools/shipped-languages/: after
// changing a definition, run tools/shipped-languages/regenerate.sh.
TEST(ShippedLanguages, FilesAreWhatTheDefinitionsWrite)
{
    for (const shipped::TShippedLanguage& language : shipped::ShippedLanguages()) {
        const QString path = ShippedFolder() + "/" + QString::fromStdString(language.Name) + ".syn";
        EXPECT_EQ(ReadBytes(path), SchemeToText(*language.Build())) << language.Name;
    }
    QStringList files = QDir(ShippedFolder()).entryList({"*.syn"}, QDir::Files);
    // The loop finds definitions without a matching file; this count finds a .syn file left over
    // without a definition.
    EXPECT_EQ(size_t(files.size()), shipped::ShippedLanguages().size()) << files.join(' ').toStdString();
}

TEST(ShippedLanguages, EachLoadsAndSavesToTheSameBytesAndIsNormal)
{
    for (const shipped::TShippedLanguage& language : shipped::ShippedLanguages()) {
        const std::string path = (hostProgramDir() + "/System/Languages/").toStdString() + language.Name + ".syn";
        TSyntaxScheme scheme;
        LoadSchemeFile(scheme, path);
        EXPECT_EQ(scheme.Name, language.Name);
        EXPECT_EQ(SchemeToText(scheme), ReadBytes(QString::fromStdString(path))) << language.Name;

        // The scheme editor's OK leaves the first block as it is (and the styles of a scheme
        // of one block); every delimiter fits the line state.
        const std::unique_ptr<TSyntaxScheme> normal = CreateEmptyScheme();
        // Normalising works on a copy, so that the loaded scheme is still there to compare with.
        normal->Assign(scheme);
        NormaliseScheme(*normal);
        EXPECT_EQ(normal->SyntaxBlocks, scheme.SyntaxBlocks) << language.Name;
        if (scheme.SyntaxBlocks.size() == 1) {
            EXPECT_EQ(normal->FontTable, scheme.FontTable) << language.Name;
        }
        for (const TAttrItem& style : scheme.FontTable)
            EXPECT_NE(style.FontID, UrlStyleId) << language.Name;
        for (const TSyntaxBlock& block : scheme.SyntaxBlocks)
            EXPECT_LT(block.BlockDelimiters.size(), 64u) << language.Name << " " << block.Name;
    }
}

TEST(ShippedLanguages, AssociationsNameShippedLanguages)
{
    const auto associations = Associations();
    std::set<std::string> languages;
    for (const auto& [extension, language] : associations) {
        EXPECT_TRUE(QFile::exists(ShippedFolder() + "/" + QString::fromStdString(language) + ".syn")) << language;
        languages.insert(language);
    }
    // Every name was found as a file above, so equal counts mean that no shipped language is left
    // without an association.
    EXPECT_EQ(languages.size(), shipped::ShippedLanguages().size() );
    // Extensions and file names ("Makefile", "CMakeLists.txt"), each once whatever its case.
    std::set<std::string> extensions;
    // The insertion reports false for a key already present, so "Makefile" and "makefile" would
    // count as a duplicate.
    for (const auto& association : associations)
        EXPECT_TRUE(extensions.insert(QString::fromStdString(association.first).toLower().toStdString()).second)
            << association.first;
    const std::string ini = ReadBytes(ShippedFolder() + "/Languages.ini");
    // The counts are equal only if a carriage return stands before each line feed.
    EXPECT_EQ(QString::fromStdString(ini).count('\n'), QString::fromStdString(ini).count("\r\n"));
}

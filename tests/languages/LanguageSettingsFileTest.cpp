/*
 * Checks reading and writing of the language settings file on a real Languages.ini in a temporary
 * folder. A test fills the file with Put or lets the code create it, and then looks at the raw
 * bytes through Content or at the entries through the reading functions. The exact bytes matter:
 * section order, CRLF line ends and foreign sections are part of what is tested.
 */
#include "languages/LanguageSettingsFile.h"

#include "tests/support/FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace languages;

namespace {

class LanguageSettings : public ::testing::Test {
protected:
    std::string Path() const { return QFile::encodeName(FFolder.filePath("Languages.ini")).toStdString(); }
    void Put(const std::string& content) const
    {
        QFile file(FFolder.filePath("Languages.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.data(), qint64(content.size()));
    }
    std::string Content() const
    {
        QFile file(FFolder.filePath("Languages.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }
    QTemporaryDir FFolder;
};

} // namespace

TEST_F(LanguageSettings, AssociationsAreReadWhateverTheLetterCase)
{
    Put("[fileassociations]\r\nc=C\r\nCPP = C++\r\nC=Other\r\nh=\"C\"\r\n");
    // Of "c=C" and "C=Other" the first wins, as keys differing in case are the same key. Blanks
    // around "=" and quotes around a value are dropped.
    EXPECT_EQ(ReadFileAssociations(Path()),
              (TIniEntries{{"c", "C"}, {"CPP", "C++"}, {"h", "C"}}));
    EXPECT_TRUE(ReadFileAssociations(Path() + ".missing").empty());
}

TEST_F(LanguageSettings, SaveWritesTheThreeSectionsLastAndInOrder)
{
    Put("[FileAssociations]\r\nold=Gone\r\n[Other]\r\nkept=1\r\n[SyntaxSchemes]\r\nOld=x\r\n");
    ASSERT_TRUE(WriteLanguageSettings(Path(), {{"C", "/l/C.syn"}, {"Pascal", "/l/Pascal.syn"}},
                                      {{"C", "/l/C.tpl"}, {"Pascal", ""}}, {{"c", "C"}}));
    // The three sections are rewritten whole, so "old" and "Old" vanish, while the foreign section
    // [Other] stays and moves to the front.
    EXPECT_EQ(Content(), "[Other]\r\nkept=1\r\n"
                         "[SyntaxSchemes]\r\nC=/l/C.syn\r\nPascal=/l/Pascal.syn\r\n"
                         "[CodeTemplates]\r\nC=/l/C.tpl\r\nPascal=\r\n"
                         "[FileAssociations]\r\nc=C\r\n");

    // An empty list of associations leaves out its section altogether.
    ASSERT_TRUE(WriteLanguageSettings(Path(), {{"C", "/l/C.syn"}}, {{"C", ""}}, {}));
    EXPECT_EQ(Content(), "[Other]\r\nkept=1\r\n[SyntaxSchemes]\r\nC=/l/C.syn\r\n"
                         "[CodeTemplates]\r\nC=\r\n");
    EXPECT_TRUE(ReadFileAssociations(Path()).empty());
}

TEST_F(LanguageSettings, ShortTextsAreCutButPathsAreWrittenWhole)
{
    const std::string longName(300, 'n');
    const std::string longPath = "/" + std::string(300, 'p') + ".syn";
    ASSERT_TRUE(WriteLanguageSettings(Path(), {{longName, longPath}}, {}, {{"x", longName}}));
    const TLanguageSettingsFile file(Path());
    // The name of 300 characters comes back as 255, both as a key and as a value, while the path
    // of 305 characters is found whole in the file.
    EXPECT_EQ(file.ReadIniKeys(SchemesSection), std::vector<std::string>{std::string(255, 'n')});
    EXPECT_EQ(file.ReadIniString(AssociationsSection, "x", ""), std::string(255, 'n'));
    EXPECT_NE(Content().find(longPath), std::string::npos);
}

TEST_F(LanguageSettings, PendingWritesReachTheDiskOnlyWhenFlushed)
{
    TLanguageSettingsFile file(Path());
    ASSERT_TRUE(file.WriteIniString(AssociationsSection, "c", "C"));
    // The reader sees the pending entry, and finds it by a key in other letter case.
    EXPECT_EQ(file.ReadIniString(AssociationsSection, "C", "none"), "C");
    EXPECT_EQ(Content(), "<missing>");
    ASSERT_TRUE(file.FlushIniFile());
    EXPECT_EQ(Content(), "[FileAssociations]\r\nc=C\r\n");
    // A line break in a value would start a new line of the file, so it is refused.
    EXPECT_FALSE(file.WriteIniString(AssociationsSection, "d", "two\nlines"));
}

TEST_F(LanguageSettings, FailedSaveKeepsTheOldFileAndSaysSo)
{
    Put("[FileAssociations]\r\nc=C\r\n");
    // Eight bytes are too few for the new text, so the write fails part way; the old content must
    // still be there in full.
    const TFileSizeLimit limit(8);  // as a full disk
    EXPECT_FALSE(WriteLanguageSettings(Path(), {{"C", "/C.syn"}}, {}, {}));
    EXPECT_EQ(Content(), "[FileAssociations]\r\nc=C\r\n");
}

// The encodings chosen for files, kept in their own file of the user's data folder: found
// again by any path to the file, the latest choice first, at most the limit of them, odd
// path bytes kept exactly, damage passed over.
#include "platform/os/EncodingChoices.h"
#include "tests/support/FileContents.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using K = text::TEncodingKind;

// A data folder of the test's own (the test harness puts the one before back).
class EncodingChoices : public ::testing::Test {
protected:
    // Runs before each test, so EncodingChoicesFile resolves inside Data and a test starts with no
    // choices kept from elsewhere.
    void SetUp() override { qputenv("XDG_DATA_HOME", QFile::encodeName(Data.path())); }
    // A file of the scratch folder, by its canonical path: the one kept.
    std::string File(const std::string& name) const
    {
        // Just the folder is resolved through its symbolic links; the name is added as raw bytes.
        // So the file need not exist, and names that are not UTF-8 reach the code unchanged.
        return QFile::encodeName(QFileInfo(Files.path()).canonicalFilePath()).toStdString() + "/" + name;
    }
    QString ChoicesFile() const { return QString::fromStdString(os::EncodingChoicesFile()); }

    QTemporaryDir Data;
    QTemporaryDir Files;
};

TEST_F(EncodingChoices, TheChoiceIsFoundByEveryPathToTheFile)
{
    PutFile(QString::fromStdString(File("a.txt")), "caf\xE9");
    // The choice is made through the link below and must be found under a.txt, so the entry has to
    // be kept by the file's resolved path, not by the path given.
    ASSERT_EQ(::symlink(File("a.txt").c_str(), File("link.txt").c_str()), 0);
    EXPECT_FALSE(os::ChosenEncoding(File("a.txt")));
    ASSERT_TRUE(os::KeepEncodingChoice(File("link.txt"), K::Latin1));
    // No folder "sub" is made, so the system could not open "sub/../a.txt" as it stands; the
    // lookup must still arrive at the entry of a.txt.
    for (const std::string& path : {File("a.txt"), File("link.txt"), File("sub/../a.txt"), File("./a.txt")})
        EXPECT_EQ(os::ChosenEncoding(path), K::Latin1) << path;
    EXPECT_FALSE(os::ChosenEncoding(File("b.txt")));
    EXPECT_EQ(ChoicesFile(), Data.filePath("Corvane/Encodings"));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also fail
    // this.
    EXPECT_EQ(QDir(Data.filePath("Corvane")).entryList(QDir::Files | QDir::Hidden), QStringList{"Encodings"})
        << "written through a temporary file that is gone";
}

TEST_F(EncodingChoices, ALaterChoiceReplacesTheFilesOneAndComesFirst)
{
    ASSERT_TRUE(os::KeepEncodingChoice(File("a.txt"), K::Latin1));
    ASSERT_TRUE(os::KeepEncodingChoice(File("b.txt"), K::Utf16BE));
    // The second choice for a.txt must drop its Latin-1 line and move the file ahead of b.txt,
    // which was chosen in between.
    ASSERT_TRUE(os::KeepEncodingChoice(File("a.txt"), K::Windows1252));
    EXPECT_EQ(os::ChosenEncoding(File("a.txt")), K::Windows1252);
    EXPECT_EQ(os::ChosenEncoding(File("b.txt")), K::Utf16BE);
    // One line for each choice: the encoding's name, a tab, the path. The newest stands first, so
    // cutting the list at its end drops the oldest.
    EXPECT_EQ(FileContent(ChoicesFile()).toStdString(),
              "Windows-1252\t" + File("a.txt") + "\nUTF-16 BE\t" + File("b.txt") + "\n");
}

TEST_F(EncodingChoices, OnlyTheLatestChoicesAreKept)
{
    // Three more than the limit, so files 0, 1 and 2 must have been pushed out.
    const size_t made = os::MaxEncodingChoices + 3;
    for (size_t i = 0; i < made; ++i)
        ASSERT_TRUE(os::KeepEncodingChoice(File(std::to_string(i)), K::Latin1));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(os::ChosenEncoding(File(std::to_string(i)))) << i;
    // File 3 is the oldest that still fits and made - 1 the newest: both ends of the kept range.
    for (const size_t i : {size_t(3), made - 1})
        EXPECT_EQ(os::ChosenEncoding(File(std::to_string(i))), K::Latin1) << i;
    EXPECT_EQ(FileContent(ChoicesFile()).count('\n'), qsizetype(os::MaxEncodingChoices));
}

TEST_F(EncodingChoices, PathsWithOddBytesAreKeptExactly)
{
    // A line feed and a tab are the separators of the choices file, so they must be escaped in a
    // path. "100%25 real" and "%0A" already look like escapes and come back unchanged only if the
    // percent sign is escaped as well.
    const std::string names[] = {"two\nlines", "tab\there", "100%25 real", "caf\xE9 not UTF-8", "%0A"};
    for (const std::string& name : names)
        ASSERT_TRUE(os::KeepEncodingChoice(File(name), K::Utf32LE)) << name;
    for (const std::string& name : names)
        EXPECT_EQ(os::ChosenEncoding(File(name)), K::Utf32LE) << name;
    // "two" would be found if the line feed in the first name ended its line, and "\n" if the name
    // "%0A" were decoded without having been encoded.
    EXPECT_FALSE(os::ChosenEncoding(File("two")));
    EXPECT_FALSE(os::ChosenEncoding(File("\n")));
    // Five names give five line feeds: the one inside "two\nlines" is not written raw.
    EXPECT_EQ(FileContent(ChoicesFile()).count('\n'), qsizetype(std::size(names)));
}

TEST_F(EncodingChoices, LinesThatDoNotReadAsAChoiceArePassedOver)
{
    const std::string good = "Latin-1\t" + File("good.txt");
    // In order: no tab, an unknown encoding, a name not accepted as a choice, an escape cut short,
    // an empty path, the one good line, and bytes with no tab. The good line stands after damage,
    // so reading must go on past a bad line.
    PutFile(ChoicesFile(), QByteArray::fromStdString("no tab here\nEBCDIC\t" + File("x.txt") + "\nUTF-8 with BOM\t"
                                                     + File("y.txt") + "\nLatin-1\t" + File("bad%4") + "\nLatin-1\t\n"
                                                     + good + "\n\xFF\xFE\n"));
    EXPECT_EQ(os::ChosenEncoding(File("good.txt")), K::Latin1);
    // Both "bad%4" and "bad" are asked for, since a lenient decoder could keep the broken escape
    // or drop it.
    for (const char* name : {"x.txt", "y.txt", "bad%4", "bad"})
        EXPECT_FALSE(os::ChosenEncoding(File(name))) << name;
    ASSERT_TRUE(os::KeepEncodingChoice(File("new.txt"), K::Utf16LE));
    // Writing puts down just what was read as choices, so the damaged lines are gone afterwards.
    EXPECT_EQ(FileContent(ChoicesFile()).toStdString(), "UTF-16 LE\t" + File("new.txt") + "\n" + good + "\n");
}

TEST_F(EncodingChoices, AFileFarTooLargeForChoicesIsNotRead)
{
    const std::string line = "Latin-1\t" + File("a.txt") + "\n";
    // The valid line comes first, before 17 MiB of filler, so it would be found if even the start
    // of the file were used.
    PutFile(ChoicesFile(), QByteArray::fromStdString(line) + QByteArray(17 << 20, 'x') + "\n");
    EXPECT_FALSE(os::ChosenEncoding(File("a.txt")));
    ASSERT_TRUE(os::KeepEncodingChoice(File("b.txt"), K::Latin1));
    // The oversized file counts as empty, so the next choice replaces it and neither a.txt nor the
    // filler is carried over.
    EXPECT_EQ(FileContent(ChoicesFile()).toStdString(), "Latin-1\t" + File("b.txt") + "\n");
}

TEST_F(EncodingChoices, AChoiceThatCannotBeWrittenSaysSo)
{
    // mkpath makes the parent folder as well, so the failure comes from the target itself and not
    // from a missing folder.
    ASSERT_TRUE(QDir().mkpath(ChoicesFile()));  // a folder where the file would be
    EXPECT_FALSE(os::KeepEncodingChoice(File("a.txt"), K::Latin1));
    EXPECT_FALSE(os::ChosenEncoding(File("a.txt")));
}

} // namespace

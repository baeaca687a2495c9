// Private-profile files read and written as the Windows private-profile functions do:
// hand-edited files, lines, keys and sections as those functions see them, writes that change
// only the lines they must and keep the file's mark, encoding and line breaks, texts that
// cannot be stored refused, and files too large or written when the disk fails left as they
// were.
#include "platform/os/PrivateProfile.h"

#include "tests/support/FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace os;

namespace {

class PrivateProfileFile : public ::testing::Test {
protected:
    std::string Path(const char* name = "settings.ini") const
    {
        return QFile::encodeName(FFolder.filePath(name)).toStdString();
    }
    void Put(std::string_view content, const char* name = "settings.ini") const
    {
        // WriteOnly truncates, so a test can call Put for one case after another at the same path.
        QFile file(FFolder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.data(), qint64(content.size()));
    }
    std::string Content(const char* name = "settings.ini") const
    {
        QFile file(FFolder.filePath(name));
        // "<missing>" keeps a file that cannot be opened apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }
    std::string Read(std::string_view section, std::string_view key) const
    {
        // The size counts a closing zero, so 257 returns at most 256 bytes. "<default>" shows that
        // no value was found, while "" is a value that is present and empty.
        return GetPrivateProfileString(section, key, "<default>", 257, Path());
    }

    QTemporaryDir FFolder;
};

// A file as a person edits it, and as another program leaves it.
constexpr std::string_view HandEdited =
    "; settings of two programs\r\n"
    "\r\n"
    "[Other Program]\r\n"
    "Colour=red\r\n"
    "\r\n"
    "  [ Text Preferences ]  \r\n"
    "INSERTMODE = True\r\n"
    "\tTabStops\t=\t 4,7 \r\n"
    "; the font\r\n"
    "FontName=\"Courier New\"\r\n"
    "Quoted='single'\r\n"
    "HalfQuoted=\"open\r\n"
    "Mixed=\"a'\r\n"
    "Empty=\r\n"
    "Equals=a=b\r\n"
    "no equals sign here\r\n"
    "=no key\r\n"
    "insertmode=second spelling\r\n"
    "\r\n"
    "[Last]\r\n"
    "Key=last\r\n";

} // namespace

TEST_F(PrivateProfileFile, HandEditedFileReadsAsTheWindowsFunctionsReadIt)
{
    Put(HandEdited);
    // Names match without regard to case or to blanks around them, and the first matching line
    // wins. A value loses its surrounding blanks and one pair of equal quotes: 'single' gives
    // single, but "open and "a' keep theirs because no matching pair encloses them. The split is
    // at the first equals sign, so Equals=a=b gives a=b.
    const struct {
        const char* Section;
        const char* Key;
        const char* Expected;
    } cases[] = {
        {"Text Preferences", "InsertMode", "True"},
        {"TEXT PREFERENCES", "insertmode", "True"},  // the first of two spellings counts
        {"  Text Preferences ", " TabStops ", "4,7"},
        {"Text Preferences", "FontName", "Courier New"},
        {"Text Preferences", "Quoted", "single"},
        {"Text Preferences", "HalfQuoted", "\"open"},
        {"Text Preferences", "Mixed", "\"a'"},
        {"Text Preferences", "Empty", ""},
        {"Text Preferences", "Equals", "a=b"},
        {"Text Preferences", "no equals sign here", "<default>"},
        {"Text Preferences", "; the font", "<default>"},
        {"Text Preferences", "Colour", "<default>"},
        {"Other Program", "colour", "red"},
        {"Last", "Key", "last"},
        {"Missing", "Key", "<default>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.Section, c.Key), c.Expected) << c.Section << " / " << c.Key;

    // Keys come in file order and in the file's own spelling. The second insertmode is left out as
    // a repeat, and the comment, the line without an equals sign and the line without a key are
    // not listed.
    EXPECT_EQ(GetPrivateProfileKeys("text preferences", Path()),
              (std::vector<std::string>{"INSERTMODE", "TabStops", "FontName", "Quoted",
                                        "HalfQuoted", "Mixed", "Empty", "Equals"}));
    EXPECT_TRUE(GetPrivateProfileKeys("Missing", Path()).empty());
    EXPECT_TRUE(PrivateProfileHasSection("text PREFERENCES", Path()));
    // The whole name has to match; the beginning of "Text Preferences" is not enough.
    EXPECT_FALSE(PrivateProfileHasSection("Text", Path()));
}

// UTF-16 text with its byte-order mark, from 8-bit text.
std::string Utf16(std::string_view text, bool littleEndian)
{
    // The mark gives the byte order: FF FE for little-endian, FE FF for big-endian.
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t c : QString::fromUtf8(text.data(), qsizetype(text.size())).toStdU16String()) {
        // For example U+00FC gives low FC and high 00, stored as FC 00 in little-endian and 00 FC
        // in big-endian.
        const char low = char(c & 0xFF), high = char(c >> 8);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

TEST_F(PrivateProfileFile, LinesReadAsTheWindowsFunctionsReadThem)
{
    using namespace std::string_literals;
    const struct {
        const char* What;
        // A std::string rather than a char pointer, because several of the files hold a zero byte,
        // at which a C string would end.
        std::string File;
        const char *Section, *Key, *Expected;
    } cases[] = {
        {"a bare line hides a later line of its key", "[S]\r\nkey\r\nkey=old\r\n", "S", "key", "<default>"},
        {"the mark at the start of the file", "\xEF\xBB\xBF[S]\r\nk=1\r\n", "S", "k", "1"},
        {"a mark inside the file is text", "[S]\r\nk=1\r\n\xEF\xBB\xBF[T]\r\nk=2\r\n", "T", "k", "<default>"},
        {"the line after such a mark stays in its section", "[S]\r\n\xEF\xBB\xBF[T]\r\nj=2\r\n", "S", "j", "2"},
        {"a line with an unclosed bracket is no key", "[S]\r\n[k=1\r\n", "S", "[k", "<default>"},
        {"nor a header", "[S]\r\n[T\r\nk=1\r\n", "S", "k", "1"},
        {"keys before the first header", "a=1\r\n[S]\r\na=2\r\n", "", "a", "1"},
        {"a header with the empty name comes later", "a=1\r\n[]\r\nb=2\r\n", "", "b", "<default>"},
        {"a value ends at a zero byte", "[S]\r\nk=ab\0cd\r\n"s, "S", "k", "ab"},
        {"so does a line", "[S]\r\nk2=2\0[T]\r\n"s, "S", "k2", "2"},
        {"quotes close before the zero byte", "[S]\r\nk=\"a b\"\0x\"\r\n"s, "S", "k", "a b"},
        {"a key before a zero byte", "[S]\r\nkey\0=1\r\nkey=2\r\n"s, "S", "key", "<default>"},
        {"a header before a zero byte", "[S]\0junk]\r\nk=1\r\n"s, "S", "k", "1"},
        {"Ctrl+Z around a key", "[S]\r\n\x1A" "k\x1A=1\r\n", "S", "k", "1"},
        {"around a value", "[S]\r\nk=\x1A" "1\x1A\r\n", "S", "k", "1"},
        {"around a section name", "[\x1AS\x1A]\r\nk=1\r\n", "S", "k", "1"},
        {"and before a header", "\x1A[S]\r\nk=1\r\n", "S", "k", "1"},
        {"UTF-16, little-endian", Utf16("[S]\r\nk=gr\xC3\xBCn\r\n", true), "S", "k", "gr\xC3\xBCn"},
        {"UTF-16, big-endian", Utf16("[S]\r\nk=gr\xC3\xBCn\r\n", false), "S", "k", "gr\xC3\xBCn"},
    };
    // Three rules explain most of the cases. The first line bearing the key decides, even if it
    // has no equals sign and so yields the default. A zero byte ends the line, so what follows it,
    // be it "=1" or "[T]", is not seen. Ctrl+Z counts as a blank and is trimmed at both ends. The
    // section with the empty name means the lines before the first header; a later "[]" does not
    // add to it.
    for (const auto& c : cases) {
        Put(c.File);
        EXPECT_EQ(Read(c.Section, c.Key), c.Expected) << c.What;
    }
}

TEST_F(PrivateProfileFile, KeysListAsTheWindowsFunctionsListThem)
{
    using namespace std::string_literals;
    using TKeys = std::vector<std::string>;
    const struct {
        const char* What;
        std::string File;
        TKeys Expected;
    } cases[] = {
        {"a bare key is not listed", "[S]\r\n K\r\n", {}},
        {"among keys", "[S]\r\na=1\r\nbare\r\nb=2\r\n", {"a", "b"}},
        {"a line with an unclosed bracket is skipped", "[S]\r\n[NoClose\r\nk=1\r\n", {"k"}},
        {"a key ends at a zero byte", "[S]\r\nk2=2\0more\r\nk\0=3\r\n"s, {"k2"}},
        {"Ctrl+Z around a key is cut", "[S]\r\n\x1A" "k\x1A=1\r\n", {"k"}},
    };
    // In the zero-byte case "k2=2" is complete before the zero and is listed, but the zero in
    // "k\0=3" comes before the equals sign, leaving a bare line.
    for (const auto& c : cases) {
        Put(c.File);
        EXPECT_EQ(GetPrivateProfileKeys("S", Path()), c.Expected) << c.What;
    }
}

TEST_F(PrivateProfileFile, WriteGoesOntoABareLineOfItsKey)
{
    Put("[S]\r\nkey\r\nkey=old\r\n");
    // The listed "key" comes from the second line, since a bare line is skipped by the listing
    // though it hides the value from a read.
    EXPECT_EQ(GetPrivateProfileKeys("S", Path()), std::vector<std::string>{"key"});
    ASSERT_TRUE(WritePrivateProfileString("S", "KEY", "new", Path()));
    // The value goes onto the first line bearing the key, which is the one a read stops at; had
    // "key=old" been changed instead, the bare line would still hide it. The file's spelling "key"
    // is kept although "KEY" was passed.
    EXPECT_EQ(Content(), "[S]\r\nkey=new\r\nkey=old\r\n");
    EXPECT_EQ(Read("S", "key"), "new");
}

TEST_F(PrivateProfileFile, WriteKeepsTheFilesMarkAndEncoding)
{
    Put("\xEF\xBB\xBF[S]\r\nk=1\r\n");
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", Path()));
    EXPECT_EQ(Content(), "\xEF\xBB\xBF[S]\r\nk=2\r\n");

    // Values are passed as UTF-8 and converted to the file's UTF-16 in the byte order its mark
    // gives. A lone FC byte is not UTF-8 and has no conversion, so that write is refused.
    for (const bool littleEndian : {true, false}) {
        Put(Utf16("[S]\r\nk=1\r\n", littleEndian));
        ASSERT_TRUE(WritePrivateProfileString("S", "k", "gr\xC3\xBCn", Path()));
        EXPECT_EQ(Content(), Utf16("[S]\r\nk=gr\xC3\xBCn\r\n", littleEndian)) << littleEndian;
        EXPECT_FALSE(WritePrivateProfileString("S", "k", "gr\xFCn", Path())) << "no UTF-8";
    }
}

TEST_F(PrivateProfileFile, WriteChangesOnlyTheLinesItMust)
{
    Put(HandEdited);
    ASSERT_TRUE(WritePrivateProfileString("text preferences", "tabstops", "8,16", Path()));
    ASSERT_TRUE(WritePrivateProfileString("Text Preferences", "NewKey", "new", Path()));
    ASSERT_TRUE(WritePrivateProfileString("Other Program", "Size", "3", Path()));
    ASSERT_TRUE(WritePrivateProfileString("New Section", "Key", "value", Path()));

    std::string expected(HandEdited);
    // The 17 characters replaced are the line without its line break. The rewritten line drops the
    // tabs and blanks around key and value but keeps the file's spelling "TabStops", not the
    // "tabstops" passed in.
    expected.replace(expected.find("\tTabStops\t=\t 4,7 "), 17, "TabStops=8,16");
    // A new key goes after the last line of its section that is not blank, so the empty line
    // before "[Last]" still separates the two. Size lands after Colour=red by the same rule.
    expected.replace(expected.find("insertmode=second spelling\r\n"), 28,
                     "insertmode=second spelling\r\nNewKey=new\r\n");
    expected.replace(expected.find("Colour=red\r\n"), 12, "Colour=red\r\nSize=3\r\n");
    // A new section is added at the end of the file, with no empty line put before it.
    expected += "[New Section]\r\nKey=value\r\n";
    EXPECT_EQ(Content(), expected);
}

TEST_F(PrivateProfileFile, WriteCreatesFileAndSection)
{
    // Neither the file nor the section exists yet; the second write then has to find the section
    // the first one made.
    ASSERT_TRUE(WritePrivateProfileString("Section", "Key", "value", Path()));
    ASSERT_TRUE(WritePrivateProfileString("Section", "Second", "", Path()));
    EXPECT_EQ(Content(), "[Section]\r\nKey=value\r\nSecond=\r\n");
    // An empty value is stored as "Second=" and read back as empty, not as the default.
    EXPECT_EQ(Read("Section", "Second"), "");
}

TEST_F(PrivateProfileFile, LineEndsOfEveryKindReadAndBecomeCrLf)
{
    // LF, CR and CR LF each end one line, and the last line has no end at all. After "y=2" the CR
    // LF counts once and the LF after it makes one empty line.
    Put("[A]\nx=1\ry=2\r\n\n[B]\rz=3");
    EXPECT_EQ(Read("A", "y"), "2");
    EXPECT_EQ(Read("B", "z"), "3");
    ASSERT_TRUE(WritePrivateProfileString("A", "x", "one", Path()));
    // Changing x rewrites the breaks of the whole file: the untouched lines get CR LF too, the
    // empty line stays, and the last line gains an end.
    EXPECT_EQ(Content(), "[A]\r\nx=one\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
}

TEST_F(PrivateProfileFile, ValueIsCutToTheBufferAndDefaultLosesTrailingBlanks)
{
    Put("[S]\r\nKey=abcdef\r\n");
    // The size includes the closing zero: 4 leaves room for "abc", 7 just fits the six characters,
    // and 0 has room for nothing.
    EXPECT_EQ(GetPrivateProfileString("S", "Key", "", 4, Path()), "abc");
    EXPECT_EQ(GetPrivateProfileString("S", "Key", "", 7, Path()), "abcdef");
    EXPECT_EQ(GetPrivateProfileString("S", "Key", "", 0, Path()), "");
    // The default loses its trailing blanks but keeps the leading one, and it is cut to the buffer
    // like a value: "default" at size 4 becomes "def".
    EXPECT_EQ(GetPrivateProfileString("S", "None", " dflt  ", 257, Path()), " dflt");
    EXPECT_EQ(GetPrivateProfileString("S", "None", "default", 4, Path()), "def");
}

TEST_F(PrivateProfileFile, ValuesThatWouldNotReadBackAreWrittenQuoted)
{
    // A read strips outer blanks and one pair of equal quotes, so " leading" written as it is
    // would come back as "leading" and "'single'" without its quotes. "plain" has to stay last,
    // because the check after the loop expects it in the file.
    for (std::string value : {" leading", "trailing\t", "\"quoted\"", "'single'", "\"", "a\"b",
                              "", "plain"}) {
        ASSERT_TRUE(WritePrivateProfileString("S", "Key", value, Path())) << value;
        EXPECT_EQ(Read("S", "Key"), value);
    }
    // The same line is rewritten each time, and a value that needs no quotes is stored without
    // them even after quoted ones.
    EXPECT_EQ(Content(), "[S]\r\nKey=plain\r\n");
}

TEST_F(PrivateProfileFile, TextsThatCannotBeStoredAreRefusedAndChangeNothing)
{
    Put("[S]\r\nKey=old\r\n");
    // Each of these would read back as something else. A line break would start a new line, a zero
    // byte would end it early, "K=ey" would split at its first equals sign into the key "K", and a
    // leading "[" or ";" would make a header-like line or a comment. A blank key and an empty
    // section name leave nothing to find the value by.
    const struct {
        // string_view carries an explicit length, so the nine bytes of "zero\0byte" arrive whole
        // instead of ending at the zero.
        std::string_view Section, Key, Value;
    } refused[] = {
        {"S", "Key", "two\r\nlines"},
        {"S", "Key", "line\nfeed"},
        {"S", "Key", std::string_view("zero\0byte", 9)},
        {"S", "Ke\ny", "v"},
        {"S", "K=ey", "v"},
        {"S", "[Key", "v"},
        {"S", ";Key", "v"},
        {"S", "  ", "v"},
        {"", "Key", "v"},
        {"S]\r\n[T", "Key", "v"},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(WritePrivateProfileString(r.Section, r.Key, r.Value, Path())) << r.Key;
    // Compared once after all the refusals, so a single one that touched the file would show.
    EXPECT_EQ(Content(), "[S]\r\nKey=old\r\n");
}

TEST_F(PrivateProfileFile, RepeatedSectionReadsFirstAndEraseRemovesAll)
{
    Put("[Top]\r\na=1\r\n[S]\r\nk=first\r\n[Mid]\r\nb=2\r\n[s]\r\nk=second\r\nonly=here\r\n");
    // "[S]" and "[s]" are the same section. Reading, listing and writing use its first block
    // alone, which is why the key "only" in the second is not found.
    EXPECT_EQ(Read("S", "k"), "first");
    EXPECT_EQ(Read("S", "only"), "<default>");
    EXPECT_EQ(GetPrivateProfileKeys("S", Path()), std::vector<std::string>{"k"});
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "new", Path()));
    EXPECT_EQ(Content(),
              "[Top]\r\na=1\r\n[S]\r\nk=new\r\n[Mid]\r\nb=2\r\n[s]\r\nk=second\r\nonly=here\r\n");

    // Both blocks have to go: with just the first removed, the second would become the first match
    // and its old values would come back.
    ASSERT_TRUE(ErasePrivateProfileSection("s", Path()));
    EXPECT_EQ(Content(), "[Top]\r\na=1\r\n[Mid]\r\nb=2\r\n");
    // Erasing a section that is not there counts as success and leaves the file as it is.
    EXPECT_TRUE(ErasePrivateProfileSection("Absent", Path()));
    EXPECT_EQ(Content(), "[Top]\r\na=1\r\n[Mid]\r\nb=2\r\n");
}

TEST_F(PrivateProfileFile, BadInputReadsWithoutHarmAndKeepsWhatItHolds)
{
    // Binary bytes, a line of a megabyte, a truncated last line, an unclosed section.
    std::string content("\x00\xFF\x01[\x80]\r\n", 8);
    // The long value is 1,048,576 bytes, and the last line, "cut=trunc", has no line end.
    content += "[S]\r\nlong=" + std::string(1 << 20, 'x') + "\r\n[unclosed\r\nk=v\r\ncut=trunc";
    Put(content);
    // The 257-byte buffer cuts the value to 256; the next check passes a 2 MiB buffer and gets the
    // whole megabyte.
    EXPECT_EQ(Read("S", "long"), std::string(256, 'x'));
    EXPECT_EQ(GetPrivateProfileString("S", "long", "", 2 << 20, Path()).size(), 1u << 20);
    EXPECT_EQ(Read("S", "k"), "v");  // "[unclosed" is no header but a bare key
    EXPECT_EQ(Read("S", "cut"), "trunc");
    EXPECT_EQ(Read("\x80", "x"), "<default>");

    ASSERT_TRUE(WritePrivateProfileString("S", "k", "w", Path()));
    std::string expected = content;
    expected.replace(expected.find("k=v"), 3, "k=w");
    // The write touches one line: the binary bytes of the first line, even those after its zero
    // byte, are kept, and the unfinished last line gains a CR LF.
    EXPECT_EQ(Content(), expected + "\r\n");
}

TEST_F(PrivateProfileFile, FileTooLargeIsNotReadAndNeverReplaced)
{
    {
        QFile file(QString::fromStdString(Path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[S]\r\nk=v\r\n");
        // Growing the file by resize reaches one byte over the limit without writing that much
        // data.
        ASSERT_TRUE(file.resize(TPrivateProfile::MaxFileSize + 1));
    }
    // The section and key stand in the first ten bytes, so the default shows that a file over the
    // limit is not read even in part.
    EXPECT_EQ(Read("S", "k"), "<default>");
    // The write has to fail here: going on as if the file were empty would replace it with the one
    // new key.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "w", Path()));
    EXPECT_FALSE(ErasePrivateProfileSection("S", Path()));
    QFile file(QString::fromStdString(Path()));
    EXPECT_EQ(file.size(), TPrivateProfile::MaxFileSize + 1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // "[S]\r\n" and "k=v\r\n" are five bytes each, so ten bytes cover all that was written at the
    // start.
    EXPECT_EQ(file.read(10), "[S]\r\nk=v\r\n");
}

TEST_F(PrivateProfileFile, FailedWriteLeavesTheOldFileAndIsReported)
{
    Put("[S]\r\nk=old\r\n");
    // A write makes a missing file but not a missing folder.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", Path("missing/settings.ini")));
    // Set after Put, whose 12 bytes would not fit in 4 either. It holds to the end of the test, so
    // changing a key and adding a section both run into it.
    const TFileSizeLimit limit(4);  // as a full disk
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "new", Path()));
    EXPECT_FALSE(WritePrivateProfileString("T", "k", "v", Path()));
    EXPECT_EQ(Content(), "[S]\r\nk=old\r\n");
}

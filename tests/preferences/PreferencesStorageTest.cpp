/*
 * Checks how the shared preferences travel to and from an INI-style settings file, using real
 * files in temporary folders. The tests either put text in the file, read it and look at the
 * shared object, or write the object and look at the text. The shared object and the settings file
 * name are process-wide, so the fixture sets both up and takes both down around each test. Reading
 * changes the object in place, so what it held before matters wherever a key is missing or empty.
 */
#include "preferences/PreferencesStorage.h"

#include "PreferencesFixtures.h"
#include "platform/os/PrivateProfile.h"
#include "tests/support/ConfigHome.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

using namespace preferences;

namespace {

class PreferencesFile : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no test works on a settings
    // file outside FFolder.
    void SetUp() override
    {
        CreateSharedPreferences();
        ASSERT_TRUE(SetSettingsFileName(Path()));
    }
    void TearDown() override
    {
        // The fixture's folder is deleted after TearDown, so the process-wide name must not go on
        // pointing into it.
        SetSettingsFileName("");
        FreeSharedPreferences();
    }
    std::string Path() const
    {
        return QFile::encodeName(FFolder.filePath(SettingsFileLeafName)).toStdString();
    }
    // Replaces the whole file, as WriteOnly truncates. The file is closed on return, so the bytes
    // are on hand for the next read.
    void Put(const std::string& content) const
    {
        QFile file(FFolder.filePath(SettingsFileLeafName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.data(), qint64(content.size()));
    }
    std::string Content() const
    {
        QFile file(FFolder.filePath(SettingsFileLeafName));
        // The marker keeps a file that cannot be opened apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }
    // Reads a file whose "Text Preferences" hold the one key, into the defaults.
    TTextEditorPreferences& ReadWith(const std::string& key, const std::string& value)
    {
        Put("[Text Preferences]\r\n" + key + "=" + value + "\r\n");
        // Without this reset, a value read in the previous case would stay when the next one is
        // empty.
        SharedPreferences().SetDefaults();
        ReadPreferences();
        // This is the shared object itself, not a copy: the next call changes what the reference
        // shows.
        return SharedPreferences();
    }

    QTemporaryDir FFolder;
};

// Compared with the file as an ordered list, so order and spelling both count,
// UnseSyntaxHighlighting included.
const std::vector<std::string> StoredKeys = {
    "InsertMode", "AutoIndentMode", "SmartTab", "BackspaceUnindents", "ShowLineNumbers",
    "GroupUndo", "CursorBeyondEOF", "CursorBeyondEOL", "PersistentBlocks", "OverwriteBlocks",
    "DoubleClickLine", "FindTextAtCursor", "UnseSyntaxHighlighting", "OverwriteCursorAsBlock",
    "UseTabCharacter", "CursorOnTabs", "OptimalFill", "DisableDragging", "UseSpecialSymbols",
    "WindowColor", "BlockIndent", "TabStops", "WordWrap", "WrapAtMargin", "VisibleMargin",
    "MarginWidth", "PrintHeader", "PrintLineNumbers", "PrintSyntax", "PrintInColour",
    "ShowPrintProgress", "WrapLinesForPrinting", "PrintIndent", "FallbackEncoding", "FontColor", "FontHeight",
    "FontName", "FontPitch", "FontSize", "FontBold", "FontItalic", "FontUnderline",
    "FontStrikeOut"};

} // namespace

TEST_F(PreferencesFile, DefaultsAreWrittenAsAllKeysInOrder)
{
    ASSERT_TRUE(WritePreferences());
    const os::TPrivateProfile file = os::TPrivateProfile::Load(Path());
    EXPECT_EQ(file.Keys(PreferencesSection), StoredKeys);
    // Colours are stored as signed decimals with red in the low byte: 15269887 is 0xE8FFFF, and
    // -2147483640 is 0x80000008 with its top bit taken as the sign.
    const struct {
        const char* Key;
        const char* Value;
    } values[] = {{"InsertMode", "True"}, {"SmartTab", "False"}, {"PrintIndent", "0.00"},
                  {"TabStops", "4,7"}, {"FontName", "Courier New"}, {"FontSize", "10"},
                  {"FontHeight", "-13"}, {"FontPitch", "0"}, {"WindowColor", "15269887"},
                  {"FontColor", "-2147483640"}, {"MarginWidth", "80"},
                  {"FallbackEncoding", "Windows-1252"}};
    for (const auto& v : values)
        EXPECT_EQ(file.Value(PreferencesSection, v.Key), v.Value) << v.Key;
    // nullopt means that the key is absent, which an empty value would not show.
    EXPECT_EQ(file.Value(PreferencesSection, "KeyMapping"), std::nullopt);
}

TEST_F(PreferencesFile, EveryFieldSurvivesWriteAndRead)
{
    for (const bool changed : {false, true}) {
        TTextEditorPreferences expected;
        if (changed)
            ChangeEveryField(expected);
        SharedPreferences().Assign(expected);
        ASSERT_TRUE(WritePreferences());
        SharedPreferences().SetDefaults();
        // The object must differ from the file before the read, or a key that is never read would
        // go unnoticed. The changed pass starts from the defaults, the unchanged pass from the
        // changed values.
        if (!changed)
            ChangeEveryField(SharedPreferences());
        ReadPreferences();
        EXPECT_TRUE(SharedPreferences() == expected) << "changed " << changed;
    }
}

TEST_F(PreferencesFile, BooleansReadTrueWhenTheyHoldTrueAnywhere)
{
    const struct {
        const char* Value;
        bool Expected;
    } cases[] = {{"True", true}, {"true", true}, {"  TRUE  ", true}, {"\"tRuE\"", true},
                 {"untrue", true}, {"False", false}, {"yes", false}, {"1", false},
                 {"T", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadWith("SmartTab", c.Value).SmartTab, c.Expected) << c.Value;
    EXPECT_TRUE(ReadWith("InsertMode", "").InsertMode);  // empty: the value stays
    // InsertMode is on by default, so this shows that text without "true" turns a flag off and
    // does not merely leave it alone.
    EXPECT_FALSE(ReadWith("InsertMode", "yes").InsertMode);
}

TEST_F(PreferencesFile, IntegersReadWithTheRuntimeConversionAndItsLeadingNumber)
{
    // A leading number counts and the rest is dropped: "3.7" gives 3. Text without one gives 0,
    // while an empty value leaves the default 80.
    const struct {
        const char* Value;
        int32_t Expected;
    } cases[] = {{"12", 12}, {" -5", -5}, {"$1F", 31}, {"0x10", 16}, {"12x", 12},
                 {"3.7", 3}, {"abc", 0}, {"", 80}, {"-2147483648", INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadWith("MarginWidth", c.Value).MarginWidth, c.Expected) << c.Value;

    // Only the low byte counts: 258 - 256 = 2, which is fpFixed.
    EXPECT_EQ(ReadWith("FontPitch", "258").Font.Pitch, graphics::TFontPitch::fpFixed);
    EXPECT_EQ(ReadWith("FontPitch", "1").Font.Pitch, graphics::TFontPitch::fpVariable);
    // 7 fits a byte but names no pitch, so the default pitch is used.
    EXPECT_EQ(ReadWith("FontPitch", "7").Font.Pitch, graphics::TFontPitch::fpDefault);
    EXPECT_EQ(ReadWith("WindowColor", "-2147483643").WindowColor, graphics::clWindow);
    EXPECT_EQ(ReadWith("PrintIndent", "0.5").PrintIndent, 0.5);
    EXPECT_EQ(ReadWith("PrintIndent", "half").PrintIndent, 0.0);
    // Texts are cut to 255 characters.
    EXPECT_EQ(ReadWith("TabStops", std::string(300, '4')).TabStops, std::string(255, '4'));
}

TEST_F(PreferencesFile, FontSizeWinsOverHeightAndStylesAreReplaced)
{
    Put("[Text Preferences]\r\nFontHeight=-40\r\nFontSize=12\r\nFontItalic=True\r\n");
    // Bold is set but not in the file; it must be gone after the read, leaving italic alone.
    SharedPreferences().Font.Style = graphics::fsBold;
    ReadPreferences();
    EXPECT_EQ(SharedPreferences().Font.Size(), 12);
    EXPECT_EQ(SharedPreferences().Font.Style, graphics::fsItalic);

    // With no FontSize key the height takes effect, replacing the one that size 12 left behind.
    Put("[Text Preferences]\r\nFontHeight=-40\r\n");
    ReadPreferences();
    EXPECT_EQ(SharedPreferences().Font.Height, -40);
}

TEST_F(PreferencesFile, OlderSectionSetsItsSevenPreferencesAndTheFont)
{
    // The last four keys, from TabStops on, are not among those taken from this section; the
    // checks at the end expect their defaults.
    Put("[TextEditorPreferences]\r\nInsertMode=False\r\nAutoIndentMode=False\r\n"
        "BackspaceUnindents=False\r\nOverwriteBlocks=False\r\nSyntaxHighlight=False\r\n"
        "GroupUndo=False\r\nWindowColor=255\r\nFontName=Fixed\r\nFontSize=14\r\n"
        "FontColor=65280\r\nFontPitch=2\r\nFontBold=True\r\nTabStops=9\r\nMarginWidth=7\r\n"
        "PrintHeader=False\r\nSmartTab=True\r\n");
    TTextEditorPreferences& p = SharedPreferences();
    p.Font.Style = graphics::fsUnderline;
    ReadPreferences();
    EXPECT_FALSE(p.InsertMode || p.AutoIndentMode || p.BackspaceUnindents || p.OverwriteBlocks
                 || p.UseSyntaxHighlighting || p.GroupUndo);
    // 255 is 0x0000FF, red in the low byte; 65280 below is 0x00FF00, the green byte.
    EXPECT_EQ(p.WindowColor, graphics::clRed);
    EXPECT_EQ(p.Font.Name, "Fixed");
    EXPECT_EQ(p.Font.Size(), 14);
    EXPECT_EQ(p.Font.Color, graphics::clLime);
    EXPECT_EQ(p.Font.Pitch, graphics::TFontPitch::fpFixed);
    EXPECT_EQ(p.Font.Style, graphics::fsUnderline | graphics::fsBold);  // added, not replaced
    EXPECT_EQ(p.TabStops, "4,7");
    EXPECT_EQ(p.MarginWidth, 80);
    EXPECT_TRUE(p.PrintHeader);
    EXPECT_FALSE(p.SmartTab);
}

TEST_F(PreferencesFile, WithBothSectionsOnlyTheCurrentOneIsRead)
{
    // The current section lacks InsertMode and FontName, yet the older one does not fill them in:
    // it counts only when the current section is absent.
    Put("[TextEditorPreferences]\r\nInsertMode=False\r\nFontName=Old\r\n"
        "[Text Preferences]\r\nMarginWidth=99\r\n");
    ReadPreferences();
    EXPECT_TRUE(SharedPreferences().InsertMode);
    EXPECT_EQ(SharedPreferences().Font.Name, "Courier New");
    EXPECT_EQ(SharedPreferences().MarginWidth, 99);
}

TEST_F(PreferencesFile, WriteKeepsWhatElseTheFileHolds)
{
    const std::string others = "; kept\r\n[Other]\r\nk = v\r\n\r\n";
    // Section and key match in any letter case and keep their spelling. Only the value's line is
    // rewritten, the unknown key Own stays, and missing keys follow the existing ones.
    Put(others + "[text preferences]\r\n; about margins\r\nmarginwidth = 3\r\nOwn=1\r\n");
    SharedPreferences().MarginWidth = 64;
    ASSERT_TRUE(WritePreferences());
    const std::string content = Content();
    EXPECT_EQ(content.substr(0, others.size()), others);
    EXPECT_NE(content.find("[text preferences]\r\n; about margins\r\nmarginwidth=64\r\nOwn=1\r\n"
                           "InsertMode=True\r\n"),
              std::string::npos);
}

TEST_F(PreferencesFile, SettingsPathLongerThanAShortTextIsRefused)
{
    // The slash makes this 256 characters, one too many; the 255-character cut at the end is
    // accepted.
    const std::string longPath = "/" + std::string(255, 'p');
    EXPECT_FALSE(SetSettingsFileName(longPath));
    // A refused name also drops the path given in SetUp, so the writes below have no file and
    // report failure.
    EXPECT_EQ(SettingsFileName(), "");
    EXPECT_FALSE(WritePreferences());
    EXPECT_FALSE(WriteProfileString(PreferencesSection, "Key", "value"));
    EXPECT_TRUE(SetSettingsFileName(longPath.substr(0, 255)));
}

TEST_F(PreferencesFile, FailedWriteKeepsTheOldFileAndSaysSo)
{
    Put("[Text Preferences]\r\nMarginWidth=3\r\n");
    // Set after Put, whose 35 bytes would not fit either. The old content can only survive if a
    // write does not truncate the file in place.
    const TFileSizeLimit limit(8);  // as a full disk
    EXPECT_FALSE(WritePreferences());
    EXPECT_FALSE(WriteProfileInteger(PreferencesSection, "MarginWidth", 4));
    EXPECT_EQ(Content(), "[Text Preferences]\r\nMarginWidth=3\r\n");
}

TEST_F(PreferencesFile, PrimitivesWriteTheirFormats)
{
    ASSERT_TRUE(WriteProfileBoolean("S", "B", true));
    ASSERT_TRUE(WriteProfileInteger("S", "I", -12));
    ASSERT_TRUE(WriteProfileByte("S", "Y", 200));
    ASSERT_TRUE(WriteProfileReal("S", "R", 0.5));
    ASSERT_TRUE(WriteProfileString("S", "T", "text"));
    // Keys stand in the order of the calls, and the real gets two decimals.
    EXPECT_EQ(Content(), "[S]\r\nB=True\r\nI=-12\r\nY=200\r\nR=0.50\r\nT=text\r\n");
    EXPECT_TRUE(ReadProfileBoolean("S", "B", false));
    EXPECT_EQ(ReadProfileInteger("S", "I", 0), -12);
    EXPECT_EQ(ReadProfileByte("S", "Y", 0), 200);
    EXPECT_EQ(ReadProfileReal("S", "R", 0), 0.5);
    EXPECT_EQ(ReadProfileString("S", "T", ""), "text");
    EXPECT_EQ(ReadProfileString("S", "Missing", "dflt"), "dflt");
}

TEST_F(PreferencesFile, ModuleStartReadsTheFileInTheMakersFolder)
{
    // Optional, so that the test can end the temporary settings folder before its own end.
    std::optional<TConfigHome> home(std::in_place);
    home->WriteFile(SettingsFileLeafName, "[Text Preferences]\r\nMarginWidth=42\r\n");
    // Replaces the name from SetUp and reads the preferences too: 42 arrives without a call to
    // ReadPreferences.
    EXPECT_TRUE(OpenSettingsFile());
    // Taken while the object exists; the reset then restores the environment and deletes the
    // folder, but the stored name must remain.
    const QString file = home->Path(SettingsFileLeafName);
    home.reset();
    EXPECT_EQ(SettingsFileName(), QFile::encodeName(file).toStdString());
    EXPECT_EQ(SharedPreferences().MarginWidth, 42);
}

namespace {

// The bytes that this process has read through the kernel so far, when the system tells.
std::optional<uint64_t> BytesReadByThisProcess()
{
    // Each line is a name with its colon and a number, so the stream splits it into the two.
    // Without this file the loop never starts and the result is nullopt.
    std::ifstream io("/proc/self/io");
    std::string name;
    uint64_t value = 0;
    while (io >> name >> value)
        if (name == "rchar:")
            return value;
    return std::nullopt;
}

} // namespace

TEST_F(PreferencesFile, ReadingThePreferencesReadsTheFileOnce)
{
    // A settings file of 2 MB, most of it another program's section.
    std::string content = "[Other Program]\r\n";
    for (int i = 0; content.size() < (2u << 20); ++i)
        content += "Key" + std::to_string(i) + "=" + std::string(64, 'v') + "\r\n";
    // Placed last, so a reader has to get through the whole file to find it.
    content += "[Text Preferences]\r\nInsertMode=False\r\nBlockIndent=7\r\n";
    Put(content);
    SharedPreferences().SetDefaults();
    const std::optional<uint64_t> before = BytesReadByThisProcess();
    if (!before)
        GTEST_SKIP() << "this system does not count the bytes a process reads";
    ReadPreferences();
    const uint64_t read = *BytesReadByThisProcess() - *before;
    EXPECT_FALSE(SharedPreferences().InsertMode);
    EXPECT_EQ(SharedPreferences().BlockIndent, 7);
    // One pass reads about the file's size, and the margin covers small extras such as reading the
    // counter itself. A second full pass would reach the limit and fail.
    EXPECT_LT(read, 2 * content.size()) << "the file was read " << double(read) / double(content.size()) << " times";
}

/*
 * Builds recent-expression lists over a temporary folder and checks what they load, hold and write
 * back. A list reads its module's file when constructed and saves when destroyed, so several tests
 * keep the list in an inner block and look at the file or the registry only after that block ends.
 * Index 0 is a fixed entry that is counted but gets no key of its own, so a stored count is one
 * more than the number of stored expressions.
 */
#include "host_runtime/Rt_RecentExpressions.h"

#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using rt::TRecentExpressionList;

namespace {

// The maker's folder and the registry in a folder of the test's own.
class RecentExpressions : public ::testing::Test {
protected:
    // Must run before a list is constructed, since the list looks up its folders then. GoogleTest
    // makes a new fixture for each test, so each one starts with an empty folder.
    void SetUp() override
    {
        // Kept apart from the value because qgetenv returns an empty array both for an unset
        // variable and for one set to nothing.
        FHadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        FConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FFolder.filePath("config")));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FFolder.filePath("registry"));
    }
    void TearDown() override
    {
        if (FHadConfigHome)
            qputenv("XDG_CONFIG_HOME", FConfigHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    QString UserFile(const QString& module = "Test") const
    {
        return FFolder.filePath("config/Corvane/" + module + "RecentFilters.Txt");
    }
    // Returns void because ASSERT_TRUE needs that. The file is closed, and so flushed, when the
    // helper returns, which lets a list built next read the whole content.
    void PutUserFile(const QByteArray& content, const QString& module = "Test") const
    {
        QDir().mkpath(FFolder.filePath("config/Corvane"));
        QFile file(UserFile(module));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray UserFileContent(const QString& module = "Test") const
    {
        QFile file(UserFile(module));
        // The marker keeps an absent file distinct from an empty one in a failed comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : "<missing>";
    }
    // Gives an invalid QVariant for an absent key, which is how a test can tell "not written" from
    // "written empty".
    QVariant Registry(const QString& module, const QString& key) const
    {
        QSettings registry(QSettings::NativeFormat, QSettings::UserScope, "Corvane", "Orvanta");
        return registry.value("Recent " + module + " Filter Expressions/" + key);
    }
    // Starts at index 1 to leave out the fixed entry, so expected values name just the stored
    // expressions.
    static std::vector<std::pair<std::string, std::string>> Entries(const TRecentExpressionList& list)
    {
        std::vector<std::pair<std::string, std::string>> entries;
        for (int32_t i = 1; i < list.Count(); ++i)
            entries.emplace_back(list.GetExpression(i)->Expression, list.GetExpression(i)->Description);
        return entries;
    }

    QTemporaryDir FFolder;
    bool FHadConfigHome = false;
    QByteArray FConfigHome;
};

// Keeps one pointer per call, so a test can check both how often it was told and by which list.
class RecordingListener : public rt::TRecentExpressionListener {
public:
    void RecentExpressionsChanged(TRecentExpressionList& sender) override { Senders.push_back(&sender); }
    std::vector<TRecentExpressionList*> Senders;
};

} // namespace

// A bar is doubled and a line break becomes a single bar. When a bar, another break or a semicolon
// follows the break, a semicolon is put between them: "a\r\n|b" gives "a|;||b". Without it the
// result would be "a|||b", which already stands for "a|\r\nb".
TEST(RecentExpressionEncoding, BarsAndLineBreaksFitOnOneLine)
{
    using enum rt::TExpressionEncoding;
    const struct {
        const char* Expression;
        const char* Encoded;
    } cases[] = {
        {"a|b", "a||b"}, {"one\r\ntwo", "one|two"}, {"a|\r\nb", "a|||b"}, {"||", "||||"},
        {"plain", "plain"}, {"", ""}, {"end\r\n", "end|"},
        // What the original encoding cannot tell apart.
        {"a\r\n|b", "a|;||b"}, {"a\r\n\r\nb", "a|;|b"}, {"\r\n;", "|;;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::EncodeExpression(c.Expression), c.Encoded) << c.Expression;
        EXPECT_EQ(rt::DecodeExpression(c.Encoded, Unambiguous), c.Expression) << c.Encoded;
    }
    // A lone LF or CR is encoded like CR LF, so decoding cannot bring it back; that is why this
    // text is not in the round-trip table.
    EXPECT_EQ(rt::EncodeExpression("lf\nand\rcr"), "lf|and|cr");

    // Files without the mark read as they always did.
    EXPECT_EQ(rt::DecodeExpression("a|||b", Original), "a|\r\nb");
    // In this encoding the semicolon is ordinary text and stays; the unambiguous decoder would
    // drop it as a separator.
    EXPECT_EQ(rt::DecodeExpression("a|;b", Original), "a\r\n;b");
    EXPECT_EQ(rt::DecodeExpression("a||", Original), "a|");
    EXPECT_EQ(rt::DecodeExpression("a|", Original), "a\r\n");
}

TEST_F(RecentExpressions, FileInTheOriginalEncodingReadsAsBefore)
{
    // There is no ExpressionEncoding key, which selects the original encoding. "x|;y|||z" then
    // reads as x, break, ";y", bar, break, z.
    PutUserFile("[Recent Test Filter Expressions]\r\nNewFileFormat=True\r\n"
                "RecentExpressionCount=2\r\nRecentExpression2=x|;y|||z\r\n");
    TRecentExpressionList list("Test");
    EXPECT_EQ(list.GetExpression(1)->Expression, "x\r\n;y|\r\nz");
}

TEST_F(RecentExpressions, WithoutFilesOnlyTheFixedEntryIsSaved)
{
    {
        TRecentExpressionList list("Test");
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.GetExpression(0)->Expression, "");
        EXPECT_EQ(list.GetExpression(0)->Description, "(All)");
        EXPECT_EQ(list.GetExpression(0)->Fixed, 1);
        // An index outside the list gives a null pointer rather than an error.
        EXPECT_EQ(list.GetExpression(1), nullptr);
        EXPECT_EQ(list.GetExpression(-1), nullptr);
    }
    // The count of 1 is the fixed entry alone, for which no expression key is written.
    EXPECT_EQ(UserFileContent(), "[Recent Test Filter Expressions]\r\nNewFileFormat=True\r\n"
                                 "RecentExpressionCount=1\r\nExpressionEncoding=2\r\n");
    EXPECT_EQ(Registry("Test", "NewFileFormat").toString(), "True");
    EXPECT_EQ(Registry("Test", "RecentExpressionCount").toString(), "1");
}

TEST_F(RecentExpressions, SavedListNumbersItsKeysFromTwo)
{
    {
        TRecentExpressionList list("Test");
        list.AddExpression("alpha", "first");
        // An empty expression is refused even with a description, so the count below is 4: the
        // fixed entry and three others. An empty description is accepted and still gets its key.
        list.AddExpression("", "ignored");
        list.AddExpression("beta", "");
        list.AddExpression("gamma", "third");
    }
    EXPECT_EQ(UserFileContent(), "[Recent Test Filter Expressions]\r\nNewFileFormat=True\r\n"
                                 "RecentExpressionCount=4\r\nExpressionEncoding=2\r\n"
                                 "RecentExpression2=alpha\r\nRecentDescription2=first\r\n"
                                 "RecentExpression3=beta\r\nRecentDescription3=\r\n"
                                 "RecentExpression4=gamma\r\nRecentDescription4=third\r\n");
    EXPECT_EQ(Registry("Test", "RecentExpressionCount").toString(), "4");
    EXPECT_EQ(Registry("Test", "RecentExpression4").toString(), "gamma");
    // Index i is stored under number i + 1, so number 1 would belong to the fixed entry and is
    // left out.
    EXPECT_FALSE(Registry("Test", "RecentExpression1").isValid());
}

TEST_F(RecentExpressions, ExpressionsWithBarsAndLineBreaksComeBackUnchanged)
{
    // Besides bars and breaks, these rows hold outer blanks, quotes and an equals sign, which
    // readers of INI files often strip or interpret.
    const std::vector<std::pair<std::string, std::string>> saved = {
        {"first line\r\nsecond | line", "two lines"},
        {"bar before break|\r\nnext", "| in a = description"},
        {"||\r\n|", "\"quoted\""},
        {"  blanks around  ", "  kept  "},
        {"\"quoted\"", ""},
        {"ends with a break\r\n", "x"},
        {"empty line\r\n\r\nbelow", ""},
        {"line\r\n|starting with a bar", ""},
        {"line\r\n;starting with a semicolon", ""},
    };
    {
        TRecentExpressionList list("Test");
        for (const auto& [expression, description] : saved)
            list.AddExpression(expression, description);
    }
    // The first list has been destroyed by now, so its entries are on disk.
    TRecentExpressionList reloaded("Test");
    EXPECT_EQ(Entries(reloaded), saved);
}

TEST_F(RecentExpressions, HundredAndFirstEntryIsDiscarded)
{
    TRecentExpressionList list("Test");
    for (int i = 1; i <= 105; ++i)
        list.AddExpression("e" + std::to_string(i), "");
    ASSERT_EQ(list.Count(), TRecentExpressionList::MaxCount);
    // Index 99 holding "e99" shows that additions go to the end after the fixed entry, and that
    // later ones do not push out earlier ones.
    EXPECT_EQ(list.GetExpression(99)->Expression, "e99");
}

TEST_F(RecentExpressions, OldFormatFileLosesItsUnterminatedLastBlock)
{
    // In the old format an empty line ends a block, and lines may end in LF or CR LF. The second
    // empty line after "two b" adds no entry, a line of two blanks is a block of its own, and
    // "last block" is dropped because no empty line follows it.
    PutUserFile("one\r\n\r\ntwo a\ntwo b\n\n\n  \r\n\r\nlast block\r\n");
    {
        TRecentExpressionList list("Test");
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"one", ""}, {"two a\r\ntwo b", ""}, {"  ", ""}};
        EXPECT_EQ(Entries(list), expected);
    }
    EXPECT_TRUE(UserFileContent().contains("NewFileFormat=True\r\nRecentExpressionCount=4\r\n"));
    // The file now carries the new format's mark, so this load takes the other reading path and
    // must find the same number of entries.
    TRecentExpressionList rewritten("Test");
    EXPECT_EQ(rewritten.Count(), 4);
}

TEST_F(RecentExpressions, HandEditedCountAndKeysAreReadInOrderOfTheirNumbers)
{
    // Section, key names and the True value match without regard to case, and blanks around the
    // equals sign are ignored. Numbers 3 and 900 are read in numeric order despite their order in
    // the file; "02" and "4x" are not accepted as numbers, and the empty expression 5 is skipped.
    // The huge count is only an upper bound.
    PutUserFile("[recent test filter expressions]\r\nnewfileformat = TRUE\r\n"
                "RecentExpressionCount=2000000000\r\n"
                "RecentExpression900=late\r\nRecentExpression3=early|two\r\n"
                "RecentDescription3=described\r\nRecentExpression02=not a number\r\n"
                "recentexpression5=\r\nRecentExpression4x=junk\r\n");
    TRecentExpressionList list("Test");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"early\r\ntwo", "described"}, {"late", ""}};
    EXPECT_EQ(Entries(list), expected);
}

TEST_F(RecentExpressions, CountBeyondTheKeysHeldReadsOnlyThoseNumberedUpToIt)
{
    // The count limits the key number, not the quantity read: with 3, keys 2 and 3 are taken and
    // key 4 is left.
    PutUserFile("[Recent Test Filter Expressions]\r\nNewFileFormat=True\r\n"
                "RecentExpressionCount=3\r\nRecentExpression2=b\r\nRecentExpression3=c\r\n"
                "RecentExpression4=beyond\r\n");
    TRecentExpressionList list("Test");
    EXPECT_EQ(Entries(list), (std::vector<std::pair<std::string, std::string>>{{"b", ""}, {"c", ""}}));
}

TEST_F(RecentExpressions, ExampleFileOfTheHostFillsAFirstList)
{
    {
        // No user file exists for this module, so the entries come from an example file instead.
        // They are then saved as the user's own.
        TRecentExpressionList list("Norvik");
        ASSERT_GT(list.Count(), 1);
        EXPECT_EQ(list.GetExpression(1)->Expression, "TODO");
    }
    EXPECT_TRUE(UserFileContent("Norvik").contains("RecentExpression2=TODO\r\n"));
}

TEST_F(RecentExpressions, MovesTellTheListenersAndTheFixedEntryStaysFirst)
{
    TRecentExpressionList list("Test");
    for (const char* e : {"a", "b", "c"})
        list.AddExpression(e, "");
    RecordingListener listener;
    list.AddListener(&listener);
    // Takes the entry out and inserts it at the target: a, b, c becomes c, a, b.
    list.MoveExpression(3, 1);
    EXPECT_EQ(Entries(list), (std::vector<std::pair<std::string, std::string>>{{"c", ""}, {"a", ""}, {"b", ""}}));
    EXPECT_EQ(listener.Senders, std::vector<TRecentExpressionList*>{&list});
    // Moves from or to the fixed entry, past the last index 3, or onto the same place are ignored
    // and not announced.
    for (const auto& [from, to] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{1, 4}, std::pair{2, 2}})
        list.MoveExpression(from, to);
    EXPECT_EQ(listener.Senders.size(), 1u);
    // Deleting the fixed entry or index 4, one past the end, does nothing; index 2 then removes
    // "a" from c, a, b.
    list.DeleteExpression(0);
    list.DeleteExpression(4);
    list.DeleteExpression(2);
    EXPECT_EQ(Entries(list), (std::vector<std::pair<std::string, std::string>>{{"c", ""}, {"b", ""}}));
    EXPECT_EQ(list.GetExpression(0)->Description, "(All)");
    list.RemoveListener(&listener);
    list.MoveExpression(1, 2);
    // The total of 1 also covers the deletion of index 2, made while the listener was still
    // attached: deletions do not call it.
    EXPECT_EQ(listener.Senders.size(), 1u);
}

TEST_F(RecentExpressions, FailedSaveKeepsTheOldFileAndSaysSo)
{
    PutUserFile("[Recent Test Filter Expressions]\r\nNewFileFormat=True\r\nRecentExpressionCount=1\r\n");
    const QByteArray old = UserFileContent();
    // Held by pointer so that it can be destroyed while the limit is in force. As a plain local it
    // would outlive the limit, which is declared later, and its final save would succeed.
    auto list = std::make_unique<TRecentExpressionList>("Test");
    list->AddExpression("new", "");
    const TFileSizeLimit limit(8);  // as a full disk
    EXPECT_FALSE(list->Save());
    // The destructor tries to save again, and that failure must leave the old file alone as well.
    list.reset();
    EXPECT_EQ(UserFileContent(), old);
}

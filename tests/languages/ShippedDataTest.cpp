#include "tests/languages/LanguageFolder.h"

#include "host_runtime/HostClient.h"
#include "platform/os/AtomicFile.h"
#include "tests/support/ConfigHome.h"
#include "tests/support/FileContents.h"
#include "tests/support/ReadOnlyFolder.h"
#include "languages/Syntax.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A shipped folder and a program folder, with the step by which every build brings the
// shipped defaults into the program folder.
class ShippedData : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FShipped.isValid() && FProgram.isValid());
        Ship("System/Languages/C.syn", "shipped C scheme");
        Ship("System/Languages/Pascal.syn", "shipped Pascal scheme");
        Ship("System/Languages/Languages.ini", "[FileAssociations]\r\nc=C\r\npas=Pascal\r\n");
    }

    void Ship(const QString& name, const QByteArray& bytes) const { PutFile(FShipped.filePath(name), bytes); }
    QString Installed(const QString& name) const { return FProgram.filePath(name); }

    // The build's data step; what it says.
    std::string Build() const
    {
        QProcess step;
        step.start(NORVIK_BIN_DIR "/norvik-shipped-data", {FShipped.path(), FProgram.path()});
        EXPECT_TRUE(step.waitForFinished(60000));
        EXPECT_EQ(step.exitCode(), 0) << step.readAllStandardError().toStdString();
        return step.readAllStandardOutput().toStdString();
    }

    QTemporaryDir FShipped;
    QTemporaryDir FProgram;
};

} // namespace

TEST_F(ShippedData, AFirstBuildBringsEveryShippedFile)
{
    Build();
    EXPECT_EQ(FileContent(Installed("System/Languages/C.syn")), "shipped C scheme");
    EXPECT_EQ(FileContent(Installed("System/Languages/Languages.ini")), "[FileAssociations]\r\nc=C\r\npas=Pascal\r\n");
}

// The user edits a scheme and, through the language table, an association; the next builds
// bring new shipped versions of both, and of a file the user never touched.
TEST_F(ShippedData, TheUsersEditsSurviveARebuildAndUntouchedFilesAreUpdated)
{
    Build();
    PutFile(Installed("System/Languages/C.syn"), "the user's colours");
    rt::StartUpHostClient();
    languages::TLanguageManager table;
    UseLanguageFolder(table, Installed("System/Languages"));
    table.RefreshLanguages();
    table.SetAssociation("h", "C");
    ASSERT_TRUE(table.SaveLanguages());
    rt::ShutDownHostClient();
    const QByteArray usersTable = FileContent(Installed("System/Languages/Languages.ini"));
    ASSERT_TRUE(usersTable.contains("h=C"));

    Ship("System/Languages/C.syn", "shipped C scheme, version 2");
    Ship("System/Languages/Pascal.syn", "shipped Pascal scheme, version 2");
    Ship("System/Languages/Languages.ini", "[FileAssociations]\r\nc=C\r\npas=Pascal\r\npp=Pascal\r\n");
    Ship("System/Languages/Basic.syn", "a new language");
    EXPECT_EQ(Build(), "Kept as its user left it: " + Installed("System/Languages/C.syn").toStdString() + "\n"
                           + "Kept as its user left it: " + Installed("System/Languages/Languages.ini").toStdString()
                           + "\nTo take shipped files back, delete them and " + FProgram.path().toStdString()
                           + "/.shipped-data, then build again.\n");
    Build();  // a build without changes changes nothing
    EXPECT_EQ(FileContent(Installed("System/Languages/C.syn")), "the user's colours");
    EXPECT_EQ(FileContent(Installed("System/Languages/Languages.ini")), usersTable);
    EXPECT_EQ(FileContent(Installed("System/Languages/Pascal.syn")), "shipped Pascal scheme, version 2");
    EXPECT_EQ(FileContent(Installed("System/Languages/Basic.syn")), "a new language");

    // Put back to what was last shipped there, the file follows the shipped one again.
    PutFile(Installed("System/Languages/C.syn"), "shipped C scheme");
    Build();
    EXPECT_EQ(FileContent(Installed("System/Languages/C.syn")), "shipped C scheme, version 2");
}

// A language that the user deleted, or renamed, is not brought back; a new one is.
TEST_F(ShippedData, AFileThatTheUserDeletedStaysDeleted)
{
    Build();
    ASSERT_TRUE(QFile::rename(Installed("System/Languages/Pascal.syn"), Installed("System/Languages/Delphi.syn")));
    Ship("System/Languages/Pascal.syn", "shipped Pascal scheme, version 2");
    Ship("System/Languages/Basic.syn", "a new language");
    Build();
    EXPECT_FALSE(QFile::exists(Installed("System/Languages/Pascal.syn")));
    EXPECT_EQ(FileContent(Installed("System/Languages/Delphi.syn")), "shipped Pascal scheme");
    EXPECT_EQ(FileContent(Installed("System/Languages/Basic.syn")), "a new language");
    // Without the manifest the program folder is made whole again.
    ASSERT_TRUE(QFile::remove(Installed(".shipped-data")));
    Build();
    EXPECT_EQ(FileContent(Installed("System/Languages/Pascal.syn")), "shipped Pascal scheme, version 2");
}

// A program folder of a build from before the manifest: what differs from the shipped file
// may be the user's, and stays.
TEST_F(ShippedData, AFolderWithoutAManifestKeepsWhatDiffers)
{
    PutFile(Installed("System/Languages/C.syn"), "the user's colours");
    PutFile(Installed("System/Languages/Pascal.syn"), "shipped Pascal scheme");
    Build();
    EXPECT_EQ(FileContent(Installed("System/Languages/C.syn")), "the user's colours");
    Ship("System/Languages/Pascal.syn", "shipped Pascal scheme, version 2");
    Build();
    EXPECT_EQ(FileContent(Installed("System/Languages/Pascal.syn")), "shipped Pascal scheme, version 2");
}

// An installed program's languages, which its users may not change: each user works on a copy
// of them, which an update of the program brings up to date where the user did not change it.
TEST(UsersCopyOfTheLanguages, FollowsAnUpdateOfTheProgramAndKeepsTheUsersEdits)
{
    QTemporaryDir program(QCoreApplication::applicationDirPath() + "/installed-XXXXXX");
    const TConfigHome config;
    const QString shipped = program.filePath("System/Languages");
    ASSERT_TRUE(QDir().mkpath(shipped));
    const auto ship = [&](const char* name, std::string_view bytes) {
        ASSERT_TRUE(os::WriteFileAtomically(shipped + '/' + name, bytes));
    };
    ship("C.syn", "shipped C scheme");
    ship("Pascal.syn", "shipped Pascal scheme");
    ship("Languages.ini", "[FileAssociations]\r\nc=C\r\npas=Pascal\r\n");
    const QString own = config.Path(QFileInfo(program.path()).fileName() + "/System/Languages");
    const auto content = [&](const char* name) {
        QFile file(own + '/' + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    };
    languages::TLanguageManager table;
    UseLanguageFolder(table, shipped);
    {
        const ReadOnlyFolder readOnly(shipped);
        if (!readOnly.Active() || QFileInfo(shipped).isWritable())
            GTEST_SKIP() << "no way to make a folder read-only here";
        rt::StartUpHostClient();
        table.RefreshLanguages();
        ASSERT_EQ(QString::fromStdString(table.SchemeFileOf("C")), own + "/C.syn");
        QFile scheme(own + "/C.syn");
        ASSERT_TRUE(scheme.open(QIODevice::WriteOnly));
        scheme.write("the user's colours");
        scheme.close();
        table.SetAssociation("h", "C");
        ASSERT_TRUE(table.SaveLanguages());
    }
    const QByteArray usersTable = content("Languages.ini");
    ship("C.syn", "shipped C scheme, version 2");
    ship("Pascal.syn", "shipped Pascal scheme, version 2");
    ship("Languages.ini", "[FileAssociations]\r\nc=C\r\npas=Pascal\r\npp=Pascal\r\n");
    {
        const ReadOnlyFolder readOnly(shipped);
        table.RefreshLanguages();
    }
    EXPECT_EQ(content("C.syn"), "the user's colours");
    EXPECT_EQ(content("Languages.ini"), usersTable);
    EXPECT_EQ(content("Pascal.syn"), "shipped Pascal scheme, version 2");
    rt::ShutDownHostClient();
}

// The window and its file on disk: changes, replacements and deletion by other programs
// told in the bar above the text, the window's own saves not told, a save over another
// program's version asked first, and a reload that keeps the caret, the scroll position and
// the bookmarks. Watch events come through the event loop: each test spins it until the
// condition holds, within a bound.
#include "tests/editor_window/WindowFixtures.h"

#include "editor_window/DiskChangeBar.h"
#include "editor_window/DiskWatch.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/DialogDriving.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

using window_test::WindowTest;

namespace {

constexpr int Bound = 10000;  // ms: how long a test waits for a watch event at most

class TextWindowDisk : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        WriteFile("file.c", "one\ntwo\nthree\n");
        ASSERT_TRUE(Window->LoadFile(File()));
    }

    std::string File() const { return Path("file.c"); }
    // Another program, the shell, runs the command with the file's path as $1.
    void Shell(const QString& command) const
    {
        ASSERT_EQ(QProcess::execute("/bin/sh", {"-c", command, "sh", QString::fromStdString(File())}), 0) << command.toStdString();
    }
    // A box that opens before the loop next runs fails the test and is closed.
    static void ExpectNoBox()
    {
        WhenModal([](QWidget* box) {
            EXPECT_EQ(box, nullptr) << "no question";
            if (box)
                box->close();
        });
    }
    TDiskChangeBar* Bar() const { return Window->findChild<TDiskChangeBar*>("DiskChangeBar"); }
    bool BarShown() const { return Bar() && !Bar()->isHidden(); }
    QString BarText() const { return Bar()->findChild<QLabel*>("DiskChangeText")->text(); }
    QPushButton* Button(const char* name) const { return Bar()->findChild<QPushButton*>(name); }
    // Until a new file made in the folder has reached a watch of its own: the watches share
    // one queue of events, so every event of what happened to the folder before has
    // reached the window's watch too.
    void DrainWatchEvents() const
    {
        TDiskWatch drain;
        drain.Follow(Path("drain.tmp"), std::nullopt);
        bool seen = false;
        QObject::connect(&drain, &TDiskWatch::Changed, [&seen] { seen = true; });
        WriteFile("drain.tmp", "");
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, Bound)) << "the folder's watch tells of a new file";
        QFile::remove(QString::fromStdString(Path("drain.tmp")));
    }
};

struct TOutsideChange {
    const char* Pins;
    const char* Command;
    bool Deleted;
};

const TOutsideChange OutsideChanges[] = {
    {"a line appended", "echo more >> \"$1\"", false},
    {"replaced by a rename, as editors and version control write", "printf 'new\\n' > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"", false},
    {"deleted", "rm \"$1\"", true},
    {"deleted and made again", "rm \"$1\" && printf 'again\\n' > \"$1\"", false},
};

} // namespace

TEST_F(TextWindowDisk, AnOutsideChangeShowsTheBarWithoutABox)
{
    for (const TOutsideChange& change : OutsideChanges)
        for (const bool modified : {false, true}) {
            SCOPED_TRACE(std::string(change.Pins) + (modified ? ", text modified" : ", text unmodified"));
            WriteFile("file.c", "one\ntwo\nthree\n");
            ASSERT_TRUE(Window->LoadFile(File()));
            if (modified)
                Source().InsertText("edit ");
            ASSERT_FALSE(BarShown());
            Shell(change.Command);
            ASSERT_TRUE(QTest::qWaitFor([&] { return BarShown(); }, Bound));
            if (change.Deleted) {
                // A delete then a new file may come as two events: what the bar says at last counts.
                EXPECT_EQ(BarText(), "file.c was deleted on disk. Save writes it again.");
                EXPECT_TRUE(Button("ReloadButton")->isHidden()) << "there is nothing to reload";
            } else {
                EXPECT_TRUE(QTest::qWaitFor([&] { return Bar()->Notice() == TDiskNotice::Changed; }, Bound));
                EXPECT_EQ(BarText(), DiskNoticeText(TDiskNotice::Changed, "file.c", modified));
                EXPECT_FALSE(Button("ReloadButton")->isHidden());
            }
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            if (change.Deleted) {
                EXPECT_TRUE(Source().Modified()) << "the text is the file's only copy: closing asks";
            } else if (!QString(change.Command).startsWith("rm ")) {  // a delete may be seen before the new file
                EXPECT_EQ(Source().Modified(), modified) << "the text is as the user left it";
            }
        }
}

TEST_F(TextWindowDisk, TheBarsTextsSayWhatSavingDoes)
{
    EXPECT_EQ(DiskNoticeText(TDiskNotice::Changed, "a.c", false), "a.c was changed on disk by another program.");
    EXPECT_EQ(DiskNoticeText(TDiskNotice::Changed, "a.c", true),
              "a.c was changed on disk by another program. Saving replaces that version with your changes.");
    Shell("echo more >> \"$1\"");
    ASSERT_TRUE(QTest::qWaitFor([&] { return BarShown(); }, Bound));
    EXPECT_EQ(BarText(), DiskNoticeText(TDiskNotice::Changed, "file.c", false));
    Source().InsertText("typed ");
    QCoreApplication::processEvents();  // the view reports once the turn's changes are done
    EXPECT_EQ(BarText(), DiskNoticeText(TDiskNotice::Changed, "file.c", true)) << "typing while it shows warns";
}

TEST_F(TextWindowDisk, OwnSavesAreNotOutsideChanges)
{
    for (int save = 0; save < 3; ++save) {
        Source().InsertText("edit ");
        ExpectNoBox();
        ASSERT_TRUE(Window->SaveFile("", File()));
        QCoreApplication::processEvents();
    }
    {
        // Where the folder takes no new file the save writes the file in place.
        const ReadOnlyFolder folder(Folder.path());
        if (folder.Active()) {
            Source().InsertText("in place ");
            ExpectNoBox();
            ASSERT_TRUE(Window->SaveFile("", File()));
            QCoreApplication::processEvents();
        }
    }
    DrainWatchEvents();
    EXPECT_FALSE(BarShown());
    Window->show();
    Window->View().setFocus();  // the stamp check at the focus finds the version it wrote
    QCoreApplication::processEvents();
    EXPECT_FALSE(BarShown());
}

TEST_F(TextWindowDisk, KeepHidesTheBarUntilTheNextChange)
{
    Shell("echo more >> \"$1\"");
    ASSERT_TRUE(QTest::qWaitFor([&] { return BarShown(); }, Bound));
    Button("KeepButton")->click();
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(Source().SaveToBytes(), "one\ntwo\nthree\n") << "Keep keeps the text";
    DrainWatchEvents();
    EXPECT_FALSE(BarShown()) << "the same version is not told twice";
    Shell("echo still more >> \"$1\"");
    EXPECT_TRUE(QTest::qWaitFor([&] { return BarShown(); }, Bound));
}

TEST_F(TextWindowDisk, SavingOverAChangedFileAsksWithNoAsTheDefault)
{
    Source().InsertText("mine ");
    Shell("echo theirs >> \"$1\"");
    bool noIsDefault = false;
    WhenModal([&](QWidget* box) {
        ASSERT_NE(box, nullptr) << "the save asks";
        EXPECT_EQ(box->findChild<QLabel*>("Message")->text(), "file.c was changed on disk by another program. Overwrite it?");
        noIsDefault = box->findChild<QPushButton*>("No")->isDefault() && !box->findChild<QPushButton*>("Yes")->isDefault();
        box->findChild<QPushButton*>("No")->click();
    });
    EXPECT_FALSE(Window->SaveFile("", File())) << "nothing saved";
    EXPECT_TRUE(noIsDefault);
    EXPECT_EQ(ReadFile("file.c"), "one\ntwo\nthree\ntheirs\n") << "No keeps the other program's bytes";
    EXPECT_TRUE(Source().Modified()) << "and the user's edit unsaved";

    AnswerNextBox("Yes");
    EXPECT_TRUE(Window->SaveFile("", File()));
    EXPECT_EQ(ReadFile("file.c"), "mine one\ntwo\nthree\n");
    EXPECT_FALSE(Source().Modified());
    Source().InsertText("again ");
    ExpectNoBox();
    EXPECT_TRUE(Window->SaveFile("", File())) << "once overwritten, the version is the window's own";
    QCoreApplication::processEvents();
}

TEST_F(TextWindowDisk, SavingADeletedFileWritesItAgainWithoutAsking)
{
    Shell("rm \"$1\"");
    ASSERT_TRUE(QTest::qWaitFor([&] { return BarShown(); }, Bound));
    ExpectNoBox();
    EXPECT_TRUE(Window->SaveFile("", File()));
    QCoreApplication::processEvents();
    EXPECT_EQ(ReadFile("file.c"), "one\ntwo\nthree\n");
    EXPECT_FALSE(BarShown());
}

TEST_F(TextWindowDisk, AFileMadeWhereNoneWasIsNotWrittenOverUnasked)
{
    ASSERT_TRUE(Window->LoadFile(Path("new.c")));
    Source().InsertText("mine\n");
    QFile(QString::fromStdString(Path("new.c"))).open(QIODevice::WriteOnly);
    AnswerNextBox("No");
    EXPECT_FALSE(Window->SaveFile("", Path("new.c")));
    EXPECT_EQ(ReadFile("new.c"), "");
}

TEST_F(TextWindowDisk, ReloadKeepsTheCaretTheScrollAndTheBookmarksOnLinesThatStillExist)
{
    std::string lines;
    for (int i = 0; i < 200; ++i)
        lines += "line " + std::to_string(i) + "\n";
    WriteFile("file.c", lines);
    ASSERT_TRUE(Window->LoadFile(File()));
    Window->show();
    Source().SetCaretPos({3, 120});
    Window->ToggleBookmark(1);
    Source().SetCaretPos({0, 180});
    Window->ToggleBookmark(2);
    Source().SetCaretPos({3, 120});
    Source().SetWindowTopLine(100);
    const int32_t top = Source().WindowTopLine();
    ASSERT_GT(top, 0);

    Shell("head -n 150 \"$1\" | sed 's/line/LINE/' > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"");
    ASSERT_TRUE(QTest::qWaitFor([&] { return BarShown(); }, Bound));
    Button("ReloadButton")->click();

    EXPECT_EQ(Window->GetLineText(120), "LINE 120") << "the other program's text";
    EXPECT_EQ(Window->LineCount(), 151);
    EXPECT_FALSE(Source().Modified());
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(Window->Bookmark(1), 120);
    EXPECT_EQ(Window->Bookmark(2), -1) << "its line is gone";
    EXPECT_EQ(Source().CaretPos().Y, 120);
    EXPECT_EQ(Source().CaretPos().X, 3);
    EXPECT_EQ(Source().WindowTopLine(), top);
    DrainWatchEvents();
    EXPECT_FALSE(BarShown()) << "the version read is the window's own";
}

TEST_F(TextWindowDisk, AFileTheUserMayNotWriteOpensWithANotice)
{
    if (!CanRunAsOtherUser())
        GTEST_SKIP() << "only the super-user can take another user";
    QFile::setPermissions(Folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                             | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    WriteFile("theirs.c", "read only\n");  // the super-user's, which others may read
    const std::string opened = RunAsOtherUser([this] {
        Window->LoadFile(Path("theirs.c"));
        return (BarShown() ? BarText().toStdString() : "(no bar)") + " | " + Source().SaveToBytes();
    });
    EXPECT_EQ(opened, "theirs.c is read-only for you: changes cannot be saved to it. | read only\n");
    ASSERT_TRUE(Window->LoadFile(Path("theirs.c")));
    EXPECT_FALSE(BarShown()) << "its owner may write it";
}

TEST_F(TextWindowDisk, TheFocusFindsAChangeBeforeTheWatchTellsOfIt)
{
    Window->show();
    QApplication::setActiveWindow(Window.get());
    Window->View().clearFocus();  // the user is in another window
    Shell("echo more >> \"$1\"");
    ASSERT_FALSE(BarShown());
    Window->View().setFocus();  // before the loop runs again, so before any watch event
    EXPECT_TRUE(BarShown());
}

// Two names of one file (hard links) share the system's watch of it: the window left on
// the other name is still told of a change after one window lets go of its name.
TEST_F(TextWindowDisk, AWindowOnAnotherNameOfTheFileStillSeesItsChanges)
{
    ASSERT_EQ(::link(File().c_str(), Path("link.c").c_str()), 0);
    auto other = TTextWindow::Create(nullptr, nullptr);
    ASSERT_TRUE(other->LoadFile(Path("link.c")));
    Window.reset();
    Shell("echo more >> \"$1\"");
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const TDiskChangeBar* bar = other->findChild<TDiskChangeBar*>("DiskChangeBar");
        return bar && !bar->isHidden();
    }, Bound));
}

namespace {

int InotifyInstances()
{
    int count = 0;
    for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::NoDotAndDotDot))
        count += fd.symLinkTarget().contains("inotify");
    return count;
}

} // namespace

TEST_F(TextWindowDisk, ManyWindowsShareOneWatchOfTheSystem)
{
    const int before = InotifyInstances();
    std::vector<std::unique_ptr<TTextWindow>> windows;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "many" + std::to_string(i) + ".c";
        WriteFile(name, "text\n");
        windows.push_back(TTextWindow::Create(nullptr, nullptr));
        ASSERT_TRUE(windows.back()->LoadFile(Path(name)));
    }
    const int after = InotifyInstances();
    EXPECT_GE(after, 1) << "the count sees the watch";
    EXPECT_LE(after, std::max(before, 1)) << "a system may allow a user no more than 128 of them";
}

TEST_F(TextWindowDisk, ReloadOverUnsavedChangesAsksFirst)
{
    Source().InsertText("mine ");
    Shell("echo theirs >> \"$1\"");
    ASSERT_TRUE(QTest::qWaitFor([&] { return BarShown(); }, Bound));
    AnswerNextBox("No");
    Button("ReloadButton")->click();
    EXPECT_EQ(Source().SaveToBytes(), "mine one\ntwo\nthree\n") << "No keeps the edits";
    EXPECT_TRUE(BarShown());
    AnswerNextBox("Yes");
    Button("ReloadButton")->click();
    EXPECT_EQ(Source().SaveToBytes(), "one\ntwo\nthree\ntheirs\n");
    EXPECT_FALSE(Source().Modified());
}

TEST_F(TextWindowDisk, ReloadOfAFileGoneSinceTheBarShowedSaysItWasDeleted)
{
    Shell("echo more >> \"$1\"");
    ASSERT_TRUE(QTest::qWaitFor([&] { return BarShown(); }, Bound));
    QFile::remove(QString::fromStdString(File()));
    ExpectNoBox();
    Button("ReloadButton")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(BarText(), "file.c was deleted on disk. Save writes it again.");
    EXPECT_EQ(Source().SaveToBytes(), "one\ntwo\nthree\n") << "the text stays";
}

/*
 * Drives the host's main window in process against a test module that logs the commands it
 * receives. Each test starts from one fixture, which loads the module and registers the editing
 * shortcuts; the test then writes files into a temporary folder and opens them through the window.
 * Results are read back from the window's named child widgets, from the document and host
 * interfaces, or from the module's log. A modal dialog blocks the call that opens it, so a test
 * arranges the answer before making that call.
 */
#include "host/app/MainWindow.h"
#include "host/core/DocumentPage.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/support/DialogDriving.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>

#include <fstream>

namespace {

class MainWindow : public ::testing::Test {
protected:
    MainWindow()
    {
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // load is recorded and the test body still runs.
        EXPECT_TRUE(Host.LoadModule(Module.Path()));
        host::AddTextEditShortCuts(Host.UIServices());
        // Some tests compare the whole log for equality, so anything logged while loading has to
        // go first.
        Module.ClearLogs();
    }

    QString WriteFile(const QString& Name, const std::string& Content)
    {
        const QString path = Folder.filePath(Name);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(path.toStdString(), std::ios::binary) << Content;
        return path;
    }
    QTabWidget* Tabs() { return Window.findChild<QTabWidget*>("DocumentTabs"); }
    // Finds a menu item by its object name. The answer is null for an unknown name, and most
    // callers trigger it unchecked, so a renamed action crashes the test instead of failing it.
    QAction* Action(const char* Name) { return Window.findChild<QAction*>(Name); }

    // Members are destroyed in reverse order: the window goes before the host it refers to, the
    // host before the module probe, and the folder last.
    QTemporaryDir Folder;
    TModuleProbe Module{TEST_MODULE_B};
    host::THost Host;
    host::TMainWindow Window{Host};
};

TEST_F(MainWindow, FilesOpenInTabsNamedAfterThemWithAMarkWhileModified)
{
    IServerDocument* first = Window.OpenPath(WriteFile("one.c", "1"));
    IServerDocument* second = Window.OpenPath(WriteFile("two.c", "2"));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(Tabs()->count(), 2);
    EXPECT_EQ(Tabs()->tabText(0), "one.c");
    EXPECT_EQ(Tabs()->tabText(1), "two.c");
    EXPECT_EQ(Window.CurrentDocument(), second);
    EXPECT_EQ(Window.OpenPath(Folder.filePath("one.c")), first) << "an open file is shown again";
    EXPECT_EQ(Tabs()->count(), 2);
    first->SetModified(1);
    Host.UIServices().SetStatusText(3, "Modified");
    EXPECT_EQ(Tabs()->tabText(0), "one.c \u25CF");
}

TEST_F(MainWindow, ViewMenuReopensAndSavesInAnotherEncodingThroughTheCommandProtocol)
{
    Window.OpenPath(WriteFile("menu.c", "text"));
    auto* reopen = Window.findChild<QMenu*>("ReopenEncodingMenu");
    auto* save = Window.findChild<QMenu*>("SaveEncodingMenu");
    ASSERT_TRUE(reopen && save);
    EXPECT_TRUE(Window.findChild<QMenu*>("ViewMenu")->actions().contains(reopen->menuAction()));
    // The counts are exact, so an encoding added to either menu has to be counted here too.
    EXPECT_EQ(reopen->actions().size(), 7);
    EXPECT_EQ(save->actions().size(), 8);
    // The action's name is a fixed prefix followed by the encoding's name, and the same name,
    // spaces included, must arrive as the Encoding parameter.
    Action("ReopenInEncodingLatin-1")->trigger();
    Action("SaveInEncodingUTF-16 LE with BOM")->trigger();
    const std::string log = Module.Commands();
    EXPECT_NE(log.find("ProcessCommand Command=ReopenInEncoding|Encoding=Latin-1"), std::string::npos) << log;
    EXPECT_NE(log.find("ProcessCommand Command=SaveInEncoding|Encoding=UTF-16 LE with BOM"), std::string::npos) << log;
}

TEST_F(MainWindow, MenuItemsAndKeysRunTheDocumentsCommands)
{
    Window.OpenPath(WriteFile("menu.c", "text"));
    Action("Undo")->trigger();
    Action("SetWordWrapModeWindow")->trigger();
    Action("ToggleBookmark10")->trigger();
    const std::string log = Module.Commands();
    // An entry reads as name, parameters and a number in brackets; Undo has no parameters, which
    // leaves two spaces. Commands from the menu are expected with 1024, those from keys further
    // down with 256.
    EXPECT_NE(log.find("Undo  (1024)"), std::string::npos) << log;
    EXPECT_NE(log.find("SetWordWrapMode Limit=Window (1024)"), std::string::npos) << log;
    EXPECT_NE(log.find("ToggleBookmark10"), std::string::npos) << log;

    Module.ClearLogs();
    IClientUIServices* services = &Host.UIServices();
    // A nonzero answer means the host claims the key. The command is expected in the log after
    // LaunchPendingHotKey, so both calls are needed, in this order. The last argument stands for
    // Ctrl and the one before it for Shift.
    EXPECT_NE(services->AddKeyStroke(Qt::Key_H, 0, 0, ProtocolTrue), 0) << "Ctrl+H is the host's";
    services->LaunchPendingHotKey();
    EXPECT_EQ(Module.Commands(), "Replace  (256)\n");
    EXPECT_EQ(services->AddKeyStroke(Qt::Key_T, 0, 0, ProtocolTrue), 0) << "Ctrl+T is the editor's";

    Module.ClearLogs();
    // On a US keyboard Shift+3 types the number sign, so one key press can arrive under either
    // code. Each must run the bookmark command once, which gives two equal lines in the log.
    for (const int32_t key : {int32_t(Qt::Key_3), int32_t(Qt::Key_NumberSign)}) {
        EXPECT_NE(services->AddKeyStroke(key, 0, ProtocolTrue, ProtocolTrue), 0) << "Ctrl+Shift+3, as X may report it";
        services->LaunchPendingHotKey();
    }
    EXPECT_EQ(Module.Commands(), "ToggleBookmark3  (256)\nToggleBookmark3  (256)\n");
}

TEST_F(MainWindow, TheStatusPanelsOfTheDocumentShownBeforeAreEmptied)
{
    Window.OpenPath(WriteFile("one.c", "1"));
    Window.OpenPath(WriteFile("two.c", "2"));
    // Fills two panels before each step; without it the panels could be empty already and the
    // checks would prove nothing.
    const auto report = [this] {
        Host.UIServices().SetStatusText(0, "6: 25");
        Host.UIServices().SetStatusText(3, "Modified");
    };
    const auto expectEmpty = [this](const char* After) {
        // Looks at both the text the service holds and the label on screen, since one could be
        // emptied without the other.
        for (int32_t i = 0; i < host::StatusPanelCount; ++i) {
            EXPECT_EQ(Host.UIServices().StatusText(i), "") << After << ", panel " << i;
            EXPECT_EQ(Window.findChild<QLabel*>(QString("StatusPanel%1").arg(i))->text(), "") << After;
        }
    };
    report();
    // Opening two.c left tab 1 in front, so this is a real change of tab. The first close then
    // removes one.c and leaves two.c, and the second leaves no tab at all.
    Tabs()->setCurrentIndex(0);
    expectEmpty("another tab");
    report();
    Window.CloseDocument(Window.CurrentDocument());
    expectEmpty("closing the current tab");
    report();
    Window.CloseDocument(Window.CurrentDocument());
    expectEmpty("closing the last tab");
}

TEST_F(MainWindow, SaveAsHasItsKeyAndStartsWithTheDocumentsName)
{
    QAction* saveAs = Action("SaveAsAction");
    ASSERT_NE(saveAs, nullptr);
    EXPECT_EQ(saveAs->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    const QString path = WriteFile("named.c", "n");
    IServerDocument* document = Window.OpenPath(path);
    QStringList offered;
    // The offered name is read before the dialog is rejected, and the rejection makes
    // SaveDocumentAs answer false. If no dialog came, the list would stay empty and the comparison
    // below would fail.
    WhenModal([&offered](QWidget* dialog) {
        ASSERT_NE(dialog, nullptr);
        offered = static_cast<QFileDialog*>(dialog)->selectedFiles();
        static_cast<QFileDialog*>(dialog)->reject();
    });
    EXPECT_FALSE(Window.SaveDocumentAs(document));
    EXPECT_EQ(offered, QStringList{path});
}

TEST_F(MainWindow, ClosingAModifiedDocumentAsksAndCancelKeepsIt)
{
    IServerDocument* document = Window.OpenPath(WriteFile("keep.c", "k"));
    document->SetModified(1);
    AnswerNextBox("Cancel");
    EXPECT_FALSE(Window.CloseDocument(document));
    EXPECT_EQ(Tabs()->count(), 1);
    EXPECT_EQ(Host.Documents().size(), 1u);
    // Cancel has left the same document open and still modified, so closing it asks a second time.
    // After Discard the pointer must not be used again.
    AnswerNextBox("Discard");
    EXPECT_TRUE(Window.CloseDocument(document));
    EXPECT_EQ(Tabs()->count(), 0);
    EXPECT_EQ(Module.Count("document"), 0);
}

TEST_F(MainWindow, ASaveThatTheModuleDeclinesSaysSoAndKeepsTheDocumentOpen)
{
    IServerDocument* document = Window.OpenPath(WriteFile("fails.c", "f"));
    document->SetModified(1);
    // The test module saves nothing and answers false, as a module does whose user chose to
    // keep the file on disk: it has said why, so the host adds no box of its own.
    WhenModal([](QWidget* box) {
        EXPECT_EQ(box, nullptr) << "no box";
        // A box that did appear is closed, or the save would wait for it forever.
        if (box)
            box->close();
    });
    EXPECT_FALSE(Window.SaveDocument(document));
    QApplication::processEvents();
    EXPECT_EQ(Window.statusBar()->currentMessage(), Folder.filePath("fails.c") + " was not saved.");
    EXPECT_NE(document->GetModified(), 0);
    EXPECT_EQ(Tabs()->count(), 1);
}

TEST_F(MainWindow, DroppedFilesOpen)
{
    const QString path = WriteFile("dropped.c", "d");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // A drop follows an accepted drag enter in Qt, so both events are sent, with the same data.
    // sendEvent returns after the event is handled, which lets the events and data live on the
    // stack.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window, &drop);
    ASSERT_EQ(Tabs()->count(), 1);
    EXPECT_EQ(Tabs()->tabText(0), "dropped.c");
}

TEST_F(MainWindow, OpenAtALineGoesThere)
{
    Window.OpenPath(WriteFile("line.c", "a\nb\nc\n"), 3);
    EXPECT_NE(Module.Commands().find("GotoLineFromParams NewLineNumber=2"), std::string::npos)
        << Module.Commands();
}

} // namespace

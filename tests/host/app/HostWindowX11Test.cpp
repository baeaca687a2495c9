// The host with the real module on a real X display: two files in tabs with the search
// panel listing found lines, the find and preferences dialogs over the text, opening at a
// line and saving under a new name, the menu keys from the search panel and the editor, and
// the focus back in the editor after a dialog. With NORVIK_SCREENSHOTS set to a folder, the
// cases that show something also save their pictures there.
#include "host/app/MainWindow.h"
#include "host/core/DocumentPage.h"
#include "tests/host/app/NorvikHost.h"
#include "tests/host/app/PicturesOnX.h"
#include "tests/support/DialogDriving.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QProcess>
#include <QTimer>
#include <QWindow>

namespace {

class HostWindowOnX : public NorvikHost {
protected:
    HostWindowOnX() { Window.resize(1100, 720); }
};

TEST_F(HostWindowOnX, TwoFilesInTabsAndTheSearchPanelListsFoundLines)
{
    Window.OpenPath(Copy(NORVIK_BIN_DIR "/System/Languages/C.tpl", "C.tpl"));
    const QString sample = Sample();
    Window.OpenPath(sample);
    ShowAndSettle(Window);

    QWidget* panel = VisiblePanel();
    ASSERT_NE(panel, nullptr);
    panel->findChild<QLineEdit*>("ebSearchText")->setText("total");
    panel->findChild<QPushButton*>("butSearch")->click();
    QApplication::processEvents();

    QFile file(sample);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int linesWithTotal = 0;
    while (!file.atEnd())
        linesWithTotal += file.readLine().contains("total");
    EXPECT_EQ(panel->findChild<QListView*>("lbFoundInstanceList")->model()->rowCount(), linesWithTotal);

    const QImage picture = Window.grab().toImage();
    SavePicture(picture, "two-files-and-search-panel.png");
    QRect editorPart;
    for (QWidget* slot : Window.findChildren<QWidget*>("CEditor"))
        if (slot->isVisible())
            editorPart = QRect(slot->mapTo(&Window, QPoint(0, 0)), slot->size());
    EXPECT_GT(ColourCount(picture, editorPart.adjusted(40, 0, 0, 0)), 4) << "highlighted text is drawn";
}

// The modal dialog that the menu item opens, pictured over the window and then cancelled.
void PictureDialogOf(host::TMainWindow& Window, const char* Action, const char* DialogName, const QString& File)
{
    bool seen = false;
    WhenModal([&](QWidget* dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), DialogName);
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        SavePicture(dialog->screen()->grabWindow(0).toImage(), File);
        seen = true;
        static_cast<QDialog*>(dialog)->reject();
    });
    Window.findChild<QAction*>(Action)->trigger();
    EXPECT_TRUE(seen);
}

TEST_F(HostWindowOnX, FindDialogOverTheText)
{
    Window.OpenPath(Sample());
    ShowAndSettle(Window);
    PictureDialogOf(Window, "Find", "SearchDialog", "find-dialog.png");
}

TEST_F(HostWindowOnX, PreferencesDialog)
{
    Window.OpenPath(Sample());
    ShowAndSettle(Window);
    PictureDialogOf(Window, "EditPreferences", "PreferencesDialog", "preferences-dialog.png");
}

} // namespace

namespace {

std::string CaretOf(IServerDocument* Document)
{
    char buffer[128] = "Command=GetCurrentCursorPosition";
    QueryRef<ITextEditorCommands>(Document)->ProcessCommand(buffer, sizeof buffer);
    return buffer;
}

TEST_F(HostWindowOnX, OpensAtTheLineGivenAndSavesUnderANewName)
{
    IServerDocument* document = Window.OpenPath(Sample(), 40);
    ASSERT_NE(document, nullptr);
    ShowAndSettle(Window);
    EXPECT_EQ(CaretOf(document), "LineNumber=39|Column=0");

    char text[] = "/* saved as */\n";
    QueryRef<ITextEditorCommands>(document)->InsertText(text, sizeof text);
    const QString target = Folder.filePath("Renamed.c");
    Host.Dialogs().ScriptAnswer({true, target.toStdString()});
    EXPECT_TRUE(Window.SaveDocumentAs(document));
    EXPECT_EQ(document->GetModified(), 0);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("/* saved as */\n"));
    EXPECT_EQ(Window.findChild<QTabWidget*>("DocumentTabs")->tabText(0), "Renamed.c");
}

} // namespace

namespace {

// Keys pressed as a person presses them, through the X server to the window with the focus.
void PressOnX(const QStringList& Arguments)
{
    EXPECT_EQ(QProcess::execute("xdotool", Arguments), 0) << Arguments.join(' ').toStdString();
}

// Ctrl held down while it lives: the editor reads the modifiers from the keyboard's state
// when the key arrives.
struct THeldCtrl {
    THeldCtrl() { PressOnX({"keydown", "ctrl"}); }
    ~THeldCtrl() { PressOnX({"keyup", "ctrl"}); }
};

class HostKeysOnX : public HostWindowOnX {
protected:
    HostKeysOnX()
    {
        Document = Window.OpenPath(Sample());
        ShowAndSettle(Window);
        Window.activateWindow();
        EXPECT_TRUE(SettleUntil([this] { return QApplication::activeWindow() == &Window; }));
    }
    host::TDocumentPage* Page() { return Window.PageOf(Document); }
    bool MainViewHasTheFocus() { return Page()->MainSlot()->isAncestorOf(QApplication::focusWidget()); }
    void FocusMainView()
    {
        Page()->FocusMainView();
        ASSERT_TRUE(SettleUntil([this] { return MainViewHasTheFocus(); }));
    }
    // The object name of the modal dialog that the keys open, closed again with the key
    // Closing; empty when none opens.
    QString DialogOfKeys(const std::function<void()>& Press, const char* Closing = "Escape")
    {
        QString name;
        QTimer watch;
        watch.callOnTimeout([&name, &watch, Closing] {
            if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog->isActiveWindow()) {
                watch.stop();
                name = dialog->objectName();
                PressOnX({"keyup", "ctrl", "key", Closing});
            }
        });
        watch.start(10);
        Press();
        SettleUntil([&name] { return !name.isEmpty(); });
        return name;
    }
    int SavedLineCount()
    {
        EXPECT_TRUE(Window.SaveDocument(Document));
        QFile file(QString::fromUtf8(Document->GetFileName()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return int(file.readAll().count('\n'));
    }

    IServerDocument* Document = nullptr;
};

TEST_F(HostKeysOnX, MenuKeysWorkInTheSearchPanelAndRunOnceFromTheEditor)
{
    auto* box = Page()->findChild<QLineEdit*>("ebSearchText");
    ASSERT_NE(box, nullptr);
    box->setFocus();
    ASSERT_TRUE(SettleUntil([box] { return box->hasFocus(); }));
    EXPECT_EQ(DialogOfKeys([] { PressOnX({"key", "ctrl+f"}); }), "SearchDialog");

    FocusMainView();
    const int lines = SavedLineCount();
    {
        const THeldCtrl ctrl;
        PressOnX({"key", "k"});
        SettleUntil([&] { return SavedLineCount() != lines; });
    }
    EXPECT_EQ(SavedLineCount(), lines - 1) << "Ctrl+K deletes one line";
}

TEST_F(HostKeysOnX, AfterAModalDialogTheWindowAndTheEditorHaveTheFocusBack)
{
    // Go to line taken, find cancelled.
    for (const auto& [pressed, closing] : {std::pair{"g", "Return"}, std::pair{"f", "Escape"}}) {
        const char* key = pressed;
        FocusMainView();
        const THeldCtrl ctrl;
        EXPECT_FALSE(DialogOfKeys([key] { PressOnX({"key", key}); }, closing).isEmpty()) << key;
        EXPECT_TRUE(SettleUntil([this] { return QApplication::activeWindow() == &Window && MainViewHasTheFocus(); }))
            << key;
    }
    const int lines = SavedLineCount();
    const THeldCtrl ctrl;
    PressOnX({"key", "k"});
    EXPECT_TRUE(SettleUntil([&] { return SavedLineCount() == lines - 1; })) << "keys work at once";
}

// The focus goes along into the tab shown, so its view has told its state before the tab
// widget says the tab changed: the panels show that state, not emptied after it.
TEST_F(HostKeysOnX, AnotherTabShownWithTheFocusInTheEditorShowsItsStatus)
{
    const auto status = [this](int32_t Panel) { return Host.UIServices().StatusText(Panel); };
    ASSERT_NE(Window.OpenPath(Copy(NORVIK_BIN_DIR "/System/Languages/C.tpl", "C.tpl")), nullptr);
    auto* tabs = Window.findChild<QTabWidget*>("DocumentTabs");
    for (const int tab : {0, 1}) {
        auto* shown = static_cast<host::TDocumentPage*>(tabs->currentWidget());
        shown->FocusMainView();
        ASSERT_TRUE(SettleUntil([shown] { return shown->MainSlot()->isAncestorOf(QApplication::focusWidget()); }));
        tabs->setCurrentIndex(tab);
        EXPECT_TRUE(SettleUntil([&] { return status(1) == "1: 1" && status(2) == "Insert"; }))
            << tab << ": " << status(1) << " " << status(2);
    }
}

TEST_F(HostKeysOnX, ClosingAModifiedTabWithDiscardLeavesTheStatusOfTheOneShownNext)
{
    const auto status = [this](int32_t Panel) { return Host.UIServices().StatusText(Panel); };
    IServerDocument* other = Window.OpenPath(Copy(NORVIK_BIN_DIR "/System/Languages/C.tpl", "C.tpl"));
    ASSERT_NE(other, nullptr);
    char text[] = "x";
    QueryRef<ITextEditorCommands>(other)->InsertText(text, sizeof text);
    ASSERT_TRUE(SettleUntil([&] { return status(3) == "Modified"; }));
    AnswerNextBox("Discard");
    EXPECT_TRUE(Window.CloseDocument(other));
    EXPECT_TRUE(SettleUntil([&] { return status(3).empty() && !status(1).empty(); }))
        << status(1) << " " << status(3);
}

} // namespace

// The host with the real module on a real X display: two files in tabs with the search
// panel listing found lines, the find and preferences dialogs over the text, opening at a
// line and saving under a new name. With NORVIK_SCREENSHOTS set to a folder, the cases that
// show something also save their pictures there.
#include "host/app/MainWindow.h"
#include "tests/support/DialogDriving.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QAbstractItemModel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWindow>

namespace {

void SavePicture(const QImage& Picture, const QString& Name)
{
    const QString folder = qEnvironmentVariable("NORVIK_SCREENSHOTS");
    if (!folder.isEmpty())
        Picture.save(QDir(folder).filePath(Name));
}

// The number of distinct colours in a part of a picture: drawn text shows several.
int ColourCount(const QImage& Picture, const QRect& Part)
{
    QSet<QRgb> colours;
    for (int y = Part.top(); y <= Part.bottom(); y += 2)
        for (int x = Part.left(); x <= Part.right(); x += 2)
            colours.insert(Picture.pixel(x, y));
    return int(colours.size());
}

void ShowAndSettle(QWidget& Window)
{
    Window.show();
    for (int i = 0; i < 20 && !Window.windowHandle()->isExposed(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
}

class HostWindowOnX : public ::testing::Test {
protected:
    HostWindowOnX()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config.path()));
        EXPECT_TRUE(Host.LoadModule(NORVIK_BIN_DIR "/Norvik.so"));
        host::AddTextEditShortCuts(Host.UIServices());
        Window.resize(1100, 720);
    }
    ~HostWindowOnX() override
    {
        for (const TRef<IServerDocument>& document : std::vector(Host.Documents()))
            Host.CloseDocument(document.get());
    }
    QString Copy(const QString& Source, const QString& Name)
    {
        const QString path = Folder.filePath(Name);
        QFile::copy(Source, path);
        return path;
    }
    QString Sample() { return Copy(NORVIK_BIN_DIR "/Samples/WordCount.c", "WordCount.c"); }

    QTemporaryDir Config, Folder;
    host::THost Host;
    host::TMainWindow Window{Host};
};

TEST_F(HostWindowOnX, TwoFilesInTabsAndTheSearchPanelListsFoundLines)
{
    Window.OpenPath(Copy(NORVIK_BIN_DIR "/System/Languages/C.tpl", "C.tpl"));
    const QString sample = Sample();
    Window.OpenPath(sample);
    ShowAndSettle(Window);

    // The panel beside the current document, not the hidden one of the other tab. Found by
    // name: the module's classes are its own library's, not this program's.
    QWidget* panel = nullptr;
    for (QWidget* candidate : Window.findChildren<QWidget*>("TextPanel"))
        if (candidate->isVisible())
            panel = candidate;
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

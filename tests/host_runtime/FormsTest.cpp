// Tests of the form bases: help id files and help files, what's-this help, placement on
// the active monitor, server dialogs, dialog theming and the document window's keys.
#include "FormsFixtures.h"
#include "host_runtime/Rt_forms.h"
#include "platform/graphics/QtGraphics.h"
#include "platform/os/HelpViewer.h"
#include "platform/skin/ThemeEngine.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <gtest/gtest.h>

using namespace rt;
using fixtures::TCurrentHost;

// A dialog with a tab control of two pages; the first holds an edit box.
class TTabbedDialog : public TServerDialog {
    Q_OBJECT

public:
    // The object names are the keys of the help tests: Dlg_TabbedDialog for the form,
    // Dlg_FirstPage for a page, Dlg_TabbedDialog_NameEdit for a control. Changing a name here
    // breaks the id files written there.
    TTabbedDialog()
    {
        setObjectName("TabbedDialog");
        auto* layout = new QVBoxLayout(this);
        Tabs = new QTabWidget(this);
        Tabs->setObjectName("Tabs");
        auto* first = new QWidget;
        first->setObjectName("FirstPage");
        Edit = new QLineEdit(first);
        Edit->setObjectName("NameEdit");
        auto* second = new QWidget;
        second->setObjectName("SecondPage");
        Tabs->addTab(first, "First");
        Tabs->addTab(second, "Second");
        layout->addWidget(Tabs);
        resize(300, 200);
        // Called last, when the controls and the size are in place, because it places the dialog
        // and gives it its skin and theme.
        Loaded();
    }
    QTabWidget* Tabs;
    QLineEdit* Edit;
};

namespace {

// A failed assertion returns from this function only, and the calling test goes on without the
// file.
void WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Help id files for one test, in a folder that lives as long as this object. The help files
// themselves are not made, only the id files that belong to their paths.
struct THelpFiles {
    THelpFiles(const QByteArray& moduleIds, const QByteArray& controlIds)
    {
        Module = Dir.filePath("Mod.hlp");
        Control = Dir.filePath("Modwth.hlp");
        // A null array, as from {}, means that no id file is written. An empty but non-null one
        // would make an empty file, which is a different case.
        if (!moduleIds.isNull())
            WriteFile(HelpIdFileOf(Module), moduleIds);
        if (!controlIds.isNull())
            WriteFile(HelpIdFileOf(Control), controlIds);
    }
    void PointAt(TFormWithHelp& form) const
    {
        form.ModuleHelpFilePath = Module;
        form.ControlHelpFilePath = Control;
    }
    QTemporaryDir Dir;
    QString Module, Control;
};

// The event is delivered at once and straight to the widget, so the window need be neither shown
// nor active, and the viewer's answer can be checked right after.
void PressF1(QWidget* widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// The popup is expected at the global position; the local one plays no part in the checks.
void AskWhatsThis(QWidget* widget, QPoint global = {5, 6})
{
    QHelpEvent request(QEvent::WhatsThis, QPoint(1, 1), global);
    QApplication::sendEvent(widget, &request);
}

// The viewer is one object for the whole program and keeps the request of an earlier test until a
// new one comes, so these checks make sense only after an event of the test's own.
const os::THelpRequest& LastHelp()
{
    return os::THelpViewer::Instance().LastRequest();
}

} // namespace

TEST(HelpIdFile, LinesMapNamesToContextsOrRedirects)
{
    THelpTopicMap map;
    // Names are found whatever their case, and a line without an equals sign is skipped. A comma
    // after the number starts a redirect, which runs to the end of the line, further commas
    // included.
    map.Parse("Dlg_Zeta=12\r\nno equals sign\nDLG_alpha=0,TextEdit:Editor\nbad=abc\n=5\n"
              "hex=$1F\nspaced= 7\nempty=\nsecond=x,Other:Topic,more\n");
    int value = -99;
    EXPECT_TRUE(map.Find("dlg_zeta", value));
    EXPECT_EQ(value, 12);
    // A redirect is stored as minus its index minus one: the first, at index 0, gives -1 and the
    // second gives -2. The number before the comma is then dropped, and plain 0 stays free for "no
    // context".
    EXPECT_TRUE(map.Find("Dlg_Alpha", value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(map.Find("second", value));
    EXPECT_EQ(value, -2);
    ASSERT_EQ(map.Redirects().size(), 2);
    EXPECT_EQ(map.Redirects()[0], "TextEdit:Editor");
    EXPECT_EQ(map.Redirects()[1], "Other:Topic,more");
    // A name whose number is absent or unreadable is still found, with 0. The empty name counts as
    // a name, and $ marks hexadecimal: $1F is 16 + 15 = 31.
    const std::pair<const char*, int> numbers[] = {{"bad", 0}, {"", 5}, {"hex", 31}, {"spaced", 7}, {"empty", 0}};
    for (const auto& [name, expected] : numbers) {
        EXPECT_TRUE(map.Find(name, value)) << name;
        EXPECT_EQ(value, expected) << name;
    }
    EXPECT_FALSE(map.Find("no equals sign", value));
    EXPECT_FALSE(map.Find("missing", value));
}

TEST(HelpIdFile, MissingEmptyOrBinaryFilesGiveContextZero)
{
    QTemporaryDir dir;
    // The path is not const because the lookup may change it to another server's help file.
    QString helpFile = dir.filePath("None.hlp");
    THelpTopicMap map;
    EXPECT_EQ(LookupHelpContext("Dlg_X", helpFile, map), 0);
    EXPECT_TRUE(map.IsEmpty());

    WriteFile(HelpIdFileOf(helpFile), "");
    EXPECT_EQ(LookupHelpContext("Dlg_X", helpFile, map), 0);

    // The length is given because the data begins with a zero byte, where a plain literal would
    // end.
    WriteFile(HelpIdFileOf(helpFile), QByteArray("\0\xff=\x01\n=\n,,,=\n", 13));
    EXPECT_EQ(LookupHelpContext("Dlg_X", helpFile, map), 0);

    // A negative number refers to a redirect that is not there.
    THelpTopicMap negative;
    // By the rule for redirects, -3 would be index 2, but this map holds none. The lookup has to
    // answer 0 instead of reading past the list.
    WriteFile(HelpIdFileOf(helpFile), "Dlg_X=-3\n");
    EXPECT_EQ(LookupHelpContext("Dlg_X", helpFile, negative), 0);

    // A missing or empty file is looked for again at the next lookup.
    THelpTopicMap later;
    QString laterFile = dir.filePath("Later.hlp");
    EXPECT_EQ(LookupHelpContext("Dlg_X", laterFile, later), 0);
    WriteFile(HelpIdFileOf(laterFile), "Dlg_X=44\n");
    // The same map object is used for both lookups, so an empty result must not be remembered as
    // final.
    EXPECT_EQ(LookupHelpContext("Dlg_X", laterFile, later), 44);
    EXPECT_EQ(laterFile, dir.filePath("Later.hlp"));
}

TEST(HelpIdFile, RedirectGoesToTheServersHelpFile)
{
    TCurrentHost current;
    QTemporaryDir dir;
    QString helpFile = dir.filePath("Own.hlp");
    WriteFile(HelpIdFileOf(helpFile), "Dlg_Editor=0,TextEdit:Editor\nDlg_Gone=1,Gone:Topic\n");
    const QString shippedFolder = QCoreApplication::applicationDirPath() + "/Help/";

    // The host names the server's module file; its help lies in the host's Help folder.
    current.Host->ServerFile = "/opt/modules/Norvik.so";
    THelpTopicMap map;
    // The test writes no Norvik files: the 150 comes from those in the Help folder beside the test
    // program, which must be there for it to pass.
    EXPECT_EQ(LookupHelpContext("Dlg_Editor", helpFile, map), 150);
    // The path now names the file the context belongs to, since a context number means nothing
    // without its help file.
    EXPECT_EQ(helpFile, shippedFolder + "Norvik.hlp");
    ASSERT_EQ(current.Host->ServerQueries.size(), 1);
    EXPECT_EQ(current.Host->ServerQueries[0], "TextEdit:Editor");

    // A server file without a help file changes the path and gives 0.
    helpFile = dir.filePath("Own.hlp");
    current.Host->ServerFile = "/opt/modules/Gone.so";
    EXPECT_EQ(LookupHelpContext("Dlg_Gone", helpFile, map), 0);
    EXPECT_EQ(helpFile, shippedFolder + "Gone.hlp");

    // A server the host does not know keeps the path.
    helpFile = dir.filePath("Own.hlp");
    current.Host->ServerFile.clear();
    EXPECT_EQ(LookupHelpContext("Dlg_Editor", helpFile, map), 0);
    EXPECT_EQ(helpFile, dir.filePath("Own.hlp"));
}

TEST(HelpIdFile, RedirectCycleEnds)
{
    TCurrentHost current;
    // Redirects lead into the Help folder of the running program, so the files have to lie there
    // and not in a temporary folder. That is also why they are removed by hand at the end.
    const QString helpFile = QCoreApplication::applicationDirPath() + "/Help/CycleTest.hlp";
    // A redirect to a server without a help file ends at once with 0. This file must exist for the
    // lookup to get as far as the cycle.
    WriteFile(helpFile, "[1] x\n");
    // Both lines redirect to the same topic, and the host names this very file's server for it, so
    // following the redirects leads back here again and again.
    WriteFile(HelpIdFileOf(helpFile), "Dlg_Loop=0,CycleTest:Loop\nCycleTest_Loop=0,CycleTest:Loop\n");
    current.Host->ServerFile = "/opt/CycleTest.so";
    QString path = helpFile;
    THelpTopicMap map;
    EXPECT_EQ(LookupHelpContext("Dlg_Loop", path, map), 0);
    QFile::remove(helpFile);
    QFile::remove(HelpIdFileOf(helpFile));
}

TEST(HelpFiles, NamedAfterTheLibraryInTheHostsHelpFolder)
{
    const QString folder = QCoreApplication::applicationDirPath() + "/Help/";
    // In this test the program itself takes the place of the library whose name the help files
    // carry.
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    EXPECT_EQ(ModuleHelpFile(), folder + base + ".hlp");
    EXPECT_EQ(ControlHelpFile(), folder + base + "wth.hlp");
    EXPECT_EQ(MasterHelpFile(), folder + "orvantamaster.hlp");
    // Only the extension of the file is exchanged; the dot in the folder name stays as it is.
    EXPECT_EQ(HelpIdFileOf("/a/b.c/Norvik.hlp"), "/a/b.c/Norvik.id");
}

TEST(F1Help, TabPageContextFormContextOrMasterPopup)
{
    TTabbedDialog dialog;
    {
        THelpFiles files("Dlg_TabbedDialog=5\n", "Dlg_FirstPage=21\n");
        files.PointAt(dialog);
        // The edit box has no context of its own here. The page that holds it does, in the control
        // help file, and that goes before the form's 5.
        PressF1(dialog.Edit);
        EXPECT_EQ(LastHelp().Kind, os::THelpRequestKind::Context);
        EXPECT_EQ(LastHelp().HelpFile, files.Control);
        EXPECT_EQ(LastHelp().Context, 21);

        // From the form itself, the tab control stands for its active page.
        PressF1(&dialog);
        EXPECT_EQ(LastHelp().Context, 21);
        // The second page has no line in the id file, so the form's own context from the module
        // help file is used.
        dialog.Tabs->setCurrentIndex(1);
        PressF1(&dialog);
        EXPECT_EQ(LastHelp().Context, 5);
        EXPECT_EQ(LastHelp().HelpFile, files.Module);
    }
    {
        TTabbedDialog fresh;
        // The control id file is there but does not name the page, so this fallback comes from a
        // missing name and not from a missing file.
        THelpFiles files("Dlg_TabbedDialog=5\n", "Dlg_Other=1\n");
        files.PointAt(fresh);
        PressF1(fresh.Edit);
        EXPECT_EQ(LastHelp().Context, 5);
        EXPECT_EQ(LastHelp().HelpFile, files.Module);
    }
    {
        TTabbedDialog bare;
        // With neither id file there is no context to be had, and the answer is popup 1 of the
        // master help file.
        THelpFiles files({}, {});
        files.PointAt(bare);
        PressF1(bare.Edit);
        EXPECT_EQ(LastHelp().Kind, os::THelpRequestKind::Popup);
        EXPECT_EQ(LastHelp().HelpFile, MasterHelpFile());
        EXPECT_EQ(LastHelp().Context, 1);
    }
}

TEST(F1Help, NeverAlsoGivesWhatsThisAndStopsWhenHelpIsOff)
{
    TTabbedDialog dialog;
    THelpFiles files("Dlg_TabbedDialog=5\n", "Dlg_TabbedDialog_NameEdit=33\n");
    files.PointAt(dialog);
    int requests = 0;
    auto connection = QObject::connect(&os::THelpViewer::Instance(), &os::THelpViewer::Requested,
                                       [&](const os::THelpRequest&) { ++requests; });
    // One key press can bring both events. The F1 answer comes first and must swallow the
    // what's-this request that follows, so a single request is counted.
    PressF1(dialog.Edit);
    AskWhatsThis(dialog.Edit);  // the request of the same key press
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(LastHelp().Kind, os::THelpRequestKind::Context);

    // Running the event loop ends the link to the key press; a what's-this request from here on
    // stands for itself.
    QCoreApplication::processEvents();
    AskWhatsThis(dialog.Edit, {40, 50});
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(LastHelp().Kind, os::THelpRequestKind::Popup);
    EXPECT_EQ(LastHelp().Context, 33);
    EXPECT_EQ(LastHelp().Position, QPoint(40, 50));

    dialog.SetHelpOn(false);
    PressF1(dialog.Edit);
    AskWhatsThis(dialog.Edit);
    EXPECT_EQ(requests, 2);
    // The viewer outlives the test, while the handler refers to the local counter, so the
    // connection must end before the function does.
    QObject::disconnect(connection);
    // The what's-this text is a window of its own and would otherwise stay open into the next
    // tests.
    QWhatsThis::hideText();
}

TEST(WhatsThisHelp, ControlNamesClassNameAndParentFallback)
{
    TCurrentHost current;
    TTabbedDialog dialog;
    dialog.setObjectName("Renamed");
    THelpFiles files({}, "Dlg_TabbedDialog_NameEdit=61\nDlg_Renamed_Tabs=62\n");
    files.PointAt(dialog);

    // The class name without its first letter stands in for a renamed form.
    AskWhatsThis(dialog.Edit);
    EXPECT_EQ(LastHelp().Context, 61);
    EXPECT_EQ(LastHelp().HelpFile, files.Control);
    ASSERT_FALSE(current.Host->UIServices->StatusTexts.empty());
    // The request also sends the host an empty status text with index -1.
    EXPECT_EQ(current.Host->UIServices->StatusTexts.back(), std::make_pair(-1, std::string()));

    // A control without a name of its own takes its parent's.
    auto* unnamed = new QLabel("x", dialog.Tabs);
    AskWhatsThis(unnamed);
    EXPECT_EQ(LastHelp().Context, 62);

    // Nothing found: the popup of context 0.
    AskWhatsThis(dialog.Tabs->widget(1));
    EXPECT_EQ(LastHelp().Kind, os::THelpRequestKind::Popup);
    EXPECT_EQ(LastHelp().Context, 0);
    QWhatsThis::hideText();
}

TEST(WhatsThisHelp, ShiftF1AsksAboutTheFocusedControl)
{
    TTabbedDialog dialog;
    THelpFiles files("Dlg_TabbedDialog=5\n", "Dlg_TabbedDialog_NameEdit=33\n");
    files.PointAt(dialog);
    const auto shiftF1 = [](QWidget* widget, QEvent::Type type) {
        QKeyEvent event(type, Qt::Key_F1, Qt::ShiftModifier);
        // A new key event counts as accepted. Ignoring it first means that a true answer can come
        // only from a handler that accepted it.
        event.ignore();
        QApplication::sendEvent(widget, &event);
        return event.isAccepted();
    };
    // Accepting the override event makes Qt deliver the key as a normal key press instead of
    // running a shortcut.
    EXPECT_TRUE(shiftF1(dialog.Edit, QEvent::ShortcutOverride));  // no short-cut takes it
    int requests = 0;
    auto connection = QObject::connect(&os::THelpViewer::Instance(), &os::THelpViewer::Requested,
                                       [&](const os::THelpRequest&) { ++requests; });
    shiftF1(dialog.Edit, QEvent::KeyPress);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(LastHelp().Kind, os::THelpRequestKind::Popup);
    EXPECT_EQ(LastHelp().HelpFile, files.Control);
    EXPECT_EQ(LastHelp().Context, 33);
    // There is no mouse position with a key, so the popup is expected at the middle of the text
    // caret, in screen coordinates.
    const QRect caret = dialog.Edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(LastHelp().Position, dialog.Edit->mapToGlobal(caret.center()));

    // It is not an F1: the next what's-this request is answered too.
    AskWhatsThis(dialog.Edit, {40, 50});
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(LastHelp().Position, QPoint(40, 50));

    dialog.SetHelpOn(false);
    shiftF1(dialog.Edit, QEvent::KeyPress);
    EXPECT_EQ(requests, 2);
    QObject::disconnect(connection);
    QWhatsThis::hideText();
}

TEST(Placement, CentredWithTruncatingDivisions)
{
    // Width is halved in each case, and the divisor applies to the height: with 3, (1080 - 200) /
    // 3 = 293. The division comes after both monitor edges are added: for the monitor at -1280,
    // (-1280 + 0 - 301) / 2 = -790.5 gives -790. Halving the free space first would give -1280 +
    // 489 = -791.
    struct TCase {
        QRect Monitor;
        QSize Size;
        int Divisor;
        QPoint Expected;
    } cases[] = {
        {{0, 0, 1920, 1080}, {300, 200}, 2, {810, 440}},
        {{0, 0, 1920, 1080}, {300, 200}, 3, {810, 293}},
        {{1920, 0, 1280, 1024}, {301, 201}, 2, {2409, 411}},
        {{-1280, 0, 1280, 1024}, {301, 201}, 2, {-790, 411}},  // toward zero, not down
        {{0, -1024, 1280, 1024}, {300, 201}, 3, {490, -408}},
        {{0, 0, 100, 100}, {300, 300}, 2, {-100, -100}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(MonitorPlacement(c.Monitor, c.Size, c.Divisor), c.Expected);
}

TEST(Placement, DialogsAndToolkitMessageBoxesCentreOnTheActiveMonitor)
{
    QWidget active;
    active.setGeometry(10, 10, 100, 100);
    active.show();
    // The monitor is taken from the active window, so one has to be active before the dialogs are
    // made.
    QApplication::setActiveWindow(&active);
    ASSERT_EQ(QApplication::activeWindow(), &active);
    const QRect monitor = active.screen()->geometry();

    TTabbedDialog dialog;
    // The dialog has not been shown; it already gets its place during construction.
    EXPECT_EQ(dialog.pos(), MonitorPlacement(monitor, dialog.size(), 2));

    QMessageBox box(QMessageBox::Warning, "t", "a message of the toolkit", QMessageBox::Ok);
    // A plain Qt box has no form base to place it, so its position is checked once it is shown.
    box.show();
    EXPECT_EQ(box.pos(), MonitorPlacement(monitor, box.size(), 2));
    box.hide();

    // File dialogs sit at a third of the monitor's height.
    QFileDialog files(nullptr, "Open");
    // A native dialog would be drawn by the desktop and leave no Qt window whose position could be
    // checked.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.resize(500, 300);
    files.show();
    EXPECT_EQ(files.pos(), MonitorPlacement(monitor, files.size(), 3));
    EXPECT_EQ(files.size(), QSize(500, 300));
    files.hide();
}

TEST(ServerDialog, SkinnedThemedAndOwnedByTheHostsDialogParent)
{
    TCurrentHost current;
    QWidget hostWindow;
    // Asking for winId makes the native window, without which there would be no handle to pass.
    // The dialog must find the QWidget behind that number again.
    current.Host->DialogParent = hostWindow.winId();
    TTabbedDialog dialog;
    EXPECT_EQ(dialog.parentWidget(), &hostWindow);
    // Having a parent would normally make it a child inside that window; the dialog must remain a
    // window of its own.
    EXPECT_TRUE(dialog.isWindow());
    ASSERT_NE(dialog.ThemeEngine(), nullptr);
    ASSERT_NE(dialog.SkinForm(), nullptr);
    EXPECT_EQ(dialog.SkinForm()->ThemeEngine(), dialog.ThemeEngine());
    EXPECT_TRUE(dialog.SkinForm()->Active);
    EXPECT_TRUE(dialog.SkinForm()->Magnetic);
    EXPECT_EQ(dialog.SkinForm()->MagneticValue, 20);
    EXPECT_TRUE(dialog.SkinForm()->CanResize);  // the form was not fixed in size
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(dialog.size(), QSize(300, 200));
    // The search goes down through all levels, so the parts Qt makes inside the tab control are
    // checked as well.
    for (QWidget* widget : dialog.findChildren<QWidget*>())
        EXPECT_EQ(skin::ThemeEngineOf(widget), dialog.ThemeEngine()) << widget->metaObject()->className();
    EXPECT_EQ(dialog.Edit->style(), dialog.ThemeEngine()->Style());
    EXPECT_EQ(dialog.GetDialogTag(), 0);
}

// A fixed dialog whose designed size is smaller than its layout needs.
class TCrampedDialog : public TServerDialog {
public:
    TCrampedDialog()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QCheckBox("A caption much wider than the designed size"));
        layout->addWidget(new QCheckBox("Second"));
        // The fixed size is set before Loaded, which has to raise it to what the layout needs and
        // then fix it again.
        setFixedSize(60, 20);
        Loaded();
    }
};

TEST(ServerDialog, NeverSmallerThanItsLayoutAndStillFixed)
{
    TCrampedDialog dialog;
    const QSize needed = dialog.layout()->totalMinimumSize();
    // Without this the dialog would fit its designed size and the checks below would show nothing.
    ASSERT_GT(needed.width(), 60);
    EXPECT_EQ(dialog.size(), needed);
    // Equal limits are what makes a Qt window fixed; growing must not turn the dialog into one
    // that can be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.SkinForm()->CanResize);

    // A form that fits keeps its designed size.
    TTabbedDialog roomy;
    EXPECT_EQ(roomy.size(), QSize(300, 200));
}

TEST(ServerDialog, HasTheContextHelpButtonBeforeItsSkin)
{
    // Loaded is not called here, so there is no skin yet, but the help button already has to be
    // present.
    TServerDialog bare;
    EXPECT_TRUE(bare.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(bare.SkinForm(), nullptr);
}

TEST(ServerDialog, WithoutClientThereIsNoOwnerWindow)
{
    // This holds only while no client is current. Tests that set one have to put the previous one
    // back, as TCurrentHost does in its destructor.
    EXPECT_EQ(GetHostDialogParent(), 0u);
    TTabbedDialog dialog;
    EXPECT_EQ(dialog.parentWidget(), nullptr);
}

// A grey label is drawn in Arial where the system has that family, and keeps the desktop's
// family where it has not.
TEST(ApplyDialogTheme, GreyLabelsAndCheckBoxes)
{
    TTabbedDialog dialog;
    auto* grey = new QLabel("grey", &dialog);
    const QString desktop = grey->font().family();
    QPalette palette = grey->palette();
    // The theme knows such a label by its text colour, so the colour must be exactly the system
    // grey and not merely a similar one.
    palette.setColor(QPalette::WindowText, graphics::ToQColor(graphics::clGrayText));
    grey->setPalette(palette);
    auto* check = new QCheckBox("check", &dialog);
    // The label got its grey after it was put into the dialog, so the theme is applied once more
    // by hand.
    ApplyDialogTheme(&dialog, dialog.ThemeEngine());
    EXPECT_EQ(grey->palette().color(QPalette::WindowText), graphics::ToQColor(graphics::cl3DDkShadow));
    EXPECT_EQ(grey->font().family(), QFontDatabase::hasFamily("Arial") ? QString("Arial") : desktop);
    EXPECT_GE(check->minimumHeight(), 19);
    EXPECT_EQ(check->font().family(), desktop);
}

TEST(ApplyDialogTheme, ControlsInsertedAtRunTimeAreThemed)
{
    TTabbedDialog dialog;
    dialog.show();
    // The dialog is already shown and nothing is applied by hand. Both the frame and the check box
    // nested in it have to pick up the engine by themselves.
    auto* frame = new TFrame(&dialog);
    auto* inner = new QCheckBox("inner", frame);
    frame->show();
    EXPECT_EQ(skin::ThemeEngineOf(frame), dialog.ThemeEngine());
    EXPECT_EQ(skin::ThemeEngineOf(inner), dialog.ThemeEngine());
    EXPECT_EQ(frame->palette().color(QPalette::Window), dialog.ThemeEngine()->FaceColor());
    EXPECT_TRUE(frame->autoFillBackground());

    // Outside a server dialog nothing is bound.
    QWidget plain;
    auto* other = new QCheckBox("other", &plain);
    plain.show();
    EXPECT_EQ(skin::ThemeEngineOf(other), nullptr);
}

TEST(ViewForm, EveryKeyGoesToTheHostsShortcuts)
{
    TCurrentHost current;
    TServerViewForm form;
    auto& services = *current.Host->UIServices;
    // Tab, Escape and Return are keys that forms often use themselves, for instance to move the
    // focus. The document window must pass them on and accept them like any letter.
    for (int key : {int(Qt::Key_A), int(Qt::Key_Tab), int(Qt::Key_Escape), int(Qt::Key_Return)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&form, &press);
        EXPECT_TRUE(press.isAccepted());
    }
    ASSERT_EQ(services.KeyStrokes.size(), 4u);
    EXPECT_EQ(services.KeyStrokes[1].Key, int(Qt::Key_Tab));
    EXPECT_EQ(services.KeyStrokes[0].Alt, 0);
    // The host answers 0 to each key, meaning that no shortcut is complete, so nothing may be
    // launched.
    EXPECT_EQ(services.Launched, 0);

    // the states the key was pressed with
    QKeyEvent held(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(&form, &held);
    ASSERT_EQ(services.KeyStrokes.size(), 5u);
    // A held modifier is passed as -1 and one not held as 0; the host does not get Qt's modifier
    // flags.
    EXPECT_EQ(services.KeyStrokes[4].Ctrl, -1);
    EXPECT_EQ(services.KeyStrokes[4].Shift, -1);
    EXPECT_EQ(services.KeyStrokes[4].Alt, 0);

    // From now on the host answers -1 to a key, which tells the sender to call LaunchPendingHotKey
    // once.
    services.CompletesShortcut = true;
    SendKeyToHost(QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier));
    EXPECT_EQ(services.Launched, 1);

    SetHostStatusText(2, "Insert");
    EXPECT_EQ(services.StatusTexts.back(), std::make_pair(2, std::string("Insert")));
}

#include "FormsTest.moc"

// Tests of the preferences dialog: checks on OK, storing values, defaults, the wrap radios,
// the font chooser, the fallback encoding and its help, the background colour, the form's
// tabs and the key mappings.
#include "PreferencesFixtures.h"
#include "platform/memo/MemoFonts.h"
#include "platform/memo/MemoKeys.h"
#include "platform/os/HelpViewer.h"
#include "preferences/EditorPreferencesDialog.h"
#include "preferences/PreferencesStorage.h"
#include "tests/support/DialogDriving.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWhatsThis>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using preferences::TPreferencesDialog;
using preferences::TTextEditorPreferences;

namespace {

QLineEdit* Edit(QWidget* dialog, const char* name) { return Control<QLineEdit>(dialog, name); }

// Presses OK; answers the error message shown, empty when the dialog closed.
QString PressOK(TPreferencesDialog& dialog)
{
    QString message;
    // Has to be set up before the click on OK: the error box is modal, so the click does not
    // return until the box is closed.
    WhenModal([&](QWidget* box) {
        if (!box)
            return;
        // The text is read first, since the click on the next line closes the box.
        message = box->findChild<QLabel*>("Message")->text();
        box->findChild<QPushButton*>("OK")->click();
    });
    dialog.show();
    Control<QPushButton>(&dialog, "OK")->click();
    QCoreApplication::processEvents();  // a closed dialog leaves no message to answer
    return message;
}

// The tests compare these texts whole with the label in the box, so a message changed in the
// dialog has to be changed here as well.
const QString IndentMessage = "Please enter an integer block indent.";
const QString MarginMessage = "Please enter an integer margin greater than or equal to 2.";
const QString IntegerTabsMessage = "Please enter some integer tab stops seperated by commas.";
const QString AscendingMessage = "Tab stops must be in ascending order.";

} // namespace

// Each case types into three boxes of a fresh dialog and presses OK. The checks run in the order
// block indent, margin, tab stops, and stop at the first failure: "abc", "1" and "x" together
// bring only the indent message.
TEST(PreferencesDialog, OkChecksBlockIndentMarginAndTabStops)
{
    struct TCase {
        const char* BlockIndent;
        const char* Margin;
        const char* TabStops;
        QString Message;
        // The box that has the focus after the error, so that the user can correct it at once;
        // nullptr stands for a case that is accepted.
        const char* Focus;
    } cases[] = {
        {"1", "2", "4,7", "", nullptr},
        {"1", "1", "4,7", MarginMessage, "MarginEdit"},
        {"1", "80", "4,8,12", "", nullptr},
        {"1", "80", "8,4", AscendingMessage, "TabStopEdit"},
        {"1", "80", "4,4", AscendingMessage, "TabStopEdit"},
        {"1", "80", "4,x", IntegerTabsMessage, "TabStopEdit"},
        {"1", "80", "x,4,4", IntegerTabsMessage, "TabStopEdit"},   // only the first failure
        {"1", "80", "", "", nullptr},
        {"1", "80", "4 8 \"12\"", "", nullptr},                    // blanks separate too
        {"1", "80", "4,,8", AscendingMessage, "TabStopEdit"},      // an empty item is 0
        {"1", "80", "4,", AscendingMessage, "TabStopEdit"},
        {"1", "80", "4,99999999999", IntegerTabsMessage, "TabStopEdit"},
        {"", "80", "4,7", "", nullptr},                            // empty counts as 0
        {"abc", "80", "4,7", IndentMessage, "BlockIndentEdit"},
        {"99999999999", "80", "4,7", IndentMessage, "BlockIndentEdit"},
        {"-3", "80", "4,7", "", nullptr},                          // no range check
        {"abc", "1", "x", IndentMessage, "BlockIndentEdit"},       // the first check wins
        {"1", "", "4,7", MarginMessage, "MarginEdit"},
        {"1", "abc", "4,7", MarginMessage, "MarginEdit"},
        {"1", "99999999999", "4,7", MarginMessage, "MarginEdit"},
        {"1", "-5", "4,7", MarginMessage, "MarginEdit"},
    };
    // Every tab stop has to be greater than the one before, so "4,4" fails, and "4,,8" is read as
    // 4, 0, 8 and fails at the 0. That all items are integers is checked before their order, which
    // is why "x,4,4" gets the integer message. 99999999999 does not fit into 32 bits and counts as
    // no integer.
    for (const TCase& c : cases) {
        TTextEditorPreferences edited;
        TPreferencesDialog dialog(nullptr, edited);
        // The constructor does not fill the boxes from the preferences, so this comes before any
        // typing; a later call would overwrite the typed text.
        dialog.LoadControls();
        Edit(&dialog, "BlockIndentEdit")->setText(c.BlockIndent);
        Edit(&dialog, "MarginEdit")->setText(c.Margin);
        Edit(&dialog, "TabStopEdit")->setText(c.TabStops);
        const QString message = PressOK(dialog);
        const std::string label = std::string(c.BlockIndent) + "|" + c.Margin + "|" + c.TabStops;
        EXPECT_EQ(message, c.Message) << label;
        // An error keeps the dialog open and a clean pass closes it, so visibility and message
        // have to agree.
        EXPECT_EQ(dialog.isVisible(), !c.Message.isEmpty()) << label;
        if (c.Focus)
            EXPECT_EQ(dialog.focusWidget(), Edit(&dialog, c.Focus)) << label;
        else
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << label;
        // OK by itself only checks and closes. The values reach the preferences through
        // StoreControls, which this test does not call.
        EXPECT_TRUE(edited == TTextEditorPreferences()) << "nothing is stored before " << label;
    }
}

// StoreControls writes the boxes back into the preferences the dialog was built on. A box with
// nothing but blanks leaves its old value in place; other text is trimmed first.
TEST(PreferencesDialog, StoreKeepsValuesOfEmptyBoxes)
{
    TTextEditorPreferences edited;
    ChangeEveryField(edited);
    TTextEditorPreferences before;
    // A copy, as edited itself is changed by the calls below.
    before.Assign(edited);
    TPreferencesDialog dialog(nullptr, edited);
    dialog.LoadControls();
    // Loading and storing without a change in between must lose nothing, not even in fields that
    // have no control in the dialog.
    dialog.StoreControls();
    EXPECT_TRUE(edited == before);

    Edit(&dialog, "BlockIndentEdit")->setText("  ");
    Edit(&dialog, "TabStopEdit")->setText("   ");
    Edit(&dialog, "MarginEdit")->setText(" 100");
    // Longer than the name may be: 300 characters are cut to the first 255.
    Control<QComboBox>(&dialog, "cbKeyMapping")->setEditText(QString(300, 'k'));
    dialog.StoreControls();
    EXPECT_EQ(edited.BlockIndent, before.BlockIndent);
    EXPECT_EQ(edited.TabStops, before.TabStops);
    EXPECT_EQ(edited.MarginWidth, 100);
    EXPECT_EQ(edited.KeyMapping, std::string(255, 'k'));

    // A key mapping box left empty keeps the name.
    Control<QComboBox>(&dialog, "cbKeyMapping")->setEditText(" ");
    dialog.StoreControls();
    EXPECT_EQ(edited.KeyMapping, std::string(255, 'k'));

    // Only the blanks around the text are dropped; the list itself is stored as typed.
    Edit(&dialog, "TabStopEdit")->setText("  3,6  ");
    dialog.StoreControls();
    EXPECT_EQ(edited.TabStops, "3,6");
}

// The Default button fills the controls only. Cancel therefore still leaves the preferences as
// they were, and OK is needed to make the defaults count.
TEST(PreferencesDialog, DefaultThenCancelOrOk)
{
    TTextEditorPreferences edited;
    ChangeEveryField(edited);
    TTextEditorPreferences before;
    before.Assign(edited);

    // RunPreferencesDialog returns only after the dialog has closed, so the clicks are arranged
    // beforehand and happen while it runs.
    WhenModal([](QWidget* dialog) {
        Control<QPushButton>(dialog, "Default")->click();
        EXPECT_EQ(Control<QLabel>(dialog, "txtCurrentFont")->text(), "Courier New, 10 pt");
        EXPECT_EQ(Edit(dialog, "TabStopEdit")->text(), "4,7");
        Control<QPushButton>(dialog, "Cancel")->click();
    });
    EXPECT_FALSE(preferences::RunPreferencesDialog(nullptr, edited));
    EXPECT_TRUE(edited == before);

    // The second run starts again from the changed values, since the first was cancelled.
    WhenModal([](QWidget* dialog) {
        Control<QPushButton>(dialog, "Default")->click();
        Control<QPushButton>(dialog, "OK")->click();
    });
    EXPECT_TRUE(preferences::RunPreferencesDialog(nullptr, edited));
    // Expected are the default values in all fields but the print options. Those are taken over
    // from edited, because neither Default nor OK touches them.
    TTextEditorPreferences defaults;
    // The print options are not the dialog's.
    defaults.PrintHeader = edited.PrintHeader;
    defaults.PrintLineNumbers = edited.PrintLineNumbers;
    defaults.PrintSyntax = edited.PrintSyntax;
    defaults.PrintInColour = edited.PrintInColour;
    defaults.ShowPrintProgress = edited.ShowPrintProgress;
    defaults.WrapLinesForPrinting = edited.WrapLinesForPrinting;
    defaults.PrintIndent = edited.PrintIndent;
    EXPECT_TRUE(edited == defaults);
}

TEST(PreferencesDialog, WrapRadiosFollowWordWrapAndAreStoredAnyway)
{
    TTextEditorPreferences edited;
    // Word wrap stays off here, so the radios start disabled but still show which kind of wrap is
    // set.
    edited.WrapAtMargin = true;
    TPreferencesDialog dialog(nullptr, edited);
    dialog.LoadControls();
    auto* wrap = Control<QCheckBox>(&dialog, "WrapCheck");
    auto* margin = Control<QRadioButton>(&dialog, "MarginWrapRadio");
    auto* window = Control<QRadioButton>(&dialog, "WindowWrapRadio");
    EXPECT_FALSE(wrap->isChecked());
    EXPECT_FALSE(margin->isEnabled());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(margin->isChecked());
    wrap->click();
    EXPECT_TRUE(margin->isEnabled());
    EXPECT_TRUE(window->isEnabled());
    // The radio can be clicked only while word wrap is on. Switching word wrap off again must not
    // undo the choice: WrapAtMargin is stored as false although the radios are disabled by then.
    window->click();
    wrap->click();
    EXPECT_FALSE(window->isEnabled());
    dialog.StoreControls();
    EXPECT_FALSE(edited.WrapAtMargin);
    EXPECT_FALSE(edited.WordWrap);
}

// The dialog keeps a working font of its own. The chooser changes that one, and the preferences
// keep their size of 10 until StoreControls copies the new font over.
TEST(PreferencesDialog, FontChooserChangesTheWorkingFontOnly)
{
    TTextEditorPreferences edited;
    TPreferencesDialog dialog(nullptr, edited);
    dialog.LoadControls();
    QFont chosen("DejaVu Sans");
    chosen.setPointSize(14);
    chosen.setBold(true);
    // The chooser is modal within the click on ChangeFont, so its answer is prepared first.
    WhenModal([&](QWidget* fontDialog) {
        auto* chooser = qobject_cast<QFontDialog*>(fontDialog);
        ASSERT_NE(chooser, nullptr);
        chooser->setCurrentFont(chosen);
        chooser->accept();
    });
    Control<QPushButton>(&dialog, "ChangeFont")->click();
    EXPECT_EQ(dialog.WorkingFont().Size(), 14);
    EXPECT_TRUE(dialog.WorkingFont().Style & graphics::fsBold);
    // A QFont has no colour, so the colour has to be carried over from the font before.
    EXPECT_EQ(dialog.WorkingFont().Color, graphics::clWindowText);
    // The expected text is built from the working font's name rather than from "DejaVu Sans", so
    // it holds for whichever family the chooser hands back.
    EXPECT_EQ(Control<QLabel>(&dialog, "txtCurrentFont")->text(),
              QString::fromStdString(dialog.WorkingFont().Name) + ", 14 pt");
    EXPECT_EQ(edited.Font.Size(), 10);

    // Cancelling the chooser keeps the working font of the first round, at 14 points.
    WhenModal([](QWidget* fontDialog) { qobject_cast<QDialog*>(fontDialog)->reject(); });
    Control<QPushButton>(&dialog, "ChangeFont")->click();
    EXPECT_EQ(dialog.WorkingFont().Size(), 14);
    dialog.StoreControls();
    EXPECT_EQ(edited.Font.Size(), 14);
}

// A stored family may be drawn in another one. The chooser opens on the family that is drawn, and
// picking just a new size keeps that family and the bold style.
TEST(PreferencesDialog, FontChooserOpensOnTheDrawnFamilyAndKeepsItForANewSize)
{
    const QStringList families = QFontDatabase::families();
    // Looks for a family with a bold face of its own, as the test expects the chooser to open on
    // bold and to give bold back.
    const auto bold = std::find_if(families.begin(), families.end(), [](const QString& family) {
        return QFontDatabase::styles(family).contains("Bold");
    });
    ASSERT_NE(bold, families.end()) << "a family with a bold face";
    const QString installed = *bold;
    const struct {
        QString Stored, Drawn;
    } rows[] = {
        {"Courier New", QString::fromStdString(memo::DrawnFontFamily("Courier New"))},
        {installed, installed},
    };
    for (const auto& row : rows) {
        TTextEditorPreferences edited;
        edited.Font.Name = row.Stored.toStdString();
        edited.Font.Style = graphics::fsBold;
        TPreferencesDialog dialog(nullptr, edited);
        dialog.LoadControls();
        QFont opened;
        WhenModal([&](QWidget* fontDialog) {
            auto* chooser = qobject_cast<QFontDialog*>(fontDialog);
            ASSERT_NE(chooser, nullptr);
            opened = chooser->currentFont();
            // Only the size differs from the font the chooser opened with, so a changed family or
            // style could not come from the test.
            QFont bigger = opened;
            bigger.setPointSize(12);
            chooser->setCurrentFont(bigger);
            chooser->accept();
        });
        Control<QPushButton>(&dialog, "ChangeFont")->click();
        EXPECT_EQ(opened.family(), row.Drawn) << row.Stored.toStdString();
        EXPECT_EQ(opened.pointSize(), 10);
        EXPECT_TRUE(opened.bold());
        // Confirming puts the drawn family into the working font, in place of the stored name
        // where the two differ.
        EXPECT_EQ(dialog.WorkingFont().Name, row.Drawn.toStdString());
        EXPECT_EQ(dialog.WorkingFont().Size(), 12);
        EXPECT_TRUE(dialog.WorkingFont().Style & graphics::fsBold);
    }
}

// The chooser opens on the face of the font's own weight and slant, so that confirming it
// as it opens keeps the font as it was: no italic that was not chosen.
TEST(PreferencesDialog, FontChooserOpensOnTheFontsOwnFace)
{
    const struct {
        graphics::TFontStyles Style;
        bool Italic, Bold;
    } rows[] = {
        {0, false, false},
        {graphics::fsItalic, true, false},
        {graphics::fsBold, false, true},
        {graphics::fsBold | graphics::fsItalic, true, true},
    };
    for (const auto& row : rows) {
        TTextEditorPreferences edited;  // the shipped face, drawn in the machine's monospace family
        edited.Font.Style = row.Style;
        TPreferencesDialog dialog(nullptr, edited);
        dialog.LoadControls();
        QFont opened;
        WhenModal([&](QWidget* fontDialog) {
            auto* chooser = qobject_cast<QFontDialog*>(fontDialog);
            ASSERT_NE(chooser, nullptr);
            opened = chooser->currentFont();
            // Accepted without a change, so the style below has to equal the one put in.
            chooser->accept();
        });
        Control<QPushButton>(&dialog, "ChangeFont")->click();
        EXPECT_EQ(opened.italic(), row.Italic) << int(row.Style) << " " << opened.styleName().toStdString();
        EXPECT_EQ(opened.bold(), row.Bold) << int(row.Style) << " " << opened.styleName().toStdString();
        // Masked to bold and italic, so other style bits cannot decide the comparison.
        EXPECT_EQ(dialog.WorkingFont().Style & (graphics::fsBold | graphics::fsItalic), row.Style) << int(row.Style);
    }
}

// The encoding of files that are neither marked nor UTF-8 is chosen on the General page and
// goes to its key in the settings file.
TEST(PreferencesDialog, FallbackEncodingIsChosenAndSavedToItsKey)
{
    // A name is recognised in any case and shown in its usual spelling, so "latin-1" becomes
    // "Latin-1" once OK is pressed. A name that is not offered shows as Windows-1252, and OK
    // replaces the stored name with that.
    const struct {
        const char* Stored;
        const char* Shown;
        const char* Chosen;
    } rows[] = {
        {"Windows-1252", "Windows-1252", "Latin-1"},
        {"Latin-1", "Latin-1", "Windows-1252"},
        {"latin-1", "Latin-1", "Latin-1"},
        {"KOI8-R", "Windows-1252", "Windows-1252"},  // read as Windows-1252, so shown as it
    };
    // The settings go into a temporary folder, which QTemporaryDir removes at the end of the test,
    // so no real settings file is written.
    const QTemporaryDir folder;
    ASSERT_TRUE(preferences::SetSettingsFileName(folder.filePath("settings.ini").toStdString()));
    preferences::CreateSharedPreferences();
    for (const auto& row : rows) {
        TTextEditorPreferences& shared = preferences::SharedPreferences();
        shared.FallbackEncoding = row.Stored;
        QStringList offered;
        QString shown;
        WhenModal([&](QWidget* dialog) {
            // A control on a tab page that is not in front is not visible, so the General page is
            // brought forward before visibility is checked.
            Control<QTabWidget>(dialog, "PageControl1")->setCurrentWidget(Control<QWidget>(dialog, "GeneralPage"));
            auto* box = Control<QComboBox>(dialog, "FallbackEncodingCombo");
            EXPECT_TRUE(box->isVisible());
            for (int i = 0; i < box->count(); ++i)
                offered << box->itemText(i);
            shown = box->currentText();
            box->setCurrentIndex(box->findText(row.Chosen));
            Control<QPushButton>(dialog, "OK")->click();
        });
        // The dialog edits the shared preferences directly, so that WritePreferences below saves
        // what was chosen.
        ASSERT_TRUE(preferences::RunPreferencesDialog(nullptr, shared)) << row.Stored;
        EXPECT_EQ(offered, QStringList({"Windows-1252", "Latin-1"}));
        EXPECT_EQ(shown, row.Shown) << row.Stored;
        EXPECT_EQ(shared.FallbackEncoding, row.Chosen) << row.Stored;
        ASSERT_TRUE(preferences::WritePreferences());
        // Read back from the settings by key, which shows that the value was written under this
        // name and not just kept in memory.
        EXPECT_EQ(preferences::ReadProfileString(preferences::PreferencesSection, "FallbackEncoding", ""), row.Chosen);
    }
    // Undoes the setup while the folder still exists, so that later tests do not go on with a file
    // in a removed folder.
    preferences::FreeSharedPreferences();
    preferences::SetSettingsFileName("");
}

// The help on the tab stop box gives the shipped setting as its example, with the stops
// that the editor makes of it.
TEST(PreferencesHelp, TheTabStopExampleIsTheShippedSetting)
{
    const TTextEditorPreferences shipped;
    const QString topic = os::THelpViewer::TopicText(QCoreApplication::applicationDirPath() + "/Help/Norvikwth.hlp", 223);
    // The blank after the stops matters: with "4,7" shipped, a topic that says "setting 4,7,10"
    // would not match.
    EXPECT_TRUE(topic.contains("setting " + QString::fromStdString(shipped.TabStops) + " ")) << topic.toStdString();
    // The distance between the last two stops is repeated: 7 - 4 = 3 leads to 10 and 13.
    EXPECT_TRUE(topic.contains("4, 7, 10, 13")) << topic.toStdString();
    // Pins the shipped value itself. Whoever changes it is sent to the help text, whose example
    // and continued stops would no longer fit.
    EXPECT_EQ(shipped.TabStops, "4,7") << "the example names these stops";
}

TEST(PreferencesHelp, TheFallbackEncodingBoxHasItsWhatsThisTopic)
{
    TTextEditorPreferences edited;
    TPreferencesDialog dialog(nullptr, edited);
    dialog.ControlHelpFilePath = QCoreApplication::applicationDirPath() + "/Help/Norvikwth.hlp";
    QHelpEvent whatsThis(QEvent::WhatsThis, QPoint(1, 1), QPoint(2, 2));
    // sendEvent delivers the event before it returns, so the request can be read right after it.
    // The points are the local and the global position that a QHelpEvent requires.
    QApplication::sendEvent(Control<QComboBox>(&dialog, "FallbackEncodingCombo"), &whatsThis);
    const os::THelpRequest& help = os::THelpViewer::Instance().LastRequest();
    EXPECT_EQ(help.Kind, os::THelpRequestKind::Popup);
    // Looked up with the file and context of the request itself, so the test checks the topic's
    // text without knowing its number.
    const QString topic = os::THelpViewer::TopicText(help.HelpFile, help.Context);
    EXPECT_TRUE(topic.startsWith("Fallback Encoding")) << topic.toStdString();
    EXPECT_TRUE(topic.contains("Windows-1252 or Latin-1")) << topic.toStdString();
    // The popup belongs to the application and not to this dialog, so it would otherwise stay up
    // after the test.
    QWhatsThis::hideText();
}

// The test installs no host, so nobody can run the colour dialog. The background must then keep
// its colour, and the dialog must be usable again afterwards.
TEST(PreferencesDialog, BackgroundWithoutHostKeepsItsColour)
{
    TTextEditorPreferences edited;
    TPreferencesDialog dialog(nullptr, edited);
    dialog.LoadControls();
    EXPECT_EQ(Control<QWidget>(&dialog, "BackgroundPaintBox")->palette().color(QPalette::Window),
              QColor(255, 255, 232));
    Control<QPushButton>(&dialog, "ChangeBackButton")->click();
    EXPECT_EQ(dialog.BackgroundColor(), edited.WindowColor);
    EXPECT_TRUE(dialog.isEnabled());
}

// LoadControls is not called here, so title, tabs, captions and focus are those that the
// constructor sets up.
TEST(PreferencesDialog, FormTabsCaptionsAndFocus)
{
    TTextEditorPreferences edited;
    TPreferencesDialog dialog(nullptr, edited);
    EXPECT_EQ(dialog.windowTitle(), "Preferences");
    auto* tabs = dialog.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Options");
    EXPECT_EQ(tabs->tabText(1), "General");
    EXPECT_EQ(dialog.focusWidget(), Control<QPushButton>(&dialog, "Default"));
    // The captions are compared with their "&", which marks the Alt key of a button in Qt, so a
    // moved access key fails as well. Buttons are found by object name because two of them share
    // the caption "Change...".
    const std::pair<const char*, const char*> captions[] = {
        {"AutoIndentCheck", "&Auto indent mode"}, {"InsertModeCheck", "&Insert mode"},
        {"SmartTabCheck", "S&mart tab"}, {"BackspaceUnindentsCheck", "Backspace &unindents"},
        {"UseTabCheck", "Use ta&b character"}, {"OptimalFillCheck", "Optimal fill"},
        {"PersistentBlocksCheck", "&Persistent blocks"}, {"OverwriteBlocksCheck", "Over&write blocks"},
        {"CursorOnTabsCheck", "Cursor through tabs"}, {"UseSyntaxHighlightCheck", "Use &syntax highlighting"},
        {"VisibleMarginCheck", "&Visible right margin"}, {"UseSpecialSymbolsCheck", "Use special s&ymbols"},
        {"CursorBeyondEOLCheck", "Cursor beyond EOL"}, {"CursorBeyondEOFCheck", "Cursor beyond &EOF"},
        {"GroupUndoCheck", "&Group undo"}, {"OverwriteCursorCheck", "Overwrite cursor as block"},
        {"DoubleClickLineCheck", "&Double click line"}, {"FindTextAtCursorCheck", "Find te&xt at cursor"},
        {"ShowLineNumbersCheck", "Show &line numbers"}, {"DisableDraggingCheck", "Disable dragging"},
        {"WrapCheck", "Wo&rd wrap"}, {"MarginWrapRadio", "Wrap at margin"}, {"WindowWrapRadio", "Wrap at window"},
        {"Default", "Default"}, {"OK", "OK"}, {"Cancel", "Cancel"},
        {"ChangeBackButton", "Change..."}, {"ChangeFont", "Change..."},
    };
    for (const auto& [name, caption] : captions) {
        // QAbstractButton is the common base of check boxes, radio buttons and push buttons, so
        // one lookup serves the whole table.
        auto* button = dialog.findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->text(), caption);
    }
    EXPECT_TRUE(Control<QComboBox>(&dialog, "cbKeyMapping")->isEditable());
}

TEST(PreferencesDialog, KeyMappingOffersThePacksMappingsWithTheCurrentOneSelected)
{
    QStringList known;
    for (const std::string& name : memo::KeyMappingNames())
        known << QString::fromStdString(name);
    // The cases below take the first and the last name, which an empty list does not have.
    ASSERT_FALSE(known.isEmpty());
    struct TCase {
        std::string Current;
        int Index;  // of the entry selected, -1 for a name typed earlier
    } cases[] = {{known.first().toStdString(), 0}, {known.last().toStdString(), int(known.size()) - 1},
                 {"Typed earlier", -1}};
    for (const TCase& c : cases) {
        TTextEditorPreferences edited;
        edited.KeyMapping = c.Current;
        TPreferencesDialog dialog(nullptr, edited);
        dialog.LoadControls();
        auto* box = Control<QComboBox>(&dialog, "cbKeyMapping");
        QStringList offered;
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
        // Compared as a whole list, so the order counts too, and a name typed earlier must not
        // have been added to the entries.
        EXPECT_EQ(offered, known);
        // An editable box can show text that matches none of its entries: "Typed earlier" leaves
        // the index at -1 and still stands in the edit field.
        EXPECT_EQ(box->currentIndex(), c.Index) << c.Current;
        EXPECT_EQ(box->currentText().toStdString(), c.Current);
        // Storing takes the text and not the index, so a name outside the list survives unchanged.
        dialog.StoreControls();
        EXPECT_EQ(edited.KeyMapping, c.Current);
    }
}

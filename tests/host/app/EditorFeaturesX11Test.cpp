// The host with the real module on a real X display, for what users of other editors expect:
// the search panel's found list over every open document, with Goto bringing the named
// document to the front at its line; files highlighted in the language their name or first
// line gives; Ctrl+/; the close question's keys; F1 and the Help menu; the session
// reopened. With NORVIK_SCREENSHOTS set to a folder, cases save pictures.
#include "host/app/HelpMenu.h"
#include "host/app/MainWindow.h"
#include "host/app/Session.h"
#include "host/app/UnsavedChangesDialog.h"
#include "host/core/DocumentPage.h"
#include "host_runtime/ParameterStrings.h"
#include "tests/host/app/NorvikHost.h"
#include "tests/host/app/PicturesOnX.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QDialog>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <fstream>

namespace {

class EditorFeaturesOnX : public NorvikHost {
protected:
    EditorFeaturesOnX() { Window.resize(1100, 720); }
};

TEST_F(EditorFeaturesOnX, AllTextDocsListsTheLinesOfEveryOpenDocumentAndGotoBringsItsDocumentToTheFront)
{
    Window.OpenPath(WriteFile("notes.txt", "first\nthe in_word flag | kept\n"));
    Window.OpenPath(WriteFile("WordCount.c", "int in_word;\nint main(void)\n{\n    if (in_word)\n        return 1;\n}\n"));
    IServerDocument* wordCount = Window.CurrentDocument();
    ShowAndSettle(Window);

    QWidget* panel = VisiblePanel();
    ASSERT_NE(panel, nullptr);
    panel->findChild<QCheckBox*>("chkDoAllTextDocument")->setChecked(true);
    panel->findChild<QLineEdit*>("ebSearchText")->setText("in_word");
    panel->findChild<QPushButton*>("butSearch")->click();
    QApplication::processEvents();

    QListView* found = panel->findChild<QListView*>("lbFoundInstanceList");
    QStringList entries;
    for (int row = 0; row < found->model()->rowCount(); ++row)
        entries << found->model()->index(row, 0).data().toString();
    EXPECT_EQ(entries, QStringList({"0001:WordCount.c:int in_word;", "0004:WordCount.c:    if (in_word)",
                                    "0002:notes.txt:the in_word flag | kept"}))
        << "the panel's own document first, then the others";
    SavePicture(Window.grab().toImage(), "found-across-documents.png");

    // Without the box, only the panel's own document, labelled as before.
    panel->findChild<QCheckBox*>("chkDoAllTextDocument")->setChecked(false);
    panel->findChild<QPushButton*>("butSearch")->click();
    EXPECT_EQ(found->model()->rowCount(), 2);
    EXPECT_EQ(found->model()->index(1, 0).data().toString(), "0004:Doc1:    if (in_word)");

    panel->findChild<QCheckBox*>("chkDoAllTextDocument")->setChecked(true);
    panel->findChild<QPushButton*>("butSearch")->click();
    found->selectionModel()->setCurrentIndex(found->model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
    panel->findChild<QPushButton*>("butGoto")->click();
    QApplication::processEvents();
    IServerDocument* notes = Window.CurrentDocument();
    ASSERT_NE(notes, wordCount) << "the named document is in front";
    EXPECT_TRUE(QString(notes->GetFileName()).endsWith("notes.txt"));
    EXPECT_EQ(CaretLine(notes), 1);

    // Back in the first document, an entry of its own moves its own editor.
    Host.ShowDocument(wordCount);
    QApplication::processEvents();
    found->selectionModel()->setCurrentIndex(found->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    panel->findChild<QPushButton*>("butGoto")->click();
    EXPECT_EQ(Window.CurrentDocument(), wordCount);
    EXPECT_EQ(CaretLine(wordCount), 3);

    // A document closed since the search: its entry leads nowhere and changes nothing.
    Host.CloseDocument(notes);
    found->selectionModel()->setCurrentIndex(found->model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
    panel->findChild<QPushButton*>("butGoto")->click();
    EXPECT_EQ(CaretLine(wordCount), 3);
}

// The pixels of a part of a picture drawn in a strong colour (navy, green, teal, maroon),
// not in black, grey or the window's cream: highlighted text shows many.
int ColouredPixels(const QImage& Picture, const QRect& Part)
{
    int coloured = 0;
    for (int y = Part.top(); y <= Part.bottom(); ++y)
        for (int x = Part.left(); x <= Part.right(); ++x) {
            const QColor c = Picture.pixelColor(x, y);
            coloured += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80;
        }
    return coloured;
}

TEST_F(EditorFeaturesOnX, MakefilesCMakeListsAndShellScriptsAreHighlightedByNameAndFirstLine)
{
    const struct {
        const char* Name;
        const char* Picture;
        std::string Text;
    } rows[] = {
        {"Makefile", "makefile.png",
         "# Builds the tool.\nCC := gcc\nOBJECTS := $(patsubst %.c,%.o,$(wildcard src/*.c))\n\n"
         "ifeq ($(OS),Windows_NT)\n  EXE := .exe\nendif\n\ntool$(EXE): $(OBJECTS)\n\t$(CC) -o $@ $^ # link\n"},
        {"CMakeLists.txt", "cmakelists.png",
         "# Builds the word counter.\ncmake_minimum_required(VERSION 3.20)\nproject(WordCount C)\n\n"
         "#[[ A block comment\n    over two lines ]]\nset(SOURCES src/count.c src/main.c)\n"
         "add_executable(wordcount ${SOURCES})\ntarget_link_libraries(wordcount PRIVATE m)\n"
         "message(STATUS \"sources: ${SOURCES}\")\n"},
        {"build", "shell-script.png",
         "#!/bin/bash\n# Counts the words of each file named.\ntotal=0\nfor file in \"$@\"; do\n"
         "    words=$(wc -w < \"$file\")\n    total=$((total + words))\n    echo \"${file##*/}: $words\"\n"
         "done\nexit 0\n"},
    };
    for (const auto& row : rows) {
        Window.OpenPath(WriteFile(row.Name, row.Text));
        ShowAndSettle(Window);
        QApplication::processEvents();
        QWidget* editor = nullptr;
        for (QWidget* slot : Window.findChildren<QWidget*>("CEditor"))
            if (slot->isVisible())
                editor = slot;
        ASSERT_NE(editor, nullptr) << row.Name;
        const QImage picture = Window.grab().toImage();
        SavePicture(Window.grab().toImage(), QString("language-") + row.Picture);
        const QRect text(editor->mapTo(&Window, QPoint(40, 0)), QSize(300, 200));
        EXPECT_GT(ColouredPixels(picture, text), 200) << row.Name << ": keywords, comments and texts in their colours";
    }
}

TEST_F(EditorFeaturesOnX, CtrlSlashInTheEditorTogglesTheCaretLinesComment)
{
    const QString path = WriteFile("Makefile", "all: x\n");
    IServerDocument* document = Window.OpenPath(path);
    ShowAndSettle(Window);
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_Slash, Qt::ControlModifier);
    std::array<char, 64> line{};
    QueryRef<ITextDocumentAccess>(document)->GetLine(0, line.data(), int32_t(line.size()));
    EXPECT_STREQ(line.data(), "# all: x");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Slash, Qt::ControlModifier);
    QueryRef<ITextDocumentAccess>(document)->GetLine(0, line.data(), int32_t(line.size()));
    EXPECT_STREQ(line.data(), "all: x");
}

// Each answer of the close question has its key, pressed through the X server as a person
// presses it: Save and Discard their mnemonics, Cancel the Escape key; Enter saves.
TEST_F(EditorFeaturesOnX, TheCloseQuestionsAnswersHaveKeys)
{
    ShowAndSettle(Window);
    const struct {
        const char* Keys;
        std::optional<std::vector<int>> Answer;  // the documents to save; none for Cancel
    } rows[] = {
        {"alt+s", std::vector<int>{0}},
        {"alt+d", std::vector<int>{}},
        {"Escape", std::nullopt},
        {"Return", std::vector<int>{0}},
    };
    for (const auto& row : rows) {
        QStringList texts;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
                texts << button->text();
            ASSERT_TRUE(QTest::qWaitForWindowActive(box));
            EXPECT_EQ(QProcess::execute("xdotool", {"key", row.Keys}), 0);
            if (!QTest::qWaitFor([box] { return !box->isVisible(); }, 3000)) {
                ADD_FAILURE() << row.Keys << " left the question open";
                static_cast<QDialog*>(box)->reject();
            }
        });
        EXPECT_EQ(host::TUnsavedChangesDialog::Ask("Close", {"notes.txt"}, &Window), row.Answer) << row.Keys;
        texts.sort();
        EXPECT_EQ(texts, QStringList({"&Discard", "&Save", "Cancel"}));
    }
}

// The help window shown, titled after its help file; null when none is.
QTextBrowser* HelpWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == "Norvik Help")
            return qobject_cast<QTextBrowser*>(window);
    return nullptr;
}

QTextBrowser* ShownHelpWindow()
{
    SettleUntil([] { return HelpWindow() != nullptr; });
    return HelpWindow();
}

// F1 typed in the text, and Help > Editor Help, show the module's help on its editor.
TEST_F(EditorFeaturesOnX, F1InTheTextAndTheHelpMenuShowTheEditorsHelp)
{
    Window.OpenPath(WriteFile("notes.txt", "text\n"));
    ShowAndSettle(Window);
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    QMenu* help = Window.findChild<QMenu*>("HelpMenu");
    ASSERT_NE(help, nullptr);
    QStringList items;
    for (QAction* action : help->actions())
        items << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(items, QStringList({"&Editor Help", "-", "&About Orvanta Host"}));

    Host.ShowDocument(Window.CurrentDocument());  // the text takes the focus
    QApplication::processEvents();
    EXPECT_EQ(QProcess::execute("xdotool", {"key", "F1"}), 0);
    QTextBrowser* shown = ShownHelpWindow();
    ASSERT_NE(shown, nullptr) << "F1 in the text";
    EXPECT_TRUE(shown->toPlainText().contains("Text Editor")) << shown->toPlainText().toStdString();
    shown->close();
    EXPECT_EQ(HelpWindow(), nullptr);

    Window.findChild<QAction*>("EditorHelpAction")->trigger();
    shown = ShownHelpWindow();
    ASSERT_NE(shown, nullptr) << "the menu item";
    EXPECT_TRUE(shown->toPlainText().contains("Text Editor"));
    shown->close();
}

TEST(HostHelp, TheContextOfANameInAHelpIdFile)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("Module.id");
    std::ofstream(QFile::encodeName(file).toStdString()) << "Dlg_Other=7\r\ntextedit_editor=150\r\nBad=x\n";
    const struct {
        QString File, Name;
        int Context;
    } rows[] = {
        {file, "TextEdit_Editor", 150}, {file, "Dlg_Other", 7}, {file, "Bad", 0},
        {file, "Missing", 0},           {folder.filePath("none.id"), "TextEdit_Editor", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(host::HelpContextOf(row.File, row.Name), row.Context) << row.Name.toStdString();
}

std::string NumberedLines(int Count)
{
    std::string text;
    for (int i = 1; i <= Count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// Closed, the window keeps its session; a new window reopens it: the documents at their
// caret lines, the one in front, the window's size and the panel's width. A file gone since
// is left out, and with the preference off nothing is kept.
TEST_F(EditorFeaturesOnX, TheSessionReopensItsDocumentsAtTheirLinesWithTheWindowAndThePanel)
{
    const QString first = WriteFile("first.c", NumberedLines(60)), second = WriteFile("second.txt", NumberedLines(20));
    const QString gone = WriteFile("gone.txt", "x\n");
    Window.OpenPath(gone);
    Window.OpenPath(second, 5);
    Window.OpenPath(first, 30);
    Window.resize(900, 600);
    ShowAndSettle(Window);
    Window.PageOf(Window.CurrentDocument())->SetPanelWidth(350);
    QApplication::processEvents();
    const int panelWidth = Window.PageOf(Window.CurrentDocument())->PanelWidth();
    EXPECT_NEAR(panelWidth, 350, 10);
    ASSERT_TRUE(host::ReopensSession()) << "on unless turned off";
    EXPECT_TRUE(Window.close());

    const host::TSession kept = host::LoadSession();
    ASSERT_EQ(kept.Documents.size(), 3u);
    EXPECT_EQ(kept.Documents[1], (host::TSessionDocument{second, 5}));
    EXPECT_EQ(kept.Documents[2], (host::TSessionDocument{first, 30}));
    EXPECT_EQ(kept.Current, 2);
    EXPECT_EQ(kept.PanelWidth, panelWidth);

    QFile::remove(gone);
    host::TMainWindow reopened{Host};
    reopened.RestoreSession(kept);
    reopened.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&reopened));
    QApplication::processEvents();
    auto* tabs = reopened.findChild<QTabWidget*>("DocumentTabs");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(reopened.size(), QSize(900, 600));
    IServerDocument* front = reopened.CurrentDocument();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(QString::fromUtf8(front->GetFileName()), first);
    EXPECT_EQ(CaretLine(front), 29);
    EXPECT_NEAR(reopened.PageOf(front)->PanelWidth(), panelWidth, 10);
    for (const TRef<IServerDocument>& document : Host.Documents()) {
        if (QString::fromUtf8(document->GetFileName()) == second) {
            EXPECT_EQ(CaretLine(document.get()), 4);
        }
    }

    host::SetReopensSession(false);
    EXPECT_TRUE(reopened.close());
    EXPECT_EQ(host::LoadSession(), kept) << "with the preference off the session is not kept";
    host::SetReopensSession(true);
}

} // namespace

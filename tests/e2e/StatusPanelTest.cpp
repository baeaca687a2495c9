// The real module loaded by the host core, its document shown in a page as the host shows
// it: status panel 1 follows the caret whichever way it moves, once the turn is done.
#include "E2eSupport.h"

#include "host/core/DocumentPage.h"
#include "host_runtime/HostInterfaces.h"
#include "tests/support/DialogDriving.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

// Declared ahead because the two types name each other: the fixture's base takes the row type as
// its parameter, and the rows hold functions that take the fixture.
struct TCaretMove;

// A new fixture is built for each row, so no row sees the caret, undo steps or bookmarks of
// another.
class StatusPanel : public ModuleInHost, public ::testing::WithParamInterface<TCaretMove> {
public:  // the rows move the caret through it
    StatusPanel()
    {
        // The three lines hold 10, 11 and 3 characters, so their ends are columns 11, 12 and 4.
        // The expected panel texts rest on these lengths.
        Document = Host.OpenDocument("Text", WriteFile("caret.c", "alpha beta\ngamma delta\nend"));
        Page = std::make_unique<host::TDocumentPage>(Document.get());
        // ClickBelowTheText aims from the size of the text area, which must leave free room below
        // three lines.
        Page->resize(900, 500);
        Page->show();
        Host.ProcessIdle();
    }

    // The reference QueryRef returns ends with this line, so the result relies on Document to keep
    // the object alive.
    ITextEditorCommands& Commands() { return *QueryRef<ITextEditorCommands>(Document); }
    // The size counts the terminating null: "NewLineNumber=2" has 15 characters and is passed as
    // 16, no parameters as 1. Taking the string by value gives the command a buffer it may write
    // to.
    void Run(void (ITextEditorCommands::*command)(char*, int32_t), std::string parameters = {})
    {
        (Commands().*command)(parameters.data(), int32_t(parameters.size() + 1));
    }
    // The view's editor widget, as keys and the mouse reach it.
    QWidget* Editor() const
    {
        for (QWidget* widget : Page->MainSlot()->findChildren<QWidget*>())
            if (widget->inherits("QsciScintillaBase"))
                return widget;
        // The failure is recorded without stopping the test, and the page is returned so that
        // callers still have a widget to send events to.
        ADD_FAILURE() << "no editor in the page";
        return Page.get();
    }
    void Press(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(Editor(), &press);
    }
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            // Key code 0 with the character as its text, one press for each character.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Editor(), &press);
        }
    }
    // A click at the bottom right of the text area: below the last line, beyond its end.
    void ClickBelowTheText()
    {
        // Qt gives the viewport of a scroll area this name; mouse events go to it and not to the
        // frame around it.
        QWidget* area = Editor()->findChild<QWidget*>("qt_scrollarea_viewport");
        ASSERT_NE(area, nullptr);
        const QPointF at(area->width() - 4, area->height() - 4);
        QMouseEvent press(QEvent::MouseButtonPress, at, area->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(area, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, area->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(area, &release);
    }
    // Panel 1 once the host's turn is over.
    std::string Panel1()
    {
        // The panel is brought up to date by the idle turn; read earlier, it could still show the
        // previous position.
        Host.ProcessIdle();
        return Host.UIServices().StatusText(1);
    }

    TRef<IServerDocument> Document;
    // Declared after Document so that it is destroyed first: the page was built on a plain pointer
    // to the document.
    std::unique_ptr<host::TDocumentPage> Page;
};

using C = ITextEditorCommands;

// One way of moving the caret on "alpha beta\ngamma delta\nend" (caret at its start), after
// a first move, and panel 1 after each.
struct TCaretMove {
    const char* Way;
    std::function<void(StatusPanel&)> First;
    const char* AfterFirst;
    std::function<void(StatusPanel&)> Move;
    const char* AfterMove;
};

const TCaretMove CaretMoves[] = {
    {"a key", [](StatusPanel& t) { t.Press(Qt::Key_Down); }, "2: 1",
     [](StatusPanel& t) { t.Press(Qt::Key_End); }, "2: 12"},
    {"typing", [](StatusPanel& t) { t.Type("ab"); }, "1: 3", [](StatusPanel& t) { t.Type("c"); }, "1: 4"},
    {"a click", [](StatusPanel& t) { t.Press(Qt::Key_Right); }, "1: 2",
     [](StatusPanel& t) { t.ClickBelowTheText(); }, "3: 4"},
    {"InsertText", [](StatusPanel& t) { t.Run(&C::CaretDown); }, "2: 1",
     [](StatusPanel& t) { t.Run(&C::InsertText, "/* new */ "); }, "2: 11"},
    {"a caret command", [](StatusPanel& t) { t.Run(&C::CaretLineEnd); }, "1: 11",
     [](StatusPanel& t) { t.Run(&C::CaretDocumentEnd); }, "3: 4"},
    {"a selection command", [](StatusPanel& t) { t.Run(&C::CaretDown); }, "2: 1",
     [](StatusPanel& t) { t.Run(&C::SelectWordRight); }, "2: 7"},
    {"go to line", [](StatusPanel& t) { t.Run(&C::CaretRight); }, "1: 2",
     [](StatusPanel& t) { t.Run(&C::GotoLineFromParams, "NewLineNumber=2"); }, "3: 2"},
    {"search", [](StatusPanel& t) { t.Run(&C::CaretRight); }, "1: 2",
     [](StatusPanel& t) {
         WhenModal([](QWidget* dialog) {
             Control<QLineEdit>(dialog, "SearText")->setText("delta");
             Control<QPushButton>(dialog, "OkButton")->click();
         });
         t.Run(&C::Find);
     },
     "2: 12"},
    {"undo", [](StatusPanel& t) { t.Run(&C::InsertText, "new "); }, "1: 5",
     [](StatusPanel& t) { t.Run(&C::Undo); }, "1: 1"},
    {"redo", [](StatusPanel& t) { t.Run(&C::InsertText, "new "); t.Run(&C::Undo); }, "1: 1",
     [](StatusPanel& t) { t.Run(&C::Redo); }, "1: 5"},
    {"deleting back", [](StatusPanel& t) { t.Run(&C::CaretLineEnd); }, "1: 11",
     [](StatusPanel& t) { t.Run(&C::DeleteCharBack); }, "1: 10"},
    {"a bookmark", [](StatusPanel& t) { t.Run(&C::ToggleBookmark3); t.Run(&C::CaretDown); }, "2: 1",
     [](StatusPanel& t) { t.Run(&C::GotoBookmark3); }, "1: 1"},
};

TEST_P(StatusPanel, FollowsTheCaret)
{
    const TCaretMove& row = GetParam();
    EXPECT_EQ(Panel1(), "1: 1");
    row.First(*this);
    EXPECT_EQ(Panel1(), row.AfterFirst);
    row.Move(*this);
    EXPECT_EQ(Panel1(), row.AfterMove);
}

INSTANTIATE_TEST_SUITE_P(Ways, StatusPanel, ::testing::ValuesIn(CaretMoves),
                         [](const ::testing::TestParamInfo<TCaretMove>& info) {
                             std::string name = info.param.Way;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "a key" becomes "akey". Ways must still differ once
                             // stripped. The cast keeps negative char values out of isalnum.
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

} // namespace

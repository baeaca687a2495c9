#include "MemoTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QTimer>

#include <string>
#include <vector>

using namespace memo;
using memo_test::MemoFixture;

namespace {

// Enabled() reports names in this order and the tests compare whole vectors, so reordering the
// entries breaks their expectations.
constexpr TMemoCommand AllCommands[] = {TMemoCommand::Undo,  TMemoCommand::Redo,   TMemoCommand::Cut,
                                        TMemoCommand::Copy,  TMemoCommand::Paste,  TMemoCommand::Delete,
                                        TMemoCommand::SelectAll};

class MemoCommands : public MemoFixture {
protected:
    // The view takes the clipboard's state when it is made.
    void SetUp() override
    {
        QApplication::clipboard()->clear();
        MemoFixture::SetUp();
    }
    // The enabled commands, by their action names.
    std::vector<std::string> Enabled() const
    {
        QCoreApplication::processEvents();  // the view reports selection changes as it updates
        std::vector<std::string> names;
        for (const TMemoCommand command : AllCommands)
            if (View->Command(command)->isEnabled())
                names.push_back(View->Command(command)->objectName().toStdString());
        return names;
    }
    using Names = std::vector<std::string>;
};

// A view that nobody listens to keeps its commands in step itself, as the text allows them.
TEST_F(MemoCommands, EachIsEnabledAsTheTextAllowsIt)
{
    Load("");
    EXPECT_EQ(Enabled(), Names{});
    Load("alpha beta\n");
    EXPECT_EQ(Enabled(), Names{"SelectAllCommand"});
    Source.SetSelection({0, 0}, {5, 0});
    EXPECT_EQ(Enabled(), (Names{"CutCommand", "CopyCommand", "DeleteCommand", "SelectAllCommand"}));
    Source.SetReadOnly(true);
    EXPECT_EQ(Enabled(), (Names{"CopyCommand", "SelectAllCommand"}));
    Source.SetReadOnly(false);
    QCoreApplication::processEvents();  // the view reports once the turn's changes are done
    View->Command(TMemoCommand::Delete)->trigger();
    EXPECT_EQ(Text(), " beta\n");
    EXPECT_EQ(Enabled(), (Names{"UndoCommand", "SelectAllCommand"}));
    View->Command(TMemoCommand::Undo)->trigger();
    EXPECT_EQ(Text(), "alpha beta\n");
    EXPECT_EQ(Enabled(), (Names{"RedoCommand", "SelectAllCommand"})) << "the saved state, no selection";
}

// The context menu holds the view's commands; it refreshes them as it opens, since the
// clipboard may have changed meanwhile.
TEST_F(MemoCommands, TheContextMenuShowsThemRefreshed)
{
    Load("alpha beta\n");
    Source.SetSelection({0, 0}, {5, 0});
    QApplication::clipboard()->clear();
    QCoreApplication::processEvents();
    ASSERT_FALSE(View->Command(TMemoCommand::Paste)->isEnabled());
    QApplication::clipboard()->setText("pasted");
    std::vector<std::string> shown;
    // Queued before the event is sent: the menu keeps sendEvent from returning until it closes, so
    // this callback has to run meanwhile, fill shown and close it.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                shown.push_back(action->objectName().toStdString() + (action->isEnabled() ? "" : " (off)"));
        menu->close();
    });
    QWidget* area = View->Editor()->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 10), area->mapToGlobal(QPoint(40, 10)));
    QCoreApplication::sendEvent(area, &event);
    EXPECT_EQ(shown, (Names{"UndoCommand (off)", "RedoCommand (off)", "CutCommand", "CopyCommand", "PasteCommand",
                            "DeleteCommand", "SelectAllCommand"}));
    // "alpha" is still selected, so the pasted text takes its place.
    View->Command(TMemoCommand::Paste)->trigger();
    EXPECT_EQ(Text(), "pasted beta\n");
}

} // namespace

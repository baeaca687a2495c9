// The view's own commands: the edit commands of its context menu, each run on the view's
// text and enabled as the text allows it.
#include "platform/memo/DCMemo.h"

#include <QAction>
#include <QMenu>

#include <iterator>

namespace memo {

namespace {

// Ties a command to its action's name and text, the source method it runs and the test that
// enables it. Run and Enabled are plain pointers, so a lambda put in the table can't capture
// anything; the source comes in as an argument.
struct TCommandEntry {
    TMemoCommand Command;
    const char* Name;  // the action's object name
    const char* Text;
    void (TMemoSource::*Run)();
    bool (*Enabled)(const TMemoSource& source);
};

bool Writable(const TMemoSource& source) { return !source.ReadOnly(); }

// The order of rows doesn't matter, since CreateCommands stores each action under its Command
// value. That value must stay below the number of rows, or the store goes past the end of
// FCommands. Copy and Select All leave out the Writable test and so stay enabled on a read-only
// text.
const TCommandEntry CommandTable[] = {
    {TMemoCommand::Undo, "UndoCommand", "&Undo", &TMemoSource::Undo,
     [](const TMemoSource& source) { return Writable(source) && source.CanUndo(); }},
    {TMemoCommand::Redo, "RedoCommand", "&Redo", &TMemoSource::Redo,
     [](const TMemoSource& source) { return Writable(source) && source.CanRedo(); }},
    {TMemoCommand::Cut, "CutCommand", "Cu&t", &TMemoSource::CutToClipboard,
     [](const TMemoSource& source) { return Writable(source) && source.HasSelection(); }},
    {TMemoCommand::Copy, "CopyCommand", "&Copy", &TMemoSource::CopyToClipboard,
     [](const TMemoSource& source) { return source.HasSelection(); }},
    {TMemoCommand::Paste, "PasteCommand", "&Paste", &TMemoSource::Paste,
     [](const TMemoSource& source) { return Writable(source) && source.CanPaste(); }},
    {TMemoCommand::Delete, "DeleteCommand", "&Delete", &TMemoSource::DeleteSelection,
     [](const TMemoSource& source) { return Writable(source) && source.HasSelection(); }},
    {TMemoCommand::SelectAll, "SelectAllCommand", "Select &All", &TMemoSource::SelectAll,
     [](const TMemoSource& source) { return !source.IsEmpty(); }},
};

} // namespace

void TDCMemo::CreateCommands()
{
    FCommands.resize(std::size(CommandTable));
    for (const TCommandEntry& entry : CommandTable) {
        auto* action = new QAction(QString::fromUtf8(entry.Text), this);
        action->setObjectName(entry.Name);
        // The method pointer is captured by value, but FSource is read when the action fires, so
        // the command runs on the source the view has at that moment.
        QObject::connect(action, &QAction::triggered, this, [this, run = entry.Run] {
            FSource->AttachView(this, this);  // the command works at this view's caret
            (FSource->*run)();
        });
        FCommands[size_t(entry.Command)] = action;
    }
}

void TDCMemo::UpdateCommands()
{
    for (const TCommandEntry& entry : CommandTable)
        Command(entry.Command)->setEnabled(entry.Enabled(*FSource));
}

void TDCMemo::ShowContextMenu(const QPoint& at)
{
    EmitState(msCommandsChanged);  // the clipboard may hold something else by now
    QMenu menu(this);
    menu.addActions({Command(TMemoCommand::Undo), Command(TMemoCommand::Redo)});
    menu.addSeparator();
    menu.addActions({Command(TMemoCommand::Cut), Command(TMemoCommand::Copy), Command(TMemoCommand::Paste),
                     Command(TMemoCommand::Delete)});
    menu.addSeparator();
    menu.addAction(Command(TMemoCommand::SelectAll));
    // The point is in global screen coordinates. The actions belong to the view, so they outlive
    // this local menu.
    menu.exec(at);
}

} // namespace memo

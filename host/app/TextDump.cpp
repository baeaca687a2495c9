/*
 * Filters key events for two combinations, writing a numbered file for each and letting other
 * events through.
 */
#include "TextDump.h"

#include "MainWindow.h"

#include <QFile>
#include <QKeyEvent>

namespace host {

TTextDump::TTextDump(TMainWindow& Window, QString Folder) : QObject(&Window), FWindow(Window), FFolder(std::move(Folder)) {}

bool TTextDump::eventFilter(QObject*, QEvent* Event)
{
    if (Event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(Event);
    const auto all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    // Masking ignores further modifiers, such as that of the keypad.
    if ((key->key() != Qt::Key_F12 && key->key() != Qt::Key_F11) || (key->modifiers() & all) != all)
        return false;
    if (key->key() == Qt::Key_F11) {
        // Opening for writing creates the empty file; the temporary QFile closes it at once.
        QFile(FFolder + "/sync-" + QString::number(++FSyncs)).open(QIODevice::WriteOnly);
        return true;
    }
    TRef<ITextDocumentAccess> access;
    if (IServerDocument* document = FWindow.CurrentDocument())
        document->QueryInterface(ITextDocumentAccess::IID, reinterpret_cast<void**>(access.Slot()));
    if (access)
        access->SaveToFile(QFile::encodeName(FFolder + "/dump-" + QString::number(++FCount)).constData());
    // Swallowed even when nothing was written; FCount moves on only when there is a document to
    // dump.
    return true;
}

} // namespace host

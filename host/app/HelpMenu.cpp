/*
 * Builds the Help menu and carries an F1 press through to the help viewer. The action asks for the
 * document in front only when it fires, and the name of that document's module picks both the id
 * file and the help file. The id file turns the topic's name into a context number, and the viewer
 * gets that number together with the help file.
 */
#include "host/app/HelpMenu.h"

#include "host_runtime/HelpTopicMap.h"
#include "platform/os/HelpViewer.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace host {

int HelpContextOf(const QString& IdFile, const QString& Name)
{
    rt::THelpTopicMap topics;
    topics.Read(IdFile);
    int context = 0;
    return topics.Find(Name, context) && context > 0 ? context : 0;
}

namespace {

void ShowEditorHelp(IServerDocument* Document, QWidget* Owner)
{
    TRef<IServerModule> module;
    if (Document)
        Document->GetServerModule(module.Slot());
    // Without a document, or with one that gives no module, the item does nothing.
    if (!module)
        return;
    const QString help = QCoreApplication::applicationDirPath() + "/Help/" + QString::fromUtf8(module->GetModuleName());
    const int context = HelpContextOf(help + ".id", "TextEdit_Editor");
    os::THelpViewer::Instance().ShowContext(help + ".hlp", context, Owner);
}

} // namespace

QAction* AddHelpMenu(QMenuBar& Bar, std::function<IServerDocument*()> CurrentDocument,
                     std::function<QString()> Modules)
{
    QMenu* help = Bar.addMenu("&Help");
    help->setObjectName("HelpMenu");
    // CurrentDocument is copied into the action, while Bar is held by reference and has to outlive
    // it.
    QAction* editor = help->addAction("&Editor Help", [&Bar, CurrentDocument] { ShowEditorHelp(CurrentDocument(), Bar.window()); });
    editor->setObjectName("EditorHelpAction");
    editor->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator();
    QAction* about = help->addAction("&About Orvanta Host", [&Bar, Modules] {
        QMessageBox::about(Bar.window(), "About Orvanta Host",
                           "Orvanta Host: a small editor around the text editor module.\n\n" + Modules());
    });
    about->setObjectName("AboutAction");
    return editor;
}

} // namespace host

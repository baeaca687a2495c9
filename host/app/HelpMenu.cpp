#include "host/app/HelpMenu.h"

#include "platform/os/HelpViewer.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace host {

int HelpContextOf(const QString& IdFile, const QString& Name)
{
    QFile file(IdFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && line.left(equals).compare(Name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).toInt();  // 0 when it is no number
    }
    return 0;
}

namespace {

void ShowEditorHelp(IServerDocument* Document, QWidget* Owner)
{
    TRef<IServerModule> module;
    if (Document)
        Document->GetServerModule(module.Slot());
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

// Help of the module's forms: the lookups of help contexts in the help id files (with
// redirects to another server's help), the help files of this library, and the F1
// and what's-this help of TFormWithHelp, which finds the help container of a control.
#include "host_runtime/Rt_forms.h"

#include "host_runtime/HostInterfaces.h"
#include "host_runtime/ServerFramework.h"
#include "platform/os/DynamicLibrary.h"
#include "platform/os/HelpViewer.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

namespace rt {

namespace {

// Redirects are followed this many times at most, so that a cycle of id files ends.
constexpr int MaxRedirects = 8;

int CompareNames(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

QString HostProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString HelpFolder()
{
    return HostProgramFolder() + "/Help/";
}

// This library's own file.
QFileInfo LibraryFile()
{
    static const QFileInfo file(QString::fromStdString(os::LibraryFileOf(
        reinterpret_cast<const void*>(&ModuleHelpFile))));
    return file;
}

QString HostServerFileName(const QString& target)
{
    TRef<IClient> client = GetCurrentClient();
    const char* file = client ? client->GetServerFileName(target.toUtf8().constData()) : nullptr;
    return file ? QString::fromUtf8(file) : QString();
}

QWidget* HostHelpWindow()
{
    TRef<IClient> client = GetCurrentClient();
    return client ? QWidget::find(WId(client->GetHelpWindowHandle())) : nullptr;
}

int LookupHelpContext(const QString& name, QString& helpFile, THelpTopicMap& map, int redirects)
{
    if (map.IsEmpty())
        map.Read(HelpIdFileOf(helpFile));
    int value = 0;
    if (!map.Find(name, value))
        return 0;
    if (value >= 0)
        return value;
    const qsizetype index = -qsizetype(value) - 1;
    if (index >= map.Redirects().size() || redirects >= MaxRedirects)
        return 0;
    QString target = map.Redirects()[index];
    const QString serverFile = HostServerFileName(target);
    if (serverFile.isEmpty())
        return 0;
    helpFile = HelpFolder() + QFileInfo(serverFile).completeBaseName() + ".hlp";
    if (!QFileInfo::exists(helpFile))
        return 0;
    THelpTopicMap targetMap;
    return LookupHelpContext(target.replace(':', '_'), helpFile, targetMap, redirects + 1);
}

bool IsTabPage(const QWidget* widget)
{
    const QWidget* stack = widget->parentWidget();
    return qobject_cast<const QStackedWidget*>(stack) && stack->parentWidget()
        && qobject_cast<const QTabWidget*>(stack->parentWidget());
}

bool IsFormOrFrame(const QWidget* widget)
{
    return widget->isWindow() || qobject_cast<const TFrame*>(widget);
}

bool IsHelpContainer(const QWidget* widget)
{
    return IsFormOrFrame(widget) || qobject_cast<const QTabWidget*>(widget) || IsTabPage(widget);
}

// A tab control stands for its active page.
QWidget* Resolve(QWidget* container)
{
    if (auto* tabs = qobject_cast<QTabWidget*>(container))
        return tabs->currentWidget();
    return container;
}

QWidget* EnclosingFormOrFrame(QWidget* control, QWidget* fallback)
{
    for (QWidget* widget = control->parentWidget(); widget; widget = widget->parentWidget())
        if (IsFormOrFrame(widget))
            return widget;
    return fallback;
}

// The class name without any namespace and without its first letter.
QString ShortClassName(const QObject* object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    name = name.mid(name.lastIndexOf(':') + 1);
    return name.mid(1);
}

} // namespace

int LookupHelpContext(const QString& name, QString& helpFile, THelpTopicMap& map)
{
    return LookupHelpContext(name, helpFile, map, 0);
}

QString HelpIdFileOf(const QString& helpFile)
{
    const QFileInfo info(helpFile);
    return info.path() + '/' + info.completeBaseName() + ".id";
}

QString ModuleHelpFile()
{
    return HelpFolder() + LibraryFile().completeBaseName() + ".hlp";
}

QString ControlHelpFile()
{
    return HelpFolder() + LibraryFile().completeBaseName() + "wth.hlp";
}

QString MasterHelpFile()
{
    return HelpFolder() + "orvantamaster.hlp";
}

// Help forms.

TFormWithHelp::TFormWithHelp(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ModuleHelpFilePath(ModuleHelpFile()),
      ControlHelpFilePath(rt::ControlHelpFile())
{
    InstallFormsFilter();
}

void TFormWithHelp::MarkF1Pending()
{
    FF1Pending = true;
    // The request that belongs to the key press arrives within the same turn of events.
    QTimer::singleShot(0, this, [this] { FF1Pending = false; });
}

int TFormWithHelp::ContainerContext(QWidget* container, QString& helpFile)
{
    const QString name = "Dlg_" + container->objectName();
    if (IsFormOrFrame(container)) {
        helpFile = ModuleHelpFilePath;
        return LookupHelpContext(name, helpFile, FFormTopics);
    }
    helpFile = ControlHelpFilePath;
    return LookupHelpContext(name, helpFile, FControlTopics);
}

QWidget* TFormWithHelp::SearchContainers(QWidget* parent)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        QWidget* inside = widget;
        if (IsHelpContainer(widget)) {
            inside = Resolve(widget);
            if (!inside)
                continue;
            QString file;
            if (ContainerContext(inside, file) != 0)
                return inside;
        }
        if (QWidget* found = SearchContainers(inside))
            return found;
    }
    return nullptr;
}

void TFormWithHelp::ShowHelpForControl(QWidget* control)
{
    QWidget* container = control;
    while (container && !IsHelpContainer(container))
        container = container->parentWidget();
    container = !container || container == this ? SearchContainers(this) : Resolve(container);
    QString helpFile;
    if (container && ContainerContext(container, helpFile) == 0)
        container = SearchContainers(container);
    if (!container)
        container = this;
    int context = ContainerContext(container, helpFile);
    if (context == 0 && container != this)
        context = ContainerContext(this, helpFile);
    if (context != 0)
        os::THelpViewer::Instance().ShowContext(helpFile, context, HostHelpWindow());
    else
        os::THelpViewer::Instance().ShowPopup(MasterHelpFile(), 1, QCursor::pos(), this);
}

int TFormWithHelp::ControlContext(QWidget* control, QString& helpFile)
{
    QWidget* owner = EnclosingFormOrFrame(control, this);
    const QString shortClass = ShortClassName(owner);
    helpFile = ControlHelpFilePath;
    int context = LookupHelpContext("Dlg_" + owner->objectName() + '_' + control->objectName(),
                                    helpFile, FControlTopics);
    if (context == 0 && CompareNames(owner->objectName(), shortClass) != 0) {
        helpFile = ControlHelpFilePath;
        context = LookupHelpContext("Dlg_" + shortClass + '_' + control->objectName(), helpFile,
                                    FControlTopics);
    }
    return context;
}

void TFormWithHelp::ShowWhatsThisHelp(QWidget* control, QPoint position)
{
    if (FF1Pending) {
        FF1Pending = false;
        return;
    }
    ClearHostStatusText();
    if (!control)
        return;
    QString helpFile;
    int context = ControlContext(control, helpFile);
    QWidget* parent = control->parentWidget();
    if (context == 0 && parent && parent != EnclosingFormOrFrame(control, this))
        context = ControlContext(parent, helpFile);
    os::THelpViewer::Instance().ShowPopup(helpFile, context, position, this);
}

} // namespace rt

#include "host_runtime/Rt_forms.h"

#include "host_runtime/HostInterfaces.h"
#include "host_runtime/RuntimeUtils.h"
#include "host_runtime/ServerFramework.h"
#include "host_runtime/TextUtils.h"
#include "platform/graphics/QtGraphics.h"
#include "platform/os/DynamicLibrary.h"
#include "platform/os/HelpViewer.h"
#include "platform/skin/ThemeEngine.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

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

TRef<IClientUIServices> HostUIServices()
{
    TRef<IClientUIServices> services;
    if (TRef<IClient> client = GetCurrentClient())
        client->GetUIServices(services.Slot());
    return services;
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

QScreen* ActiveMonitor()
{
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return nullptr;
    QScreen* screen = QGuiApplication::screenAt(active->frameGeometry().center());
    return screen ? screen : active->screen();
}

QWidget* DialogOwnerWindow(QObject* owner)
{
    if (QWidget* host = HostDialogParentWidget())
        return host;
    auto* widget = qobject_cast<QWidget*>(owner);
    return widget ? widget->window() : nullptr;
}

class TFormsFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static TFormWithHelp* HelpFormOf(QWidget* widget)
    {
        auto* form = qobject_cast<TFormWithHelp*>(widget->window());
        return form && form->HelpOn() ? form : nullptr;
    }
    static void ThemeInsertedControl(QWidget* widget);
    static void PlaceToolkitDialog(QWidget* window);
};

bool TFormsFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::WhatsThis:
    case QEvent::QueryWhatsThis:
    case QEvent::Polish:
    case QEvent::Show:
    case QEvent::Resize:
        break;
    default:
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool whatsThis = modifiers == Qt::ShiftModifier;
        if (key->key() != Qt::Key_F1 || (modifiers != Qt::NoModifier && !whatsThis))
            return false;
        TFormWithHelp* form = HelpFormOf(widget);
        if (!form)
            return false;
        event->accept();  // answered here: no short-cut takes it, no parent sees it
        if (event->type() == QEvent::ShortcutOverride)
            return true;
        if (whatsThis) {
            // The platform's what's-this key asks about the focused control, at its caret.
            const QRect caret = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            const QPoint at = caret.isValid() ? caret.center() : widget->rect().center();
            form->ShowWhatsThisHelp(widget, widget->mapToGlobal(at));
        } else {
            form->MarkF1Pending();
            form->ShowHelpForControl(widget);
        }
        return true;
    }
    case QEvent::WhatsThis: {
        TFormWithHelp* form = HelpFormOf(widget);
        if (!form)
            return false;
        form->ShowWhatsThisHelp(widget, static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    case QEvent::QueryWhatsThis:
        if (!HelpFormOf(widget))
            return false;
        event->accept();
        return true;
    case QEvent::Polish:
        if (!widget->isWindow())
            ThemeInsertedControl(widget);
        return false;
    case QEvent::Show:
        if (widget->isWindow())
            PlaceToolkitDialog(widget);
        return false;
    case QEvent::Resize:
        // A message box sizes itself while it is being shown.
        if (widget->isWindow() && widget->isVisible() && qobject_cast<QMessageBox*>(widget))
            CenterOnActiveMonitor(widget);
        return false;
    default:
        return false;
    }
}

void TFormsFilter::ThemeInsertedControl(QWidget* widget)
{
    auto* dialog = qobject_cast<TServerDialog*>(widget->window());
    if (!dialog || !dialog->IsLoaded())
        return;
    skin::TTeThemeEngine* engine = dialog->ThemeEngine();
    if (skin::ThemeEngineOf(widget) == engine)
        return;
    if (engine && qobject_cast<TFrame*>(widget)) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, engine->FaceColor());
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
    ApplyDialogTheme(widget, engine);
}

void TFormsFilter::PlaceToolkitDialog(QWidget* window)
{
    if (qobject_cast<QMessageBox*>(window)) {
        CenterOnActiveMonitor(window);
    } else if (qobject_cast<QFileDialog*>(window)) {
        if (QScreen* monitor = ActiveMonitor())
            window->move(MonitorPlacement(monitor->geometry(), window->size(), 3));
    }
}

// Trivially destructible, so that it is still valid when the shut-down work runs.
constinit TFormsFilter* FormsFilter = nullptr;

} // namespace

// Help id files.

void THelpTopicMap::Read(const QString& idFile)
{
    QFile file(idFile);
    if (file.open(QIODevice::ReadOnly))
        Parse(file.readAll());
}

void THelpTopicMap::Parse(const QByteArray& text)
{
    FEntries.clear();
    FRedirects.clear();
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QString name = QString::fromUtf8(line.left(equals));
        const QByteArray rest = line.mid(equals + 1);
        const qsizetype comma = rest.indexOf(',');
        int32_t value = 0;
        if (comma >= 0) {
            FRedirects.append(QString::fromUtf8(rest.mid(comma + 1)));
            value = -int32_t(FRedirects.size());
        } else if (!TextToInteger(std::string_view(rest.constData(), rest.size()), value)) {
            value = 0;
        }
        FEntries.emplace_back(name, value);
    }
    std::stable_sort(FEntries.begin(), FEntries.end(), [](const auto& a, const auto& b) {
        return CompareNames(a.first, b.first) < 0;
    });
}

bool THelpTopicMap::Find(const QString& name, int& value) const
{
    const auto found = std::lower_bound(FEntries.begin(), FEntries.end(), name,
        [](const auto& entry, const QString& key) { return CompareNames(entry.first, key) < 0; });
    if (found == FEntries.end() || CompareNames(found->first, name) != 0)
        return false;
    value = found->second;
    return true;
}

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

// Server dialogs.

TServerDialog::TServerDialog(QObject* owner)
    : TFormWithHelp(DialogOwnerWindow(owner), Qt::Dialog | Qt::WindowContextHelpButtonHint)
{
}

skin::TTeBorderIcons TServerDialog::GetSkinBorderIcons() const
{
    return int(skin::TTeBorderIcon::Close) | int(skin::TTeBorderIcon::Help);
}

void TServerDialog::Loaded()
{
    SetUpSkin();
    ApplyDialogTheme(this, FThemeEngine);
    FitToLayout();
    FLoaded = true;
    CenterOnActiveMonitor(this);
}

void TServerDialog::FitToLayout()
{
    // Fonts of this platform may need more room than the designed size gives; a fixed form
    // grows with its limits, so that it stays fixed.
    if (!layout())
        return;
    const QSize needed = layout()->totalMinimumSize();
    setMinimumSize(minimumSize().expandedTo(needed));
    setMaximumSize(maximumSize().expandedTo(needed));
    resize(size().expandedTo(needed));
}

void TServerDialog::SetUpSkin()
{
    const QSize client = size();
    FThemeEngine = findChild<skin::TTeThemeEngine*>(QString(), Qt::FindDirectChildrenOnly);
    if (!FThemeEngine)
        FThemeEngine = new skin::TTeThemeEngine(this);
    FSkinForm = findChild<skin::TTeThemeForm*>(QString(), Qt::FindDirectChildrenOnly);
    if (!FSkinForm) {
        FSkinForm = new skin::TTeThemeForm(this);
        FSkinForm->CanResize = minimumSize() != maximumSize();
    }
    FThemeEngine->SetDeltaBrightness(0);
    FThemeEngine->SetDeltaHue(0);
    if (IsWindowsXPOrLater()) {
        FThemeEngine->SetTheme(skin::TTeTheme::TTeThemeXP);
        FThemeEngine->SetUseNativeXPTheme(true);
    } else {
        FThemeEngine->SetTheme(skin::TTeTheme::TTeThemeLuna);
    }

    skin::TTeThemeForm& form = *FSkinForm;
    form.Active = true;
    form.Blend = false;
    form.BlendValue = 150;
    form.BorderIcons = GetSkinBorderIcons();
    form.BorderStyle = skin::TTeBorderStyle::Standard;
    form.DropShadow = false;
    form.ShadowWidth = 4;
    form.Magnetic = true;
    form.MagneticValue = 20;
    form.SimpleDrag = false;
    form.ShowAnimation = skin::TTeAnimation::None;
    form.ShowAnimationTime = 400;
    form.StayOnTop = false;
    form.SysMenuBlend = false;
    form.SysMenuBlendValue = 150;
    form.SysMenuDropShadow = false;
    form.SysMenuShadowWidth = 4;
    form.SysMenuShowAnimation = skin::TTeAnimation::None;
    form.SysMenuShowAnimationTime = 300;
    form.WindowState = skin::TTeWindowState::Normal;
    form.SetThemeEngine(FThemeEngine);
    form.CanMove = true;
    form.Apply();
    resize(client);
}

// Document windows.

TServerViewForm::TServerViewForm(QWidget* parent) : TFormWithHelp(parent, Qt::Widget) {}

bool TServerViewForm::event(QEvent* event)
{
    // Tab and the dialog keys are not taken for navigation: every key goes to the host.
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return TFormWithHelp::event(event);
}

void TServerViewForm::keyPressEvent(QKeyEvent* event)
{
    SendKeyToHost(*event);
    event->accept();
}

// Placement.

QPoint MonitorPlacement(const QRect& monitor, QSize size, int divisor)
{
    const int right = monitor.left() + monitor.width();
    const int bottom = monitor.top() + monitor.height();
    return {(monitor.left() + right - size.width()) / 2,
            (monitor.top() + bottom - size.height()) / divisor};
}

void CenterOnActiveMonitor(QWidget* form)
{
    if (QScreen* monitor = ActiveMonitor())
        form->move(MonitorPlacement(monitor->geometry(), form->size(), 2));
}

// The host's services.

uintptr_t GetHostDialogParent()
{
    TRef<IClient> client = GetCurrentClient();
    return client ? client->GetDialogParentHandle() : 0;
}

QWidget* HostDialogParentWidget()
{
    const uintptr_t handle = GetHostDialogParent();
    return handle ? QWidget::find(WId(handle)) : nullptr;
}

void SetHostStatusText(int32_t index, const QString& text)
{
    if (TRef<IClientUIServices> services = HostUIServices())
        services->SetStatusText(index, text.toUtf8().constData());
}

void ClearHostStatusText()
{
    SetHostStatusText(-1, QString());
}

bool SendKeyToHost(const QKeyEvent& event)
{
    TRef<IClientUIServices> services = HostUIServices();
    if (!services)
        return false;
    // The event's own states, not the keyboard's asked of the display server: a key costs
    // no round trip. A modifier key is down while it is pressed.
    const int key = event.key();
    const Qt::KeyboardModifiers held = event.modifiers();
    const auto state = [key, held](Qt::KeyboardModifier modifier, Qt::Key modifierKey) {
        return held.testFlag(modifier) || key == modifierKey ? -1 : 0;
    };
    if (!services->AddKeyStroke(key, state(Qt::AltModifier, Qt::Key_Alt), state(Qt::ShiftModifier, Qt::Key_Shift),
                                state(Qt::ControlModifier, Qt::Key_Control)))
        return false;
    services->LaunchPendingHotKey();
    return true;
}

// Theming.

void ApplyDialogTheme(QObject* component, skin::TTeThemeEngine* engine)
{
    skin::SetThemeEngineProperty(component, engine);
    for (QObject* child : component->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!(widget && widget->isWindow()))
            ApplyDialogTheme(child, engine);
    }
    const auto greyToShadow = [](QWidget* widget) {
        if (widget->palette().color(QPalette::WindowText) != graphics::ToQColor(graphics::clGrayText))
            return;
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, graphics::ToQColor(graphics::cl3DDkShadow));
        widget->setPalette(palette);
        // Only a family the system has: another would be replaced by whatever is nearest.
        if (!QFontDatabase::hasFamily("Arial"))
            return;
        QFont font = widget->font();
        font.setFamily("Arial");
        widget->setFont(font);
    };
    if (auto* label = qobject_cast<QLabel*>(component)) {
        greyToShadow(label);
    } else if (auto* check = qobject_cast<QCheckBox*>(component)) {
        check->setMinimumHeight(19);
        greyToShadow(check);
    }
}

void InstallFormsFilter()
{
    if (FormsFilter || !qApp)
        return;
    FormsFilter = new TFormsFilter(qApp);
    QObject::connect(FormsFilter, &QObject::destroyed, [] { FormsFilter = nullptr; });
    qApp->installEventFilter(FormsFilter);
}

void RemoveFormsFilter()
{
    delete FormsFilter;
}

} // namespace rt

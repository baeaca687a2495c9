// The form bases of the module's windows: server dialogs (owner, skin, fit and placement),
// document windows that pass every key to the host, placement on the active monitor, the
// host's dialog parent, status text and key strokes, and the theming of dialog controls.
// Help lives in Rt_formsHelp.cpp, the application-wide filter in Rt_formsFilter.cpp.
#include "host_runtime/Rt_forms.h"

#include "host_runtime/HostInterfaces.h"
#include "host_runtime/RuntimeUtils.h"
#include "host_runtime/ServerFramework.h"
#include "platform/graphics/QtGraphics.h"
#include "platform/skin/ThemeEngine.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScreen>

namespace rt {

namespace {

TRef<IClientUIServices> HostUIServices()
{
    TRef<IClientUIServices> services;
    if (TRef<IClient> client = GetCurrentClient())
        client->GetUIServices(services.Slot());
    return services;
}

// The host's parent wins only if it is a widget of this process; otherwise the owner's top-level
// window is used, and with neither the dialog has no parent.
QWidget* DialogOwnerWindow(QObject* owner)
{
    if (QWidget* host = HostDialogParentWidget())
        return host;
    auto* widget = qobject_cast<QWidget*>(owner);
    return widget ? widget->window() : nullptr;
}

} // namespace

// Server dialogs.

TServerDialog::TServerDialog(QObject* owner)
    : TFormWithHelp(DialogOwnerWindow(owner), Qt::Dialog | Qt::WindowContextHelpButtonHint)
{
}

skin::TTeBorderIcons TServerDialog::GetSkinBorderIcons() const
{
    return int(skin::TTeBorderIcon::Close) | int(skin::TTeBorderIcon::Help);
}

// The order matters: theming needs the engine made by SetUpSkin, it can change fonts and minimum
// heights that FitToLayout then measures, and centring needs the final size. FLoaded is set after
// the theming, so the filter leaves the controls to this pass until then.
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
    // A form fixed at 400 x 280 whose layout needs 420 x 300 gets both limits and its size raised
    // to 420 x 300. The limits go first because resize keeps within them.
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
    FThemeEngine->SetTheme(skin::TTeTheme::TTeThemeXP);
    FThemeEngine->SetUseNativeXPTheme(true);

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

QScreen* ActiveMonitor()
{
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return nullptr;
    QScreen* screen = QGuiApplication::screenAt(active->frameGeometry().center());
    return screen ? screen : active->screen();
}

QPoint MonitorPlacement(const QRect& monitor, QSize size, int divisor)
{
    // QRect::right() and bottom() are one less than the true edges, so the edges are computed
    // here. On a monitor from 1920, 0 with size 1920 x 1080, a 400 x 300 window with divisor 2
    // goes to 2680, 390.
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
    // QWidget::find knows only widgets of this process, so a window of a foreign toolkit gives
    // null.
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
    // Walks the whole object tree, including children that are not widgets, and binds each to the
    // engine. Child windows and everything below them are skipped, since they are separate
    // top-level windows.
    skin::SetThemeEngineProperty(component, engine);
    for (QObject* child : component->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!(widget && widget->isWindow()))
            ApplyDialogTheme(child, engine);
    }
    // Applies only to text in the system's grey, so labels and check boxes with another colour
    // keep their colour and font.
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

} // namespace rt

// The application-wide event filter of the module's forms: F1, Shift+F1 and what's-this
// requests go to the help forms, controls inserted into a server dialog take its theme, and
// the toolkit's own message boxes and file dialogs are placed on the active monitor.
#include "host_runtime/Rt_forms.h"

#include <QApplication>
#include <QFileDialog>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>

namespace rt {

namespace {

// One handler per concern; each answers whether the event is taken.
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
    // F1 and the what's-this key Shift+F1 on a control of a help form.
    static bool HelpKey(QWidget* widget, QKeyEvent* key);
    // A what's-this request, or the question whether one would be answered.
    static bool WhatsThis(QWidget* widget, QHelpEvent* request);
    static bool QueryWhatsThis(QWidget* widget, QEvent* query);
    // A control inserted into a loaded server dialog takes the dialog's theme.
    static void ThemeInsertedControl(QWidget* widget);
    // The toolkit's message boxes and file dialogs open on the active monitor.
    static void PlaceToolkitDialog(QWidget* window);
    static void PlaceResizedMessageBox(QWidget* window);
};

bool TFormsFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        return HelpKey(widget, static_cast<QKeyEvent*>(event));
    case QEvent::WhatsThis:
        return WhatsThis(widget, static_cast<QHelpEvent*>(event));
    case QEvent::QueryWhatsThis:
        return QueryWhatsThis(widget, event);
    case QEvent::Polish:
        if (!widget->isWindow())
            ThemeInsertedControl(widget);
        return false;
    case QEvent::Show:
        if (widget->isWindow())
            PlaceToolkitDialog(widget);
        return false;
    case QEvent::Resize:
        if (widget->isWindow())
            PlaceResizedMessageBox(widget);
        return false;
    default:
        return false;
    }
}

bool TFormsFilter::HelpKey(QWidget* widget, QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool whatsThis = modifiers == Qt::ShiftModifier;
    if (key->key() != Qt::Key_F1 || (modifiers != Qt::NoModifier && !whatsThis))
        return false;
    TFormWithHelp* form = HelpFormOf(widget);
    if (!form)
        return false;
    key->accept();  // answered here: no short-cut takes it, no parent sees it
    if (key->type() == QEvent::ShortcutOverride)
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

bool TFormsFilter::WhatsThis(QWidget* widget, QHelpEvent* request)
{
    TFormWithHelp* form = HelpFormOf(widget);
    if (!form)
        return false;
    form->ShowWhatsThisHelp(widget, request->globalPos());
    return true;
}

bool TFormsFilter::QueryWhatsThis(QWidget* widget, QEvent* query)
{
    if (!HelpFormOf(widget))
        return false;
    query->accept();
    return true;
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

void TFormsFilter::PlaceResizedMessageBox(QWidget* window)
{
    // A message box sizes itself while it is being shown.
    if (window->isVisible() && qobject_cast<QMessageBox*>(window))
        CenterOnActiveMonitor(window);
}

// Trivially destructible, so that it is still valid when the shut-down work runs.
constinit TFormsFilter* FormsFilter = nullptr;

} // namespace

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

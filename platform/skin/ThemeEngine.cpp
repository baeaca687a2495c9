/*
 * Gives widgets the drawing style of an engine and turns the settings of a skin form into window
 * flags and state. An engine owns one QStyle and remembers the widgets bound to it; a change of
 * theme builds a new style and hands it to them. QWidget::setStyle takes no ownership, so a style
 * must outlive its use by the widgets, which decides the order of steps in ChooseStyle and in the
 * engine's destructor. The drawing buffer at the end stands apart: one image, shared by its
 * callers, that grows on demand.
 */
#include "platform/skin/ThemeEngine.h"

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>

namespace skin {

namespace {

constexpr const char* ThemeEngineProperty = "ThemeEngine";

QString DesktopStyleName()
{
    return QApplication::style() ? QApplication::style()->name() : QString();
}

} // namespace

TTeThemeEngine::TTeThemeEngine(QObject* owner) : QObject(owner)
{
    ChooseStyle();
}

TTeThemeEngine::~TTeThemeEngine()
{
    // Widgets that outlive the engine fall back to the application's style.
    for (const QPointer<QWidget>& widget : FBound)
        if (widget && widget->style() == FStyle.get())
            widget->setStyle(nullptr);
}

void TTeThemeEngine::SetUseNativeXPTheme(bool value)
{
    if (FUseNativeXPTheme == value)
        return;
    FUseNativeXPTheme = value;
    ChooseStyle();
}

void TTeThemeEngine::SetTheme(TTeTheme theme)
{
    if (FTheme == theme)
        return;
    FTheme = theme;
    ChooseStyle();
}

bool TTeThemeEngine::DesktopOffersNativeStyle()
{
    const QString name = DesktopStyleName();
    // Fusion and Windows come with Qt itself, so they do not count as the desktop's own. Whole
    // names are compared: "windowsvista" still counts as native.
    return !name.isEmpty() && name.compare("fusion", Qt::CaseInsensitive) != 0
        && name.compare("windows", Qt::CaseInsensitive) != 0;
}

void TTeThemeEngine::ChooseStyle()
{
    const bool native = FTheme == TTeTheme::TTeThemeXP && FUseNativeXPTheme
        && DesktopOffersNativeStyle();
    std::unique_ptr<QStyle> style(QStyleFactory::create(native ? DesktopStyleName() : "Fusion"));
    // The factory returns null for a name it does not know; FaceColor and Bind need a style.
    if (!style)
        style.reset(QStyleFactory::create("Fusion"));
    for (const QPointer<QWidget>& widget : FBound)
        if (widget)
            widget->setStyle(style.get());
    // Destroys the previous style, so this must follow the loop that moves the widgets off it.
    FStyle = std::move(style);
}

QColor TTeThemeEngine::FaceColor() const
{
    return FStyle->standardPalette().color(QPalette::Button);
}

void TTeThemeEngine::Bind(QWidget* widget)
{
    if (widget->style() != FStyle.get())
        widget->setStyle(FStyle.get());
    if (!FBound.contains(widget)) {
        // Destroyed widgets leave null pointers behind; dropping them here keeps the list from
        // growing with each new widget.
        FBound.removeAll(nullptr);
        FBound.append(widget);
    }
}

// A widget holds its engine as a QObject*: a variant of the engine's own pointer type would
// register that type with Qt, which keeps the registration when the module is unloaded and
// reads it, in the unmapped library, when the module is loaded again.
TTeThemeEngine* ThemeEngineOf(const QObject* object)
{
    // A skin form is no QWidget and keeps its engine in a member, not in the dynamic property.
    if (const auto* form = qobject_cast<const TTeThemeForm*>(object))
        return form->ThemeEngine();
    return qobject_cast<TTeThemeEngine*>(object->property(ThemeEngineProperty).value<QObject*>());
}

bool SetThemeEngineProperty(QObject* object, TTeThemeEngine* engine)
{
    if (auto* form = qobject_cast<TTeThemeForm*>(object)) {
        form->SetThemeEngine(engine);
        return true;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return false;
    widget->setProperty(ThemeEngineProperty, QVariant::fromValue<QObject*>(engine));
    if (engine)
        engine->Bind(widget);
    return true;
}

TTeThemeForm::TTeThemeForm(QWidget* form) : QObject(form) {}

QWidget* TTeThemeForm::Form() const
{
    // The cast holds because the constructor takes a QWidget as parent; the object must not be
    // moved to another kind of parent.
    return static_cast<QWidget*>(parent());
}

void TTeThemeForm::SetThemeEngine(TTeThemeEngine* engine)
{
    FThemeEngine = engine;
    if (engine)
        engine->Bind(Form());
}

void TTeThemeForm::Apply()
{
    if (!Active)
        return;
    QWidget* form = Form();
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint;
    flags.setFlag(Qt::FramelessWindowHint, BorderStyle == TTeBorderStyle::None);
    flags.setFlag(Qt::WindowCloseButtonHint, BorderIcons & int(TTeBorderIcon::Close));
    flags.setFlag(Qt::WindowContextHelpButtonHint, BorderIcons & int(TTeBorderIcon::Help));
    flags.setFlag(Qt::WindowMinimizeButtonHint, BorderIcons & int(TTeBorderIcon::Minimize));
    flags.setFlag(Qt::WindowMaximizeButtonHint, BorderIcons & int(TTeBorderIcon::Maximize));
    flags.setFlag(Qt::WindowStaysOnTopHint, StayOnTop);
    // Replaces the whole set of flags. Qt hides a visible window when its flags change, so the
    // caller has to show it again.
    form->setWindowFlags(flags);
    if (!CanResize)
        form->setFixedSize(form->size());
    if (WindowState == TTeWindowState::Maximized)
        form->setWindowState(Qt::WindowMaximized);
    else if (WindowState == TTeWindowState::Minimized)
        form->setWindowState(Qt::WindowMinimized);
    if (FThemeEngine)
        FThemeEngine->Bind(form);
}

QImage& GlobalBuffer(QSize minimum)
{
    static QImage buffer;
    // Grows each side separately and never shrinks: 100x50 followed by a request for 60x80 gives
    // 100x80. Growing discards the pixels drawn so far.
    if (buffer.width() < minimum.width() || buffer.height() < minimum.height())
        buffer = QImage(minimum.expandedTo(buffer.size()), QImage::Format_ARGB32_Premultiplied);
    return buffer;
}

} // namespace skin

QImage* GetGlobalBuffer()
{
    return &skin::GlobalBuffer();
}

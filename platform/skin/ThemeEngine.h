#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStyle>

#include <memory>

class QWidget;

// The skin pack: one engine draws every themed widget bound to it. Widgets are bound through
// their "ThemeEngine" property; the engine then draws them with its style.
namespace skin {

class TTeThemeEngine;

// The theme an engine draws with: the desktop's native style, or the pack's own look.
enum class TTeTheme { TTeThemeXP, TTeThemeLuna };

class TTeThemeEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(int DeltaBrightness READ DeltaBrightness WRITE SetDeltaBrightness)
    Q_PROPERTY(int DeltaHue READ DeltaHue WRITE SetDeltaHue)
    Q_PROPERTY(bool UseNativeXPTheme READ UseNativeXPTheme WRITE SetUseNativeXPTheme)

public:
    explicit TTeThemeEngine(QObject* owner = nullptr);
    ~TTeThemeEngine() override;

    int DeltaBrightness() const { return FDeltaBrightness; }
    void SetDeltaBrightness(int value) { FDeltaBrightness = value; }
    int DeltaHue() const { return FDeltaHue; }
    void SetDeltaHue(int value) { FDeltaHue = value; }
    bool UseNativeXPTheme() const { return FUseNativeXPTheme; }
    void SetUseNativeXPTheme(bool value);
    TTeTheme Theme() const { return FTheme; }
    void SetTheme(TTeTheme theme);

    // The style that draws the bound widgets: the native one when the theme asks for it and
    // the desktop offers one, Fusion otherwise.
    QStyle* Style() const { return FStyle.get(); }
    // The theme's button-face colour (its colour number 11).
    QColor FaceColor() const;

    // Whether the desktop offers a native style of its own.
    static bool DesktopOffersNativeStyle();

    // Binds a widget: it is drawn with this engine's style from now on.
    void Bind(QWidget* widget);

private:
    void ChooseStyle();

    QList<QPointer<QWidget>> FBound;
    int FDeltaBrightness = 0;
    int FDeltaHue = 0;
    bool FUseNativeXPTheme = true;
    TTeTheme FTheme = TTeTheme::TTeThemeXP;
    std::unique_ptr<QStyle> FStyle;
};

// The engine a widget is bound to, if any.
TTeThemeEngine* ThemeEngineOf(const QObject* object);

// Sets an object's "ThemeEngine" property when it has one; every widget has one (a dynamic
// property that binds it to the engine's style). Answers whether the object took it.
bool SetThemeEngineProperty(QObject* object, TTeThemeEngine* engine);

// The skin form: the frame behaviour of a themed window.
enum class TTeBorderIcon { Close = 1, Help = 2, Minimize = 4, Maximize = 8 };
using TTeBorderIcons = int;
enum class TTeBorderStyle { Standard, None };
enum class TTeAnimation { None, Fade, Slide };
enum class TTeWindowState { Normal, Minimized, Maximized };

class TTeThemeForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(TTeThemeEngine* ThemeEngine READ ThemeEngine WRITE SetThemeEngine)

public:
    explicit TTeThemeForm(QWidget* form);

    QWidget* Form() const;
    TTeThemeEngine* ThemeEngine() const { return FThemeEngine; }
    void SetThemeEngine(TTeThemeEngine* engine);

    // Applies the frame settings to the form's window.
    void Apply();

    bool Active = false;
    bool Blend = false;
    int BlendValue = 150;
    TTeBorderIcons BorderIcons = int(TTeBorderIcon::Close);
    TTeBorderStyle BorderStyle = TTeBorderStyle::Standard;
    bool DropShadow = false;
    int ShadowWidth = 4;
    bool Magnetic = true;
    int MagneticValue = 20;
    bool SimpleDrag = false;
    TTeAnimation ShowAnimation = TTeAnimation::None;
    int ShowAnimationTime = 400;
    bool StayOnTop = false;
    bool SysMenuBlend = false;
    int SysMenuBlendValue = 150;
    bool SysMenuDropShadow = false;
    int SysMenuShadowWidth = 4;
    TTeAnimation SysMenuShowAnimation = TTeAnimation::None;
    int SysMenuShowAnimationTime = 300;
    TTeWindowState WindowState = TTeWindowState::Normal;
    bool CanMove = true;
    bool CanResize = false;

private:
    QPointer<TTeThemeEngine> FThemeEngine;
};

// The process-wide off-screen drawing buffer, at least the given size.
QImage& GlobalBuffer(QSize minimum = {});

} // namespace skin

// The skin pack's export: the shared off-screen drawing buffer (a QImage) for every module of
// the process.
extern "C" __attribute__((visibility("default"))) QImage* GetGlobalBuffer();

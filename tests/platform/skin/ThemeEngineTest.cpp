/*
 * Checks which Qt style an engine chooses, how widgets and forms are tied to an engine, and that
 * one image buffer is shared by its users. A bound widget takes the engine's style, follows a
 * change of theme, and returns to the application's style once the engine is gone.
 */
#include "platform/skin/ThemeEngine.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QStyleFactory>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

using namespace skin;

TEST(ThemeEngine, NativeStyleWhenTheDesktopOffersOneElseFusion)
{
    TTeThemeEngine engine;
    ASSERT_NE(engine.Style(), nullptr);
    // The result depends on the desktop the test runs under, so the expectation asks the engine
    // class the same question first.
    const QString expected = TTeThemeEngine::DesktopOffersNativeStyle()
        ? QApplication::style()->name() : QStringLiteral("fusion");
    EXPECT_EQ(engine.Style()->name().toLower(), expected.toLower());

    engine.SetTheme(TTeTheme::TTeThemeLuna);
    EXPECT_EQ(engine.Style()->name().toLower(), "fusion");
}

TEST(ThemeEngine, WidgetsAreBoundThroughTheirThemeEngineProperty)
{
    // Both objects are held by pointer so that the engine can be destroyed while the box still
    // exists.
    auto engine = std::make_unique<TTeThemeEngine>();
    auto box = std::make_unique<QCheckBox>("x");
    EXPECT_EQ(ThemeEngineOf(box.get()), nullptr);
    EXPECT_TRUE(SetThemeEngineProperty(box.get(), engine.get()));
    EXPECT_EQ(ThemeEngineOf(box.get()), engine.get());
    EXPECT_EQ(box->style(), engine->Style());

    // Changing the theme redraws the bound widgets with the new style.
    engine->SetTheme(TTeTheme::TTeThemeLuna);
    EXPECT_EQ(box->style(), engine->Style());

    // A plain object without the property is left alone.
    QObject plain;
    EXPECT_FALSE(SetThemeEngineProperty(&plain, engine.get()));

    // A widget outliving its engine falls back to the application's style.
    engine.reset();
    EXPECT_EQ(box->style(), QApplication::style());
}

TEST(ThemeEngine, SkinFormSetsTheFrameOfItsForm)
{
    QDialog dialog;
    dialog.resize(300, 200);
    TTeThemeEngine engine(&dialog);
    auto* skinForm = new TTeThemeForm(&dialog);
    EXPECT_TRUE(SetThemeEngineProperty(skinForm, &engine));
    EXPECT_EQ(skinForm->ThemeEngine(), &engine);
    skinForm->Active = true;
    // The icons are bits of one number. Only the two named here are asked for.
    skinForm->BorderIcons = int(TTeBorderIcon::Close) | int(TTeBorderIcon::Help);
    skinForm->Apply();
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    // Equal minimum and maximum sizes fix the form at the 300 by 200 it had before Apply.
    EXPECT_EQ(dialog.minimumSize(), QSize(300, 200));
    EXPECT_EQ(dialog.maximumSize(), QSize(300, 200));
    EXPECT_EQ(dialog.style(), engine.Style());
}

TEST(ThemeEngine, GlobalBufferIsSharedAndGrows)
{
    // The lookup by name succeeds only if the running binary exports the symbol; otherwise the
    // function is called directly. Both ways must lead to the same image.
    auto* exported = reinterpret_cast<QImage* (*)()>(dlsym(RTLD_DEFAULT, "GetGlobalBuffer"));
    QImage* buffer = exported ? exported() : GetGlobalBuffer();
    EXPECT_EQ(buffer, &GlobalBuffer());
    QImage& grown = GlobalBuffer({64, 32});
    // The image grows in place, so a pointer fetched earlier remains good.
    EXPECT_EQ(&grown, buffer);
    EXPECT_GE(buffer->width(), 64);
    EXPECT_GE(buffer->height(), 32);
    GlobalBuffer({16, 16});
    EXPECT_GE(buffer->width(), 64);  // never shrinks under a user
}

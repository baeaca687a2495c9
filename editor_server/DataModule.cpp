/*
 * Creates, hands out and frees the one data module, whose theme engine is set up in its
 * constructor.
 */
#include "editor_server/DataModule.h"

#include "platform/skin/ThemeEngine.h"

namespace {
constinit TDataModule1* TheDataModule = nullptr;
}

TDataModule1::TDataModule1() : FThemeEngine(new skin::TTeThemeEngine(this))
{
    setObjectName("DataModule1");
    FThemeEngine->setObjectName("ThemeEngine");
    FThemeEngine->SetDeltaBrightness(0);
    FThemeEngine->SetDeltaHue(0);
    FThemeEngine->SetUseNativeXPTheme(true);
    // Draws through the desktop's own style where there is one.
    FThemeEngine->SetTheme(skin::TTeTheme::TTeThemeXP);
}

TDataModule1* DataModule1() { return TheDataModule; }

void CreateDataModule()
{
    // A repeated call keeps the existing module and the pointers already handed out.
    if (!TheDataModule)
        TheDataModule = new TDataModule1;
}

void FreeDataModule()
{
    delete TheDataModule;
    // Lets a second call delete null harmlessly and a later CreateDataModule start afresh.
    TheDataModule = nullptr;
}

#pragma once

#include <QObject>

namespace skin {
class TTeThemeEngine;
}

// The module's one data module: the skin engine that the search panel and the dialogs bind
// their themed widgets to. Made at library load, after the preferences storage.
class TDataModule1 : public QObject {
public:
    TDataModule1();

    skin::TTeThemeEngine* ThemeEngine() const { return FThemeEngine; }

private:
    skin::TTeThemeEngine* FThemeEngine; // owned as a child
};

// The data module while the library is loaded; null before its start-up and after its
// shut-down.
TDataModule1* DataModule1();

void CreateDataModule();
// The data module goes at unload, so that nothing of it outlives the library's code.
void FreeDataModule();

#pragma once

#include "host/core/Host.h"

#include <QLabel>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTabWidget>

#include <vector>

namespace host {

class TDocumentPage;

// The host's main window: a tab per open document (its main view with the panel beside
// it), the File menu, and the status bar panels that modules write into.
class TMainWindow : public QMainWindow, public THostWindow {
public:
    explicit TMainWindow(THost& Host);
    ~TMainWindow() override;

    // Says which modules are loaded, and which failed to load.
    void SetLoadReport(const QStringList& Loaded, const QStringList& Failed);

    void ShowDocument(IServerDocument* Document) override;
    void ShowHelpTopic(const std::string& Topic) override;
    QWidget* DialogParent() override { return this; }

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void CreateMenus();
    void NewFile();
    void OpenFile();
    bool SaveDocument(IServerDocument* Document);
    bool SaveDocumentAs(IServerDocument* Document);
    // Asks about unsaved changes, then closes; false when the person cancels.
    bool CloseDocument(IServerDocument* Document);
    bool CloseAll();

    TDocumentPage* PageOf(IServerDocument* Document) const;
    IServerDocument* CurrentDocument() const;
    void UpdateTitles();
    void UpdateActions();

    THost& FHost;
    QStackedWidget* FStack;
    QLabel* FModulesLabel;
    QTabWidget* FTabs;
    std::vector<QLabel*> FStatusPanels;
    QList<QAction*> FDocumentActions;
    int FUntitledCount = 0;
};

} // namespace host

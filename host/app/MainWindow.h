#pragma once

#include "MenuCommands.h"
#include "Session.h"
#include "host/core/Host.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStackedWidget>
#include <QTabWidget>

#include <optional>
#include <vector>

namespace host {

class TDocumentPage;

// The host's main window, a small editor around the modules: a tab per open document (its
// main view with its panels beside it), the menus, the status bar panels that modules write
// into, and files dropped on it open.
class TMainWindow : public QWidget, public THostWindow {
public:
    explicit TMainWindow(THost& Host);
    ~TMainWindow() override;

    // Says which modules are loaded, and which failed to load.
    void SetLoadReport(const QStringList& Loaded, const QStringList& Failed);

    // Opens the file in the module that the file system's kind lookup names, and shows it;
    // the user is told when that fails, and a folder, a file the user may not read or a
    // path whose folder does not exist opens nothing. At a line (1-based) when one is given.
    IServerDocument* OpenPath(const QString& Path, std::optional<int> Line = std::nullopt);
    // Runs a menu command's process on the active document; false when it did not run.
    bool RunMenuCommand(const TMenuCommand& Command);

    void ShowDocument(IServerDocument* Document) override;
    void ShowHelpTopic(const std::string& Topic) override;
    QWidget* DialogParent() override { return this; }
    QMenuBar* menuBar() const { return FMenuBar; }
    QStatusBar* statusBar() const { return FStatusBar; }

    // The document in the current tab, or null.
    IServerDocument* CurrentDocument() const;
    TDocumentPage* PageOf(IServerDocument* Document) const;
    bool SaveDocument(IServerDocument* Document);
    bool SaveDocumentAs(IServerDocument* Document);
    // Asks about unsaved changes, then closes; false when the person cancels.
    bool CloseDocument(IServerDocument* Document);

    // The session as it stands (documents with a file on disk), and one reopened: the
    // window's place, the documents whose files still exist at their caret lines, the one
    // in front, the panel's width.
    TSession CurrentSession() const;
    void RestoreSession(const TSession& Session);

protected:
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateMenus();
    void CreateFileMenu();
    void AddRecentFile(const QString& Path);
    void FillRecentMenu();
    void NewFile();
    void OpenFile();
    // One question for all documents with unsaved changes, then every document closes;
    // false, with every document still open, when the person cancels or a save fails.
    bool CloseAll();
    // Asks which of the documents to save and saves those; false when the person cancels
    // or a save fails.
    bool SaveAsChosen(const QString& Title, const std::vector<IServerDocument*>& Documents);
    // Closes the document's tab and the document, without a question.
    void RemoveDocument(IServerDocument* Document);
    void ShowSearchPanel();
    // Empties the panels that modules write into.
    void ClearStatusPanels();
    void FocusCurrentDocument();
    // Whether the widget is a document's main view or inside one.
    bool InMainView(const QWidget* Widget) const;
    // The page of that tab; null while a tab is being removed, when a view's report of its
    // new state comes before the tab bar has let go of the tab.
    TDocumentPage* PageAt(int Index) const;
    void UpdateTitles();
    void UpdateActions();

    THost& FHost;
    QMenuBar* FMenuBar;
    QStatusBar* FStatusBar;
    QStackedWidget* FStack;
    QLabel* FModulesLabel;
    QTabWidget* FTabs;
    QMenu* FRecentMenu = nullptr;
    std::vector<QLabel*> FStatusPanels;
    QList<QAction*> FDocumentActions;
    // The menu commands' items, in the order of MenuCommands().
    std::vector<QAction*> FCommandActions;
    int FUntitledCount = 0;
};

} // namespace host

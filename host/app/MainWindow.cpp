// The host's main window: its menus and their commands, documents in tab pages, opening
// (what cannot open is refused first), saving and closing files (recent files, dropped
// files; at quitting one question for all unsaved changes, UnsavedChangesDialog), the
// session kept and reopened, the search panel, and the titles, actions and status panels
// kept in step with the current document.
#include "MainWindow.h"
#include "UnsavedChangesDialog.h"

#include "host/app/HelpMenu.h"
#include "host/core/DocumentPage.h"
#include "host/core/VfsApi.h"
#include "host_runtime/ParameterStrings.h"
#include "host_runtime/VirtualFileSystemApi.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cerrno>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

constexpr int RecentFileCount = 8;
const char* const RecentFilesKey = "Host/RecentFiles";

QString FileNameOf(IServerDocument* Document) { return QString::fromUtf8(Document->GetFileName()); }

// A name without a folder: a document never saved.
bool IsUntitled(IServerDocument* Document) { return !FileNameOf(Document).contains('/'); }

// The kind of document that opens the file, as the file system's lookup names it.
std::string KindForFile(const std::string& Path)
{
    // The buffer starts zeroed, so a lookup that writes nothing gives an empty kind.
    std::array<char, rt::VfsResultBufferSize> kind{};
    VFSAPI_VFS_GetFileEditorName(Path.c_str(), kind.data());
    return kind.data();
}

// Why the path cannot open as a document, in the system's words: it is a folder, the user
// may not read it, or its folder does not exist. Empty when it can open, a new file in an
// existing folder too.
QString ReasonNotToOpen(const QString& Path)
{
    const QByteArray name = QFile::encodeName(Path);
    struct stat status {};
    // Opening the file is the test itself, so the system applies its own permission rules.
    // O_NONBLOCK keeps a named pipe without a writer from holding up the window here.
    const int file = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file >= 0) {
        // A folder opens for reading without an error, so success alone does not prove a file;
        // only fstat tells the two apart.
        const bool folder = ::fstat(file, &status) == 0 && S_ISDIR(status.st_mode);
        ::close(file);
        return folder ? QString::fromLocal8Bit(std::strerror(EISDIR)) : QString();
    }
    // errno is kept at once, as the calls below may overwrite it.
    int error = errno;
    if (error == ENOENT) {
        // A missing file is no obstacle while its folder exists: /tmp/new.c gives an empty reason
        // when /tmp is there. For /missing/new.c this stat fails as well, and its error becomes
        // the reason.
        if (::stat(QFile::encodeName(QFileInfo(Path).absolutePath()).constData(), &status) == 0)
            return S_ISDIR(status.st_mode) ? QString() : QString::fromLocal8Bit(std::strerror(ENOTDIR));
        error = errno;
    }
    return QString::fromLocal8Bit(std::strerror(error));
}

// The local files that a drag carries; empty when it carries anything else.
QStringList DraggedFiles(const QMimeData* Data)
{
    QStringList files;
    if (!Data || !Data->hasUrls())
        return files;
    for (const QUrl& url : Data->urls()) {
        // One address that is not a local file empties the whole answer: a drag of two files and a
        // web address opens none of them.
        if (!url.isLocalFile())
            return {};
        files.append(url.toLocalFile());
    }
    return files;
}

// The answer of a state query of the document's commands.
bool QueryState(ITextEditorCommands* Commands, TCommandState State)
{
    using Query = void (ITextEditorCommands::*)(char*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*);
    static const std::map<TCommandState, Query> queries = {
        {TCommandState::CanUndo, &ITextEditorCommands::CanUndo},
        {TCommandState::CanRedo, &ITextEditorCommands::CanRedo},
        {TCommandState::CanCut, &ITextEditorCommands::CanCut},
        {TCommandState::CanCopy, &ITextEditorCommands::CanCopy},
        {TCommandState::CanPaste, &ITextEditorCommands::CanPaste},
    };
    const auto query = queries.find(State);
    // A state without a query in the table counts as true, so its menu item is enabled whenever
    // the document has text commands.
    if (query == queries.end())
        return true;
    // The query wants a writable text, here just the terminator. Its five results land in
    // values[1] to values[5], numbered by their place among the arguments, and the first one
    // carries the yes or no.
    char parameters[1] = "";
    int32_t values[6] = {};
    (Commands->*query->second)(parameters, &values[1], &values[2], &values[3], &values[4], &values[5]);
    return values[1] != 0;
}

// Tells whether the wrap mode named in Parameters is the one in force. The text is copied because
// the query takes a writable buffer, and the answer is the fifth value, not the first as in
// QueryState.
bool IsWordWrapMode(ITextEditorCommands* Commands, const char* Parameters)
{
    std::string text = Parameters;
    int32_t values[6] = {};
    Commands->IsWordWrapMode(text.data(), &values[1], &values[2], &values[3], &values[4], &values[5]);
    return values[5] != 0;
}

} // namespace

// The order of the steps matters. The status panels exist before the listener that indexes them,
// and the menus are made before the tab signal is connected, because UpdateActions reads
// FCommandActions by position and expects the list to be full.
TMainWindow::TMainWindow(THost& Host)
    : FHost(Host), FMenuBar(new QMenuBar(this)), FStatusBar(new QStatusBar(this)),
      FStack(new QStackedWidget(this)), FModulesLabel(new QLabel(FStack)), FTabs(new QTabWidget(FStack))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(FMenuBar);
    layout->addWidget(FStack);
    layout->addWidget(FStatusBar);
    setObjectName("MainWindow");
    setWindowTitle("Orvanta");
    // The size is capped at 95 percent of the free screen in each direction: with 1024 x 768 free,
    // the limit is 973 x 730 and the window becomes 973 x 720.
    resize(QSize(1100, 720).boundedTo(screen()->availableGeometry().size() * 0.95));
    setAcceptDrops(true);

    FModulesLabel->setObjectName("ModulesLabel");
    FModulesLabel->setAlignment(Qt::AlignCenter);
    FModulesLabel->setWordWrap(true);
    FTabs->setObjectName("DocumentTabs");
    FTabs->setDocumentMode(true);
    FTabs->setTabsClosable(true);
    FTabs->setMovable(true);
    // The label goes in first and so is the page shown at the start. ShowDocument turns the stack
    // to the tabs, and RemoveDocument turns it back when the last tab has gone.
    FStack->addWidget(FModulesLabel);
    FStack->addWidget(FTabs);

    for (int32_t i = 0; i < StatusPanelCount; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QString("StatusPanel%1").arg(i));
        panel->setContentsMargins(6, 0, 6, 0);  // neighbouring panels' texts never touch
        statusBar()->addPermanentWidget(panel);
        panel->hide();
        FStatusPanels.push_back(panel);
    }
    // Every state report of an editor may change its modified mark.
    FHost.UIServices().SetStatusListener([this](int32_t Index, const std::string& Text) {
        // A label given its text again repaints: only a new text is set.
        QLabel* panel = FStatusPanels[std::size_t(Index)];
        if (const QString text = QString::fromStdString(Text); panel->text() != text) {
            panel->setText(text);
            // Only panels with a text show, each as large as its text. Of a fixed size, a
            // label asks the status bar for no new layout, which repaints the whole bar, while
            // its texts keep their size (as a caret position's do from key to key).
            panel->setFixedSize(panel->sizeHint());
            panel->setVisible(!Text.empty());
        }
        UpdateTitles();
    });

    CreateMenus();
    // The status panels are emptied as the page shown before hides (eventFilter), before
    // the new page shows and its view reports its own, with or without the focus.
    connect(FTabs, &QTabWidget::currentChanged, this, [this] {
        // The signal also comes when the last tab is removed; CurrentDocument is null then, and
        // the host is told that no document is active.
        FHost.SetActiveDocument(CurrentDocument());
        FocusCurrentDocument();
        UpdateActions();
    });
    // The index belongs to the tab whose button was pressed, which need not be the current one.
    connect(FTabs, &QTabWidget::tabCloseRequested, this, [this](int Index) {
        if (auto* page = static_cast<TDocumentPage*>(FTabs->widget(Index)))
            CloseDocument(page->Document());
    });
    // Files dropped anywhere on the window, the editors included, open as documents.
    qApp->installEventFilter(this);
    FHost.SetWindow(this);
    UpdateActions();
}

TMainWindow::~TMainWindow()
{
    // The event filter, the status listener and the host's window pointer all lead back into this
    // object, so they are cut while its members still exist. FHost has to outlive the window.
    qApp->removeEventFilter(this);
    FHost.UIServices().SetStatusListener({});
    FHost.SetWindow(nullptr);
}

// Makes the menus first and then hangs the entries of MenuCommands() into them, each by the object
// name of its menu. The order of the calls is the order on the menu bar, with File first and Help
// last.
void TMainWindow::CreateMenus()
{
    // This has to come first: it assigns FDocumentActions as a whole, which would drop actions
    // appended before it.
    CreateFileMenu();
    std::map<QString, QMenu*> menus;
    auto menu = [&](const char* Name, const QString& Title, QMenu* Parent = nullptr) {
        QMenu* created = Parent ? Parent->addMenu(Title) : menuBar()->addMenu(Title);
        created->setObjectName(Name);
        menus[Name] = created;
        // Item states are asked for again as a menu opens, since the clipboard, for one, can
        // change without this window being told.
        connect(created, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
        return created;
    };
    menu("EditMenu", "&Edit");
    QMenu* search = menu("SearchMenu", "&Search");
    QMenu* bookmarks = menu("BookmarksMenu", "&Bookmarks");
    menu("ToggleBookmarkMenu", "&Toggle", bookmarks);
    menu("GotoBookmarkMenu", "&Go to", bookmarks);
    QMenu* view = menu("ViewMenu", "&View");
    menu("FoldMenu", "&Fold", view);
    menu("ReopenEncodingMenu", "&Reopen in Encoding", view);
    menu("SaveEncodingMenu", "&Save in Encoding", view);
    view->addSeparator();
    menu("ToolsMenu", "&Tools");

    auto* wrapModes = new QActionGroup(this);
    for (const TMenuCommand& command : MenuCommands()) {
        // at() throws for a name that is not in the map, so an entry for a new menu needs that
        // menu created above.
        QAction* action = menus.at(command.Menu)->addAction(command.Text);
        // The object name is the process name after its colon, followed by the parameter text
        // after its first equals sign. "TextEdit:GotoLineFromParams" with "NewLineNumber=4" would
        // become "GotoLineFromParams4", so entries that share a process but differ in the value
        // get different names.
        action->setObjectName(QString::fromUtf8(command.Process).section(':', 1) + QString::fromUtf8(command.Parameters).section('=', 1));
        // The key works anywhere in the window; a main view takes it first (see eventFilter).
        action->setShortcut(KeySequenceOf(command.Key));
        // The checkable entries share one action group, which is exclusive by default: choosing
        // one takes the check mark from the others.
        if (command.Checkable) {
            action->setCheckable(true);
            wrapModes->addAction(action);
        }
        // The entry is captured by reference, so the table behind MenuCommands() must live as long
        // as the actions do.
        connect(action, &QAction::triggered, this, [this, &command] { RunMenuCommand(command); });
        // One action is kept for each entry, in table order. UpdateActions pairs the two lists by
        // index, so no entry may be skipped here.
        FCommandActions.push_back(action);
    }
    search->addSeparator();
    QAction* panel = search->addAction("Search &Panel", this, [this] { ShowSearchPanel(); });
    panel->setObjectName("SearchPanelAction");
    panel->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    FDocumentActions.append(panel);
    // The modules text is read when the About box opens, so it shows what SetLoadReport has put in
    // the label by then.
    FDocumentActions.append(
        AddHelpMenu(*menuBar(), [this] { return CurrentDocument(); }, [this] { return FModulesLabel->text(); }));
}

void TMainWindow::CreateFileMenu()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("FileMenu");
    auto add = [&](const QString& text, QKeySequence keys, auto slot) {
        QAction* action = file->addAction(text, this, slot);
        // The object name is the item's text without ampersand, dots and spaces, plus "Action":
        // "Save &As..." becomes "SaveAsAction".
        action->setObjectName(QString(text).remove('&').remove("...").remove(' ') + "Action");
        action->setShortcut(keys);
        return action;
    };
    add("&New", QKeySequence::New, [this] { NewFile(); });
    add("&Open...", QKeySequence::Open, [this] { OpenFile(); });
    FRecentMenu = file->addMenu("Open &Recent");
    FRecentMenu->setObjectName("RecentMenu");
    connect(FRecentMenu, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });
    // These two are static because the lambdas below use them long after this method has returned.
    static const TMenuCommand reload{"FileMenu", "&Reload", "TextEdit:Reload", "", {}};
    static const TMenuCommand print{"FileMenu", "&Print...", "TextEdit:Print", "", {}};
    // The actions in this list need nothing more than an open document; UpdateActions switches
    // them all together.
    FDocumentActions = {
        add("&Save", QKeySequence::Save, [this] { SaveDocument(CurrentDocument()); }),
        add("Save &As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveDocumentAs(CurrentDocument()); }),
        add("Re&load", QKeySequence(Qt::Key_F5), [this] { RunMenuCommand(reload); }),
        add("&Close", QKeySequence::Close, [this] { CloseDocument(CurrentDocument()); }),
    };
    file->addSeparator();
    FDocumentActions.append(add("&Print...", QKeySequence::Print, [this] { RunMenuCommand(print); }));
    file->addSeparator();
    QAction* reopen = add("Reopen Files at Start", {}, [](bool on) { SetReopensSession(on); });
    reopen->setCheckable(true);
    // setChecked does not emit triggered, so showing the stored choice does not write it back to
    // the settings.
    reopen->setChecked(ReopensSession());
    // Quitting goes through close() and so through closeEvent, which keeps the session and asks
    // about unsaved changes.
    add("&Quit", QKeySequence::Quit, [this] { close(); });
}

void TMainWindow::SetLoadReport(const QStringList& Loaded, const QStringList& Failed)
{
    QString text = Loaded.isEmpty() ? "No module loaded." : "Loaded modules:\n" + Loaded.join('\n');
    if (!Failed.isEmpty())
        text += "\n\nNot loaded:\n" + Failed.join('\n');
    FModulesLabel->setText(text);
    statusBar()->showMessage(Loaded.isEmpty() ? "No module loaded" : "Loaded: " + Loaded.join(", "));
}

// Runs the command on the document in front, with its main view as the context, and answers false
// without a document or when the host reports 0.
bool TMainWindow::RunMenuCommand(const TMenuCommand& Command)
{
    IServerDocument* document = CurrentDocument();
    if (!document)
        return false;
    FHost.SetActiveDocument(document);
    // The process gets a writable buffer of its own, filled with the parameter text. At most 1023
    // characters are copied, so the zero at the end remains and a longer text is cut.
    std::array<char, 1024> parameters{};
    std::string(Command.Parameters).copy(parameters.data(), parameters.size() - 1);
    const TRef<IServerDocumentView> view = MainViewOf(document);
    const bool ran = FHost.RunProcess(Command.Process, parameters.data(), int32_t(parameters.size()), view.get()) != 0;
    // Both updates look up the current document afresh instead of using the pointer from above,
    // since the command may have changed which document is in front.
    UpdateTitles();
    UpdateActions();
    return ran;
}

// Brings the document to the front, with a new tab only if it has none yet, so showing a document
// twice does not open it twice.
void TMainWindow::ShowDocument(IServerDocument* Document)
{
    TDocumentPage* page = PageOf(Document);
    if (!page) {
        page = new TDocumentPage(Document);
        FTabs->addTab(page, QString());
        // The tab was added without a text; this fills in its name and modified mark.
        UpdateTitles();
    }
    FStack->setCurrentWidget(FTabs);
    FTabs->setCurrentWidget(page);
    // The tab signal also sets the focus, but it does not come when the page is already current,
    // and for the first tab it comes while the stack still shows the label.
    page->FocusMainView();
    // The status bar is the module's from now on.
    statusBar()->clearMessage();
    UpdateActions();
}

void TMainWindow::ShowHelpTopic(const std::string& Topic)
{
    statusBar()->showMessage("Help topic: " + QString::fromStdString(Topic), 5000);
}

void TMainWindow::NewFile()
{
    // The name has no folder, which is what IsUntitled goes by, so the first save asks for a path.
    // The counter rises before the document is made: if the first attempt fails, the next one is
    // called Untitled2.txt.
    const std::string name = "Untitled" + std::to_string(++FUntitledCount) + ".txt";
    const TRef<IServerDocument> document = FHost.CreateDocument(KindForFile(name), name);
    if (!document) {
        QMessageBox::warning(this, "New", "No loaded module makes text documents.");
        return;
    }
    document->LoadDocument();
    FHost.ShowDocument(document.get());
}

// Opens the file and brings it to the front, then moves the caret if a line is given. Line counts
// from 1. Each refusal has been shown to the user by the time null is returned, so callers need no
// message of their own. The pointer returned carries no reference.
IServerDocument* TMainWindow::OpenPath(const QString& Path, std::optional<int> Line)
{
    const QString absolute = QFileInfo(Path).absoluteFilePath();
    const std::string fileName = absolute.toStdString();
    const auto refuse = [&](const QString& Reason) -> IServerDocument* {
        QMessageBox::critical(this, "Open", "Could not open " + absolute + ":\n" + Reason);
        return nullptr;
    };
    if (const QString reason = ReasonNotToOpen(absolute); !reason.isEmpty())
        return refuse(reason);
    TRef<IServerDocument> document;
    // An exception from loading ends here as a message, so one bad file does not stop a caller
    // that opens several.
    try {
        document = FHost.OpenDocument(KindForFile(fileName), fileName);
    } catch (const std::exception& error) {
        return refuse(error.what());
    }
    if (!document) {
        QMessageBox::warning(this, "Open", "No loaded module opens " + absolute + ".");
        return nullptr;
    }
    FHost.ShowDocument(document.get());
    // Only a file that did open enters the recent list.
    AddRecentFile(absolute);
    if (Line) {
        const std::string parameters = "NewLineNumber=" + std::to_string(*Line - 1);
        // The command only points into parameters, which therefore has to live until
        // RunMenuCommand returns.
        const TMenuCommand gotoLine{"", "", "TextEdit:GotoLineFromParams", parameters.c_str(), {}};
        // RunMenuCommand acts on the current document, so the jump has to come after ShowDocument.
        RunMenuCommand(gotoLine);
    }
    return document.get();
}

void TMainWindow::OpenFile()
{
    TFileDialogRequest request;
    request.Title = "Open";
    request.Filters = {"C and C++ Files (*.c *.cpp *.cc *.h *.hpp)", "All Files (*)"};
    const TDialogAnswer answer = FHost.Dialogs().RunFileDialog(request, this);
    if (answer.Accepted && !answer.Path.empty())
        OpenPath(QString::fromStdString(answer.Path));
}

void TMainWindow::AddRecentFile(const QString& Path)
{
    QSettings settings;
    QStringList files = settings.value(RecentFilesKey).toStringList();
    // The path is taken out before it goes in front, so a file opened again moves to the top
    // instead of standing there twice.
    files.removeAll(Path);
    files.prepend(Path);
    // With eight files listed, a ninth pushes out the one at the end, the file not used for
    // longest.
    while (files.size() > RecentFileCount)
        files.removeLast();
    settings.setValue(RecentFilesKey, files);
}

void TMainWindow::FillRecentMenu()
{
    FRecentMenu->clear();
    const QStringList files = QSettings().value(RecentFilesKey).toStringList();
    // Each action keeps its own copy of the path, because the list is gone by the time an item is
    // chosen.
    for (const QString& path : files)
        FRecentMenu->addAction(path, this, [this, path] { OpenPath(path); });
    if (files.isEmpty())
        FRecentMenu->addAction("(none)")->setEnabled(false);
}

// Saves under the document's present name and answers true only if the module reports success. A
// refusal by the module gives a status message and an exception gives an error box; both answer
// false, on which closing and quitting rely to keep the document open.
bool TMainWindow::SaveDocument(IServerDocument* Document)
{
    if (!Document)
        return false;
    // SaveDocumentAs calls back into this method, but with an absolute path set. That has a slash,
    // so the second call does not come through here again.
    if (IsUntitled(Document))
        return SaveDocumentAs(Document);
    try {
        if (!Document->SaveDocument(Document->GetFileName())) {
            // The module kept the file as it is and has said why (its user chose so).
            statusBar()->showMessage(FileNameOf(Document) + " was not saved.");
            UpdateTitles();
            return false;
        }
    } catch (const std::exception& error) {
        // If a copy of the old file was kept, the message names it, so that the user can find the
        // earlier bytes after a failed save.
        const QString keptCopy = host::TakeKeptCopy();
        QMessageBox::critical(this, "Save", "Could not save " + QFileInfo(FileNameOf(Document)).fileName() + ":\n" + error.what()
                                                + (keptCopy.isEmpty() ? "" : "\n\nIts old bytes are in " + keptCopy + ".")
                                                + "\n\nThe text is still open, with its changes.");
        UpdateTitles();
        return false;
    }
    AddRecentFile(FileNameOf(Document));
    UpdateTitles();
    return true;
}

// Gives the document its new name first, because SaveDocument writes to the name the document
// carries, and puts the old name back if the save does not succeed. A cancelled dialog leaves
// everything as it was.
bool TMainWindow::SaveDocumentAs(IServerDocument* Document)
{
    if (!Document)
        return false;
    TFileDialogRequest request;
    request.Save = true;
    request.Title = "Save As";
    request.FileName = FileNameOf(Document);
    request.Filters = {"All Files (*)"};
    const TDialogAnswer answer = FHost.Dialogs().RunFileDialog(request, this);
    if (!answer.Accepted || answer.Path.empty())
        return false;
    // The old name is copied into a string, as the pointer from GetFileName may not outlast
    // SetFileName.
    const std::string previous = Document->GetFileName();
    Document->SetFileName(QFileInfo(QString::fromStdString(answer.Path)).absoluteFilePath().toStdString().c_str());
    if (SaveDocument(Document))
        return true;
    Document->SetFileName(previous.c_str());
    // The failed save has already drawn the titles with the new name, so they are set again for
    // the old one.
    UpdateTitles();
    return false;
}

// True means that the document is no longer open, which includes null and a document without a
// page. False means that the user cancelled or that a chosen save failed.
bool TMainWindow::CloseDocument(IServerDocument* Document)
{
    TDocumentPage* page = PageOf(Document);
    if (!page)
        return true;
    if (Document->GetModified()) {
        // The page comes to the front first, so that the user sees the text the question is about.
        FTabs->setCurrentWidget(page);
        if (!SaveAsChosen("Close", {Document}))
            return false;
    }
    // From here on, changes that the user chose not to save are lost.
    RemoveDocument(Document);
    return true;
}

// Asks once for all modified documents and removes nothing until each chosen save has succeeded.
// After a cancel or a failed save all tabs are still open, though files saved before the failure
// stay saved.
bool TMainWindow::CloseAll()
{
    std::vector<IServerDocument*> modified;
    for (int i = 0; i < FTabs->count(); ++i)
        if (TDocumentPage* page = PageAt(i); page && page->Document()->GetModified())
            modified.push_back(page->Document());
    if (!modified.empty() && !SaveAsChosen("Quit", modified))
        return false;
    // Each round deletes the current page and another tab becomes current, so the loop ends when
    // no page is left.
    while (IServerDocument* document = CurrentDocument())
        RemoveDocument(document);
    return true;
}

// Saves the documents the user picks and answers whether closing may go on. No value from the
// dialog means cancel, while an empty choice means to go on without saving.
bool TMainWindow::SaveAsChosen(const QString& Title, const std::vector<IServerDocument*>& Documents)
{
    QStringList names;
    for (IServerDocument* document : Documents)
        names.append(FileNameOf(document));
    const std::optional<std::vector<int>> chosen = TUnsavedChangesDialog::Ask(Title, names, this);
    if (!chosen)
        return false;
    // The numbers are positions in Documents: for three documents, {0, 2} saves the first and the
    // third. If the first fails, the third is not tried.
    for (const int index : *chosen)
        if (!SaveDocument(Documents[std::size_t(index)]))
            return false;
    return true;
}

// Takes the document out of the window and the host without asking, so unsaved changes must be
// settled before. The document must have a page, as both callers make sure.
void TMainWindow::RemoveDocument(IServerDocument* Document)
{
    TDocumentPage* page = PageOf(Document);
    // This reference keeps the document alive to the end of the method, while the page and then
    // the host let go of it.
    const TRef<IServerDocument> held(Document);
    if (page == FTabs->currentWidget())
        ClearStatusPanels();  // the page shown next reports its own
    // removeTab only takes the page out of the tabs and does not delete it, hence the delete that
    // follows. The views go before the host closes their document.
    FTabs->removeTab(FTabs->indexOf(page));
    delete page; // detaches the views
    FHost.CloseDocument(Document);
    if (FTabs->count() == 0)
        FStack->setCurrentWidget(FModulesLabel);
    UpdateActions();
}

void TMainWindow::ShowSearchPanel()
{
    TDocumentPage* page = PageOf(CurrentDocument());
    if (!page || page->PanelSlots().empty())
        return;
    // The search panel is taken to be the page's first panel slot, so the order of the slots
    // matters here. It may be hidden, so it is shown before it gets the focus.
    TViewSlot* slot = page->PanelSlots().front();
    slot->show();
    if (slot->View())
        slot->View()->SetFocus();
}

void TMainWindow::closeEvent(QCloseEvent* Event)
{
    // If the user then cancels the closing, the session just saved stays in the settings until the
    // next close writes it again.
    if (ReopensSession())
        SaveSession(CurrentSession());  // before the documents go
    if (CloseAll())
        Event->accept();
    else
        Event->ignore();
}

TSession TMainWindow::CurrentSession() const
{
    TSession session;
    session.Geometry = saveGeometry();
    for (int i = 0; i < FTabs->count(); ++i) {
        IServerDocument* document = PageAt(i)->Document();
        const QString path = QString::fromUtf8(document->GetFileName());
        if (!QFileInfo(path).isFile())
            continue;  // never saved
        // The caret's line, as the document's "Command=" protocol tells it (0-based).
        std::array<char, 256> answer{};
        std::string_view("Command=GetCurrentCursorPosition").copy(answer.data(), answer.size() - 1);
        // The same buffer carries the question in and the answer out.
        if (const TRef<ITextEditorCommands> commands = QueryRef<ITextEditorCommands>(document))
            commands->ProcessCommand(answer.data(), int32_t(answer.size()));
        std::string line;
        rt::GetParameterValue(answer.data(), "LineNumber", line);
        // The position counts stored documents, not tabs: with Untitled1.txt, a.c and b.c open and
        // b.c in front, Current becomes 1, because the untitled one is left out.
        if (i == FTabs->currentIndex())
            session.Current = int(session.Documents.size());
        session.Documents.push_back({path, QString::fromStdString(line).toInt() + 1});
    }
    if (TDocumentPage* page = PageOf(CurrentDocument()))
        session.PanelWidth = page->PanelWidth();
    return session;
}

void TMainWindow::RestoreSession(const TSession& Session)
{
    if (!Session.Geometry.isEmpty())
        restoreGeometry(Session.Geometry);
    IServerDocument* current = nullptr;
    for (std::size_t i = 0; i < Session.Documents.size(); ++i) {
        const TSessionDocument& saved = Session.Documents[i];
        if (!QFileInfo(saved.Path).isFile())
            continue;  // gone since
        // This is null when the file exists but is refused; the lines below then find no page and
        // leave current as it is.
        IServerDocument* document = OpenPath(saved.Path, saved.Line);
        // Compared with the position in the saved list, which stays right even when files before
        // it were skipped.
        if (int(i) == Session.Current)
            current = document;
        if (TDocumentPage* page = PageOf(document))
            page->SetPanelWidth(Session.PanelWidth);
    }
    // Each file opened above came to the front in its turn, so the one that was current is shown
    // again at the end.
    if (current)
        FHost.ShowDocument(current);
}

void TMainWindow::ClearStatusPanels()
{
    for (int32_t i = 0; i < StatusPanelCount; ++i)
        FHost.UIServices().SetStatusText(i, "");
}

void TMainWindow::FocusCurrentDocument()
{
    if (TDocumentPage* page = PageOf(CurrentDocument()))
        page->FocusMainView();
}

// Tells main views from the panels beside them, which lie in other slots. isAncestorOf stops at a
// window's edge, so a dialog opened from a view does not count as part of it.
bool TMainWindow::InMainView(const QWidget* Widget) const
{
    for (int i = 0; i < FTabs->count(); ++i)
        if (TDocumentPage* page = PageAt(i); page && page->MainSlot()->isAncestorOf(Widget))
            return true;
    return false;
}

// Being installed on the application, this sees the events of every widget, those of other windows
// too. Each branch therefore tests the event type before it casts or searches the pages. Answering
// true keeps the event from its receiver.
bool TMainWindow::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    // The current page is hidden for another one: its document's texts leave the status bar.
    if (type == QEvent::HideToParent && Watched == FTabs->currentWidget())
        ClearStatusPanels();
    // A main view offers every key to the host's short-cut table itself: the menu items do
    // not take those keys from it, so that no key runs twice.
    if (type == QEvent::ShortcutOverride && Watched->isWidgetType() && InMainView(static_cast<QWidget*>(Watched))) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        const Qt::KeyboardModifiers held = key->modifiers();
        if (FHost.UIServices().ShortCutOf({key->key(), held.testFlag(Qt::AltModifier), held.testFlag(Qt::ShiftModifier),
                                           held.testFlag(Qt::ControlModifier)})) {
            // An accepted ShortcutOverride makes Qt deliver the key to the view as an ordinary key
            // press instead of triggering a menu short cut.
            Event->accept();
            return true;
        }
    }
    // Without a window manager the focus goes nowhere when a modal dialog closes: the
    // window and the current document's main view take it back.
    if (type == QEvent::Hide && Watched->isWidgetType() && static_cast<QWidget*>(Watched)->isModal())
        QTimer::singleShot(0, this, [this] {
            // This runs from the event loop, once the dialog has finished hiding. Nothing is done
            // if another modal dialog is up, this window is hidden or another visible window is
            // active. With this as the context, the call is dropped if the window is destroyed
            // first.
            const QWidget* active = QApplication::activeWindow();
            if (QApplication::activeModalWidget() || !isVisible() || (active && active != this && active->isVisible()))
                return;
            activateWindow();
            FocusCurrentDocument();
        });
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QWidget::eventFilter(Watched, Event);
    auto* widget = qobject_cast<QWidget*>(Watched);
    // Drags over dialogs and other top-level windows are left to their own handlers.
    if (!widget || widget->window() != this)
        return false;
    // Drag enter and drag move events derive from QDropEvent, so the cast holds for all three
    // types.
    auto* drop = static_cast<QDropEvent*>(Event);
    const QStringList files = DraggedFiles(drop->mimeData());
    // A drag without local files, such as selected text, goes on to the widget under it.
    if (files.isEmpty())
        return false;
    // Entering and moving only accept the drag, and the files open on the drop alone. The true at
    // the end keeps an editor from handling the same files as well.
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        for (const QString& file : files)
            OpenPath(file);
    return true;
}

// The cast relies on ShowDocument being the one place that adds tabs, with a TDocumentPage each
// time. An index out of range gives null.
TDocumentPage* TMainWindow::PageAt(int Index) const
{
    return static_cast<TDocumentPage*>(FTabs->widget(Index));
}

// Null matches no page, so callers may pass the result of CurrentDocument unchecked.
TDocumentPage* TMainWindow::PageOf(IServerDocument* Document) const
{
    for (int i = 0; i < FTabs->count(); ++i) {
        TDocumentPage* page = PageAt(i);
        if (Document && page && page->Document() == Document)
            return page;
    }
    return nullptr;
}

IServerDocument* TMainWindow::CurrentDocument() const
{
    auto* page = static_cast<TDocumentPage*>(FTabs->currentWidget());
    return page ? page->Document() : nullptr;
}

void TMainWindow::UpdateTitles()
{
    for (int i = 0; i < FTabs->count(); ++i) {
        TDocumentPage* page = PageAt(i);
        if (!page)
            continue;
        IServerDocument* document = page->Document();
        const QString path = FileNameOf(document);
        const QString mark = document->GetModified() ? " \u25CF" : "";
        // A tab's text set again lays out and repaints the whole window, even when the
        // same: it is set only when it changes.
        if (const QString text = QFileInfo(path).fileName() + mark; FTabs->tabText(i) != text)
            FTabs->setTabText(i, text);
        FTabs->setTabToolTip(i, path);
    }
    IServerDocument* current = CurrentDocument();
    setWindowTitle(current ? QFileInfo(FileNameOf(current)).fileName() + " - Orvanta" : "Orvanta");
}

// Sets enabled and checked states from the document in front, asking it anew each time. Without
// text commands, each item from the command table is disabled and no wrap mode is checked.
void TMainWindow::UpdateActions()
{
    IServerDocument* document = CurrentDocument();
    for (QAction* action : FDocumentActions)
        action->setEnabled(document != nullptr);
    const TRef<ITextEditorCommands> commands = QueryRef<ITextEditorCommands>(document);
    const auto items = MenuCommands();
    // The index links both lists, so MenuCommands() must give the same entries in the same order
    // as when CreateMenus ran.
    for (std::size_t i = 0; i < items.size(); ++i) {
        QAction* action = FCommandActions[i];
        action->setEnabled(commands && QueryState(commands.get(), items[i].State));
        if (items[i].Checkable)
            action->setChecked(commands && IsWordWrapMode(commands.get(), items[i].Parameters));
    }
}

} // namespace host

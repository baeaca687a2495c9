#include "MainWindow.h"

#include "host/core/DocumentKinds.h"
#include "host/core/DocumentPage.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

namespace host {

namespace {
QString FileNameOf(IServerDocument* Document)
{
    return QString::fromUtf8(Document->GetFileName());
}

// A name without a folder: a document never saved.
bool IsUntitled(IServerDocument* Document) { return !FileNameOf(Document).contains('/'); }
} // namespace

TMainWindow::TMainWindow(THost& Host)
    : FHost(Host), FStack(new QStackedWidget(this)), FModulesLabel(new QLabel(FStack)),
      FTabs(new QTabWidget(FStack))
{
    setObjectName("MainWindow");
    setWindowTitle("Orvanta");
    resize(1100, 720);

    FModulesLabel->setObjectName("ModulesLabel");
    FModulesLabel->setAlignment(Qt::AlignCenter);
    FModulesLabel->setWordWrap(true);
    FTabs->setObjectName("DocumentTabs");
    FTabs->setDocumentMode(true);
    FTabs->setTabsClosable(true);
    FStack->addWidget(FModulesLabel);
    FStack->addWidget(FTabs);
    setCentralWidget(FStack);

    for (int32_t i = 0; i < StatusPanelCount; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QString("StatusPanel%1").arg(i));
        statusBar()->addPermanentWidget(panel);
        FStatusPanels.push_back(panel);
    }
    FHost.UIServices().SetStatusListener([this](int32_t Index, const std::string& Text) {
        FStatusPanels[std::size_t(Index)]->setText(QString::fromStdString(Text));
    });

    CreateMenus();
    connect(FTabs, &QTabWidget::currentChanged, this, [this] {
        FHost.SetActiveDocument(CurrentDocument());
        if (auto* page = PageOf(CurrentDocument()))
            page->FocusMainView();
        UpdateActions();
    });
    connect(FTabs, &QTabWidget::tabCloseRequested, this, [this](int Index) {
        if (auto* page = static_cast<TDocumentPage*>(FTabs->widget(Index)))
            CloseDocument(page->Document());
    });
    FHost.SetWindow(this);
    UpdateActions();
}

TMainWindow::~TMainWindow()
{
    FHost.UIServices().SetStatusListener({});
    FHost.SetWindow(nullptr);
}

void TMainWindow::CreateMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("FileMenu");
    auto add = [&](const QString& text, QKeySequence keys, auto slot) {
        QAction* action = file->addAction(text, this, slot);
        action->setShortcut(keys);
        return action;
    };
    add("&New", QKeySequence::New, [this] { NewFile(); });
    add("&Open...", QKeySequence::Open, [this] { OpenFile(); });
    FDocumentActions = {
        add("&Save", QKeySequence::Save, [this] { SaveDocument(CurrentDocument()); }),
        add("Save &As...", QKeySequence::SaveAs, [this] { SaveDocumentAs(CurrentDocument()); }),
        add("&Close", QKeySequence::Close, [this] { CloseDocument(CurrentDocument()); }),
    };
    file->addSeparator();
    add("E&xit", QKeySequence::Quit, [this] { close(); });
}

void TMainWindow::SetLoadReport(const QStringList& Loaded, const QStringList& Failed)
{
    QString text = Loaded.isEmpty() ? "No module loaded." : "Loaded modules:\n" + Loaded.join('\n');
    if (!Failed.isEmpty())
        text += "\n\nNot loaded:\n" + Failed.join('\n');
    FModulesLabel->setText(text);
    statusBar()->showMessage(Loaded.isEmpty() ? "No module loaded" : "Loaded: " + Loaded.join(", "));
}

void TMainWindow::ShowDocument(IServerDocument* Document)
{
    TDocumentPage* page = PageOf(Document);
    if (!page) {
        page = new TDocumentPage(Document);
        FTabs->addTab(page, QString());
        UpdateTitles();
    }
    FStack->setCurrentWidget(FTabs);
    FTabs->setCurrentWidget(page);
    page->FocusMainView();
    UpdateActions();
}

void TMainWindow::ShowHelpTopic(const std::string& Topic)
{
    statusBar()->showMessage("Help topic: " + QString::fromStdString(Topic), 5000);
}

void TMainWindow::NewFile()
{
    const std::string name = "Untitled" + std::to_string(++FUntitledCount) + ".txt";
    const TRef<IServerDocument> document = FHost.CreateDocument(TextDocumentKind, name);
    if (!document) {
        statusBar()->showMessage("No loaded module makes text documents", 5000);
        return;
    }
    document->LoadDocument();
    FHost.ShowDocument(document.get());
}

void TMainWindow::OpenFile()
{
    const QString path = QFileDialog::getOpenFileName(this, "Open");
    if (path.isEmpty())
        return;
    const std::string fileName = path.toStdString();
    TRef<IServerDocument> document;
    try {
        document = FHost.OpenDocument(DocumentKindForFile(fileName), fileName);
    } catch (const std::exception& error) {
        QMessageBox::critical(this, "Open", "Could not open " + path + ": " + error.what());
        return;
    }
    if (!document) {
        QMessageBox::warning(this, "Open", "No loaded module opens " + path + ".");
        return;
    }
    FHost.ShowDocument(document.get());
}

bool TMainWindow::SaveDocument(IServerDocument* Document)
{
    if (!Document)
        return false;
    if (IsUntitled(Document))
        return SaveDocumentAs(Document);
    try {
        if (!Document->SaveDocument(Document->GetFileName()))
            throw std::runtime_error("the module did not save it");
    } catch (const std::exception& error) {
        QMessageBox::critical(this, "Save", "Could not save " + FileNameOf(Document) + ": " + error.what());
        return false;
    }
    UpdateTitles();
    return true;
}

bool TMainWindow::SaveDocumentAs(IServerDocument* Document)
{
    if (!Document)
        return false;
    const QString path = QFileDialog::getSaveFileName(this, "Save As", FileNameOf(Document));
    if (path.isEmpty())
        return false;
    Document->SetFileName(path.toStdString().c_str());
    return SaveDocument(Document);
}

bool TMainWindow::CloseDocument(IServerDocument* Document)
{
    TDocumentPage* page = PageOf(Document);
    if (!page)
        return true;
    if (Document->GetModified()) {
        const auto answer = QMessageBox::question(
            this, "Close", "Save the changes to " + FileNameOf(Document) + "?",
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !SaveDocument(Document)))
            return false;
    }
    const TRef<IServerDocument> held(Document);
    FTabs->removeTab(FTabs->indexOf(page));
    delete page; // detaches the views
    FHost.CloseDocument(Document);
    if (FTabs->count() == 0)
        FStack->setCurrentWidget(FModulesLabel);
    UpdateActions();
    return true;
}

bool TMainWindow::CloseAll()
{
    while (IServerDocument* document = CurrentDocument())
        if (!CloseDocument(document))
            return false;
    return true;
}

void TMainWindow::closeEvent(QCloseEvent* Event)
{
    if (CloseAll())
        Event->accept();
    else
        Event->ignore();
}

TDocumentPage* TMainWindow::PageOf(IServerDocument* Document) const
{
    for (int i = 0; i < FTabs->count(); ++i) {
        auto* page = static_cast<TDocumentPage*>(FTabs->widget(i));
        if (Document && page->Document() == Document)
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
        auto* page = static_cast<TDocumentPage*>(FTabs->widget(i));
        const QString path = FileNameOf(page->Document());
        FTabs->setTabText(i, QFileInfo(path).fileName());
        FTabs->setTabToolTip(i, path);
    }
}

void TMainWindow::UpdateActions()
{
    for (QAction* action : FDocumentActions)
        action->setEnabled(CurrentDocument() != nullptr);
}

} // namespace host

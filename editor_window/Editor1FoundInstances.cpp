// The text window's operations for its search panel: the panel's found-instance list is
// filled from the line search of the window's text source, or of every open text document
// of the module when the panel's "All Text Docs" box is ticked, and a found entry moves the
// editor of its document, brought to the front by the host, to its line.
#include "editor_window/Editor1.h"

#include "editor_window/Panel1.h"
#include "host_runtime/ServerFramework.h"

#include <QListView>

#include <algorithm>
#include <filesystem>

namespace {

// The text source's line search, as the panel reads it.
class TSourceLineSearch final : public TFoundLineSearch {
public:
    explicit TSourceLineSearch(TTextSource& source) : FSource(source) {}

    int32_t FindFirstLine(const std::string& text, bool caseSensitive, bool wholeWords,
                          bool regularExpression) override
    {
        return FSource.FindFirstLine(text, caseSensitive, wholeWords, regularExpression);
    }
    int32_t FindNextLine() override { return FSource.FindNextLine(); }
    int32_t LineCount() const override { return FSource.LineCount(); }
    std::string LineText(int32_t lineNumber) const override { return FSource.GetLineText(lineNumber - 1); }

private:
    TTextSource& FSource;
};

// An open text document of the module: its document, file name and window.
struct TOpenTextDocument {
    TRef<IServerDocument> Document;
    std::string FileName;
    TTextWindow* Window;
};

TTextWindow* TextWindowOf(IServerDocument* document)
{
    for (int32_t index = 0; index < document->GetViewCount(); ++index) {
        TRef<IServerDocumentView> view;
        document->GetView(index, view.Slot());
        if (auto* ours = dynamic_cast<rt::TServerDocumentView*>(view.get()))
            if (auto* window = qobject_cast<TTextWindow*>(ours->Form()))
                return window;
    }
    return nullptr;
}

// The module's documents whose view is a text window, in the module's order.
std::vector<TOpenTextDocument> OpenTextDocuments()
{
    std::vector<TOpenTextDocument> open;
    const TRef<IServerModule> module = rt::GetCurrentModule();
    if (!module)
        return open;
    for (int32_t index = 0; index < module->GetDocumentCount(); ++index) {
        TRef<IServerDocument> document;
        module->GetDocument(index, document.Slot());
        if (!document)
            continue;
        if (TTextWindow* window = TextWindowOf(document.get()))
            open.push_back({document, document->GetFileName(), window});
    }
    return open;
}

std::string DocumentLabel(const std::string& fileName)
{
    return std::filesystem::path(fileName).filename().string();
}

// The documents the panel's search runs on: its own, labelled "Doc1"; with "All Text Docs",
// every open text document by its name, the panel's own first.
class TPanelSearches {
public:
    TPanelSearches(TTextWindow& own, bool allDocuments)
    {
        if (!allDocuments) {
            Add(own, "Doc1", "");
            return;
        }
        std::vector<TOpenTextDocument> open = OpenTextDocuments();
        std::stable_partition(open.begin(), open.end(), [&](const TOpenTextDocument& d) { return d.Window == &own; });
        if (open.empty() || open.front().Window != &own)
            Add(own, "Doc1", "");
        for (const TOpenTextDocument& document : open)
            Add(*document.Window, DocumentLabel(document.FileName), document.FileName);
    }

    const std::vector<TFoundDocument>& Documents() const { return FDocuments; }

private:
    void Add(TTextWindow& window, std::string label, std::string fileName)
    {
        FSearches.push_back(std::make_unique<TSourceLineSearch>(window.Source()));
        FDocuments.push_back({std::move(label), std::move(fileName), FSearches.back().get()});
    }

    std::vector<std::unique_ptr<TSourceLineSearch>> FSearches;
    std::vector<TFoundDocument> FDocuments;
};

} // namespace

void TTextWindow::FillFoundInstances()
{
    if (!FPanel)
        return;
    const TPanelSearches searches(*this, FPanel->AllTextDocuments());
    FPanel->FillFoundInstances(searches.Documents());
}

void TTextWindow::RefreshFoundInstances()
{
    if (!FPanel)
        return;
    const TPanelSearches searches(*this, FPanel->AllTextDocuments());
    FPanel->RefreshFoundInstances(searches.Documents());
}

void TTextWindow::RefreshFoundInstancesWithHistory()
{
    if (!FPanel)
        return;
    FPanel->EnableSearchHistoryList();
    RefreshFoundInstances();
}

void TTextWindow::JumpToFoundInstance()
{
    const std::optional<TFoundTarget> target = FPanel ? FPanel->SelectedFoundTarget() : std::nullopt;
    if (!target)
        return;
    if (!target->FileName.empty()) {
        const std::vector<TOpenTextDocument> open = OpenTextDocuments();
        const auto found = std::find_if(open.begin(), open.end(),
                                        [&](const TOpenTextDocument& d) { return d.FileName == target->FileName; });
        if (found == open.end())
            return;  // closed since the search
        if (found->Window != this) {
            // The host brings the other document to the front, and its editor takes the focus.
            if (const TRef<IClient> client = rt::GetCurrentClient())
                client->ShowDocument(found->Document.get());
            found->Window->SelectLineAt(target->LineNumber - 1);
            found->Window->repaint();
            return;
        }
    }
    SelectLineAt(target->LineNumber - 1);
    repaint();
    FPanel->FoundInstanceList()->setFocus();
}

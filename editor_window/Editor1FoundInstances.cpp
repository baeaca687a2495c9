// The text window's operations for its search panel: the panel's found-instance list is
// filled from the text source's line search, and a found entry moves the editor to its line.
#include "editor_window/Editor1.h"

#include "editor_window/Panel1.h"

#include <QListView>

namespace {

// The text source's line search, as the panel reads it.
class TSourceLineSearch : public TFoundLineSearch {
public:
    explicit TSourceLineSearch(TTextSource& source) : FSource(source) {}

    int32_t FindFirstLine(const std::string& text, bool caseSensitive, bool wholeWords,
                          bool regularExpression) override
    {
        return FSource.FindFirstLine(text, caseSensitive, wholeWords, regularExpression);
    }
    int32_t FindNextLine() override { return FSource.FindNextLine(); }
    int32_t LineCount() const override { return FSource.LineCount(); }

private:
    TTextSource& FSource;
};

} // namespace

void TTextWindow::FillFoundInstances()
{
    if (!FPanel)
        return;
    TSourceLineSearch search(*FSource);
    FPanel->FillFoundInstances(search);
}

void TTextWindow::RefreshFoundInstances()
{
    if (!FPanel)
        return;
    TSourceLineSearch search(*FSource);
    FPanel->RefreshFoundInstances(search);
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
    int32_t lineNumber = 0;
    if (!FPanel || !FoundInstanceLineNumber(FPanel->SelectedFoundInstance(), lineNumber))
        return;
    SelectLineAt(lineNumber - 1);
    repaint();
    FPanel->FoundInstanceList()->setFocus();
}

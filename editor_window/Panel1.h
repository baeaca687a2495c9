#pragma once

#include "host_runtime/HostInterfaces.h"

#include <QAbstractListModel>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QListView;

namespace Ui {
class TextPanel;
}

// The search panel of a text document: a search text with its history, the list of the
// document's lines that hold it (the found instances), and the search options. The panel
// does not search itself: it sends processes through the host to its document's editor
// view, whose window fills the list (RefreshFoundInstances) and moves the editor.

// A found instance as the list shows it: the 1-based line number, padded with "0" to four
// digits, ":" and the fixed label "Doc1" (line 7: "0007:Doc1").
std::string FoundInstanceEntry(int32_t lineNumber);
// The line number of an entry: the text before its first ":", trimmed, as an integer;
// false when there is no ":" or the number does not read.
bool FoundInstanceLineNumber(std::string_view entry, int32_t& lineNumber);

// Where the found instances come from: a line search that answers 1-based line numbers,
// each line once, and -1 when there is none further.
class TFoundLineSearch {
public:
    virtual int32_t FindFirstLine(const std::string& text, bool caseSensitive, bool wholeWords,
                                  bool regularExpression) = 0;
    virtual int32_t FindNextLine() = 0;
    // The lines searched, for the progress of a long search.
    virtual int32_t LineCount() const = 0;

protected:
    ~TFoundLineSearch() = default;
};

// The found instances: line numbers, shown through FoundInstanceEntry as they are drawn.
class TFoundInstanceList : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int32_t Count() const { return int32_t(FLines.size()); }
    std::string Entry(int32_t row) const;  // empty outside the list
    // The first row whose entry equals the text, letter case ignored; -1 when none.
    int32_t Find(std::string_view entry) const;
    void Clear();
    void Append(const std::vector<int32_t>& lineNumbers);

private:
    std::vector<int32_t> FLines;
};

class TTextPanel : public QWidget {
    Q_OBJECT

public:
    explicit TTextPanel(QWidget* owner = nullptr);
    ~TTextPanel() override;

    // Attaches the panel to its document's editor view (held without a reference: the
    // document keeps it alive), or detaches it with null.
    void SetEditorView(IServerDocumentView* View);
    IServerDocumentView* EditorView() const { return FEditorView; }
    // Told for bookmarks 1 to 10 when one is set or cleared; the panel does not show them.
    void SetBookmarkIndicator(int32_t Index, bool Present) {}

    // What the window's search reads: the search text cut to 255 characters, not trimmed,
    // and the options.
    std::string SearchText() const;
    bool CaseSensitive() const;
    bool WholeWord() const;
    bool RegularExpression() const;

    TFoundInstanceList& FoundInstances() { return *FFoundInstances; }
    QListView* FoundInstanceList() const;
    // The selected found entry, empty when none.
    std::string SelectedFoundInstance() const;
    // Selects a row of the found list; none for -1.
    void SelectFoundInstance(int32_t row);
    void EnableSearchHistoryList();

    // The window's operations on the found list. Fill appends every line that the search
    // finds; a search that runs longer than the progress delay shows its progress in a
    // dialog whose Cancel ends it, and the list shows the lines found so far. Refresh keeps
    // the selected entry selected when it is found again; the list is disabled meanwhile.
    void FillFoundInstances(TFoundLineSearch& search);
    void RefreshFoundInstances(TFoundLineSearch& search);

    // How long a search runs before it shows its progress, and how often the list and the
    // progress are brought up to date after that, in milliseconds.
    void SetSearchFeedbackTimes(int delay, int interval);

    // The form's own size: what a window placing the panel beside the editor gives it.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void butSearchClick();
    void butClearClick();
    void lbSearchHistoryListClick();
    void lbSearchHistoryListKeyDown();
    // Sends a process with the editor view as context; nothing without a view.
    void SendToView(const char* Process);
    void UpdateLayout();

    std::unique_ptr<Ui::TextPanel> ui;
    TFoundInstanceList* FFoundInstances;  // owned by the panel
    IServerDocumentView* FEditorView = nullptr;
    QSize FDesignedSize;
    int FProgressDelay = 300;
    int FProgressInterval = 50;
};

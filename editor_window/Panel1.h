#pragma once

#include "host_runtime/HostInterfaces.h"

#include <QAbstractListModel>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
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
// digits, ":", the document's label, ":" and the line's text, the whole cut to a short text
// (line 7 of the panel's own document: "0007:Doc1:text"; of another: "0007:WordCount.c:text").
std::string FoundInstanceEntry(int32_t lineNumber, std::string_view label = "Doc1", std::string_view lineText = {});

// Where the found instances come from: a line search that answers 1-based line numbers,
// each line once, and -1 when there is none further.
class TFoundLineSearch {
public:
    virtual int32_t FindFirstLine(const std::string& text, bool caseSensitive, bool wholeWords,
                                  bool regularExpression) = 0;
    virtual int32_t FindNextLine() = 0;
    // The lines searched, for the progress of a long search.
    virtual int32_t LineCount() const = 0;
    // The text of a line found (1-based), without its line break.
    virtual std::string LineText(int32_t lineNumber) const = 0;

protected:
    ~TFoundLineSearch() = default;
};

// A document searched for the found list: the label its entries show, the file name that
// finds it again for a jump (empty for the panel's own document), and its line search.
struct TFoundDocument {
    std::string Label;
    std::string FileName;
    TFoundLineSearch* Search;
};

// Where a found entry leads: a document's file name (empty for the panel's own) and a
// 1-based line number.
struct TFoundTarget {
    std::string FileName;
    int32_t LineNumber;
};

// The found instances: per row a document, a line number and the line's text (cut to a
// short text), shown through FoundInstanceEntry as they are drawn.
class TFoundInstanceList : public QAbstractListModel {
public:
    struct TInstance {
        int32_t Document;  // index into the documents added
        int32_t LineNumber;
        std::string Text;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int32_t Count() const { return int32_t(FInstances.size()); }
    std::string Entry(int32_t row) const;  // empty outside the list
    std::optional<TFoundTarget> Target(int32_t row) const;  // none outside the list
    // The first row that leads to the target; -1 when none.
    int32_t Find(const TFoundTarget& target) const;
    // Empties the list and its documents.
    void Clear();
    // A document for the rows appended after it; answers its index.
    int32_t AddDocument(std::string label, std::string fileName);
    void Append(std::vector<TInstance> instances);

private:
    struct TDocument {
        std::string Label;
        std::string FileName;
    };
    std::vector<TDocument> FDocuments;
    std::vector<TInstance> FInstances;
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
    bool AllTextDocuments() const;

    TFoundInstanceList& FoundInstances() { return *FFoundInstances; }
    QListView* FoundInstanceList() const;
    // The selected found entry, empty when none, and where it leads.
    std::string SelectedFoundInstance() const;
    std::optional<TFoundTarget> SelectedFoundTarget() const;
    // Selects a row of the found list; none for -1.
    void SelectFoundInstance(int32_t row);
    void EnableSearchHistoryList();

    // The window's operations on the found list. Fill appends every line that the searches
    // find, document after document; a search that runs longer than the progress delay
    // shows its progress in a dialog whose Cancel ends it, and the list shows the lines
    // found so far. Refresh keeps the selected entry selected when its line is found again;
    // the list is disabled meanwhile. With one search, the panel's own document is searched.
    void FillFoundInstances(const std::vector<TFoundDocument>& documents);
    void RefreshFoundInstances(const std::vector<TFoundDocument>& documents);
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

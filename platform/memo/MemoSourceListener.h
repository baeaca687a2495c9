#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QsciScintillaBase;
class QWidget;

// How a text tells the views that show it about its changes. The text holds its views by
// this interface only and never includes the view's header; a view is told from its
// attaching until it detaches itself or is told that the text is going.
namespace memo {

class TMemoSource;

// Where and what the text changed: RemovedLength bytes at Position gave way to the
// InsertedLength bytes now there (a load: the whole text). Removed holds the bytes that
// went only while an assistive technology listens and they are few (MemoAccessible.h).
struct TTextChange {
    int64_t Position = 0;
    int64_t RemovedLength = 0;
    int64_t InsertedLength = 0;
    const std::string* Removed = nullptr;
    bool Load = false;
};

// What a text tells its one watcher of edits (a recovery journal): every change once it is
// made, the inserted bytes then readable in the text, and each change of the modified flag.
class TMemoTextWatcher {
public:
    virtual void TextChanged(const TTextChange& change) = 0;
    virtual void ModifiedChanged() = 0;

protected:
    ~TMemoTextWatcher() = default;
};

class TMemoSourceListener {
public:
    // The view's Scintilla editor, showing the text's document: the text uses the caret
    // and selection of the view attached last.
    virtual QsciScintillaBase* ViewEditor() const = 0;
    // The view as a widget: the parent of the text's dialogs.
    virtual QWidget* ViewWidget() = 0;
    // The modified flag, read-only state, undo steps, caret or selection may have changed.
    virtual void SourceStateChanged() = 0;
    // Lines were inserted or removed, or the whole text was replaced.
    virtual void SourceLinesChanged() = 0;
    // The text changed; told after SourceLinesChanged, once for each insertion, deletion
    // and load.
    virtual void SourceTextChanged(const TTextChange& change) = 0;
    // Options of the text that the view applies to its editor changed.
    virtual void SourceOptionsChanged() = 0;
    // The line was styled and holds tab characters at these columns (only when the tab
    // stops are not uniform): the view lays out the line's tab stops.
    virtual void SourceTabStops(int32_t line, const std::vector<int32_t>& columns) = 0;
    // While quiet, the view does not fold or unfold by a change of fold level.
    virtual void SourceFoldsQuiet(bool quiet) = 0;
    // The parser or its looks changed; the view sets its styles again.
    virtual void SourceStylesChanged() = 0;
    // The text is being destroyed; the view must not use it any more.
    virtual void SourceDestroyed(TMemoSource* source) = 0;

protected:
    ~TMemoSourceListener() = default;
};

} // namespace memo

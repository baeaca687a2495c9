#pragma once

#include <QObject>
#include <QString>

#include "platform/graphics/Graphics.h"

#include <functional>
#include <initializer_list>
#include <string>

class QAbstractItemView;
class QLineEdit;
class QTableWidget;

namespace dcsyntax {
struct TAttrItem;
}

// What the language, scheme and template dialogs share: the keys of their lists, the row
// that stays selected after a removal, and texts taken from edits.
namespace languages {

// The actions of a list's keys and double click: Enter (and a double click) edit, Insert
// adds, Delete removes. Each runs only while its test answers true; Insert always runs.
struct TListActions {
    std::function<bool()> CanEdit;
    std::function<void()> Edit;
    std::function<void()> Add;
    std::function<bool()> CanRemove;
    std::function<void()> Remove;
};

// Binds the actions to the list's keys and double clicks; the binding lives as long as the
// list.
void BindListKeys(QAbstractItemView* list, TListActions actions);

// The row that stays selected when row `removed` went from a list that now holds `count`
// rows: the same one, or the one before it when the last went; -1 when the list is empty.
int RowAfterRemoval(int removed, int count);

// A grid of two columns under the sections "Name" and "Type" of its header (named
// headerName), whole rows selected one at a time, rows 16 pixels high, not editable. The
// first column is firstColumn(grid width) wide, the second takes the rest, so the grid never
// scrolls sideways.
void SetUpTwoColumnGrid(QTableWidget* grid, const char* headerName,
                        std::function<int(int width)> firstColumn);
// Selects the row, scrolled into view; a row outside the list clears the selection.
void SelectRow(QAbstractItemView* view, int row);
// The row selected, -1 for none.
int SelectedRow(const QAbstractItemView* view);

// Draws every row of the view in the style: its background (the editor's when the style
// uses the default one), its font style and its colour (grey while the view is disabled).
// Without a style the view keeps its own look.
void PreviewStyle(QAbstractItemView* view, const dcsyntax::TAttrItem* style,
                  graphics::TColor editorBackground);

// The text of an edit as a short text (at most 255 bytes, not trimmed).
std::string ShortText(const QLineEdit* edit);
// Whether a dialog may close with OK: every one of the edits holds more than blanks.
// Otherwise the first blank edit gets the focus.
bool HoldTexts(std::initializer_list<QLineEdit*> edits);

inline QString ToQ(const std::string& text) { return QString::fromStdString(text); }

} // namespace languages

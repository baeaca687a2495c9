/*
 * Gives the list views and edits of dialogs their shared behaviour: keys and double clicks, a
 * two-column layout, row selection, a style preview and checks of typed text. What must go on
 * working after a call sits in two event filter objects; each is a child of the widget it serves
 * and is deleted with it. The other functions keep no state and act once on the widget they are
 * given, so their callers repeat them when the rows or the enabled state change.
 */
#include "languages/DialogControls.h"

#include "platform/text/TextHelpers.h"
#include "languages/LanguageSettingsFile.h"
#include "languages/dcSyntaxScheme.h"
#include "platform/graphics/QtGraphics.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace languages {

namespace {

// An action is called only when it is set, as calling an empty std::function throws; Edit and
// Remove also need their test set, or they do not run.
class TListKeys : public QObject {
public:
    TListKeys(QAbstractItemView* list, TListActions actions)
        : QObject(list), FActions(std::move(actions))
    {
        list->installEventFilter(this);
        connect(list, &QAbstractItemView::doubleClicked, this, [this] { RunEdit(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // These keys are swallowed even when no action ran, so Enter on a list with nothing to
        // edit does not go on to the dialog and press its default button.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            RunEdit();
            return true;
        case Qt::Key_Insert:
            if (FActions.Add)
                FActions.Add();
            return true;
        case Qt::Key_Delete:
            if (FActions.Remove && FActions.CanRemove && FActions.CanRemove())
                FActions.Remove();
            return true;
        default:
            return false;
        }
    }

private:
    void RunEdit()
    {
        if (FActions.Edit && FActions.CanEdit && FActions.CanEdit())
            FActions.Edit();
    }

    TListActions FActions;
};

// Keeps the first column of a grid at its share of the grid's width.
class TColumnSizer : public QObject {
public:
    TColumnSizer(QTableWidget* grid, std::function<int(int)> firstColumn)
        : QObject(grid), FGrid(grid), FFirstColumn(std::move(firstColumn))
    {
        // The viewport's width leaves out the frame and the vertical scroll bar, and it is resized
        // when that bar comes or goes, so the columns follow.
        grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A negative width counts as 0. The last section stretches, so with a viewport of 300 and
        // a callback answering 120 the second column gets 180.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            FGrid->setColumnWidth(0, std::max(0, FFirstColumn(FGrid->viewport()->width())));
        return false;
    }

private:
    QTableWidget* FGrid;
    std::function<int(int)> FFirstColumn;
};

} // namespace

void SetUpTwoColumnGrid(QTableWidget* grid, const char* headerName,
                        std::function<int(int width)> firstColumn)
{
    // The columns must exist first: labels beyond the column count are dropped.
    grid->setColumnCount(2);
    grid->setHorizontalHeaderLabels({"Name", "Type"});
    grid->horizontalHeader()->setObjectName(headerName);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setMinimumSectionSize(20);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the columns fill the width
    grid->horizontalHeader()->setHighlightSections(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setMinimumSectionSize(16);
    grid->verticalHeader()->setDefaultSectionSize(16);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setShowGrid(false);
    grid->setWordWrap(false);
    new TColumnSizer(grid, std::move(firstColumn));
}

void SelectRow(QAbstractItemView* view, int row)
{
    QAbstractItemModel* model = view->model();
    if (row < 0 || row >= model->rowCount()) {
        // clearSelection leaves the current index where it was, so that is reset too; otherwise
        // the keyboard would go on from the old row.
        view->clearSelection();
        view->setCurrentIndex(QModelIndex());
        return;
    }
    view->setCurrentIndex(model->index(row, 0));
    view->selectionModel()->select(model->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(model->index(row, 0));
}

int SelectedRow(const QAbstractItemView* view)
{
    // selectedRows lists only rows selected in full, which a single selected cell of a wider view
    // is not.
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void PreviewStyle(QAbstractItemView* view, const dcsyntax::TAttrItem* style,
                  graphics::TColor editorBackground)
{
    if (!style)
        return;
    QPalette palette = view->palette();
    const QColor back = graphics::ToQColor(style->UseDefBack ? editorBackground : style->BackColor);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, back);
    view->setPalette(palette);
    QFont font = view->font();
    font.setBold(style->Font.Style & graphics::fsBold);
    font.setItalic(style->Font.Style & graphics::fsItalic);
    font.setUnderline(style->Font.Style & graphics::fsUnderline);
    font.setStrikeOut(style->Font.Style & graphics::fsStrikeOut);
    // The colour is stored in the cells and overrides the palette, so the grey of a disabled view
    // has to be chosen here. Enabling the view or adding rows later needs another call.
    const QColor colour = view->isEnabled() ? graphics::ToQColor(style->Font.Color)
                                            : palette.color(QPalette::Disabled, QPalette::Text);
    QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            model->setData(index, colour, Qt::ForegroundRole);
            model->setData(index, font, Qt::FontRole);
        }
}

// Bind a list once: with two bindings the newer one takes the keys, but both answer a double
// click.
void BindListKeys(QAbstractItemView* list, TListActions actions)
{
    new TListKeys(list, std::move(actions));
}

// Removing row 2 of 6 leaves 5 rows and gives 2; removing row 5 of 6 gives 4.
int RowAfterRemoval(int removed, int count)
{
    if (count <= 0)
        return -1;
    return removed < count ? removed : count - 1;
}

std::string ShortText(const QLineEdit* edit)
{
    return text::ShortText(edit->text().toStdString());
}

// The order of the edits decides which blank one gets the focus; no edits at all give true.
bool HoldTexts(std::initializer_list<QLineEdit*> edits)
{
    for (QLineEdit* edit : edits)
        if (text::TrimControlOrSpace(edit->text().toStdString()).empty()) {
            edit->setFocus();
            return false;
        }
    return true;
}

} // namespace languages

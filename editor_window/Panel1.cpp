// The search panel: the found-instance entries and their list, the panel's form with its
// handlers and the processes they send, and the search that fills the list with progress.
#include "editor_window/Panel1.h"

#include "host_runtime/HostProcesses.h"
#include "host_runtime/RuntimeUtils.h"
#include "platform/text/TextHelpers.h"
#include "ui_Panel1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QStyledItemDelegate>

#include <cstdio>

namespace {

// An entry, like every text of the panel that the protocol may carry, is a short text.
constexpr std::size_t MaxEntryLength = 255;

// The lists' rows keep the height the panel was designed with, whatever the font.
constexpr int ListRowHeight = 16;

// Only the height is fixed: the width still comes from the base delegate, which measures the
// entry's text.
class TFixedRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), ListRowHeight};
    }
};

// A list of the panel on a white ground, its rows of the designed height.
void StyleList(QAbstractItemView* list)
{
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, Qt::white);
    list->setPalette(palette);
    // The list is made the delegate's parent because setItemDelegate takes no ownership; the
    // delegate goes when its list does.
    list->setItemDelegate(new TFixedRowHeight(list));
}

} // namespace

std::string FoundInstanceEntry(int32_t lineNumber, std::string_view label, std::string_view lineText)
{
    // Room for the longest 32-bit number, 11 characters with its sign, then the colon and the
    // terminating zero.
    char number[16];
    std::snprintf(number, sizeof number, "%04d:", int(lineNumber));
    std::string entry = number;
    // The line is cut before it is appended, so a huge line is not copied whole. The cut below is
    // still needed for the number and label: 5 + 5 + 255 bytes come to 265, which is cut to 255.
    entry.append(label).append(":").append(lineText.substr(0, MaxEntryLength));
    if (entry.size() > MaxEntryLength)
        entry.resize(MaxEntryLength);
    return entry;
}

// The list is flat: a valid parent is one of its rows, and a row has no children.
int TFoundInstanceList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

// The entry's text is built at each request and not stored; the other roles get an empty value,
// which leaves the view its defaults.
QVariant TFoundInstanceList::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= Count())
        return {};
    return QString::fromStdString(Entry(index.row()));
}

std::string TFoundInstanceList::Entry(int32_t row) const
{
    if (row < 0 || row >= Count())
        return {};
    const TInstance& instance = FInstances[std::size_t(row)];
    return FoundInstanceEntry(instance.LineNumber, FDocuments[std::size_t(instance.Document)].Label, instance.Text);
}

// The file name is empty for the panel's own document when it is searched alone;
// TTextWindow::JumpToFoundInstance takes that as its own window.
std::optional<TFoundTarget> TFoundInstanceList::Target(int32_t row) const
{
    if (row < 0 || row >= Count())
        return std::nullopt;
    const TInstance& instance = FInstances[std::size_t(row)];
    return TFoundTarget{FDocuments[std::size_t(instance.Document)].FileName, instance.LineNumber};
}

// The first row with the same line and file name, or -1, which SelectFoundInstance takes as
// "select nothing". The label plays no part in the match.
int32_t TFoundInstanceList::Find(const TFoundTarget& target) const
{
    for (int32_t row = 0; row < Count(); ++row) {
        const TInstance& instance = FInstances[std::size_t(row)];
        if (instance.LineNumber == target.LineNumber
            && FDocuments[std::size_t(instance.Document)].FileName == target.FileName)
            return row;
    }
    return -1;
}

// Both vectors go within one reset, since each instance refers to its document by index and would
// otherwise point at a document no longer there.
void TFoundInstanceList::Clear()
{
    beginResetModel();
    FInstances.clear();
    FDocuments.clear();
    endResetModel();
}

// The index returned is what the document's instances carry, so a document is added before its
// instances are appended. No row changes yet, so the views are told nothing.
int32_t TFoundInstanceList::AddDocument(std::string label, std::string fileName)
{
    FDocuments.push_back({std::move(label), std::move(fileName)});
    return int32_t(FDocuments.size()) - 1;
}

void TFoundInstanceList::Append(std::vector<TInstance> instances)
{
    // An empty batch would announce a last row before the first, a range beginInsertRows does not
    // accept.
    if (instances.empty())
        return;
    // The range includes its last row: 3 instances added to 10 are rows 10 to 12. The views must
    // hear of it before the vector grows.
    beginInsertRows({}, Count(), Count() + int(instances.size()) - 1);
    FInstances.insert(FInstances.end(), std::make_move_iterator(instances.begin()),
                      std::make_move_iterator(instances.end()));
    endInsertRows();
}

namespace {

// The panel's picture: a magnifying glass.
QPixmap PanelPicture()
{
    QPixmap picture(41, 41);
    // A new pixmap's pixels are undefined until filled, and the smoothed edges blend with what
    // lies under them.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 90, 140), 4));
    painter.setBrush(QColor(200, 225, 255, 160));
    painter.drawEllipse(QRectF(5, 5, 22, 22));
    painter.setPen(QPen(QColor(90, 60, 30), 6, Qt::SolidLine, Qt::RoundCap));
    // The lens has its centre at 16 and a radius of 11, its rim reaching 13 from the centre. The
    // handle starts about 14 away and its round cap reaches back 3, so the two join without a gap.
    painter.drawLine(QPointF(26, 26), QPointF(36, 36));
    return picture;
}

bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

} // namespace

// The model is a child of the panel, which deletes it. The designed size is taken right after
// setupUi, before any layout can change it, and is what sizeHint answers.
TTextPanel::TTextPanel(QWidget* owner)
    : QWidget(owner), ui(std::make_unique<Ui::TextPanel>()), FFoundInstances(new TFoundInstanceList(this))
{
    ui->setupUi(this);
    FDesignedSize = size();
    ui->lbFoundInstanceList->setModel(FFoundInstances);
    StyleList(ui->lbSearchHistoryList);
    StyleList(ui->lbFoundInstanceList);
    ui->Image1->setPixmap(PanelPicture());
    setFocusProxy(ui->ebSearchText);  // the panel given the focus takes the text to search
    ui->ebSearchText->installEventFilter(this);
    ui->lbSearchHistoryList->installEventFilter(this);
    ui->lbFoundInstanceList->installEventFilter(this);

    connect(ui->butSearch, &QPushButton::clicked, this, &TTextPanel::butSearchClick);
    connect(ui->butClear, &QPushButton::clicked, this, &TTextPanel::butClearClick);
    connect(ui->butGoto, &QPushButton::clicked, this, [this] { SendToView("TextEdit:JumpToLineFromPanel"); });
    connect(ui->lbSearchHistoryList, &QListWidget::clicked, this, &TTextPanel::lbSearchHistoryListClick);
    connect(ui->lbFoundInstanceList, &QListView::clicked, this,
            [this] { SendToView("TextEdit:JumpToLineFromPanel"); });
}

TTextPanel::~TTextPanel() = default;

// Moves the panel to another view. Without one, the ten bookmark indicators go out and the lists
// stay as they are; with one, the search selected in the history is run again for it before its
// location marks are asked for.
void TTextPanel::SetEditorView(IServerDocumentView* View)
{
    if (View == FEditorView)
        return;
    // Set before anything is sent, as SendToView passes on this view.
    FEditorView = View;
    if (!View) {
        for (int32_t index = 1; index <= 10; ++index)
            SetBookmarkIndicator(index, false);
        return;
    }
    // A list's current item need not be selected, so both are checked; with nothing selected, the
    // found instances are left alone.
    if (const QListWidgetItem* selected = ui->lbSearchHistoryList->currentItem(); selected && selected->isSelected()) {
        ui->ebSearchText->setText(selected->text());
        SendToView("TextEdit:UpdateFoundInstanceList");
    }
    SendToView("TextEdit:UpdateLocationMarks");
}

std::string TTextPanel::SearchText() const
{
    return ui->ebSearchText->text().left(qsizetype(text::ShortTextLength)).toStdString();
}

// FillFoundInstances reads the first three options itself, for each document; the last is read by
// the window, which chooses the documents to hand over.
bool TTextPanel::CaseSensitive() const { return ui->chkCaseSensitive->isChecked(); }
bool TTextPanel::WholeWord() const { return ui->chkWholeWord->isChecked(); }
bool TTextPanel::RegularExpression() const { return ui->chkRegularExpression->isChecked(); }
bool TTextPanel::AllTextDocuments() const { return ui->chkDoAllTextDocument->isChecked(); }

QListView* TTextPanel::FoundInstanceList() const { return ui->lbFoundInstanceList; }

std::string TTextPanel::SelectedFoundInstance() const
{
    const QModelIndexList selected = ui->lbFoundInstanceList->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? std::string() : FFoundInstances->Entry(selected.first().row());
}

std::optional<TFoundTarget> TTextPanel::SelectedFoundTarget() const
{
    const QModelIndexList selected = ui->lbFoundInstanceList->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? std::nullopt : FFoundInstances->Target(selected.first().row());
}

// Selects by program, which does not emit the list's clicked signal, so no jump is sent to the
// view. A row out of range clears the selection.
void TTextPanel::SelectFoundInstance(int32_t row)
{
    QListView* list = ui->lbFoundInstanceList;
    if (row < 0 || row >= FFoundInstances->Count()) {
        list->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = FFoundInstances->index(row);
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(index);
}

QSize TTextPanel::sizeHint() const { return FDesignedSize; }

void TTextPanel::EnableSearchHistoryList() { ui->lbSearchHistoryList->setEnabled(true); }

// Both are milliseconds: the delay counts from the start of a fill, the interval from one progress
// update to the next.
void TTextPanel::SetSearchFeedbackTimes(int delay, int interval)
{
    FProgressDelay = delay;
    FProgressInterval = interval;
}

// Adds to the list without clearing it; RefreshFoundInstances clears it first. Instances gather in
// a batch that is appended at each progress update and at the end, so the views are not told of
// every single line.
void TTextPanel::FillFoundInstances(const std::vector<TFoundDocument>& documents)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProgressDialog> progress;
    std::vector<TFoundInstanceList::TInstance> pending;
    qint64 lastUpdate = 0;
    int32_t linesBefore = 0;  // the lines of the documents searched before, for the progress
    int32_t linesInAll = 0;
    for (const TFoundDocument& document : documents)
        linesInAll += document.Search->LineCount();
    for (const TFoundDocument& document : documents) {
        const int32_t index = FFoundInstances->AddDocument(document.Label, document.FileName);
        TFoundLineSearch& search = *document.Search;
        // Line numbers count from 1, and -1 means no further match.
        int32_t line = search.FindFirstLine(SearchText(), CaseSensitive(), WholeWord(), RegularExpression());
        while (line != -1) {
            // The text is cut before it is kept, so the list never holds a huge line whole; an
            // entry shows no more than this anyway.
            std::string text = search.LineText(line);
            if (text.size() > MaxEntryLength)
                text.resize(MaxEntryLength);
            pending.push_back({index, line, std::move(text)});
            const qint64 now = clock.elapsed();
            // The time is looked at only when a line is found, and the dialog is made at the first
            // update, so a search shorter than the delay shows none.
            if (now >= FProgressDelay && now - lastUpdate >= FProgressInterval) {
                lastUpdate = now;
                if (!progress) {
                    // Modal: nothing else of the host runs while the list is being filled.
                    progress = std::make_unique<QProgressDialog>(QStringLiteral("Searching..."), QStringLiteral("Cancel"),
                                                                 0, std::max(linesInAll, 1), window());
                    progress->setWindowModality(Qt::ApplicationModal);
                    // The delay has already been waited for above, so the dialog adds none of its
                    // own.
                    progress->setMinimumDuration(0);
                    // Otherwise a match on the last line of the last document would reach the
                    // maximum and reset the dialog.
                    progress->setAutoReset(false);
                }
                FFoundInstances->Append(std::move(pending));
                // A moved-from vector is valid but its content is unspecified; clearing it makes
                // it fit for the next batch.
                pending.clear();
                progress->setValue(std::min(linesBefore + line, progress->maximum()));  // also lets the list draw
                // A cancel keeps the instances found so far, all appended just above, and leaves
                // the remaining documents unsearched.
                if (progress->wasCanceled())
                    return;
            }
            line = search.FindNextLine();
        }
        linesBefore += search.LineCount();
    }
    FFoundInstances->Append(std::move(pending));
}

void TTextPanel::RefreshFoundInstances(const std::vector<TFoundDocument>& documents)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Taken before the clearing, which drops the selection. Document and line are remembered, not
    // the row, because the same instance may land on another row.
    const std::optional<TFoundTarget> selected = SelectedFoundTarget();
    QListView* list = ui->lbFoundInstanceList;
    list->setEnabled(false);
    FFoundInstances->Clear();
    FillFoundInstances(documents);
    list->setEnabled(true);
    // An instance no longer found gives row -1, which leaves nothing selected.
    if (selected)
        SelectFoundInstance(FFoundInstances->Find(*selected));
    QApplication::restoreOverrideCursor();
}

// The search of a single document; the empty file name marks it as the panel's own.
void TTextPanel::RefreshFoundInstances(TFoundLineSearch& search)
{
    RefreshFoundInstances({{"Doc1", "", &search}});
}

void TTextPanel::butSearchClick()
{
    // Only the history's entry is trimmed; the search itself reads the box as it was typed.
    const QString text = QString::fromStdString(std::string(text::TrimControlOrSpace(SearchText())));
    QListWidget* history = ui->lbSearchHistoryList;
    // This match ignores case: with "Foo" in the history, a search for "foo" selects that entry
    // and adds none.
    const QList<QListWidgetItem*> found = history->findItems(text, Qt::MatchFixedString);
    QListWidgetItem* entry = found.isEmpty() ? nullptr : found.first();
    if (!entry) {
        history->insertItem(0, text);
        entry = history->item(0);
    }
    // Making the entry current also selects it, which SetEditorView relies on to repeat the search
    // for the next view.
    history->setCurrentItem(entry);
    SendToView("TextEdit:UpdateFoundInstanceList");
}

// The search options stay as they are, and nothing is sent to the view.
void TTextPanel::butClearClick()
{
    ui->lbSearchHistoryList->clear();
    FFoundInstances->Clear();
    ui->ebSearchText->clear();
}

void TTextPanel::lbSearchHistoryListClick()
{
    const QListWidgetItem* selected = ui->lbSearchHistoryList->currentItem();
    if (!selected || !selected->isSelected())
        return;
    ui->ebSearchText->setText(selected->text());
    SendToView("TextEdit:UpdateFoundInstanceList");
}

// Fills the box without searching, unlike a click; with nothing selected the box is emptied.
void TTextPanel::lbSearchHistoryListKeyDown()
{
    const QListWidgetItem* selected = ui->lbSearchHistoryList->currentItem();
    ui->ebSearchText->setText(selected && selected->isSelected() ? selected->text() : QString());
}

void TTextPanel::SendToView(const char* Process)
{
    if (!FEditorView)
        return;
    // Held while the process runs, also when the process gives the panel another view meanwhile.
    const TRef<IServerDocumentView> view(FEditorView);
    rt::RunHostProcess(Process, nullptr, 0, view.get());
}

bool TTextPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Keys in a list act on the entry selected before the key moves the selection.
    if (event->type() == QEvent::KeyPress) {
        if (watched == ui->lbSearchHistoryList)
            lbSearchHistoryListKeyDown();
        else if (watched == ui->lbFoundInstanceList)
            SendToView("TextEdit:JumpToLineFromPanel");
    } else if (event->type() == QEvent::KeyRelease && watched == ui->ebSearchText
               && IsEnter(static_cast<QKeyEvent*>(event))) {
        butSearchClick();
    }
    // The filter only watches: the base answers false, so the key still reaches its control and a
    // list moves its selection as usual.
    return QWidget::eventFilter(watched, event);
}

void TTextPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateLayout();
}

void TTextPanel::UpdateLayout()
{
    // Each control keeps its left edge and height and ends 8 pixels before the right side: at a
    // width of 300, one at x = 10 becomes 282 wide. The picture is not resized but hidden when it
    // would not fit whole.
    const int width = contentsRect().width();
    for (QWidget* control : {static_cast<QWidget*>(ui->SearchForBevel), static_cast<QWidget*>(ui->ebSearchText),
                             static_cast<QWidget*>(ui->lbSearchHistoryList),
                             static_cast<QWidget*>(ui->lbFoundInstanceList),
                             static_cast<QWidget*>(ui->SearchResultsBevel),
                             static_cast<QWidget*>(ui->SearchOptionsBevel)})
        control->resize(width - control->x() - 8, control->height());
    ui->Image1->setVisible(ui->Image1->x() + ui->Image1->width() < width);
}

void TTextPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The palette is read at each paint, so a change of style shows at the next one.
    const auto colour = [this](QPalette::ColorRole role) {
        const QColor c = palette().color(role);
        return graphics::RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
    };
    // The two shades of the current style's panels, light at the top.
    rt::FillGradient(painter, rect(), colour(QPalette::Base), colour(QPalette::Button));
}

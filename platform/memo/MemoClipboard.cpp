// Copy, cut and paste of a text through the system clipboard; a column block comes back
// as a column block when the clipboard still holds what this process put there.
#include "platform/memo/MemoSource.h"

#include "platform/memo/MemoUndoGroup.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <algorithm>

namespace memo {

using Sci = QsciScintillaBase;

namespace {

constexpr char MemoBytesMime[] = "application/x-memo-text-bytes";

// What the last copy or cut of this process put on the clipboard.
struct TClipboardMemory {
    bool Column = false;
    std::string Text;
};
TClipboardMemory& ClipboardMemory()
{
    static TClipboardMemory memory;
    return memory;
}

} // namespace

// ---- clipboard ------------------------------------------------------------------------

void TMemoSource::CopyToClipboard()
{
    QClipboard* clipboard = QApplication::clipboard();
    if (!HasSelection()) {
        if (HasOption(soCopyWithoutSelection))
            clipboard->clear();
        return;
    }
    const std::string text = SelectedText();
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    data->setData(MemoBytesMime, QByteArray(text.data(), qsizetype(text.size())));
    clipboard->setMimeData(data);
    ClipboardMemory() = {IsColumnSelection(), text};
}

void TMemoSource::CutToClipboard()
{
    if (!HasSelection()) {
        QApplication::clipboard()->clear();
        return;
    }
    CopyToClipboard();
    if (!ReadOnly())
        DeleteSelection();
}

bool TMemoSource::CanPaste() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && (data->hasText() || data->hasFormat(MemoBytesMime));
}

void TMemoSource::Paste()
{
    if (ReadOnly())
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (ReadOnly() || !data)
        return;
    const std::string text = data->hasFormat(MemoBytesMime) ? data->data(MemoBytesMime).toStdString()
                                                            : data->text().toUtf8().toStdString();
    if (text.empty())
        return;
    const TClipboardMemory& memory = ClipboardMemory();
    const bool column = memory.Column && memory.Text == text;
    TUndoGroup group(Editor());
    if (HasSelection())
        DeletesSelectionFirst() ? DeleteSelection() : ClearSelection();
    const TPoint start = CaretPos();
    InsertBlock(ExpandTabs(text), column);
    if (HasOption(soPersistentBlocks) && !column)
        SetSelection(start, CaretPos(), false);
}

} // namespace memo

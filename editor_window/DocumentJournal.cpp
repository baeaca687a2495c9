/*
 * Records a document's edits so that unsaved work can be replayed onto its base text. TextChanged
 * adds records to FRecords and starts the flush timer; Flush decides whether a journal file should
 * exist and appends what it lacks, and a second timer syncs it. Rebase sets the size and hash by
 * which TextIsBase recognises the base. The source must outlive this object, whose destructor
 * still calls it.
 */
#include "editor_window/DocumentJournal.h"

#include "platform/memo/MemoSource.h"

#include <chrono>
#include <utility>

namespace {

constexpr int FlushDelayMs = 300;  // the timer may run late while the window is busy
constexpr int SyncDelayMs = 2000;  // a pause of the edits

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

TDocumentJournal::TDocumentJournal(memo::TMemoSource& source) : FSource(source)
{
    FFlushTimer.setSingleShot(true);
    FFlushTimer.setInterval(FlushDelayMs);
    connect(&FFlushTimer, &QTimer::timeout, this, &TDocumentJournal::Flush);
    FSyncTimer.setSingleShot(true);
    FSyncTimer.setInterval(SyncDelayMs);
    connect(&FSyncTimer, &QTimer::timeout, this, [this] { FWriter.Sync(); });
    FHeader.NeverSaved = true;
    FHeader.Session = os::CurrentSession();
    FSource.SetTextWatcher(this);
}

TDocumentJournal::~TDocumentJournal()
{
    // Detached first, so that the source cannot call a watcher that is being destroyed.
    FSource.SetTextWatcher(nullptr);
    FWriter.Remove();
}

void TDocumentJournal::Rebase(const std::string& fileName)
{
    // "a.txt" counts as never saved, "/tmp/a.txt" as a file. For the former the base is empty,
    // with size 0, whatever the text holds.
    FHeader.NeverSaved = fileName.find('/') == std::string::npos;
    FHeader.Path = fileName;
    const std::string_view base = FHeader.NeverSaved ? std::string_view() : FSource.Bytes();
    FHeader.Size = int64_t(base.size());
    FHeader.Hash = os::FastHash(base);
    FSavedTextIsBase = true;
    RestartFromBase();
    Flush();
}

void TDocumentJournal::RestartFromBase()
{
    FRecords.clear();
    FWritten = 0;
    FWriter.Remove();
    FWholeTextPending = !FSavedTextIsBase;
}

bool TDocumentJournal::TextIsBase() const
{
    // The sizes are compared first, so the whole text is hashed only when they agree.
    const std::string_view text = FSource.Bytes();
    return int64_t(text.size()) == FHeader.Size && os::FastHash(text) == FHeader.Hash;
}

// These are the first records after a restart. For a base of 10 bytes and a text of 12, they
// delete 10 bytes at 0 and insert 12 at 0; an empty side gets no record.
void TDocumentJournal::RecordWholeText()
{
    FWholeTextPending = false;
    if (FHeader.Size > 0)
        os::AppendDeleteRecord(FRecords, 0, FHeader.Size);
    if (!FSource.IsEmpty())
        os::AppendInsertRecord(FRecords, 0, FSource.Bytes());
}

void TDocumentJournal::TextChanged(const memo::TTextChange& change)
{
    if (change.Load)  // the file's loads are followed by Rebase
        FSavedTextIsBase = false;
    // Unmodified is not the base when the host marked an edited text unmodified without a save.
    if (change.Load || (!FSource.Modified() && TextIsBase())) {
        RestartFromBase();
    } else if (FWholeTextPending) {
        RecordWholeText();  // the text as it is now, this change included
    } else {
        // The deletion goes first, and both use the same position: replacing 3 bytes at 5 by 2
        // gives a delete of 3 at 5, then an insert of 2 at 5, read from the text as it is after
        // the change.
        if (change.RemovedLength > 0)
            os::AppendDeleteRecord(FRecords, change.Position, change.RemovedLength);
        if (change.InsertedLength > 0)
            os::AppendInsertRecord(FRecords, change.Position,
                                   FSource.Range(change.Position, change.Position + change.InsertedLength));
    }
    Schedule();
}

// No record is added, but the new state can make Flush drop the journal or take the whole text.
void TDocumentJournal::ModifiedChanged() { Schedule(); }

void TDocumentJournal::Schedule()
{
    // A running timer is not started again, so steady typing cannot put off the write: edits at 0
    // and 200 ms are both flushed at about 300 ms.
    if (!FFlushTimer.isActive())
        FFlushTimer.start();
}

void TDocumentJournal::Flush()
{
    FFlushTimer.stop();
    const bool modified = FSource.Modified();  // tells an edit not yet told first
    if (FWholeTextPending && modified)
        RecordWholeText();
    // An unmodified text that differs from the base keeps its records. The hash comes last, as the
    // costliest test.
    if (!modified && !FRecords.empty() && TextIsBase())
        RestartFromBase();
    if (FRecords.empty()) {
        FWriter.Remove();
        FWritten = 0;
        return;
    }
    if (!FWriter.IsOpen()) {
        FHeader.StartedMs = NowMs();
        FWritten = 0;
        if (!FWriter.Create(os::NewJournalPath(FHeader), FHeader)) {
            Failed();  // tried again at the next edit
            return;
        }
    }
    // FWritten is an offset into FRecords, which may therefore only grow at its end until a
    // restart: with 500 bytes recorded and 420 written, the last 80 are appended.
    if (FWriter.Append(std::string_view(FRecords).substr(FWritten))) {
        FWritten = FRecords.size();
        FFailing = false;
    } else {
        FWriter.Remove();  // written whole again at the next flush
        Failed();
    }
    // Starting it again restarts the wait, so the sync comes 2 seconds after the last of a series
    // of flushes.
    FSyncTimer.start();
}

void TDocumentJournal::Failed()
{
    // Emits only when the flag goes from false to true; a successful append clears it.
    if (!std::exchange(FFailing, true))
        emit KeepingFailed();
}

bool ReplayJournal(memo::TMemoSource& source, const os::TJournal& journal)
{
    if (!os::JournalFits(journal, int64_t(source.Bytes().size())))
        return false;
    int64_t caret = 0;
    for (const os::TJournalEdit& edit : journal.Edits) {
        // Each position refers to the text as the edits before it left it, so the order must be
        // kept. An insertion replaces an empty range; 4 bytes inserted at 10 put the caret at 14,
        // while a deletion at 10 leaves it at 10.
        source.ReplaceBytes(edit.Position, edit.Insertion ? edit.Position : edit.Position + edit.Length, edit.Bytes);
        caret = edit.Position + (edit.Insertion ? edit.Length : 0);
    }
    source.SetCaretPos(source.PositionToPoint(caret));
    return true;
}

#pragma once

#include "platform/memo/MemoSourceListener.h"
#include "platform/os/RecoveryJournal.h"

#include <QObject>
#include <QTimer>

#include <string>

namespace memo {
class TMemoSource;
}

// The recovery journal of one document's text. Each edit appends its record to memory (all
// the work done while typing); a timer writes them to the journal file within a second and
// syncs it when the edits pause. The file exists while the text was edited and differs from
// its base: the file as loaded or saved, or the empty text of a never-saved document; a text
// that the host marked unmodified without saving it is kept too. Going back to the base
// (saving, or undoing to the saved text) and closing remove it. A text loaded over the base
// (from a stream) is recorded whole, at the first edit after it.
class TDocumentJournal : public QObject, private memo::TMemoTextWatcher {
    Q_OBJECT
public:
    explicit TDocumentJournal(memo::TMemoSource& source);
    ~TDocumentJournal() override;

    // The text is now the file's, as loaded or saved; a name without a folder is a
    // never-saved document. The edits start again from here.
    void Rebase(const std::string& fileName);
    // Writes what is pending now (the timer's work).
    void Flush();
    // The journal file; empty while there is none.
    const std::string& JournalPath() const { return FWriter.Path(); }

signals:
    // The journal file could not be made or written: told once, until a write succeeds.
    void KeepingFailed();

private:
    void TextChanged(const memo::TTextChange& change) override;
    void ModifiedChanged() override;
    // The records start again at the saved text: none when it is the base, else the whole
    // text, taken at the first need.
    void RestartFromBase();
    // Whether the text is the base's bytes (by size, then hash: only when unmodified).
    bool TextIsBase() const;
    void RecordWholeText();
    void Schedule();
    void Failed();

    memo::TMemoSource& FSource;
    os::TJournalHeader FHeader;
    std::string FRecords;  // every record since the base
    size_t FWritten = 0;   // how much of them the file holds
    bool FSavedTextIsBase = true;   // false after a load that no Rebase followed
    bool FWholeTextPending = false;  // the records start with the whole text, not yet taken
    bool FFailing = false;           // the last write failed, and KeepingFailed was told
    os::TJournalWriter FWriter;
    QTimer FFlushTimer, FSyncTimer;
};

// Makes the journal's edits in the text, as edits that can be undone, with the caret after
// the last; false, with the text unchanged, when they do not fit it.
bool ReplayJournal(memo::TMemoSource& source, const os::TJournal& journal);

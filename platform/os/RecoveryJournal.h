#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Recovery journals: for each modified document, a file in the user's data folder that
// holds what identifies the text the edits apply to (the file's path, size and hash, or a
// never-saved document's name) and the session that wrote it, then the edits in order as
// appended records. A record is its payload's length, the payload and the payload's hash,
// so that a record cut short by a kill is told from a whole one.
namespace os {

// A fast 64-bit hash of the bytes (not for secrets).
uint64_t FastHash(std::string_view bytes);

// A running process, told from a later one with the same id.
struct TJournalSession {
    uint32_t Pid = 0;
    uint64_t StartTicks = 0;  // the process's start, in clock ticks since boot
    std::string BootId;

    bool operator==(const TJournalSession&) const = default;
};
TJournalSession CurrentSession();
// Whether the process of the session still runs.
bool SessionIsLive(const TJournalSession& session);

struct TJournalHeader {
    bool NeverSaved = false;   // a new document: the edits apply to the empty text
    std::string Path;          // the file, or the never-saved document's name
    int64_t Size = 0;          // of the file's bytes the edits apply to
    uint64_t Hash = 0;         // FastHash of those bytes
    TJournalSession Session;
    int64_t StartedMs = 0;     // when the journal began, in ms since the epoch
};

// One edit: the bytes inserted at Position, or Length bytes deleted there.
struct TJournalEdit {
    bool Insertion = false;
    int64_t Position = 0;
    int64_t Length = 0;
    std::string_view Bytes;  // an insertion's bytes
};

// The records of the edits, appended to out.
void AppendInsertRecord(std::string& out, int64_t position, std::string_view bytes);
void AppendDeleteRecord(std::string& out, int64_t position, int64_t length);

// The folder of the journals: $XDG_DATA_HOME/Corvane/Recovery, by default
// ~/.local/share/Corvane/Recovery.
std::string RecoveryFolder();
// A file name for a new journal with the header: unique to the header's session.
std::string NewJournalPath(const TJournalHeader& header);

// A journal file being written: made with its header, then appended to; writes go to the
// system at once (they outlive a kill), Sync makes them outlive a power cut.
class TJournalWriter {
public:
    TJournalWriter() = default;
    TJournalWriter(const TJournalWriter&) = delete;
    TJournalWriter& operator=(const TJournalWriter&) = delete;
    ~TJournalWriter();

    bool IsOpen() const { return FHandle >= 0; }
    const std::string& Path() const { return FPath; }
    // Makes the file (the folder too; never over an existing file) and writes the header;
    // false when that fails.
    bool Create(const std::string& path, const TJournalHeader& header);
    bool Append(std::string_view records);
    void Sync();
    // Closes the file and deletes it.
    void Remove();

private:
    int FHandle = -1;
    std::string FPath;
};

// A journal read back (at most 4 GiB). A last record cut short (or torn by a crash of the machine) ends
// the edits; any other damage refuses the whole journal.
struct TJournal {
    TJournal() = default;
    TJournal(TJournal&&) = default;  // the edits' views stay valid: Data keeps its buffer
    TJournal& operator=(TJournal&&) = default;
    TJournal(const TJournal&) = delete;

    std::string JournalPath;
    TJournalHeader Header;
    int64_t WrittenMs = 0;           // the journal file's last write
    std::vector<TJournalEdit> Edits; // views into Data
    bool DroppedTornRecord = false;
    std::string Data;
};
// The journal, or none with a reason in error.
std::optional<TJournal> ReadJournal(const std::string& path, std::string& error);
// A journal's bytes read back; the error (none) says what they are: "is damaged", ...
std::optional<TJournal> ParseJournal(std::string data, std::string& error);
// Only the header; none when the file is no readable journal.
std::optional<TJournalHeader> ReadJournalHeader(const std::string& path);

// The journals of the folder left by sessions that ended without closing them: those of
// the file (its absolute path), or of never-saved documents when the path is empty.
std::vector<std::string> OrphanedJournals(const std::string& path);

// Whether the edit lies inside a text of `length` bytes and leaves it below 2 GiB.
bool EditFits(const TJournalEdit& edit, int64_t length);
// Whether each edit fits the text as the edits before it left it, from `length` bytes.
bool JournalFits(const TJournal& journal, int64_t length);
// Applies the edit to the text; false, with the text as it was, when it does not fit it.
bool ApplyJournalEdit(std::string& text, const TJournalEdit& edit);

} // namespace os

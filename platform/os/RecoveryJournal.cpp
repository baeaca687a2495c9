// Recovery journals: the hash, the session's identity, the record layout, writing a journal
// file, reading one back (as outside input: every length and position is checked), and
// finding the journals that ended sessions left behind.
//
// A file is the magic "NVKRJ001", then frames: a 32-bit little-endian payload length, the
// payload, and the payload's 64-bit FastHash. The first payload is the header ('H'), every
// other one an insertion ('I': position, bytes) or a deletion ('D': position, length).
#include "platform/os/RecoveryJournal.h"

#include "platform/os/UserData.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace os {

namespace {

constexpr std::string_view Magic = "NVKRJ001";
constexpr uint32_t LargestPayload = 0x7FFFFFFF;
constexpr int64_t LargestText = 0x7FFFFFFF;        // the editor holds texts below 2 GiB
constexpr int64_t LargestJournal = int64_t(4) << 30;
// Both multipliers are part of the file format: with other values the frames of existing journals
// would fail their hashes, and a document's journals would no longer be found by name.
constexpr uint64_t Prime1 = 0x9E3779B185EBCA87ull, Prime2 = 0xC2B2AE3D27D4EB4Full;

// bits must be 1 to 63, since a shift by 64 is undefined; the callers pass constants from 1 to 31.
uint64_t Rotate(uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }
uint64_t Round(uint64_t lane, uint64_t word) { return Rotate(lane + word * Prime2, 31) * Prime1; }

// Copies the 8 bytes because the address need not be aligned for a 64-bit read. The caller makes
// sure that 8 bytes are left.
uint64_t Word(const char* at)
{
    uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
}

// ---- little-endian fields -------------------------------------------------------------

template <typename T>
void Put(std::string& out, T value)
{
    // Lowest byte first, whatever the machine's order: a uint32_t of 0x0102 is stored as 02 01 00
    // 00.
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(char(uint64_t(value) >> (8 * i)));
}

// Reads fields from a payload; a read past its end marks it failed.
class TFieldReader {
public:
    explicit TFieldReader(std::string_view bytes) : FBytes(bytes) {}
    template <typename T>
    T Get()
    {
        // FAt never passes the end, so the subtraction cannot wrap. A failed read leaves FAt where
        // it was and answers zero; FFailed then stays set, so a parser can read all its fields and
        // ask once at the end.
        if (FBytes.size() - FAt < sizeof(T)) {
            FFailed = true;
            return T{};
        }
        uint64_t value = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            value |= uint64_t(uint8_t(FBytes[FAt + i])) << (8 * i);
        FAt += sizeof(T);
        return T(value);
    }
    std::string_view Take(uint64_t length)
    {
        // Compared with what is left rather than by adding to FAt, so a huge length taken from a
        // damaged payload cannot overflow.
        if (FBytes.size() - FAt < length) {
            FFailed = true;
            return {};
        }
        const std::string_view taken = FBytes.substr(FAt, length);
        FAt += length;
        return taken;
    }
    std::string_view Rest() { return Take(FBytes.size() - FAt); }
    bool Failed() const { return FFailed; }
    bool AtEnd() const { return FAt == FBytes.size(); }

private:
    std::string_view FBytes;
    size_t FAt = 0;
    bool FFailed = false;
};

// A frame is 12 bytes longer than its payload: 4 for the length before it, 8 for the hash after
// it. The hash does not cover the length.
void AppendFrame(std::string& out, std::string_view payload)
{
    Put<uint32_t>(out, uint32_t(payload.size()));
    out.append(payload);
    Put<uint64_t>(out, FastHash(payload));
}

// The order and widths here must match ParseHeader field for field. With an empty boot id and path
// the payload is 43 bytes.
std::string HeaderPayload(const TJournalHeader& header)
{
    std::string payload(1, 'H');
    Put<uint8_t>(payload, header.NeverSaved ? 1 : 0);
    Put<int64_t>(payload, header.Size);
    Put<uint64_t>(payload, header.Hash);
    Put<uint32_t>(payload, header.Session.Pid);
    Put<uint64_t>(payload, header.Session.StartTicks);
    // The length has one byte, so both it and the text are cut at 255; cutting only one of them
    // would shift every field after it.
    Put<uint8_t>(payload, uint8_t(std::min<size_t>(header.Session.BootId.size(), 255)));
    payload.append(header.Session.BootId.substr(0, 255));
    Put<int64_t>(payload, header.StartedMs);
    Put<uint32_t>(payload, uint32_t(header.Path.size()));
    payload.append(header.Path);
    return payload;
}

std::optional<TJournalHeader> ParseHeader(std::string_view payload)
{
    TFieldReader fields(payload);
    TJournalHeader header;
    if (fields.Get<uint8_t>() != 'H')
        return std::nullopt;
    header.NeverSaved = fields.Get<uint8_t>() != 0;
    header.Size = fields.Get<int64_t>();
    header.Hash = fields.Get<uint64_t>();
    header.Session.Pid = fields.Get<uint32_t>();
    header.Session.StartTicks = fields.Get<uint64_t>();
    header.Session.BootId = std::string(fields.Take(fields.Get<uint8_t>()));
    header.StartedMs = fields.Get<int64_t>();
    header.Path = std::string(fields.Take(fields.Get<uint32_t>()));
    // Fields cut short and bytes left over are both refused, so a header with an added field would
    // not be read by this code.
    if (fields.Failed() || !fields.AtEnd() || header.Size < 0)
        return std::nullopt;
    return header;
}

// The edit's Bytes point into the payload, so the data behind it must outlive the edit.
std::optional<TJournalEdit> ParseEdit(std::string_view payload)
{
    TFieldReader fields(payload);
    TJournalEdit edit;
    const uint8_t kind = fields.Get<uint8_t>();
    edit.Position = fields.Get<int64_t>();
    if (kind == 'I') {
        edit.Insertion = true;
        // An insertion stores no length of its own: its bytes are what remains after the kind and
        // the position, so a 12-byte payload inserts 3 bytes.
        edit.Bytes = fields.Rest();
        edit.Length = int64_t(edit.Bytes.size());
    } else if (kind == 'D') {
        edit.Length = fields.Get<int64_t>();
    } else {
        return std::nullopt;
    }
    if (fields.Failed() || !fields.AtEnd() || edit.Position < 0 || edit.Length < 0)
        return std::nullopt;
    return edit;
}

// The frames of the data after the magic: each payload, in order. A frame that the data
// cuts short, or a last frame whose hash is wrong, is torn; a wrong hash before the last
// frame is damage.
enum class TFrames { Whole, Torn, Damaged };
template <typename Take>
TFrames ForEachFrame(std::string_view data, Take take)
{
    size_t at = 0;
    while (at < data.size()) {
        // The smallest frame, with an empty payload, takes 12 bytes. This check also keeps the
        // subtraction of 12 below from wrapping.
        if (data.size() - at < 4 + 8)
            return TFrames::Torn;
        TFieldReader length(data.substr(at, 4));
        const uint32_t size = length.Get<uint32_t>();
        // No valid record is this long. The length is widened before 12 is added, so that the sum
        // does not wrap in 32 bits.
        if (size > LargestPayload)
            return data.size() - at < size_t(size) + 12 ? TFrames::Torn : TFrames::Damaged;
        if (data.size() - at - 12 < size)
            return TFrames::Torn;
        const std::string_view payload = data.substr(at + 4, size);
        TFieldReader hash(data.substr(at + 4 + size, 8));
        // Only the frame that ends exactly at the end of the data may have a wrong hash and still
        // count as torn; with more data after it, the same mismatch is damage.
        const bool last = at + 12 + size == data.size();
        if (hash.Get<uint64_t>() != FastHash(payload))
            return last ? TFrames::Torn : TFrames::Damaged;
        // A payload with the right hash that the caller refuses is damage even in the last frame,
        // since a torn write does not explain it.
        if (!take(payload))
            return TFrames::Damaged;
        at += 12 + size;
    }
    return TFrames::Whole;
}

// A file opened for reading by the system calls. No stream reads a journal or a system
// file: the first stream sets up the C++ library's locales, code that the program would
// keep in memory for nothing else.
class TFileReader {
public:
    explicit TFileReader(const std::string& path) : FHandle(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~TFileReader()
    {
        if (FHandle >= 0)
            ::close(FHandle);
    }
    // A copy would close the same handle a second time.
    TFileReader(const TFileReader&) = delete;
    TFileReader& operator=(const TFileReader&) = delete;

    bool IsOpen() const { return FHandle >= 0; }
    int64_t Size() const
    {
        struct stat status {};
        return ::fstat(FHandle, &status) == 0 ? int64_t(status.st_size) : -1;
    }
    // Up to `count` bytes from where the last read ended: fewer where the file ends.
    size_t Read(char* into, size_t count)
    {
        // One read may return less than asked or be interrupted by a signal, so it goes on until
        // the count is reached. An error ends it like the end of the file, and the caller sees
        // only a smaller count.
        size_t done = 0;
        while (done < count) {
            const ssize_t got = ::read(FHandle, into + done, count - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += size_t(got);
        }
        return done;
    }

private:
    int FHandle;
};

// The first line of a short system file (under /proc); empty when it cannot be read.
std::string ReadLine(const std::string& path)
{
    // Reads into a fixed 4096 bytes instead of asking for the size, because files under /proc
    // report a size of 0.
    TFileReader file(path);
    std::string text(4096, '\0');
    text.resize(file.IsOpen() ? file.Read(text.data(), text.size()) : 0);
    return text.substr(0, text.find('\n'));
}

// The start of the process in clock ticks since boot (field 22 of its stat); 0 when it
// does not run.
uint64_t StartTicksOf(uint32_t pid)
{
    const std::string stat = ReadLine("/proc/" + std::to_string(pid) + "/stat");
    // The process name, field 2, stands in parentheses and may itself hold spaces and parentheses,
    // so the fields are counted from the last ")".
    const size_t name = stat.rfind(')');
    if (name == std::string::npos)
        return 0;
    // Fields 3 to 22 follow the name, each after one space.
    size_t at = name + 1;
    // at begins on the space before field 3 and each step moves it to the next space; after 19
    // steps it is on the one before field 22.
    for (int number = 3; number < 22 && at != std::string::npos; ++number)
        at = stat.find(' ', at + 1);
    return at == std::string::npos ? 0 : std::strtoull(stat.c_str() + at + 1, nullptr, 10);
}

// Always 16 digits, with zeros in front: 255 gives 00000000000000ff.
std::string HexOf(uint64_t value)
{
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4)
        text[size_t(i)] = digits[value & 15];
    return text;
}

// The first part of the journal names of a document.
std::string NameKey(bool neverSaved, const std::string& path)
{
    // All never-saved documents share the key "new", which no path can get, as a path's key is 16
    // hex digits.
    return neverSaved ? std::string("new") : HexOf(FastHash(path));
}

// Continues after a partial write with the bytes not yet taken. When it fails, the first part of
// the bytes may already be in the file.
bool WriteAll(int handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(handle, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(size_t(written));
    }
    return true;
}

} // namespace

// ---- hash and session -----------------------------------------------------------------

uint64_t FastHash(std::string_view bytes)
{
    // Blocks of 32 bytes go through four lanes, then whole 8-byte words, then single bytes: 45
    // bytes are one block, one word and 5 bytes. The lanes start from different values, so equal
    // words in different lanes do not count alike.
    const char* at = bytes.data();
    size_t left = bytes.size();
    uint64_t lanes[4] = {Prime1 + Prime2, Prime2, 0, 0 - Prime1};
    for (; left >= 32; at += 32, left -= 32)
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = Round(lanes[lane], Word(at + 8 * lane));
    uint64_t hash = Rotate(lanes[0], 1) + Rotate(lanes[1], 7) + Rotate(lanes[2], 12) + Rotate(lanes[3], 18);
    // Mixes in the length, which sets apart texts that differ only in how many bytes they have.
    hash ^= uint64_t(bytes.size()) * Prime1;
    for (; left >= 8; at += 8, left -= 8)
        hash = Rotate(hash ^ Round(0, Word(at)), 27) * Prime1 + Prime2;
    for (; left > 0; ++at, --left)
        hash = Rotate(hash ^ (uint8_t(*at) * Prime2), 11) * Prime1;
    hash ^= hash >> 33;
    hash *= Prime2;
    hash ^= hash >> 29;
    return hash;
}

TJournalSession CurrentSession()
{
    // Worked out at the first call and kept, as none of it changes while the process runs.
    static const TJournalSession session{uint32_t(::getpid()), StartTicksOf(uint32_t(::getpid())),
                                         ReadLine("/proc/sys/kernel/random/boot_id")};
    return session;
}

bool SessionIsLive(const TJournalSession& session)
{
    // Ticks count from the boot, so they can be compared only within the same one; after a restart
    // no earlier session is live.
    if (session.BootId != CurrentSession().BootId)
        return false;
    const uint64_t ticks = StartTicksOf(session.Pid);
    // A process id is used again after its process ends; the start time tells the new owner from
    // the old. The test for 0 keeps a process that is gone from matching a header that recorded 0
    // ticks.
    return ticks != 0 && ticks == session.StartTicks;
}

// ---- records and names ----------------------------------------------------------------

void AppendInsertRecord(std::string& out, int64_t position, std::string_view bytes)
{
    std::string payload(1, 'I');
    // 9 is the kind byte and the 8 bytes of the position.
    payload.reserve(9 + bytes.size());
    Put<int64_t>(payload, position);
    payload.append(bytes);
    AppendFrame(out, payload);
}

void AppendDeleteRecord(std::string& out, int64_t position, int64_t length)
{
    // The payload is 17 bytes, so each deletion adds 29 bytes to the journal, however much text it
    // removes.
    std::string payload(1, 'D');
    Put<int64_t>(payload, position);
    Put<int64_t>(payload, length);
    AppendFrame(out, payload);
}

std::string RecoveryFolder() { return UserDataFolder() + "/Recovery"; }

std::string NewJournalPath(const TJournalHeader& header)
{
    // Counts the names given out by this process, so two journals of one document differ:
    // new-4321-98765-1.journal, then new-4321-98765-2.journal. The key comes first because
    // OrphanedJournals picks files by that prefix.
    static std::atomic<uint64_t> count = 0;
    return RecoveryFolder() + "/" + NameKey(header.NeverSaved, header.Path) + "-" + std::to_string(header.Session.Pid)
           + "-" + std::to_string(header.Session.StartTicks) + "-" + std::to_string(++count) + ".journal";
}

// ---- writing --------------------------------------------------------------------------

TJournalWriter::~TJournalWriter()
{
    // Closes the file but leaves it on disk, where OrphanedJournals can find it once the session
    // has ended. Only Remove deletes it.
    if (FHandle >= 0)
        ::close(FHandle);
}

bool TJournalWriter::Create(const std::string& path, const TJournalHeader& header)
{
    // A writer holds one journal at a time: the one it had open is deleted from disk, not just
    // closed.
    Remove();
    MakeUserFolder(path.substr(0, path.rfind('/')));
    FHandle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);  // never another journal
    if (FHandle < 0)
        return false;
    // Set only once the file is made, so Remove cannot delete a file that was already there, and
    // before the header is written, so a failed write can be cleaned up.
    FPath = path;
    std::string start(Magic);
    AppendFrame(start, HeaderPayload(header));
    if (!WriteAll(FHandle, start)) {
        Remove();
        return false;
    }
    return true;
}

// The records must be whole frames, as AppendInsertRecord and AppendDeleteRecord build them;
// several may be passed at once.
bool TJournalWriter::Append(std::string_view records) { return FHandle >= 0 && WriteAll(FHandle, records); }

void TJournalWriter::Sync()
{
    if (FHandle >= 0)
        ::fdatasync(FHandle);
}

void TJournalWriter::Remove()
{
    // An open handle means that FPath names this writer's file; without one there is nothing to
    // delete, so a repeated call does nothing.
    if (FHandle < 0)
        return;
    ::close(FHandle);
    ::unlink(FPath.c_str());
    FHandle = -1;
    FPath.clear();
}

// ---- reading --------------------------------------------------------------------------

std::optional<TJournal> ReadJournal(const std::string& path, std::string& error)
{
    std::string data;
    {
        TFileReader file(path);
        const int64_t size = file.IsOpen() ? file.Size() : -1;
        if (size < 0) {
            error = "cannot read the journal " + path + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (size > LargestJournal) {
            error = "the journal " + path + " is larger than 4 GiB";
            return std::nullopt;
        }
        data.resize(size_t(size));
        // Cuts the buffer to what was really read; otherwise zeros at its end would be parsed as
        // frames if the file became shorter after its size was taken.
        data.resize(file.Read(data.data(), data.size()));
    }
    auto journal = ParseJournal(std::move(data), error);
    if (!journal) {
        // ParseJournal gives only the end of the sentence, such as "is damaged"; the path is put
        // before it here.
        error = "the journal " + path + " " + error;
        return std::nullopt;
    }
    journal->JournalPath = path;
    struct stat status {};
    // When this fails the journal is still returned, with WrittenMs left at 0.
    if (::stat(path.c_str(), &status) == 0)
        journal->WrittenMs = int64_t(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    return journal;
}

std::optional<TJournal> ParseJournal(std::string data, std::string& error)
{
    TJournal journal;
    // Moved into place before any view is taken, since the edits point into this buffer. Even a
    // journal without edits has at least 63 bytes, more than common libraries keep inside the
    // string object, so moving the journal leaves the buffer where it is.
    journal.Data = std::move(data);
    const std::string_view bytes = journal.Data;
    if (bytes.substr(0, Magic.size()) != Magic) {
        error = "is not a recovery journal";
        return std::nullopt;
    }
    bool haveHeader = false;
    const TFrames frames = ForEachFrame(bytes.substr(Magic.size()), [&](std::string_view payload) {
        if (!haveHeader) {
            const auto header = ParseHeader(payload);
            if (header)
                journal.Header = *header;
            return haveHeader = bool(header);
        }
        const auto edit = ParseEdit(payload);
        if (edit)
            journal.Edits.push_back(*edit);
        return bool(edit);
    });
    // A torn first frame also ends here: without a header nothing tells which text the edits
    // belong to. A tear after the header keeps the edits before it.
    if (frames == TFrames::Damaged || !haveHeader) {
        error = "is damaged";
        return std::nullopt;
    }
    journal.DroppedTornRecord = frames == TFrames::Torn;
    return journal;
}

std::optional<TJournalHeader> ReadJournalHeader(const std::string& path)
{
    TFileReader file(path);
    std::string start(Magic.size() + 4, '\0');
    if (!file.IsOpen() || file.Read(start.data(), start.size()) != start.size() ||
        std::string_view(start).substr(0, Magic.size()) != Magic)
        return std::nullopt;
    TFieldReader length(std::string_view(start).substr(Magic.size()));
    const uint32_t size = length.Get<uint32_t>();
    // Limits a header to 1 MiB, so that a damaged length does not lead to a huge allocation.
    if (size > 1 << 20)
        return std::nullopt;
    std::string frame(size_t(size) + 8, '\0');
    if (file.Read(frame.data(), frame.size()) != frame.size())
        return std::nullopt;
    const std::string_view payload = std::string_view(frame).substr(0, size);
    TFieldReader hash(std::string_view(frame).substr(size));
    if (hash.Get<uint64_t>() != FastHash(payload))
        return std::nullopt;
    return ParseHeader(payload);
}

std::vector<std::string> OrphanedJournals(const std::string& path)
{
    std::vector<std::string> found;
    const std::string folder = RecoveryFolder();
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return found;
    // The name only narrows the search, without opening other documents' files; the header
    // decides, as two paths could share a hash.
    const std::string prefix = NameKey(path.empty(), path) + "-";
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (!name.starts_with(prefix) || !name.ends_with(".journal"))
            continue;
        const std::string journal = folder + "/" + name;
        const auto header = ReadJournalHeader(journal);
        if (header && header->NeverSaved == path.empty() && (path.empty() || header->Path == path)
            && !SessionIsLive(header->Session))
            found.push_back(journal);
    }
    ::closedir(directory);
    // The folder is listed in no particular order. The names are sorted as text, not by age: of
    // one session's journals, number 10 comes before number 2.
    std::sort(found.begin(), found.end());
    return found;
}

bool EditFits(const TJournalEdit& edit, int64_t length)
{
    // Position is checked first, so the subtraction after it cannot go negative. In a text of 10
    // bytes a deletion at 4 may take 6 bytes but not 7, and an insertion at 10 appends.
    return edit.Position <= length && (edit.Insertion ? edit.Length < LargestText - length : edit.Length <= length - edit.Position);
}

// Follows only the length, so a whole journal can be checked before any text is changed. From 10
// bytes, inserting 5 makes 15, and deleting 15 at 0 then fits.
bool JournalFits(const TJournal& journal, int64_t length)
{
    for (const TJournalEdit& edit : journal.Edits) {
        if (!EditFits(edit, length))
            return false;
        length += edit.Insertion ? edit.Length : -edit.Length;
    }
    return true;
}

// Positions refer to the text as the earlier edits left it, so a journal's edits must be applied
// in order, while the journal that holds their bytes still exists.
bool ApplyJournalEdit(std::string& text, const TJournalEdit& edit)
{
    if (!EditFits(edit, int64_t(text.size())))
        return false;
    if (edit.Insertion)
        text.insert(size_t(edit.Position), edit.Bytes);
    else
        text.erase(size_t(edit.Position), size_t(edit.Length));
    return true;
}

} // namespace os

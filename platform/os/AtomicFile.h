#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace os {

// Writes a file anew so that a failure never leaves it half written. The bytes go to a
// temporary file beside it that takes the file's owner, group and mode, synced and renamed
// into place only when every byte was written, and the folder synced after the rename. Where such a file cannot stand for the old one
// (the folder refuses new files, the process may not give it the file's owner or group, or
// the file has further hard links), the file is written in place instead, once a synced copy
// of its old bytes is in the user's data folder: a failure then writes the old bytes back from
// the copy, and the copy goes when the new bytes are safe. Where no such copy can be kept,
// a temporary file that lacks the owner or the links still replaces the file. A symbolic link
// stays a link; the file it leads to is written.
class TFileReplacement {
public:
    explicit TFileReplacement(QString path);
    // Without a commit, as Cancel.
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // False when the file cannot be written; Error says why.
    bool Open();
    // Each false when it failed; the first failure is the one Error gives.
    bool Write(std::string_view bytes);
    bool Seek(int64_t position);
    bool Resize(int64_t size);
    int64_t Position() const;
    int64_t Size() const;
    // Puts the written bytes in place, synced: true only when they are there. After a failure,
    // here or before, the old file is as it was, unless KeptCopy names where its bytes are.
    bool Commit();
    // Leaves the file as it was.
    void Cancel();

    bool InPlace() const { return FInPlace; }
    // The system's error number of the first failure; 0 when there was none.
    int Error() const { return FError; }
    // Where the old bytes are when they could not be written back; empty otherwise.
    const QString& KeptCopy() const { return FKeptCopy; }

private:
    enum class TTemporary { Made, WithoutTheOwner, NotMade };
    TTemporary OpenTemporary(bool withTheOwner);
    bool OpenInPlace();
    bool KeepCopyOfOldBytes();
    bool StartWriting();
    bool PutOldBytesBack();
    bool Fail();
    void Close();

    QString FPath;    // the file written: the target of a link
    QString FTemporary;
    QString FCopy;    // the old bytes of a file written in place
    QString FKeptCopy;
    int FFile = -1;
    bool FInPlace = false;
    bool FStarted = false;  // a file written in place was cut to be written anew
    bool FDone = false;
    int FError = 0;
};

// The message of a failed save: names the file and the system's reason (none for error 0)
// and says that the file is unchanged, or, when its old bytes could not be put back, where
// they are (keptCopy, as the user reads it).
std::string SaveFailureMessage(std::string_view path, int error, std::string_view keptCopy = {});

// Replaces the file with the bytes through a TFileReplacement. On failure the answer is false
// and error, when given, is the message of the failed save.
bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error = nullptr);

} // namespace os

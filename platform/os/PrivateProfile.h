#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Private-profile files: sections in brackets, one "key=value" per line, the format of the
// Windows private-profile functions, read and written with their rules:
//
// - Section names and keys are found without regard to ASCII letter case, with blanks
//   (spaces, tabs and the Ctrl+Z byte) around them ignored; the first section and the first
//   key of a name count, later repeats are kept in the file but never read. The lines
//   before the first header belong to the section with the empty name.
// - A line's text ends at its first zero byte. A line "[name]" is a header, and a line
//   starting with "[" without a "]" is skipped; any other line holding "=" with a key
//   before it is a key line, and any other line that is not blank is a bare key: a key
//   without a value, which reads as missing, hides later lines of its key and is not
//   listed among the section's keys. A write of its key goes onto it.
// - A value is the text after the first "=" with blanks around it cut; reading removes one
//   pair of matching quotes (" or ') around it.
// - A file may start with a byte-order mark: UTF-8, kept as it is, or UTF-16 (either byte
//   order), read as 8-bit text and written back in UTF-16 with its mark.
// - Lines end with CR LF, LF or CR when read and with CR LF when written.
// - A write changes only the lines it must; every other line stays as it was, and the file
//   is replaced atomically, so a failed write leaves the old file as it was.
//
// Kept different from the Windows functions on purpose: lines starting with ";" are
// comments, a key list names a repeated key once, and texts that the format cannot hold
// are refused rather than written (see SetValue).
namespace os {

class TPrivateProfile {
public:
    // How the file's text is stored.
    enum class TEncoding : std::uint8_t { Bytes, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };

    // Files larger than this are not read (a settings file never comes near it).
    static constexpr std::int64_t MaxFileSize = 64 * 1024 * 1024;

    // The file's content, read once: look up as many values as needed in what it answers.
    // A missing file gives an empty profile. A file that exists but cannot be read (no
    // permission, too large) gives an empty profile that refuses to be saved, so what the
    // file holds is never replaced by what little was written to it.
    static TPrivateProfile Load(const std::string& path);
    static TPrivateProfile Parse(std::string_view text);

    bool HasSection(std::string_view section) const;
    // The value of the key, without its quotes; none when the section or key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // The value as GetPrivateProfileString answers it from this content.
    std::string String(std::string_view section, std::string_view key,
                       std::string_view defaultValue, std::size_t bufferSize) const;
    // The section's keys in file order, each once, as first spelled; bare keys are not keys.
    std::vector<std::string> Keys(std::string_view section) const;

    // Sets the key's value, adding the section (at the end of the file) and the key (after
    // the section's last line that is not blank) as needed. A value that would not read
    // back as written (blanks at its ends, quotes around it) is written in quotes. False,
    // and nothing changed, for texts that cannot be stored in the format: a line break or
    // zero byte in any of them, an empty section or key, a key holding "=" or starting
    // with "[" or ";", and in a UTF-16 file a text that is not UTF-8.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every section of the name with all its lines.
    void EraseSection(std::string_view section);

    // False for a file that exists but could not be read.
    bool IsReadable() const { return FReadable; }

    // The file's text, every line ended by CR LF, without a byte-order mark.
    std::string Text() const;
    // The text as the file stores it: in its encoding, with its mark.
    std::string Bytes() const;
    // Replaces the file atomically with Bytes(); true only when the new content is on disk,
    // else error, when given, is the message of the failed save.
    bool Save(const std::string& path, QString* error = nullptr) const;

private:
    // StartSection: the header, in no line of the file, of the lines before the first one.
    enum class TLineKind : std::uint8_t { Other, StartSection, Section, Key, BareKey };
    struct TLine {
        std::string Text;      // the line as it stands in the file
        TLineKind Kind = TLineKind::Other;
        std::string Name;      // a section's name or a key, trimmed
        std::string RawValue;  // a key's value, trimmed, quotes kept
    };
    static bool IsHeader(const TLine& line)
    {
        return line.Kind == TLineKind::Section || line.Kind == TLineKind::StartSection;
    }
    static bool IsKey(const TLine& line)
    {
        return line.Kind == TLineKind::Key || line.Kind == TLineKind::BareKey;
    }

    static TLine ParseLine(std::string text);
    // Index of the first header of the section, or npos; a section's lines run up to
    // the next header.
    std::size_t FindSection(std::string_view section) const;
    std::size_t SectionEnd(std::size_t header) const;
    std::size_t FindKey(std::size_t header, std::string_view key) const;

    // The lines before the first header belong to the section with the empty name.
    std::vector<TLine> FLines{TLine{{}, TLineKind::StartSection, {}, {}}};
    TEncoding FEncoding = TEncoding::Bytes;
    bool FReadable = true;
};

// The lines of a text, each ended by CR LF, LF or CR (the last one perhaps by nothing).
std::vector<std::string_view> SplitLines(std::string_view text);

// The whole text of a file of at most TPrivateProfile::MaxFileSize bytes; an empty text
// when it does not exist, none when it exists but cannot be read.
std::optional<std::string> ReadProfileFile(const std::string& path);

// The Windows calls, each opening and closing the file given by its full path.

// The key's value cut to bufferSize - 1 characters; when the file, section or key is
// missing, the default with trailing blanks cut, likewise cut to the buffer.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::string& file);
// The section's keys in file order; empty when the file or section is missing.
std::vector<std::string> GetPrivateProfileKeys(std::string_view section, const std::string& file);
bool PrivateProfileHasSection(std::string_view section, const std::string& file);
// True only when the file on disk holds the new value.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& file);
// Removes the section; true when the file on disk no longer holds it.
bool ErasePrivateProfileSection(std::string_view section, const std::string& file);

} // namespace os

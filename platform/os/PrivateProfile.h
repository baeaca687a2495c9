#pragma once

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
//   (spaces and tabs) around them ignored; the first section and the first key of a name
//   count, later repeats are kept in the file but never read.
// - A value is the text after the first "=" with blanks around it cut; reading removes one
//   pair of matching quotes (" or ') around it.
// - Lines starting with ";" are comments; lines that are neither a section header nor hold
//   "=" with a key before it are kept and otherwise ignored. Lines end with CR LF, LF or CR
//   when read and with CR LF when written.
// - A write changes only the lines it must; every other line stays as it was, and the file
//   is replaced atomically, so a failed write leaves the old file as it was.
namespace os {

class TPrivateProfile {
public:
    // Files larger than this are not read (a settings file never comes near it).
    static constexpr std::int64_t MaxFileSize = 64 * 1024 * 1024;

    // The file's content; a missing file gives an empty profile. A file that exists but
    // cannot be read (no permission, too large) gives an empty profile that refuses to be
    // saved, so what the file holds is never replaced by what little was written to it.
    static TPrivateProfile Load(const std::string& path);
    static TPrivateProfile Parse(std::string_view text);

    bool HasSection(std::string_view section) const;
    // The value of the key, without its quotes; none when the section or key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // The section's keys in file order, each once, as first spelled.
    std::vector<std::string> Keys(std::string_view section) const;

    // Sets the key's value, adding the section (at the end of the file) and the key (after
    // the section's last line that is not blank) as needed. A value that would not read
    // back as written (blanks at its ends, quotes around it) is written in quotes. False,
    // and nothing changed, for texts that cannot be stored in the format: a line break or
    // zero byte in any of them, an empty section or key, a key holding "=" or starting
    // with "[" or ";".
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every section of the name with all its lines.
    void EraseSection(std::string_view section);

    // False for a file that exists but could not be read.
    bool IsReadable() const { return FReadable; }

    // The file's text, every line ended by CR LF.
    std::string Text() const;
    // Replaces the file atomically with Text(); true only when the new content is on disk.
    bool Save(const std::string& path) const;

private:
    enum class TLineKind : std::uint8_t { Other, Section, Key };
    struct TLine {
        std::string Text;      // the line as it stands in the file
        TLineKind Kind = TLineKind::Other;
        std::string Name;      // a section's name or a key, trimmed
        std::string RawValue;  // a key's value, trimmed, quotes kept
    };

    static TLine ParseLine(std::string text);
    // Index of the first header of the section, or npos; a section's lines run up to
    // the next header.
    std::size_t FindSection(std::string_view section) const;
    std::size_t SectionEnd(std::size_t header) const;
    std::size_t FindKey(std::size_t header, std::string_view key) const;

    std::vector<TLine> FLines;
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

// Private-profile (INI) files: parsing lines into sections and keys, reading the file in
// its encoding, looking up, changing and erasing entries, writing the text back in one
// replacement, and the free functions that do one such step on a named file.
#include "platform/os/PrivateProfile.h"

#include "platform/os/AtomicFile.h"
#include "platform/text/TextHelpers.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace os {
namespace {

// The blanks cut around names and values: those of a line and Ctrl+Z, an old end-of-file mark.
bool IsBlank(char c) { return text::IsLineWhiteSpace(c) || c == '\x1A'; }

std::string_view Trim(std::string_view text) { return text::Trim(text, IsBlank); }

bool SameName(std::string_view a, std::string_view b) { return text::SameIgnoringAsciiCase(a, b); }

bool IsQuote(char c) { return c == '"' || c == '\''; }

// A lone quote character is not a quoted value: the size test keeps it from serving as both ends.
bool IsQuoted(std::string_view value)
{
    return value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
}

// Takes off one pair only, which SetValue relies on when it wraps a value that has quotes of its
// own.
std::string_view Unquoted(std::string_view value)
{
    return IsQuoted(value) ? value.substr(1, value.size() - 2) : value;
}

bool HoldsLineBreakOrZero(std::string_view text)
{
    // The explicit length 3 keeps the zero byte in the set; a plain literal would end before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

QString PathName(const std::string& path) { return QFile::decodeName(path.c_str()); }

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view Utf16BigEndianMark = "\xFE\xFF";

// Meant for the two UTF-16 encodings only: any other would come out as big-endian.
QStringConverter::Encoding Utf16EncodingOf(TPrivateProfile::TEncoding encoding)
{
    return encoding == TPrivateProfile::TEncoding::Utf16LittleEndian ? QStringConverter::Utf16LE
                                                                     : QStringConverter::Utf16BE;
}

} // namespace

// Keeps the whole text of the line whatever it parses as, so that comments and malformed lines
// survive a save. Only the part before a zero byte is parsed.
TPrivateProfile::TLine TPrivateProfile::ParseLine(std::string text)
{
    TLine line;
    line.Text = std::move(text);
    const std::string_view content = Trim(std::string_view(line.Text).substr(0, line.Text.find('\0')));
    if (content.empty() || content.front() == ';')
        return line;
    if (content.front() == '[') {
        // The last bracket closes the name, so "[a]b] x" names the section "a]b". Without one the
        // line is no section, and no key either, even when it holds "=".
        const std::size_t close = content.rfind(']');
        if (close != std::string_view::npos) {
            line.Kind = TLineKind::Section;
            line.Name = Trim(content.substr(1, close - 1));
        }
        return line;
    }
    // Any other line is a key: with "=" the key before it and the value after it, without
    // it a bare key that holds no value.
    const std::size_t equals = content.find('=');
    // Only the first "=" splits: "a = b=c" gives the key "a" and the value "b=c". A line such as
    // "=b" has no key and is kept as mere text.
    const std::string_view key = Trim(content.substr(0, equals));
    if (key.empty())
        return line;
    line.Kind = equals == std::string_view::npos ? TLineKind::BareKey : TLineKind::Key;
    line.Name = key;
    if (equals != std::string_view::npos)
        line.RawValue = Trim(content.substr(equals + 1));
    return line;
}

// Splits at CR LF, a lone CR or a lone LF. A break at the very end adds no empty line after it; if
// it did, each load and save would lengthen the file, since Text ends every line with a break. The
// views point into the given text, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        lines.push_back(text.substr(0, end));
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crLf ? 2 : 1));
    }
    return lines;
}

// The mark at the start decides the encoding. UTF-16 is turned into UTF-8 so that the lines hold
// 8-bit text in either case; bytes without a mark are kept undecoded. Bytes puts the mark and the
// encoding back on saving.
TPrivateProfile TPrivateProfile::Parse(std::string_view text)
{
    TPrivateProfile profile;
    // Declared outside the branch because text views it until the lines have been copied.
    std::string decoded;
    if (text.starts_with(Utf8Mark)) {
        profile.FEncoding = TEncoding::Utf8WithMark;
        text.remove_prefix(Utf8Mark.size());
    } else if (text.starts_with(Utf16LittleEndianMark) || text.starts_with(Utf16BigEndianMark)) {
        profile.FEncoding = text.starts_with(Utf16LittleEndianMark) ? TEncoding::Utf16LittleEndian
                                                                    : TEncoding::Utf16BigEndian;
        QStringDecoder decoder(Utf16EncodingOf(profile.FEncoding), QStringConverter::Flag::Stateless);
        const QString wide = decoder(QByteArrayView(text.data() + 2, qsizetype(text.size() - 2)));
        decoded = wide.toStdString();
        text = decoded;
    }
    for (std::string_view line : SplitLines(text))
        profile.FLines.push_back(ParseLine(std::string(line)));
    return profile;
}

// A missing file gives an empty profile that can be saved. One that exists but cannot be read
// gives an empty profile marked unreadable, which Save refuses, so that a failed read does not end
// in the file being overwritten.
TPrivateProfile TPrivateProfile::Load(const std::string& path)
{
    const std::optional<std::string> text = ReadProfileFile(path);
    if (text)
        return Parse(*text);
    TPrivateProfile unreadable;
    unreadable.FReadable = false;
    return unreadable;
}

std::optional<std::string> ReadProfileFile(const std::string& path)
{
    QFile file(PathName(path));
    if (!file.exists())
        return std::string();
    if (file.size() > TPrivateProfile::MaxFileSize || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // readAll, not read(MaxFileSize + 1): the latter allocates the whole limit up front.
    const QByteArray content = file.readAll();
    // The size is tested again because the file may have grown since it was first asked for, or
    // may not have reported its true length.
    if (file.error() != QFileDevice::NoError || content.size() > TPrivateProfile::MaxFileSize)
        return std::nullopt;
    return content.toStdString();
}

// The first match wins: lookups do not see the entries under a later header of the same name.
std::size_t TPrivateProfile::FindSection(std::string_view section) const
{
    section = Trim(section);
    for (std::size_t i = 0; i < FLines.size(); ++i)
        if (IsHeader(FLines[i]) && SameName(FLines[i].Name, section))
            return i;
    return std::string::npos;
}

// The index after the section's last line: that of the next header, or the line count for the last
// section. Comments and blank lines before the next header therefore belong to this section.
std::size_t TPrivateProfile::SectionEnd(std::size_t header) const
{
    std::size_t end = header + 1;
    while (end < FLines.size() && !IsHeader(FLines[end]))
        ++end;
    return end;
}

// The header must be an index that FindSection found, not npos. Of keys repeated within the
// section, the first one counts.
std::size_t TPrivateProfile::FindKey(std::size_t header, std::string_view key) const
{
    key = Trim(key);
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (IsKey(FLines[i]) && SameName(FLines[i].Name, key))
            return i;
    return std::string::npos;
}

bool TPrivateProfile::HasSection(std::string_view section) const
{
    return FindSection(section) != std::string::npos;
}

std::optional<std::string> TPrivateProfile::Value(std::string_view section,
                                                  std::string_view key) const
{
    const std::size_t header = FindSection(section);
    if (header == std::string::npos)
        return std::nullopt;
    const std::size_t line = FindKey(header, key);
    // A bare key has no value, so String answers with the default for it, whereas "key=" gives an
    // empty value.
    if (line == std::string::npos || FLines[line].Kind == TLineKind::BareKey)
        return std::nullopt;
    return std::string(Unquoted(FLines[line].RawValue));
}

// Names come in file order, each in its first spelling: "Key" and a later "KEY" are one entry.
// Bare keys are left out, in line with Value, which has nothing for them.
std::vector<std::string> TPrivateProfile::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    const std::size_t header = FindSection(section);
    if (header == std::string::npos)
        return keys;
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (FLines[i].Kind != TLineKind::Key)
            continue;
        const std::string& key = FLines[i].Name;
        if (std::none_of(keys.begin(), keys.end(),
                         [&](const std::string& known) { return SameName(known, key); }))
            keys.push_back(key);
    }
    return keys;
}

// Every check comes before the first change, so an answer of false leaves the profile as it was.
// Only the line concerned is replaced or added, and the file itself changes only with Save.
bool TPrivateProfile::SetValue(std::string_view section, std::string_view key,
                               std::string_view value)
{
    section = Trim(section);
    key = Trim(key);
    // What is refused here would not read back as written: a line break would split the line, a
    // zero byte would cut it, "=" in the key would move the split, and a leading "[" or ";" would
    // make it a header or a comment.
    if (section.empty() || key.empty() || HoldsLineBreakOrZero(section)
        || HoldsLineBreakOrZero(key) || HoldsLineBreakOrZero(value)
        || key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';')
        return false;
    // Bytes converts through QString, which would replace invalid bytes with substitute
    // characters.
    if (FEncoding == TEncoding::Utf16LittleEndian || FEncoding == TEncoding::Utf16BigEndian) {
        // A UTF-16 file holds 8-bit text that is UTF-8, and nothing else.
        for (const std::string_view part : {section, key, value})
            if (!QByteArrayView(part.data(), qsizetype(part.size())).isValidUtf8())
                return false;
    }

    // Reading trims blanks and takes off one pair of quotes, so a value that would lose something
    // gets an extra pair: 'a' is stored as "'a'" and comes back with its single quotes.
    const bool needsQuotes = !value.empty()
        && (IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value));
    const std::string stored = needsQuotes ? '"' + std::string(value) + '"' : std::string(value);

    std::size_t header = FindSection(section);
    if (header == std::string::npos) {
        FLines.push_back(ParseLine('[' + std::string(section) + ']'));
        header = FLines.size() - 1;
    }
    const std::size_t existing = FindKey(header, key);
    if (existing != std::string::npos) {
        TLine& line = FLines[existing];
        // The key keeps the spelling and the place it has in the file, whatever case the caller
        // used.
        line = ParseLine(line.Name + '=' + stored);
        return true;
    }
    // A new key goes before the blank lines that end the section. With "[A]", "x=1", a blank line
    // and "[B]", the section ends at 3 and the key is inserted at 2. The lower bound keeps it
    // after the header.
    std::size_t insertAt = SectionEnd(header);
    while (insertAt > header + 1 && Trim(FLines[insertAt - 1].Text).empty())
        --insertAt;
    FLines.insert(FLines.begin() + std::ptrdiff_t(insertAt),
                  ParseLine(std::string(key) + '=' + stored));
    return true;
}

// Repeats until no header of that name is left; after a single pass a later duplicate would become
// the first match and its entries would show up. Comments within the section go too.
void TPrivateProfile::EraseSection(std::string_view section)
{
    for (std::size_t header; (header = FindSection(section)) != std::string::npos;)
        FLines.erase(FLines.begin() + std::ptrdiff_t(header),
                     FLines.begin() + std::ptrdiff_t(SectionEnd(header)));
}

// Each line gets CR LF, whichever break it was read with, and so does a last line that had none.
std::string TPrivateProfile::Text() const
{
    std::string text;
    for (const TLine& line : FLines) {
        if (line.Kind == TLineKind::StartSection)
            continue;
        text += line.Text;
        text += "\r\n";
    }
    return text;
}

std::string TPrivateProfile::Bytes() const
{
    switch (FEncoding) {
    case TEncoding::Bytes: return Text();
    case TEncoding::Utf8WithMark: return std::string(Utf8Mark) + Text();
    case TEncoding::Utf16LittleEndian:
    case TEncoding::Utf16BigEndian: break;
    }
    // WriteBom restores the mark that Parse cut off, so the next load recognises the encoding.
    QStringEncoder encoder(Utf16EncodingOf(FEncoding), QStringConverter::Flag::WriteBom);
    const QByteArray wide = encoder(QString::fromStdString(Text()));
    return wide.toStdString();
}

bool TPrivateProfile::Save(const std::string& path, QString* error) const
{
    // When the profile is unreadable nothing is written and error is left untouched, so a caller
    // cannot count on a message with every false.
    return FReadable && os::WriteFileAtomically(PathName(path), Bytes(), error);
}

// The size counts a closing zero as C buffers do, though none is stored: with 5, at most 4 bytes
// come back, and with 0 or 1 nothing does.
std::string TPrivateProfile::String(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize) const
{
    if (bufferSize == 0)
        return {};
    std::optional<std::string> value = Value(section, key);
    if (!value) {
        // Only the default loses its trailing blanks here; those a stored value keeps within its
        // quotes stay.
        while (!defaultValue.empty() && text::IsLineWhiteSpace(defaultValue.back()))
            defaultValue.remove_suffix(1);
        value = std::string(defaultValue);
    }
    if (value->size() > bufferSize - 1)
        value->resize(bufferSize - 1);
    return *value;
}

// Reads the file anew at each call. An unreadable file gives the default, just as a missing key
// does.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::string& file)
{
    return TPrivateProfile::Load(file).String(section, key, defaultValue, bufferSize);
}

std::vector<std::string> GetPrivateProfileKeys(std::string_view section, const std::string& file)
{
    return TPrivateProfile::Load(file).Keys(section);
}

bool PrivateProfileHasSection(std::string_view section, const std::string& file)
{
    return TPrivateProfile::Load(file).HasSection(section);
}

// A refused name or value ends before Save, so the file is not rewritten.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& file)
{
    TPrivateProfile profile = TPrivateProfile::Load(file);
    return profile.SetValue(section, key, value) && profile.Save(file);
}

bool ErasePrivateProfileSection(std::string_view section, const std::string& file)
{
    TPrivateProfile profile = TPrivateProfile::Load(file);
    // Nothing to erase counts as success and writes nothing, but an unreadable file answers false,
    // as its sections are unknown.
    if (!profile.HasSection(section))
        return profile.IsReadable();
    profile.EraseSection(section);
    return profile.Save(file);
}

} // namespace os

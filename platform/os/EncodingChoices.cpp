#include "platform/os/EncodingChoices.h"

#include "platform/os/AtomicFile.h"
#include "platform/os/UserData.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace os {

namespace {

// Far more than the most choices take, even of the longest paths.
constexpr uintmax_t LargestFile = 16 << 20;

struct TChoice {
    std::string Path;
    text::TEncodingKind Kind;
};

// The file's path with its links and dots resolved, so that every path to it is one key.
std::string KeyOf(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error || canonical.empty() ? path : canonical.string();
}

std::string Escaped(std::string_view path)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto byte = uint8_t(c);
        if (byte < 0x20 || byte == 0x7F || c == '%')
            out += {'%', Digits[byte >> 4], Digits[byte & 15]};
        else
            out += c;
    }
    return out;
}

std::optional<std::string> Unescaped(std::string_view text)
{
    const auto digit = [](char c) -> int {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    std::string out;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            out += text[at];
            continue;
        }
        if (at + 2 >= text.size() || digit(text[at + 1]) < 0 || digit(text[at + 2]) < 0)
            return std::nullopt;
        out += char(digit(text[at + 1]) * 16 + digit(text[at + 2]));
        at += 2;
    }
    return out;
}

std::string Line(const TChoice& choice) { return text::EncodingName({choice.Kind, false}) + '\t' + Escaped(choice.Path) + '\n'; }

// The choices of the file, latest first; lines that do not read as one are passed over.
std::vector<TChoice> ReadChoices()
{
    std::vector<TChoice> choices;
    // Read whole through Qt, not by the C++ library's files and streams, whose code the
    // program would keep in memory for nothing else. A file far too large is not one this
    // program wrote: it is made anew at the next choice.
    QFile file(QFile::decodeName(EncodingChoicesFile().c_str()));
    if (uintmax_t(file.size()) > LargestFile || !file.open(QIODevice::ReadOnly))
        return choices;
    const QByteArray content = file.readAll();
    const std::string_view text(content.constData(), size_t(content.size()));
    for (size_t at = 0; choices.size() < MaxEncodingChoices && at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::optional<text::TEncoding> encoding = text::EncodingNamed(line.substr(0, tab));
        const std::optional<std::string> path = Unescaped(line.substr(tab + 1));
        if (encoding && !encoding->Mark && path && !path->empty())
            choices.push_back({*path, encoding->Kind});
    }
    return choices;
}

} // namespace

std::string EncodingChoicesFile() { return UserDataFolder() + "/Encodings"; }

std::optional<text::TEncodingKind> ChosenEncoding(const std::string& path)
{
    const std::vector<TChoice> choices = ReadChoices();
    if (choices.empty())
        return std::nullopt;  // none kept yet: the path need not be resolved
    const std::string key = KeyOf(path);
    for (const TChoice& choice : choices)
        if (choice.Path == key)
            return choice.Kind;
    return std::nullopt;
}

bool KeepEncodingChoice(const std::string& path, text::TEncodingKind kind)
{
    const TChoice latest{KeyOf(path), kind};
    std::string content = Line(latest);
    size_t kept = 1;
    for (const TChoice& choice : ReadChoices())
        if (choice.Path != latest.Path && kept++ < MaxEncodingChoices)
            content += Line(choice);
    MakeUserFolder(UserDataFolder());
    return WriteFileAtomically(QFile::decodeName(EncodingChoicesFile().c_str()), content);
}

} // namespace os

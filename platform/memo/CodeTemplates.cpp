/*
 * Keeps templates in an ordered vector and converts them to text and back. Saving puts a backslash
 * before lines that the reader would otherwise take for something else, and loading strips it, so
 * SaveToText and LoadFromText must change together. The file methods wrap these two and throw when
 * a file cannot be opened or written.
 */
#include "platform/memo/CodeTemplates.h"

#include "platform/os/AtomicFile.h"
#include "platform/text/TextHelpers.h"

#include <QFile>

#include <stdexcept>

namespace memo {

namespace {

// A final line break adds no empty line: "a\r\n" gives just "a", and empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace

TMemoCodeTemplate& TMemoCodeTemplates::Add(TMemoCodeTemplate item)
{
    FItems.push_back(std::move(item));
    return FItems.back();
}

TMemoCodeTemplate& TMemoCodeTemplates::Insert(int32_t index, TMemoCodeTemplate item)
{
    // An index out of range moves to the nearest end: with 3 items, 9 appends and -1 inserts at
    // the front.
    index = std::clamp(index, 0, Count());
    return *FItems.insert(FItems.begin() + index, std::move(item));
}

void TMemoCodeTemplates::Delete(int32_t index)
{
    if (index >= 0 && index < Count())
        FItems.erase(FItems.begin() + index);
}

int32_t TMemoCodeTemplates::IndexOf(const std::string& name) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (text::SameIgnoringUnicodeCase(FItems[size_t(i)].Name, name))
            return i;
    return -1;
}

std::string TMemoCodeTemplates::SaveToText() const
{
    std::string text;
    for (const TMemoCodeTemplate& item : FItems) {
        text += "[" + item.Name + "] " + item.Description + "\r\n";
        for (size_t i = 0; i < item.Code.size(); ++i) {
            const std::string& line = item.Code[i];
            const bool escaped = !line.empty() && (line[0] == '[' || line[0] == ';' || line[0] == '\\');
            // Unmarked, this line would be dropped on loading as a separator. Earlier empty lines
            // need no mark, because a line that counts follows them.
            const bool trailingEmpty = line.empty() && i + 1 == item.Code.size();
            text += (escaped || trailingEmpty ? "\\" : "") + line + "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

void TMemoCodeTemplates::LoadFromText(const std::string& text)
{
    FItems.clear();
    TMemoCodeTemplate* current = nullptr;
    size_t kept = 0;  // code lines of the current template up to its last line that counts
    auto dropSeparatorLines = [&] {
        if (current)
            current->Code.resize(kept);
    };
    for (const std::string& line : SplitLines(text)) {
        if (!line.empty() && line[0] == '[') {
            // Must run before Add, which may reallocate the items and invalidate the current
            // pointer.
            dropSeparatorLines();
            const size_t close = line.find(']');
            TMemoCodeTemplate item;
            // In "[forb] for statement" close is 5, so 4 characters from index 1 give "forb".
            // Without a "]" the rest of the line is the name.
            item.Name = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            if (close != std::string::npos)
                item.Description = text::Trim(std::string_view(line).substr(close + 1), text::IsSpaceOrTab);
            current = &Add(std::move(item));
            kept = 0;
        } else if (current) {
            const bool escaped = !line.empty() && line[0] == '\\';
            current->Code.push_back(escaped ? line.substr(1) : line);
            // Lines "a", "", "b", "" give kept 1, 1, 3, 3: the inner gap stays and the last line
            // goes.
            if (escaped || !line.empty())
                kept = current->Code.size();
        }
    }
    // No header follows the last template, so its separators are dropped here.
    dropSeparatorLines();
}

void TMemoCodeTemplates::LoadFromFile(const std::string& fileName)
{
    QFile file(QString::fromStdString(fileName));
    // Thrown before the list is cleared, so the current templates survive a failed open.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot open file \"" + fileName + "\". " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    LoadFromText(bytes.toStdString());
}

void TMemoCodeTemplates::SaveToFile(const std::string& fileName) const
{
    QString error;
    if (!os::WriteFileAtomically(QString::fromStdString(fileName), SaveToText(), &error))
        throw std::runtime_error(error.toStdString());
}

} // namespace memo

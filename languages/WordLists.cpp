/*
 * Keeps word lists in one canonical form and moves them between memory, comma text and word files.
 * SortedWords sets that form, and WordsOfText, PutWord and ReadWordFile all pass through it.
 * Equality and order both ignore ASCII letter case, so two spellings of a word count as one.
 */
#include "languages/WordLists.h"

#include "platform/text/TextHelpers.h"
#include "languages/dcSyntaxScheme.h"
#include "platform/os/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace languages {

namespace {

bool LessWithoutCase(const std::string& a, const std::string& b)
{
    return text::CompareIgnoringAsciiCase(a, b) < 0;
}

bool NeedsQuotes(const std::string& word)
{
    // The cast keeps bytes above 127, as in UTF-8 text, from being negative and passing for
    // blanks. An empty word is quoted because it would otherwise leave no trace between the
    // commas.
    return word.empty() || std::any_of(word.begin(), word.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"';
    });
}

} // namespace

std::vector<std::string> SortedWords(std::vector<std::string> words)
{
    // The sort has to be stable so that the earlier spelling survives: "If", "IF" becomes "If". It
    // also brings equal words together, which std::unique needs.
    std::stable_sort(words.begin(), words.end(), LessWithoutCase);
    words.erase(std::unique(words.begin(), words.end(),
                            [](const std::string& a, const std::string& b) {
                                return text::SameIgnoringAsciiCase(a, b);
                            }),
                words.end());
    return words;
}

std::vector<std::string> WordsOfText(const std::string& text)
{
    return SortedWords(dcsyntax::SplitCommaText(text));
}

std::string JoinCommaText(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty())
            text += ',';
        if (!NeedsQuotes(word)) {
            text += word;
            continue;
        }
        text += '"';
        // A quote inside the word is doubled, so a"b is stored as "a""b".
        for (char c : word)
            text += c == '"' ? std::string("\"\"") : std::string(1, c);
        text += '"';
    }
    return text;
}

int IndexOfWord(const std::vector<std::string>& words, std::string_view word)
{
    for (size_t i = 0; i < words.size(); ++i)
        if (text::SameIgnoringAsciiCase(words[i], word))
            return int(i);
    return -1;
}

int PutWord(std::vector<std::string>& words, int replaced, const std::string& word)
{
    // Erasing the old word first lets a change of letter case alone take effect: "if" replaced by
    // "IF" gives "IF". If an equal word stands elsewhere, that one stays and its index is
    // returned.
    if (replaced >= 0 && size_t(replaced) < words.size())
        words.erase(words.begin() + replaced);
    words.push_back(word);
    words = SortedWords(std::move(words));
    return IndexOfWord(words, word);
}

bool ReadWordFile(const std::string& path, std::vector<std::string>& words)
{
    const QString name = QFile::decodeName(path.c_str());
    if (!QFileInfo::exists(name)) {
        words.clear();
        return true;
    }
    QFile file(name);
    if (!QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // The caller's list is assigned only after the whole file was read without error.
    words = WordsOfText(text.toStdString());
    return true;
}

bool WriteWordFile(const std::string& path, const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += word + '\n';
    return os::WriteFileAtomically(QFile::decodeName(path.c_str()), text);
}

} // namespace languages

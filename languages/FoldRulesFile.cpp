#include "languages/FoldRulesFile.h"

#include "platform/text/TextHelpers.h"

#include <QFile>

#include <algorithm>
#include <cassert>
#include <functional>

namespace languages {

namespace {

constexpr qint64 MaxRulesFileSize = 64 * 1024;

std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        if (i > start)
            words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

std::optional<bool> YesOrNo(const std::vector<std::string>& words)
{
    if (words.size() != 1)
        return std::nullopt;
    if (text::SameIgnoringAsciiCase(words[0], "yes"))
        return true;
    if (text::SameIgnoringAsciiCase(words[0], "no"))
        return false;
    return std::nullopt;
}

// One setting: its name and how its words go into the rules; an answer other than empty
// says what is wrong with them.
struct TSetting {
    std::string_view Name;
    std::function<std::string(const std::vector<std::string>&, memo::TFoldRules&)> Take;
};

std::string TakeList(std::vector<std::string> memo::TFoldRules::*list, const std::vector<std::string>& words,
                     memo::TFoldRules& rules)
{
    (rules.*list).insert((rules.*list).end(), words.begin(), words.end());
    return {};
}

std::string TakeSwitch(bool memo::TFoldRules::*flag, const std::vector<std::string>& words, memo::TFoldRules& rules)
{
    const std::optional<bool> value = YesOrNo(words);
    if (!value)
        return "expected yes or no";
    rules.*flag = *value;
    return {};
}

const std::vector<TSetting>& Settings()
{
    using R = memo::TFoldRules;
    using W = std::vector<std::string>;
    static const std::vector<TSetting> settings = {
        {"brackets", [](const W& words, R& rules) -> std::string {
             for (const std::string& pair : words)
                 if (pair.size() != 2 || pair[0] == pair[1])
                     return "a bracket pair is two different characters, as {}: \"" + pair + "\"";
             for (const std::string& pair : words)
                 rules.Brackets.emplace_back(pair[0], pair[1]);
             return {};
         }},
        {"open", [](const W& words, R& rules) { return TakeList(&R::Openers, words, rules); }},
        {"close", [](const W& words, R& rules) { return TakeList(&R::Closers, words, rules); }},
        {"middle", [](const W& words, R& rules) { return TakeList(&R::Middles, words, rules); }},
        {"quiet", [](const W& words, R& rules) { return TakeList(&R::QuietAfter, words, rules); }},
        {"quiet-before", [](const W& words, R& rules) { return TakeList(&R::QuietBefore, words, rules); }},
        {"quiet-after-label", [](const W& words, R& rules) { return TakeList(&R::QuietAfterLabel, words, rules); }},
        {"void", [](const W& words, R& rules) { return TakeList(&R::VoidTags, words, rules); }},
        {"comments", [](const W& words, R& rules) -> std::string {
             if (words.empty() || words.size() % 2 != 0)
                 return "comment marks come in pairs of an opening and a closing mark";
             for (size_t k = 0; k + 1 < words.size(); k += 2)
                 rules.Comments.emplace_back(words[k], words[k + 1]);
             return {};
         }},
        {"section", [](const W& words, R& rules) -> std::string {
             if (words.size() != 1 || words[0].size() != 1)
                 return "a section starts with one character";
             rules.SectionStart = words[0][0];
             return {};
         }},
        {"tags", [](const W& words, R& rules) { return TakeSwitch(&R::Tags, words, rules); }},
        {"indentation", [](const W& words, R& rules) { return TakeSwitch(&R::Indentation, words, rules); }},
        {"case", [](const W& words, R& rules) -> std::string {
             if (words.size() == 1 && text::SameIgnoringAsciiCase(words[0], "blind"))
                 rules.CaseBlind = true;
             else if (words.size() == 1 && text::SameIgnoringAsciiCase(words[0], "exact"))
                 rules.CaseBlind = false;
             else
                 return "expected blind or exact";
             return {};
         }},
    };
    return settings;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

} // namespace

// A rules file is lines of "name = values", the values apart by blanks; blank lines and
// lines starting with # are comments; a setting given twice adds to its lists. Settings:
//   brackets = {} ()          pairs of an opening and a closing character
//   open = begin case         words that open a region ("#if" is a preprocessor word)
//   close = end               words that close one
//   middle = #else #elif      words that close one and open the next
//   quiet = end exit          a word right after one of these opens nothing ("end if")
//   quiet-before = ; of       a word of open right before one of these words or marks opens
//                             nothing ("class;", "class of")
//   quiet-after-label = entity  these words of open open nothing after a label, a name and
//                             a colon ("u: entity work.x")
//   comments = /* */ (* *)    opening and closing marks of multi-line comments, in pairs
//   tags = yes                markup elements fold, from <name ...> to </name> or />
//   void = br hr img          elements that are never closed
//   section = [               a line starting with it heads the lines up to the next one
//   indentation = yes         the lines fold by their indentation alone
//   case = blind              words compare ignoring ASCII case (exact by default)
// Only code counts: brackets, words and tags in comments and strings never do.
TFoldRulesRead ReadFoldRules(std::string_view text)
{
    TFoldRulesRead read;
    int32_t number = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        assert(end >= at && "the lines advance");
        const std::string_view line = Trimmed(text.substr(at, end - at));
        at = end + 1;
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        const size_t equals = line.find('=');
        const std::string prefix = "line " + std::to_string(number) + ": ";
        if (equals == std::string_view::npos) {
            read.Errors.push_back(prefix + "expected name = values");
            continue;
        }
        const std::string_view name = Trimmed(line.substr(0, equals));
        const auto& settings = Settings();
        const auto setting = std::find_if(settings.begin(), settings.end(), [&](const TSetting& s) {
            return text::SameIgnoringAsciiCase(s.Name, name);
        });
        if (setting == settings.end()) {
            read.Errors.push_back(prefix + "unknown setting \"" + std::string(name) + "\"");
            continue;
        }
        if (const std::string wrong = setting->Take(Words(line.substr(equals + 1)), read.Rules); !wrong.empty())
            read.Errors.push_back(prefix + std::string(setting->Name) + ": " + wrong);
    }
    return read;
}

memo::TFoldRules DefaultFoldRules()
{
    memo::TFoldRules rules;
    rules.Brackets = {{'{', '}'}, {'(', ')'}};
    return rules;
}

std::array<uint8_t, 256> StyleClassesOf(const dcsyntax::TSyntaxScheme& scheme)
{
    std::array<uint8_t, 256> classes{};
    auto mark = [&](int32_t id, memo::TStyleClass kind) {
        if (id >= 0 && id < 256)
            classes[size_t(id)] = kind;
    };
    auto markList = [&](const auto& list, memo::TStyleClass kind) {
        for (const auto& token : list)
            mark(token.FontID, kind);
    };
    for (const dcsyntax::TSyntaxBlock& block : scheme.SyntaxBlocks) {
        markList(block.SingleLineCommentDelimiters, memo::scComment);
        markList(block.MultiLineCommentDelimiters, memo::scComment);
        markList(block.FullLineCommentDelimiters, memo::scComment);
        markList(block.SingleLineStringDelimiters, memo::scString);
        markList(block.MultiLineStringDelimiters, memo::scString);
        mark(block.FIDirective, memo::scDirective);
    }
    for (const dcsyntax::TSyntaxBlock& block : scheme.SyntaxBlocks) {
        for (const int32_t id : {block.FIText, block.FISymbol, block.FIIdentifier})
            mark(id, memo::scCode);
        markList(block.KeywordSets, memo::scCode);
    }
    return classes;
}

std::string FoldRulesFileOf(const std::string& schemeFile)
{
    const size_t dot = schemeFile.find_last_of('.');
    const size_t slash = schemeFile.find_last_of('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? schemeFile.substr(0, dot) : schemeFile) + ".fold";
}

memo::TFoldRules LoadFoldRules(const std::string& rulesFile, const dcsyntax::TSyntaxScheme& scheme, std::string* error)
{
    memo::TFoldRules rules = DefaultFoldRules();
    QFile file(QString::fromStdString(rulesFile));
    if (file.exists()) {
        std::string problem;
        if (!file.open(QIODevice::ReadOnly))
            problem = file.errorString().toStdString();
        else if (file.size() > MaxRulesFileSize)
            problem = "larger than " + std::to_string(MaxRulesFileSize / 1024) + " KB";
        if (problem.empty()) {
            const QByteArray bytes = file.readAll();
            TFoldRulesRead read = ReadFoldRules(std::string_view(bytes.constData(), size_t(bytes.size())));
            if (read.Errors.empty())
                rules = std::move(read.Rules);
            else
                problem = read.Errors.front();
        }
        if (!problem.empty() && error)
            *error = "The fold rules \"" + rulesFile + "\" are not used (" + problem + "); the text folds by brackets.";
    }
    rules.StyleClasses = StyleClassesOf(scheme);
    return rules;
}

} // namespace languages

/*
 * Guesses a language from text alone, in two independent ways. A script's first line is cut down
 * to a program name, which a second call looks up in a fixed table after dropping its version. A
 * header is scanned once from front to back, stepping over comments and quoted text, until a word
 * or label that marks C++ turns up. Nothing is kept between calls.
 */
#include "languages/FileLanguage.h"

#include <algorithm>
#include <array>

namespace languages {

namespace {

// The carriage return counts as blank, so a first line ending in CR LF still gives "sh". A line
// feed does not: callers pass the first line without it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsWordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// The next blank-separated word of the line from `at`, which moves past it.
std::string_view NextWord(std::string_view line, std::size_t& at)
{
    // At the end of the line both loops stop at once and the word is empty, which callers take as
    // no more words.
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    const std::size_t start = at;
    while (at < line.size() && !IsBlank(line[at]))
        ++at;
    return line.substr(start, at - start);
}

std::string_view WithoutFolder(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string InterpreterOfFirstLine(std::string_view firstLine)
{
    if (firstLine.substr(0, 2) != "#!")
        return {};
    std::size_t at = 2;
    std::string_view program = WithoutFolder(NextWord(firstLine, at));
    // For "#!/usr/bin/env -S A=1 python3" the loop passes "-S" and "A=1" and stops at "python3";
    // it also stops when the words run out.
    if (program == "env")
        for (program = NextWord(firstLine, at); !program.empty() && (program[0] == '-' || program.find('=') != std::string_view::npos);)
            program = NextWord(firstLine, at);
    return std::string(WithoutFolder(program));
}

std::string LanguageOfInterpreter(std::string_view interpreter)
{
    // "tclsh8.6" becomes "tclsh". A name of digits and dots alone becomes empty and matches
    // nothing; the comparison is exact, case included.
    while (!interpreter.empty() && ((interpreter.back() >= '0' && interpreter.back() <= '9') || interpreter.back() == '.'))
        interpreter.remove_suffix(1);
    static constexpr std::array<std::pair<const char*, const char*>, 9> languages{{
        {"sh", "Shell"}, {"bash", "Shell"}, {"dash", "Shell"}, {"zsh", "Shell"}, {"ksh", "Shell"},
        {"python", "Python"}, {"tclsh", "Tcl"}, {"wish", "Tcl"}, {"perl", "Perl"},
    }};
    for (const auto& [name, language] : languages)
        if (interpreter == name)
            return language;
    return {};
}

bool IsCppText(std::string_view text)
{
    text = text.substr(0, 256 * 1024);
    static constexpr std::array<std::string_view, 8> words{"class",    "namespace", "template", "typename",
                                                           "virtual",  "operator",  "nullptr",  "constexpr"};
    static constexpr std::array<std::string_view, 3> labels{"public", "private", "protected"};
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (text.compare(at, 2, "//") == 0) {
            at = std::min(text.find('\n', at), text.size());
        } else if (text.compare(at, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", at + 2);
            at = end == std::string_view::npos ? text.size() : end + 2;
        } else if (c == '"' || c == '\'') {
            // To the closing quote on the line, escapes skipped.
            for (++at; at < text.size() && text[at] != c && text[at] != '\n'; ++at)
                if (text[at] == '\\')
                    ++at;
            // Passes the closing quote, or the line end when the quote was left open, so a lone
            // apostrophe hides no more than its own line.
            ++at;
        } else if (IsWordChar(c)) {
            const std::size_t start = at;
            while (at < text.size() && IsWordChar(text[at]))
                ++at;
            // Words are compared whole: "my_class" and "classes" do not count as "class".
            const std::string_view word = text.substr(start, at - start);
            if (std::find(words.begin(), words.end(), word) != words.end())
                return true;
            if (std::find(labels.begin(), labels.end(), word) != labels.end()) {
                std::size_t next = at;
                while (next < text.size() && IsBlank(text[next]))
                    ++next;
                // "public :" is a label, "public::" is not; the colon must be on the same line.
                if (next < text.size() && text[next] == ':' && text.compare(next, 2, "::") != 0)
                    return true;
            }
        } else {
            ++at;
        }
    }
    return false;
}

} // namespace languages

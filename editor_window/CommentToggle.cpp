/*
 * Finds the comment marks in a language's syntax scheme and switches whole lines between commented
 * and plain. CommentMarksOf supplies the marks; ToggledComments takes one decision for all the
 * lines together, then rewrites the non-blank ones through Uncommented or Commented. The functions
 * share no state, and those working on one line tell a line comment from a block comment by
 * whether marks.Line is empty.
 */
#include "editor_window/CommentToggle.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view Blanks = " \t";

// For a line of blanks alone the search gives npos, which min turns into the line's length. Thus "
// " gives 2, its own size, and IsBlank holds; an empty line gives 0 and is blank too.
std::size_t Indentation(const std::string& line) { return std::min(line.find_first_not_of(Blanks), line.size()); }
bool IsBlank(const std::string& line) { return Indentation(line) == line.size(); }

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The mark that opens a comment, and the one that closes it (none for a line comment).
std::string_view Opening(const TCommentMarks& marks) { return marks.Line.empty() ? marks.Left : marks.Line; }
std::string_view Closing(const TCommentMarks& marks)
{
    return marks.Line.empty() ? std::string_view(marks.Right) : std::string_view();
}

bool IsCommented(const std::string& line, const TCommentMarks& marks)
{
    const std::string_view text = std::string_view(line).substr(Indentation(line));
    return text.substr(0, Opening(marks).size()) == Opening(marks)
        && text.size() >= Opening(marks).size() + Closing(marks).size() && EndsWith(text, Closing(marks));
}

std::string Uncommented(const std::string& line, const TCommentMarks& marks)
{
    const std::size_t indent = Indentation(line);
    std::string text = line.substr(indent + Opening(marks).size());
    if (!Closing(marks).empty()) {
        text.resize(text.size() - Closing(marks).size());
        if (EndsWith(text, " "))
            text.pop_back();
    }
    // One blank at most is taken, so deeper indentation placed after the mark survives: "//   x"
    // becomes "  x".
    if (text.starts_with(' '))
        text.erase(0, 1);
    return line.substr(0, indent) + text;
}

// The indent must not exceed the line's own indentation, or the mark would land inside the text.
// With "//" and indent 2, "    x" becomes "  //   x", which keeps the marks of all lines in one
// column.
std::string Commented(const std::string& line, std::size_t indent, const TCommentMarks& marks)
{
    std::string commented = line.substr(0, indent) + std::string(Opening(marks)) + " " + line.substr(indent);
    if (!Closing(marks).empty())
        commented += " " + std::string(Closing(marks));
    return commented;
}

} // namespace

TCommentMarks CommentMarksOf(const dcsyntax::TSyntaxScheme& scheme)
{
    const auto root = std::find_if(scheme.SyntaxBlocks.begin(), scheme.SyntaxBlocks.end(),
                                   [](const dcsyntax::TSyntaxBlock& block) { return block.ParentID == -1; });
    if (root == scheme.SyntaxBlocks.end() || !root->UseComments)
        return {};
    // The list is taken by reference, so that the iterator returned belongs to the scheme's own
    // list and can be compared with its end() below.
    const auto firstOn = [](const auto& rules) {
        return std::find_if(rules.begin(), rules.end(), [](const auto& rule) { return rule.UseToken; });
    };
    // A kind of comment that is switched off, or has no rule switched on, falls through to the
    // next kind.
    if (const auto full = firstOn(root->FullLineCommentDelimiters);
        root->UseFullLineComments && full != root->FullLineCommentDelimiters.end())
        return {full->LeftDelimiter, {}, {}};
    if (const auto single = firstOn(root->SingleLineCommentDelimiters);
        root->UseSingleLineComments && single != root->SingleLineCommentDelimiters.end())
        return {single->LeftDelimiter, {}, {}};
    if (const auto block = firstOn(root->MultiLineCommentDelimiters);
        root->UseMultiLineComments && block != root->MultiLineCommentDelimiters.end())
        return {{}, block->LeftDelimiter, block->RightDelimiter};
    return {};
}

std::vector<std::string> ToggledComments(std::vector<std::string> lines, const TCommentMarks& marks)
{
    if (marks.Empty())
        return lines;
    const bool anyText = std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return !IsBlank(line); });
    // One uncommented line is enough to comment them all, those already commented included: "// a"
    // and "b" become "// // a" and "// b", and the next toggle restores both.
    const bool allCommented = anyText && std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return IsBlank(line) || IsCommented(line, marks);
    });
    // Stays npos when all lines are blank, which does no harm because the last loop skips them. A
    // tab counts as one character, like a space.
    std::size_t indent = std::string::npos;
    for (const std::string& line : lines)
        if (!IsBlank(line))
            indent = std::min(indent, Indentation(line));
    for (std::string& line : lines)
        if (!IsBlank(line))
            line = allCommented ? Uncommented(line, marks) : Commented(line, indent, marks);
    return lines;
}

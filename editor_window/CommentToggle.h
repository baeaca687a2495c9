#pragma once

#include "languages/dcSyntaxScheme.h"

#include <string>
#include <vector>

// Toggling the comments of whole lines: the language's marks, read from its scheme, and
// the lines with their comments added or taken off. Adding then taking off gives back the
// lines as they were.

// The marks a line is commented with: the language's line comment, or, where it has none,
// its block comment around the line. Both empty: the language has no comment.
struct TCommentMarks {
    std::string Line;
    std::string Left, Right;

    bool Empty() const { return Line.empty() && Left.empty(); }
};

// The marks of the scheme's outermost block: its first full-line comment switched on, else
// its first line comment, else its first block comment.
TCommentMarks CommentMarksOf(const dcsyntax::TSyntaxScheme& scheme);

// When every line that is not blank is commented with the marks, those lines without their
// marks (and the blank that follows or precedes a mark); otherwise every line that is not
// blank commented, at the smallest indentation of the lines, the mark and a blank before
// the text. Blank lines stay as they are.
std::vector<std::string> ToggledComments(std::vector<std::string> lines, const TCommentMarks& marks);

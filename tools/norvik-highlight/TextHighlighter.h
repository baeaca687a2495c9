#pragma once

#include "languages/dcSyntaxParser.h"

#include <string>
#include <string_view>
#include <vector>

// Highlighting a whole text as the editor control does: line by line, in order, each line
// starting in the state in which the previous one ended.
namespace highlight {

// A line of a text without its line break (CR LF, LF or CR), and whether a NUL lies in it.
using TTextLine = memo::TLineSpan;

std::vector<TTextLine> SplitLines(std::string_view text);

// Writes one colour byte per byte of the text (line breaks get 0) and answers the end
// state of the last line.
uint32_t HighlightLines(dcsyntax::TSyntaxParser& parser, std::string_view text,
                        const std::vector<TTextLine>& lines, uint8_t* colours);

// One line per line of the text with one hexadecimal digit per byte, the low four bits of
// its colour byte (the token kind when the parser colours by kind).
std::string KindsText(const std::vector<TTextLine>& lines, const uint8_t* colours);

// The text as an HTML page drawn with the parser's styles; colours holds style bytes.
std::string ToHtml(const dcsyntax::TSyntaxParser& parser, std::string_view title,
                   std::string_view text, const std::vector<TTextLine>& lines,
                   const uint8_t* colours);

} // namespace highlight

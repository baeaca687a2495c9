#pragma once

#include <string>
#include <string_view>

// What a file's text says of its language, where its name says nothing or too little: the
// interpreter that a "#!" first line names, and whether a C header holds C++.
namespace languages {

// The program a "#!" first line runs, without its folder: "#!/bin/sh" gives "sh",
// "#!/usr/bin/env -S python3 -u" gives "python3" (env's options and assignments skipped).
// Empty when the line does not begin with "#!".
std::string InterpreterOfFirstLine(std::string_view firstLine);

// The shipped language of an interpreter, its version left out ("python3.12" reads as
// "python"): sh, bash, dash, zsh, ksh give "Shell"; python gives "Python"; tclsh and wish
// give "Tcl"; perl gives "Perl". Empty for any other.
std::string LanguageOfInterpreter(std::string_view interpreter);

// Whether a header's text is C++: it holds, outside comments, strings and character
// literals, one of the words class, namespace, template, typename, virtual, operator,
// nullptr, constexpr, or an access label (public:, private:, protected:). The first
// 256 KB are read.
bool IsCppText(std::string_view text);

} // namespace languages

/*
 * Checks how a file's language is recognised from its text. One path takes the interpreter's name
 * from a "#!" first line and then maps that name to a language. The other decides whether a header
 * is C++ by looking for telling words in a limited part of its start.
 */
#include "languages/FileLanguage.h"

#include <gtest/gtest.h>

namespace {

using namespace languages;

// The "#!" must be the first two characters, though blanks may follow it. Folders, arguments and a
// trailing carriage return are dropped. When the program is env, the first word that is neither an
// option nor an assignment is the interpreter, and env alone gives nothing.
TEST(FileLanguage, TheInterpreterOfAFirstLine)
{
    const struct {
        const char* Line;
        const char* Interpreter;
    } rows[] = {
        {"#!/bin/sh", "sh"},
        {"#! /bin/bash -e", "bash"},
        {"#!/usr/bin/env python3", "python3"},
        {"#!/usr/bin/env -S python3 -u", "python3"},  // env's options are skipped
        {"#!/usr/bin/env LC_ALL=C perl -w", "perl"},   // and its assignments
        {"#!/usr/bin/env", ""},
        {"#!tclsh8.6\r", "tclsh8.6"},
        {"# !/bin/sh", ""},
        {"/bin/sh", ""},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(InterpreterOfFirstLine(row.Line), row.Interpreter) << row.Line;
}

// Digits and dots at the end are ignored, so "python3.12" is looked up as "python". The rest must
// match as a whole and in lower case: "ash" and "Bash" are unknown.
TEST(FileLanguage, TheLanguageOfAnInterpreterLeavesItsVersionOut)
{
    const struct {
        const char* Interpreter;
        const char* Language;
    } rows[] = {
        {"sh", "Shell"},      {"bash", "Shell"},  {"dash", "Shell"},  {"zsh", "Shell"},
        {"python", "Python"}, {"python3", "Python"}, {"python3.12", "Python"},
        {"tclsh", "Tcl"},     {"tclsh8.6", "Tcl"}, {"wish", "Tcl"},   {"perl", "Perl"},
        {"node", ""},         {"ash", ""},        {"Bash", ""},       {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LanguageOfInterpreter(row.Interpreter), row.Language) << row.Interpreter;
}

// Words must match whole, so "classes" and "public_count" do not count. An access word needs a
// single colon after it, with blanks allowed between. Escaped quotes do not end a literal, and an
// unclosed comment runs to the end of the text.
TEST(FileLanguage, AHeaderIsCppByItsWordsOutsideCommentsAndStrings)
{
    const struct {
        const char* Text;
        bool Cpp;
    } rows[] = {
        {"class Shape;\n", true},
        {"namespace geo {}\n", true},
        {"template <typename T> T max(T, T);\n", true},
        {"struct S {\npublic:\n    int x;\n};\n", true},
        {"struct S {\n  private :\n};\n", true},
        {"virtual void f();", true},
        {"int public_count, protected_total;\n", false},
        {"std::size_t private::x;", false},                      // a scope, not a label
        {"/* a class of its own */\nstruct S;\n", false},
        {"// namespace\nint n;\n", false},
        {"const char* s = \"template \\\" class\";\n", false},
        {"char c = '\\''; int classes;\n", false},
        {"#ifdef __cplusplus\nextern \"C\" {\n#endif\nint f(void);\n", false},
        {"/* never closed class", false},
        {"", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsCppText(row.Text), row.Cpp) << row.Text;
}

TEST(FileLanguage, OnlyTheFirst256KiloBytesOfAHeaderAreRead)
{
    std::string text(256 * 1024, '\n');
    // The added word starts just past the limit, so it must not be seen.
    EXPECT_FALSE(IsCppText(text + "class A;"));
    // Overwrites 8 characters with 8, so the length stays at the limit, and the text ends one
    // character before it.
    text.replace(text.size() - 9, 8, "class A;");
    EXPECT_TRUE(IsCppText(text));
}

} // namespace

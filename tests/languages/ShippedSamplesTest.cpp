// Each shipped language on a real sample text: the scheme file is loaded, the sample
// parsed line by line, and the token kinds (and for nested languages the block) checked
// at chosen places.
#include "tests/support/TestSupport.h"

#include "languages/dcSyntaxFile.h"
#include "languages/dcSyntaxParser.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace dcsyntax;

namespace {

// One place in a sample and what the parser must make of it. The test finds Context, then searches
// for Anchor from the start of the context. The anchor has to begin inside the context but may run
// past its end. The Makefile rows use this: in "%.o,$(SOURCES))" the anchor ")" is the first
// parenthesis, which closes the inner reference, while ")" with a line end can only be the second
// one, and its line end lies beyond the context.
struct TExpectation {
    // Make it long enough that it does not occur earlier in the sample, or the check lands on the
    // wrong place without a word.
    const char* Context;  // a text of the sample, first occurrence
    // The first match in the context counts: in "It's a <b>test</b>" the anchor "b" is the one of
    // the opening tag. Line ends within an anchor are passed over, so it may span lines.
    const char* Anchor;   // within the context: every byte of it has the kind
    TTokenKind Kind;
    // Left out of a row it stays null, and the kind alone is checked. It is of use for languages
    // of several blocks, where the same kind can be drawn in different styles.
    const char* Block = nullptr;  // the block whose style draws it, when named
};

// A language with its sample file and the places to check in it. A new scheme file in the program
// folder needs an entry here, or EveryShippedLanguageHasASample fails.
struct TSample {
    // Used as it stands to build the name of the scheme file, so it must match that file's name
    // without ".syn", for example "C++" or "C#".
    const char* Language;
    // Looked up in tests/languages/samples/ of the source tree, not in the program folder where
    // the schemes are loaded from.
    const char* File;
    // Independent of one another: each is searched from the start of the text, so their order does
    // not matter.
    std::vector<TExpectation> Expectations;
};

// The kind and the style of every byte of a text parsed from state 0.
struct TParsedText {
    // Kept beside the results so that one offset serves all three strings: byte i of the text has
    // its kind in Kinds[i] and its style in Styles[i].
    std::string Text;
    // Holds raw values of TTokenKind, not printable characters; KindsText makes them readable. The
    // bytes at line ends carry no kind.
    std::string Kinds;
    // Holds style ids, which BlockOfStyle traces back to a block of the scheme.
    std::string Styles;
};

// Cuts the text at line feeds and hands the lines to the parser one after the other, collecting
// one result byte for each text byte. For "ab", a line feed and "cd", five bytes in all, the lines
// start at 0 and 3; then start becomes 6 and the loop ends. A carriage return is not cut off and
// would be parsed as part of its line.
std::string ParseAll(TSyntaxParser& parser, const std::string& text)
{
    // Sized in advance so that every line can write in place. Line feeds are not handed to the
    // parser, and their bytes stay zero.
    std::string colours(text.size(), '\0');
    // What ParseLine returns for one line goes into the next, which is how a comment or string
    // over several lines, or a nested block, carries on. State 0 is the start of a text.
    uint32_t state = 0;
    size_t start = 0;
    // The comparison includes the end of the text: a text that ends in a line feed has one more,
    // empty line after it, and an empty text is parsed as one empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a line feed, and then reaches to the end of the text.
        if (end == std::string::npos)
            end = text.size();
        // The line is passed without its line feed, and the output pointer is moved by the same
        // offset, so that the result lies under its text. For the empty line at the very end both
        // pointers stand just past the last byte and the length is 0.
        state = parser.ParseLine(text.data() + start, int32_t(end - start), state,
                                 reinterpret_cast<uint8_t*>(colours.data() + start));
        // Steps over the line feed; after the last line this goes beyond the text's size and ends
        // the loop.
        start = end + 1;
    }
    return colours;
}

// The parser delivers one byte for each text byte, either the kind or the style, so the text goes
// through twice with the setting switched in between. Both passes start from state 0 and see the
// same lines, which keeps the two results in step.
TParsedText Parse(const TSyntaxScheme& scheme, const std::string& text)
{
    TSyntaxParser parser;
    parser.SetSyntaxScheme(scheme);
    TParsedText parsed{text, {}, {}};
    // First pass: the output bytes are token kinds.
    parser.SetColourByKind(true);
    parsed.Kinds = ParseAll(parser, text);
    // Second pass: the output bytes are ids from the scheme's FontTable.
    parser.SetColourByKind(false);
    parsed.Styles = ParseAll(parser, text);
    return parsed;
}

// Follows a style id to its entry in the FontTable, from there to the entry's BlockID, and returns
// the name of the block with that ID. This is how the test learns which nested language drew a
// byte, since the parser's output does not name the block itself.
std::string BlockOfStyle(const TSyntaxScheme& scheme, uint8_t styleId)
{
    const TAttrItem* style = FindStyle(scheme.FontTable, styleId);
    // The two fallback names stand in parentheses so that a failed check shows which link was
    // broken: an id without a style here, or a style whose block is not in the scheme below.
    if (!style)
        return "(no style)";
    for (const TSyntaxBlock& block : scheme.SyntaxBlocks)
        if (block.ID == style->BlockID)
            return block.Name;
    return "(no block)";
}

// Turns kind values into one character each, so that a failed comparison prints something legible:
// 0 to 9 as digits, 10 to 12 as "a" to "c". The kinds 2, 2 and 11 become "22b".
std::string KindsText(std::string_view kinds)
{
    std::string text;
    // The index stops at 13, the position of "?", so a value outside the table cannot read past
    // it. Values from 13 on look alike, so the comparison tells kinds apart up to 12.
    for (const char kind : kinds)
        text += "0123456789abc?"[std::min<unsigned>(uint8_t(kind), 13)];
    return text;
}

// The table behind both tests. Contexts and anchors are C++ literals, so quotes and backslashes of
// a sample appear escaped here, and a line break is written as \n; a sample with CRLF line ends
// would not match the rows that span lines. When a sample is edited, the contexts taken from the
// changed lines have to follow.
const std::vector<TSample>& Samples()
{
    // Rows aim at places where rules meet. In C, a comment interrupts a macro, which is a
    // directive again after it, and a string ending in an escaped backslash must still close
    // before the semicolon. In Tcl, "{" is a symbol, but joins the comment when blanks and "#"
    // follow. In HTML, the ">" of "<script>" already belongs to JavaScript, while "</script>" is
    // back in Tag.
    static const std::vector<TSample> samples = {
        {"C", "sample.c",
         {
             {"** A small ring buffer", "** A small ring buffer", tkMultiLineComment},
             {"#include <stdio.h>", "#include <stdio.h>", tkDirective},
             {"#include \"ring.h\"", "#include \"ring.h\"", tkDirective},
             {"#define RING_SIZE  (1u << 10)   /* bytes */", "#define RING_SIZE  (1u << 10)   ", tkDirective},
             {"(1u << 10)   /* bytes */", "/* bytes */", tkMultiLineComment},
             {"        ((n) - 1)  ", "        ((n) - 1)  ", tkDirective},
             {"// wraps the index", "// wraps the index", tkSingleLineComment},
             {"typedef unsigned long long u64;", "typedef", tkKeyword},
             {"typedef unsigned long long u64;", "long", tkKeyword},
             {"typedef unsigned long long u64;", "u64", tkIdentifier},
             {"\"Hello, \\\"world\\\"\\n\";", "\"Hello, \\\"world\\\"\\n\"", tkSingleLineString},
             {"\"Hello, \\\"world\\\"\\n\";", ";", tkSymbol},
             {"'\\t', zQuote = '\\'';", "'\\t'", tkSingleLineString},
             {"zQuote = '\\'';", "'\\''", tkSingleLineString},
             {"*zWide = L\"wide\"", "L\"wide\"", tkSingleLineString},
             {"zWch = L'w';", "L'w'", tkSingleLineString},
             {"*zUtf8 = u8\"utf-8 \\u00e9\"", "u8\"utf-8 \\u00e9\"", tkSingleLineString},
             {"*lone = zLone;", "zLone", tkIdentifier},
             {"1.5e-3f", "1.5e-3f", tkFloat},
             {"whole = 2.;", "2.", tkFloat},
             {"0xFFFFFFFFFFFFFFFFULL", "0xFFFFFFFFFFFFFFFFULL", tkHex},
             {"bits = 0b1010", "0b1010", tkInteger},
             {"big = 100000L;", "100000L", tkInteger},
             {"  # pragma unused", "# pragma unused", tkDirective},
             {"int ring_put(struct ring *p", "ring_put", tkIdentifier},
             {"p->n >= RING_SIZE", "->", tkSymbol},
             {"return -1;   /* full */", "/* full */", tkMultiLineComment},
             {"   spans lines */ int after_comment;", "   spans lines */", tkMultiLineComment},
             {"   spans lines */ int after_comment;", "int", tkKeyword},
             {"\"C:\\\\temp\\\\\";", "\"C:\\\\temp\\\\\"", tkSingleLineString},
             {"\"C:\\\\temp\\\\\";", ";", tkSymbol},
             {"\"one \\\ntwo\";", "\"one \\\ntwo\"", tkSingleLineString},
             {"sizeof(size_t) + 07;", "sizeof", tkKeyword},
             {"sizeof(size_t) + 07;", "size_t", tkKeyword},
             {"sizeof(size_t) + 07;", "07", tkInteger},
             {"/* 0 */ 0x00, 0x10, \\", "/* 0 */", tkMultiLineComment},
             {"/* 0 */ 0x00, 0x10, \\", " 0x00, 0x10, \\", tkDirective},
             {"/* 2 */ 0x41 }", " 0x41 }", tkDirective},
             {"int after_table;", "int", tkKeyword},
         }},
        {"C++", "sample.cpp",
         {
             {"// Templates, namespaces", "// Templates, namespaces and the standard library.", tkSingleLineComment},
             {"#pragma once", "#pragma once", tkDirective},
             {"namespace ring {", "namespace", tkKeyword},
             {"template <typename T>", "typename", tkKeyword},
             {"class Buffer final {", "final", tkKeyword},
             {"explicit Buffer(std::size_t n)", "std", tkKeyword},
             {"noexcept", "noexcept", tkKeyword},
             {"count_ = 0uz;", "0uz", tkInteger},
             {"}  /* namespace ring */", "/* namespace ring */", tkMultiLineComment},
             {"3.14159", "3.14159", tkFloat},
             {"\"tab\\tquote\\\"\"", "\"tab\\tquote\\\"\"", tkSingleLineString},
             {"U'x'", "'x'", tkSingleLineString},
             {"0x7f;", "0x7f", tkHex},
             {"auto main() -> int", "->", tkSymbol},
         }},
        {"C#", "sample.cs",
         {
             {"#region Usings", "#region Usings", tkDirective},
             {"#endregion", "#endregion", tkDirective},
             {"/// <summary>Greets.</summary>", "/// <summary>Greets.</summary>", tkSingleLineComment},
             {"19.99m", "19.99m", tkFloat},
             {"@\"C:\\Temp\\Logs\";", "@\"C:\\Temp\\Logs\"", tkMultiLineString},
             {"@\"C:\\Temp\\Logs\";", ";", tkSymbol},
             {"$\"Hello, {name}!\\n\"", "\"Hello, {name}!\\n\"", tkSingleLineString},
             {"0xFFFFUL", "0xFFFFUL", tkHex},
             {"char c = '\\'';", "'\\''", tkSingleLineString},
             {"/* block\n               comment */", "/* block\n               comment */", tkMultiLineComment},
             {"await Task.Delay(100);", "await", tkKeyword},
             {"await Task.Delay(100);", "Task", tkIdentifier},
             {"public static async Task", "async", tkKeyword},
         }},
        {"Java", "Sample.java",
         {
             {"package demo;", "package", tkKeyword},
             {"/**\n * A counter.\n */", "/**\n * A counter.\n */", tkMultiLineComment},
             {"LIMIT = 1000L;", "1000L", tkInteger},
             {"count = 0x1F;", "0x1F", tkHex},
             {"2.5e10d", "2.5e10d", tkFloat},
             {"@Override", "@Override", tkKeyword},
             {"\"say \\\"hi\\\"\\n\"", "\"say \\\"hi\\\"\\n\"", tkSingleLineString},
             {"char c = '\\\\';", "'\\\\'", tkSingleLineString},
             {"char c = '\\\\';", ";", tkSymbol},
             {"// count up", "// count up", tkSingleLineComment},
             {"\"\"\"\n            a text block\n            \"\"\"",
              "\"\"\"\n            a text block\n            \"\"\"", tkMultiLineString},
             {"System.out", "System", tkKeyword},
         }},
        {"JavaScript", "sample.js",
         {
             {"'use strict'", "'use strict'", tkSingleLineString},
             {"limit = 0x10", "0x10", tkInteger},
             {"big = 123n", "123n", tkInteger},
             {"1.25e-2", "1.25e-2", tkFloat},
             {"/* Multi-line\n   comment */", "/* Multi-line\n   comment */", tkMultiLineComment},
             {"async function show", "async", tkKeyword},
             {"async function show", "function", tkKeyword},
             {"const item of items", "of", tkKeyword},
             {"`Item ${item.name}\n      costs ${item.price}`", "`Item ${item.name}\n      costs ${item.price}`", tkMultiLineString},
             {"${item.price}`);", ");", tkSymbol},
             {"=== 0", "===", tkSymbol},
             {"\"done\\n\"", "\"done\\n\"", tkSingleLineString},
             {"let $el", "$el", tkIdentifier},
             {"document.getElementById", "document", tkKeyword},
         }},
        {"Python", "sample.py",
         {
             {"#!/usr/bin/env python3", "#!/usr/bin/env python3", tkSingleLineComment},
             {"\"\"\"Module documentation\nthat spans lines.\"\"\"", "\"\"\"Module documentation\nthat spans lines.\"\"\"", tkMultiLineString},
             {"import math", "import", tkKeyword},
             {"class Stats(object)", "object", tkKeyword},
             {"'''Running mean.'''", "'''Running mean.'''", tkMultiLineString},
             {"def __init__(self", "def", tkKeyword},
             {"def __init__(self", "self", tkKeyword},
             {"0xFF + 0o17 + 0b11", "0xFF", tkHex},
             {"0xFF + 0o17 + 0b11", "0o17", tkInteger},
             {"return 0.0", "0.0", tkFloat},
             {"\"mean: %.2f\\n\"", "\"mean: %.2f\\n\"", tkSingleLineString},
             {"2.5e3, 3j", "3j", tkInteger},
             {"'it\\'s'", "'it\\'s'", tkSingleLineString},
         }},
        {"Pascal", "sample.pas",
         {
             {"{ A unit with a record and a procedure. }", "{ A unit with a record and a procedure. }", tkMultiLineComment},
             {"unit Sample;", "unit", tkKeyword},
             {"{$MODE DELPHI}", "{$MODE DELPHI}", tkMultiLineComment},
             {"    X, Y: Integer;", "Integer", tkIdentifier},
             {"DY: Integer); stdcall;", "stdcall", tkKeyword},
             {"(* An older comment form. *)", "(* An older comment form. *)", tkMultiLineComment},
             {"Mask = $FF;", "$FF", tkHex},
             {"#13#10", "#13#10", tkSingleLineString},
             {"Tab = #$09;", "#$09", tkSingleLineString},
             {"Tab = #$09;", ";", tkSymbol},
             {"'It''s'", "'It''s'", tkSingleLineString},
             {"2.5E3", "2.5E3", tkFloat},
             {"// add the offsets", "// add the offsets", tkSingleLineComment},
             {"P.X := (P.X", ":=", tkSymbol},
             {"and Mask", "and", tkKeyword},
             {"END.", "END", tkKeyword},
         }},
        {"Basic", "sample.bas",
         {
             {"' A module with a function.", "' A module with a function.", tkSingleLineComment},
             {"REM Old style remark", "REM Old style remark", tkSingleLineComment},
             {"#Const DEBUG = True", "#Const DEBUG = True", tkDirective},
             {"Option Explicit", "Option", tkKeyword},
             {"Public Function Area(ByVal", "Public", tkKeyword},
             {"Public Function Area(ByVal", "Function", tkKeyword},
             {"Public Function Area(ByVal", "ByVal", tkKeyword},
             {"&HFF00&", "&HFF00&", tkHex},
             {"42%", "42%", tkInteger},
             {"1.5E2", "1.5E2", tkFloat},
             {"\"Say \"\"hi\"\" to \"", "\"Say \"\"hi\"\" to \"", tkSingleLineString},
             {"End Function", "End", tkKeyword},
             {"End Function", "Function", tkKeyword},
         }},
        {"Tcl", "sample.tcl",
         {
             {"#!/usr/bin/env tclsh", "#!/usr/bin/env tclsh", tkFullLineComment},
             {"# Counts words in a file.", "# Counts words in a file.", tkFullLineComment},
             {"proc count_words", "proc", tkKeyword},
             {"set fh [open $path r]", "open", tkKeyword},
             {";# the counter", ";# the counter", tkSingleLineComment},
             {"; # all bits", "; # all bits", tkSingleLineComment},
             {";\t# after a tab", ";\t# after a tab", tkSingleLineComment},
             {"TZData;\t\t\t# Array", ";\t\t\t# Array whose keys are time zone names", tkSingleLineComment},
             {"percent {\t\t\t#", "{\t\t\t# Character following a %", tkSingleLineComment},
             {"-- $c {", "{", tkSymbol},
             {">= 0} {", "0", tkInteger},
             {"incr n", "incr", tkKeyword},
             {"\"Words: [count_words data.txt]\\t(done)\"", "\"Words: [count_words data.txt]\\t(done)\"", tkSingleLineString},
             {"mask 0xFF", "0xFF", tkHex},
         }},
        {"VHDL", "sample.vhd",
         {
             {"-- A counter with a synchronous reset.", "-- A counter with a synchronous reset.", tkSingleLineComment},
             {"library ieee;", "library", tkKeyword},
             {"library ieee;", "ieee", tkKeyword},
             {"ieee.std_logic_1164.all", "std_logic_1164", tkKeyword},
             {"WIDTH : natural := 8", "8", tkInteger},
             {"out std_logic_vector", "std_logic_vector", tkKeyword},
             {"(others => '0');\n  constant", "'0'", tkSingleLineString},
             {"16#FF#", "16#FF#", tkHex},
             {"rising_edge(clk) and clk'event", "rising_edge", tkKeyword},
             {"rising_edge(clk) and clk'event", "clk'event", tkIdentifier},
             {"rst = '1'", "'1'", tkSingleLineString},
             {"\"value is \"", "\"value is \"", tkSingleLineString},
             {"severity note", "severity", tkKeyword},
             {"severity note", "note", tkKeyword},
         }},
        {"Verilog", "sample.v",
         {
             {"`timescale 1ns / 1ps", "`timescale 1ns / 1ps", tkDirective},
             {"`define WIDTH 8", "`define WIDTH 8", tkDirective},
             {"module counter", "module", tkKeyword},
             {"[`WIDTH-1:0]", "`", tkSymbol},
             {"[`WIDTH-1:0]", "WIDTH", tkIdentifier},
             {"/* counts up\n       while enabled */", "/* counts up\n       while enabled */", tkMultiLineComment},
             {"8'h00", "8'h00", tkInteger},
             {"posedge clk", "posedge", tkKeyword},
             {"4'b0001", "4'b0001", tkInteger},
             {"$display(", "$display", tkKeyword},
             {"\"q = %d\\n\"", "\"q = %d\\n\"", tkSingleLineString},
             {"endmodule", "endmodule", tkKeyword},
         }},
        {"SQL", "sample.sql",
         {
             {"-- Customers and their orders.", "-- Customers and their orders.", tkSingleLineComment},
             {"CREATE TABLE customer", "CREATE", tkKeyword},
             {"CREATE TABLE customer", "TABLE", tkKeyword},
             {"INTEGER PRIMARY KEY", "INTEGER", tkKeyword},
             {"INTEGER PRIMARY KEY", "PRIMARY", tkKeyword},
             {"VARCHAR(80)", "80", tkInteger},
             {"DEFAULT 0.00", "0.00", tkFloat},
             {"/* The best customers,\n   by total */", "/* The best customers,\n   by total */", tkMultiLineComment},
             {"AS \"Total\"", "\"Total\"", tkSingleLineString},
             {"'O''Brien'", "'O''Brien'", tkMultiLineString},
             {"'first line\nsecond line'", "'first line\nsecond line'", tkMultiLineString},
             {"line'), ('x');", "),", tkSymbol},
             {"1.5e3", "1.5e3", tkFloat},
             {"c.name, SUM", "name", tkIdentifier},
             {"ORDER BY 2 DESC", "DESC", tkKeyword},
         }},
        {"XML", "sample.xml",
         {
             {"<?xml version", "<?", tkSymbol, "Tag"},
             {"<?xml version", "xml", tkIdentifier, "Tag"},
             {"<?xml version", "version", tkIdentifier, "Attributes"},
             {"version=\"1.0\"", "\"1.0\"", tkSingleLineString, "Attributes"},
             {"\"UTF-8\"?>", "?", tkSymbol, "Attributes"},
             {"\"UTF-8\"?>", ">", tkSymbol, "Tag"},
             {"<!DOCTYPE catalog", "DOCTYPE", tkIdentifier, "Tag"},
             {"\"catalog.dtd\"", "\"catalog.dtd\"", tkSingleLineString, "Attributes"},
             {"<!-- A catalog of\n     books -->", "<!-- A catalog of\n     books -->", tkMultiLineComment, "XML"},
             {"<catalog xmlns:x", "catalog", tkIdentifier, "Tag"},
             {"<catalog xmlns:x", "xmlns:x", tkIdentifier, "Attributes"},
             {"lang='en'", "'en'", tkSingleLineString, "Attributes"},
             {"<title>Tom", "Tom", tkIdentifier, "XML"},
             {"&amp;", "&amp;", tkKeyword, "XML"},
             {"Jerry's day", "day", tkIdentifier, "XML"},
             {"</title>", "</", tkSymbol, "Tag"},
             {"</title>", "title", tkIdentifier, "Tag"},
             {"<x:price", "x:price", tkIdentifier, "Tag"},
             {"<![CDATA[ <not a tag> & raw ]]>", "<![CDATA[ <not a tag> & raw ]]>", tkMultiLineString, "XML"},
             {"<empty/>", "empty", tkIdentifier, "Tag"},
             {"<empty/>", "/>", tkSymbol, "Tag"},
         }},
        {"HTML", "sample.html",
         {
             {"<!DOCTYPE html>", "DOCTYPE", tkKeyword, "Tag"},
             {"<html lang=\"en\">", "html", tkKeyword, "Tag"},
             {"<html lang=\"en\">", "lang", tkIdentifier, "Attributes"},
             {"<html lang=\"en\">", "\"en\"", tkSingleLineString, "Attributes"},
             {"Tom &amp; Jerry", "&amp;", tkKeyword, "HTML"},
             {"<style type", "style", tkKeyword, "Tag"},
             {"<style type=\"text/css\">", "\"text/css\"", tkSingleLineString, "CSS"},
             {"/* the page */", "/* the page */", tkMultiLineComment, "CSS"},
             {"body { margin: 0;", "margin", tkKeyword, "CSS"},
             {"#3a6b99", "#3a6b99", tkHex, "CSS"},
             {"font-size: 12px", "font-size", tkKeyword, "CSS"},
             {"font-size: 12px", "12px", tkInteger, "CSS"},
             {"</style>", "</", tkSymbol, "Tag"},
             {"</style>", "style", tkKeyword, "Tag"},
             {"<script>", "script", tkKeyword, "Tag"},
             {"<script>", ">", tkSymbol, "JavaScript"},
             {"// greet", "// greet", tkSingleLineComment, "JavaScript"},
             {"function greet(name)", "function", tkKeyword, "JavaScript"},
             {"\"Hello, \"", "\"Hello, \"", tkSingleLineString, "JavaScript"},
             {"</script>", "script", tkKeyword, "Tag"},
             {"<!-- The page body -->", "<!-- The page body -->", tkMultiLineComment, "HTML"},
             {"<BODY onload", "BODY", tkKeyword, "Tag"},
             {"<BODY onload", "onload", tkIdentifier, "Attributes"},
             {"\"greet('x')\"", "\"greet('x')\"", tkSingleLineString, "Attributes"},
             {"It's a <b>test</b>", "It", tkIdentifier, "HTML"},
             {"It's a <b>test</b>", "b", tkKeyword, "Tag"},
             {"It's a <b>test</b>", "test", tkIdentifier, "HTML"},
             {"<table><tr>", "tr", tkKeyword, "Tag"},
             {"<tr><td align=\"left\">", "td", tkKeyword, "Tag"},
             {"<tr><td align=\"left\">", "align", tkIdentifier, "Attributes"},
             {"<tr><td align=\"left\">", "\"left\"", tkSingleLineString, "Attributes"},
             {"</td></tr>", "tr", tkKeyword, "Tag"},
         }},
        {"CSS", "sample.css",
         {
             {"/* Layout of the page */", "/* Layout of the page */", tkMultiLineComment},
             {"@media screen", "@media", tkKeyword},
             {"@media screen", "screen", tkIdentifier},
             {"(max-width: 600px)", "max-width", tkKeyword},
             {"(max-width: 600px)", "600px", tkInteger},
             {"margin: 0 auto;", "auto", tkKeyword},
             {"#1a2b3c", "#1a2b3c", tkHex},
             {"\"Helvetica Neue\"", "\"Helvetica Neue\"", tkSingleLineString},
             {"width: 50%;", "50%", tkInteger},
             {"1.5em", "1.5em", tkFloat},
             {"'\\201C'", "'\\201C'", tkSingleLineString},
             {"#main {", "#", tkSymbol},
             {"#main {", "main", tkIdentifier},
             {"!important", "important", tkKeyword},
         }},
        {"INI", "sample.ini",
         {
             {"; Settings of the tool", "; Settings of the tool", tkFullLineComment},
             {"[General]", "[General]", tkDirective},
             {"Name=Demo tool", "Name", tkIdentifier},
             {"Name=Demo tool", "=", tkSymbol},
             {"Version=2", "2", tkInteger},
             {"# another comment form", "# another comment form", tkFullLineComment},
             {"\"C:\\Program Files\\Demo\"", "\"C:\\Program Files\\Demo\"", tkSingleLineString},
             {"[Window]", "[Window]", tkDirective},
             {"Width = 800", "800", tkInteger},
         }},
        {"Makefile", "sample.mak",
         {
             {"# Builds the tool.", "# Builds the tool.", tkSingleLineComment},
             {"CC      := gcc", ":=", tkSymbol},
             {"$(wildcard src/*.c)", "$(", tkSymbol, "Reference"},
             {"$(wildcard src/*.c)", "wildcard", tkKeyword, "Reference"},
             {"$(wildcard src/*.c)", "src", tkIdentifier, "Reference"},
             {"$(patsubst %.c", "patsubst", tkKeyword, "Reference"},
             {"$(SOURCES))", "SOURCES", tkIdentifier, "Inner reference"},
             {"%.o,$(SOURCES))", ")", tkSymbol, "Inner reference"},
             {"%.o,$(SOURCES))", ")\n", tkSymbol, "Reference"},
             {"ifeq ($(OS)", "ifeq", tkKeyword, "Makefile"},
             {"endif", "endif", tkKeyword, "Makefile"},
             {"$^ # link", "# link", tkSingleLineComment, "Makefile"},
             {"\"built ${CC}\"", "\"built ${CC}\"", tkSingleLineString, "Makefile"},
         }},
        {"CMake", "sample.cmake",
         {
             {"# Builds the word counter", "# Builds the word counter", tkSingleLineComment},
             {"cmake_minimum_required(VERSION", "cmake_minimum_required", tkKeyword, "CMake"},
             {"#[[ A block comment", "#[[ A block comment", tkMultiLineComment},
             {"over two lines ]]", "over two lines ]]", tkMultiLineComment},
             {"\"Build the tests\"", "\"Build the tests\"", tkMultiLineString},
             {"wordcount PRIVATE", "PRIVATE", tkKeyword},
             {"${SOURCES})", "SOURCES", tkIdentifier, "Reference"},
             {"${NAME_${SUFFIX}}", "SUFFIX", tkIdentifier, "Inner reference"},
             {"endif()", "endif", tkKeyword},
         }},
        {"Shell", "sample.sh",
         {
             {"#!/bin/sh", "#!/bin/sh", tkSingleLineComment},
             {"for file in", "for", tkKeyword, "Shell"},
             {"for file in", "in", tkKeyword, "Shell"},
             {"\"cannot read $file\"", "\"cannot read $file\"", tkMultiLineString},
             {">&2   # and go on", "# and go on", tkSingleLineComment},
             {"continue", "continue", tkKeyword},
             {"\"${file##*/}\"", "\"${file##*/}\"", tkMultiLineString},
             {"\nesac", "esac", tkKeyword},
             {"message=\"a quoted text\nover two lines\"", "\"a quoted text\nover two lines\"", tkMultiLineString},
             {"; # a comment after a command", "# a comment after a command", tkSingleLineComment},
         }},
    };
    // Built on the first call and kept until the program ends, so both tests share one table by
    // reference.
    return samples;
}

} // namespace

// Guards the table against falling behind: a scheme added to the program folder without an entry
// in Samples fails here, with the name of its file.
TEST(ShippedSamples, EveryShippedLanguageHasASample)
{
    std::set<std::string> languages;
    for (const TSample& sample : Samples())
        languages.insert(sample.Language);
    // The folder itself is listed, not the definitions, so the check covers what the host would
    // really find there.
    const QStringList files = QDir(hostProgramDir() + "/System/Languages").entryList({"*.syn"}, QDir::Files);
    // The four characters cut off are ".syn": "C++.syn" leaves "C++", which must be spelled
    // exactly as the Language of a sample.
    for (const QString& file : files)
        EXPECT_TRUE(languages.count(file.chopped(4).toStdString())) << file.toStdString();
}

// For each sample the scheme is loaded, the whole text parsed once, and its expectations looked up
// in the result. Wrong kinds or blocks are reported and the run goes on, so one run shows them
// all; a sample or text that cannot be found ends the test, as the table and the samples then no
// longer fit together.
TEST(ShippedSamples, TokenKindsAtChosenPlaces)
{
    for (const TSample& sample : Samples()) {
        // A fresh scheme for each sample, so that nothing of the language before it can linger.
        TSyntaxScheme scheme;
        LoadSchemeFile(scheme, (hostProgramDir() + "/System/Languages/").toStdString() + sample.Language + ".syn");
        QFile file(sourceDir() + "/tests/languages/samples/" + sample.File);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << sample.File;
        // Parsed from the first line even though few places are checked, because the state at any
        // place depends on all lines before it.
        const TParsedText parsed = Parse(scheme, file.readAll().toStdString());
        for (const TExpectation& expectation : sample.Expectations) {
            // Searches from the start of the text, hence the rule that the first occurrence
            // counts.
            const size_t context = parsed.Text.find(expectation.Context);
            ASSERT_NE(context, std::string::npos) << sample.File << ": " << expectation.Context;
            // A view gives the anchor its length for the loops below without copying it.
            const std::string_view anchor = expectation.Anchor;
            const size_t at = parsed.Text.find(anchor, context);
            // Also catches an anchor that is not found at all, since npos is the largest value of
            // its type. With a context of 12 bytes at offset 100, the anchor must begin at 100 to
            // 111; a match further on belongs to some other place in the sample.
            ASSERT_LT(at, context + strlen(expectation.Context)) << sample.File << ": " << anchor;
            std::string kinds;  // of the anchor's bytes, line ends left out
            // Line ends are left out because ParseAll never gives them a kind: the zero byte there
            // would spoil an anchor such as a comment over two lines.
            for (size_t i = at; i < at + anchor.size(); ++i)
                if (parsed.Text[i] != '\n')
                    kinds += parsed.Kinds[i];
            // The expected text is the one character of the wanted kind, repeated for as many
            // bytes as were collected. If that kind had the value 4, an anchor of three bytes
            // would have to read "444", and "454" would show at once that the middle byte is off.
            EXPECT_EQ(KindsText(kinds), std::string(kinds.size(), KindsText(std::string(1, char(expectation.Kind)))[0]))
                << sample.Language << ": \"" << anchor << "\" in \"" << expectation.Context << "\"";
            if (expectation.Block) {
                // The block is checked at one byte, the first of the anchor that is not a line
                // end, whereas the kind above was checked at all of them.
                for (size_t i = at; i < at + anchor.size(); ++i)
                    if (parsed.Text[i] != '\n') {
                        EXPECT_EQ(BlockOfStyle(scheme, uint8_t(parsed.Styles[i])), expectation.Block)
                            << sample.Language << ": \"" << anchor << "\" in \"" << expectation.Context << "\"";
                        // Leaves the loop after that byte, so a wrong block is reported once and
                        // not for each byte of the anchor.
                        break;
                    }
            }
        }
    }
}

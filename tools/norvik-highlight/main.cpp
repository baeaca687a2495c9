// norvik-highlight [--kinds | --html | --bench N] SCHEME FILE  (options anywhere; --help)
// Tokenises FILE with the scheme file SCHEME: --kinds (the default) writes one line per
// line of FILE with one hexadecimal digit per byte, the token kind (0 to c); --html writes
// FILE as highlighted HTML; --bench N tokenises it N times and prints the throughput.
#include "languages/dcSyntaxFile.h"
#include "tools/norvik-highlight/TextHighlighter.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

// Binary mode keeps CR LF as it stands, so the line ranges match the bytes on disk. The result is
// false when the file cannot be opened.
bool ReadFile(const std::string& name, std::string& text)
{
    std::ifstream file(name, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream content;
    // Inserting an empty file sets the fail bit on content, not on file, so an empty FILE still
    // counts as read.
    content << file.rdbuf();
    text = std::move(content).str();
    return !file.bad();
}

// Repetitions is meaningful only in Bench mode and is then at least 1; otherwise it stays 0.
struct TOptions {
    enum { Kinds, Html, Bench } Mode = Kinds;
    long Repetitions = 0;
    std::string Scheme, File;
};

// Options may stand anywhere among the arguments; "--" ends them. Answers the exit code
// when the tool is done without highlighting (help, or a usage error).
std::optional<int> ParseArguments(const QStringList& arguments, TOptions& options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Tokenises FILE with the syntax scheme file SCHEME.");
    const QCommandLineOption help({"h", "help"}, "Shows this help.");
    const QCommandLineOption kinds(
        "kinds", "Writes one line per line of FILE with one hexadecimal digit per byte, the "
                 "token kind (0 to c). The default.");
    const QCommandLineOption html("html", "Writes FILE as highlighted HTML.");
    const QCommandLineOption bench("bench", "Tokenises FILE N times and prints the throughput.", "N");
    parser.addOptions({help, kinds, html, bench});
    parser.addPositionalArgument("SCHEME", "The scheme file (.syn).");
    parser.addPositionalArgument("FILE", "The text to tokenise.");

    // Usage errors go to stderr with the help text and give exit code 2, which keeps them apart
    // from the 1 that main returns for failed reading, loading or writing.
    const auto usage = [&](const QString& error) {
        std::cerr << "norvik-highlight: " << error.toLocal8Bit().constData() << "\n"
                  << parser.helpText().toLocal8Bit().constData();
        return 2;
    };
    // parse reports errors through its result, whereas process would end the program itself, so
    // the exit code stays in this function's hands.
    if (!parser.parse(arguments))
        return usage(parser.errorText());
    // Tested before the mode and file checks, so --help works without SCHEME and FILE.
    if (parser.isSet(help)) {
        std::cout << parser.helpText().toLocal8Bit().constData();
        return 0;
    }
    if (int(parser.isSet(kinds)) + int(parser.isSet(html)) + int(parser.isSet(bench)) > 1)
        return usage("--kinds, --html and --bench exclude each other.");
    if (parser.isSet(html))
        options.Mode = TOptions::Html;
    if (parser.isSet(bench)) {
        options.Mode = TOptions::Bench;
        bool number = false;
        // toLong clears number for text such as "3x" and for values that do not fit a long, so
        // these are refused along with 0 and negative counts.
        options.Repetitions = parser.value(bench).toLong(&number);
        if (!number || options.Repetitions < 1)
            return usage("--bench needs a count of at least 1.");
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        return usage("Expected SCHEME and FILE.");
    // The names are converted to the local 8-bit encoding, as the narrow file stream in ReadFile
    // takes a byte string.
    options.Scheme = files[0].toLocal8Bit().toStdString();
    options.File = files[1].toLocal8Bit().toStdString();
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    // System colours of the HTML page come from the application's palette.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor picks the platform plugin, so the variable has to be set before it. With
    // "offscreen" the tool runs without a display, while a value set by the user is kept.
    QGuiApplication application(argc, argv);
    TOptions options;
    if (const std::optional<int> exitCode = ParseArguments(application.arguments(), options))
        return *exitCode;
    const std::string& schemeName = options.Scheme;
    const std::string& fileName = options.File;
    std::string text;
    if (!ReadFile(fileName, text)) {
        std::cerr << "norvik-highlight: cannot read \"" << fileName << "\"\n";
        return 1;
    }
    dcsyntax::TSyntaxScheme scheme;
    try {
        dcsyntax::LoadSchemeFile(scheme, schemeName);
    } catch (const std::exception& error) {
        std::cerr << "norvik-highlight: cannot load the scheme \"" << schemeName << "\": "
                  << error.what() << "\n";
        return 1;
    }

    dcsyntax::TSyntaxParser parser;
    // Chooses what the colour bytes mean: token kinds for the digits of KindsText, style numbers
    // for the rules and class names of ToHtml. Bench also runs with style numbers.
    parser.SetColourByKind(options.Mode == TOptions::Kinds);
    parser.SetSyntaxScheme(scheme);
    const std::vector<highlight::TTextLine> lines = highlight::SplitLines(text);
    // One byte per byte of text, the size HighlightLines writes in full, line breaks included.
    std::vector<uint8_t> colours(text.size());

    switch (options.Mode) {
    case TOptions::Kinds: {
        highlight::HighlightLines(parser, text, lines, colours.data());
        const std::string kinds = highlight::KindsText(lines, colours.data());
        std::fwrite(kinds.data(), 1, kinds.size(), stdout);
        break;
    }
    case TOptions::Html: {
        highlight::HighlightLines(parser, text, lines, colours.data());
        const std::string html = highlight::ToHtml(parser, fileName, text, lines, colours.data());
        // The length is passed explicitly because zero bytes in FILE reach the page unchanged and
        // would end a C string early.
        std::fwrite(html.data(), 1, html.size(), stdout);
        break;
    }
    case TOptions::Bench: {
        // Reading, loading the scheme, splitting lines and allocating the buffer are done by now,
        // so only HighlightLines is timed.
        const auto start = std::chrono::steady_clock::now();
        // Each pass starts again from state 0 and overwrites the same buffer.
        for (long i = 0; i < options.Repetitions; ++i)
            highlight::HighlightLines(parser, text, lines, colours.data());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A megabyte is 1,000,000 bytes here: 2,000,000 bytes tokenised 50 times in 0.5 seconds
        // print 200.0 MB/s.
        std::printf("%.1f MB/s\n", double(text.size()) * double(options.Repetitions) / seconds / 1e6);
        break;
    }
    }
    // Output is buffered, so a write error such as a full disk may show up only at this flush, and
    // it then turns the exit code into 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

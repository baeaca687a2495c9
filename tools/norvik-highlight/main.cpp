// norvik-highlight [--kinds | --html | --bench N] SCHEME FILE
// Tokenises FILE with the scheme file SCHEME: --kinds (the default) writes one line per
// line of FILE with one hexadecimal digit per byte, the token kind (0 to c); --html writes
// FILE as highlighted HTML; --bench N tokenises it N times and prints the throughput.
#include "languages/dcSyntaxFile.h"
#include "tools/norvik-highlight/TextHighlighter.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

int Usage()
{
    std::cerr << "usage: norvik-highlight [--kinds | --html | --bench N] SCHEME FILE\n";
    return 2;
}

bool ReadFile(const std::string& name, std::string& text)
{
    std::ifstream file(name, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = std::move(content).str();
    return !file.bad();
}

} // namespace

int main(int argc, char** argv)
{
    enum { Kinds, Html, Bench } mode = Kinds;
    long repetitions = 0;
    int arg = 1;
    if (arg < argc && std::string(argv[arg]) == "--kinds") {
        ++arg;
    } else if (arg < argc && std::string(argv[arg]) == "--html") {
        mode = Html;
        ++arg;
    } else if (arg < argc && std::string(argv[arg]) == "--bench") {
        mode = Bench;
        if (++arg >= argc)
            return Usage();
        char* end = nullptr;
        repetitions = std::strtol(argv[arg], &end, 10);
        if (*end != '\0' || repetitions < 1)
            return Usage();
        ++arg;
    }
    if (argc - arg != 2)
        return Usage();
    const std::string schemeName = argv[arg], fileName = argv[arg + 1];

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
    parser.SetColourByKind(mode == Kinds);
    parser.SetSyntaxScheme(scheme);
    const std::vector<highlight::TTextLine> lines = highlight::SplitLines(text);
    std::vector<uint8_t> colours(text.size());

    switch (mode) {
    case Kinds: {
        highlight::HighlightLines(parser, text, lines, colours.data());
        const std::string kinds = highlight::KindsText(lines, colours.data());
        std::fwrite(kinds.data(), 1, kinds.size(), stdout);
        break;
    }
    case Html: {
        // System colours come from the application's palette.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        highlight::HighlightLines(parser, text, lines, colours.data());
        const std::string html = highlight::ToHtml(parser, fileName, text, lines, colours.data());
        std::fwrite(html.data(), 1, html.size(), stdout);
        break;
    }
    case Bench: {
        const auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < repetitions; ++i)
            highlight::HighlightLines(parser, text, lines, colours.data());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%.1f MB/s\n", double(text.size()) * double(repetitions) / seconds / 1e6);
        break;
    }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

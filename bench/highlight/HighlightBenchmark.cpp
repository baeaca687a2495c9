// Highlights sqlite3.c with the shipped C scheme and, in the same run, with QScintilla's
// C++ lexer; prints both throughputs and their ratio, the growth from 1 MB to 100 MB, the
// working memory per byte, and how far the C scheme puts the lexer's classes of bytes in
// the same classes.
//   bench_highlight [--details] [SQLITE3_C [C_SCHEME]]
#include "languages/dcSyntaxFile.h"
#include "tools/norvik-highlight/TextHighlighter.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>
#include <QApplication>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using namespace dcsyntax;

namespace {

const char* const CKeywords =
    "auto break case char const continue default do double else enum extern float for goto "
    "if inline int long register restrict return short signed sizeof static struct switch "
    "typedef union unsigned void volatile while _Alignas _Alignof _Atomic _Bool _Complex "
    "_Generic _Imaginary _Noreturn _Static_assert _Thread_local";

// The C++ lexer with C's keywords as its only keyword list.
class CLexer : public QsciLexerCPP {
public:
    const char* keywords(int set) const override { return set == 1 ? CKeywords : nullptr; }
};

// Scintilla's C lexer styles (SCE_C_*) and the classes compared.
enum Class { Comment, String, Number, Preprocessor, Keyword, Other, ClassCount };
const char* const ClassNames[] = {"comments", "strings+chars", "numbers", "preprocessor",
                                  "keywords"};

Class LexerClass(uint8_t style)
{
    switch (style & 0x3F) {
    case 1: case 2: case 3: case 15: case 17: case 18: case 23: case 24: return Comment;
    case 6: case 7: case 12: case 20: return String;
    case 4: return Number;
    case 9: return Preprocessor;
    case 5: case 16: return Keyword;
    default: return Other;
    }
}

Class KindClass(uint8_t kind)
{
    switch (kind) {
    case tkSingleLineComment: case tkMultiLineComment: case tkFullLineComment: return Comment;
    case tkSingleLineString: case tkMultiLineString: return String;
    case tkInteger: case tkFloat: case tkHex: return Number;
    case tkDirective: return Preprocessor;
    case tkKeyword: return Keyword;
    default: return Other;
    }
}

std::string ReadFile(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + name);
    std::ostringstream content;
    content << file.rdbuf();
    return std::move(content).str();
}

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median of several timed runs.
double MedianSeconds(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(Seconds(work));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A 1 MB sample of the text: ten pieces from evenly spaced places, each cut at line ends,
// so that every megabyte of the copies below holds the same mix of the text.
std::string Sample(const std::string& text)
{
    const size_t pieces = 10, pieceSize = 100000;
    std::string sample;
    for (size_t i = 0; i < pieces; ++i) {
        size_t start = text.size() / pieces * i;
        start = start == 0 ? 0 : text.find('\n', start) + 1;
        size_t end = text.find('\n', start + pieceSize);
        end = end == std::string::npos ? text.size() : end + 1;
        sample.append(text, start, end - start);
    }
    return sample;
}

std::string Copies(const std::string& unit, size_t count)
{
    std::string out;
    out.reserve(unit.size() * count);
    for (size_t i = 0; i < count; ++i)
        out += unit;
    return out;
}

double Mb(size_t bytes) { return double(bytes) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    int arg = 1;
    const bool details = arg < argc && std::string(argv[arg]) == "--details";
    arg += details;
    const std::string textName = arg < argc ? argv[arg++] : NORVIK_SOURCE_DIR "/bench/data/sqlite3.c";
    const std::string schemeName =
        arg < argc ? argv[arg++] : NORVIK_BIN_DIR "/System/Languages/C.syn";

    std::string text;
    TSyntaxScheme scheme;
    try {
        text = ReadFile(textName);
        LoadSchemeFile(scheme, schemeName);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n(get sqlite3.c with bench/fetch-sqlite3.sh)\n", error.what());
        return 1;
    }
    std::printf("text %s: %.2f MB; scheme %s\n", textName.c_str(), Mb(text.size()),
                schemeName.c_str());

    // Ours, and the working memory beyond the text and its colour buffer: the line table,
    // one state per line as the editor keeps it, and the parser with its tables.
    std::vector<uint8_t> colours(text.size());
    const size_t heapBefore = HeapInUse();
    TSyntaxParser parser;
    parser.SetSyntaxScheme(scheme);
    const std::vector<highlight::TTextLine> lines = highlight::SplitLines(text);
    std::vector<uint32_t> lineStates(lines.size());
    highlight::HighlightLines(parser, text, lines, colours.data());
    const size_t workingMemory = HeapInUse() - heapBefore;
    const double ours = MedianSeconds(5, [&] { highlight::HighlightLines(parser, text, lines, colours.data()); });

    // The lexer, styling the whole document.
    QsciScintilla editor;
    CLexer lexer;
    lexer.setFoldAtElse(false);
    lexer.setFoldComments(false);
    lexer.setFoldCompact(false);
    lexer.setFoldPreprocessor(false);
    editor.setFolding(QsciScintilla::NoFoldStyle);
    editor.setLexer(&lexer);
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, uintptr_t(0), text.c_str());
    for (const char* property : {"fold", "lexer.cpp.track.preprocessor", "lexer.cpp.update.preprocessor"})
        editor.SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, property, "0");
    const auto lex = [&] {
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    };
    lex();
    std::vector<double> lexTimes;
    for (int i = 0; i < 5; ++i) {
        editor.SendScintilla(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);
        lexTimes.push_back(Seconds(lex));
    }
    std::sort(lexTimes.begin(), lexTimes.end());
    const double theirs = lexTimes[2];

    std::printf("\nthroughput on one core (median of 5)\n");
    std::printf("  C scheme (TSyntaxParser)   %8.1f MB/s\n", Mb(text.size()) / ours);
    std::printf("  QsciLexerCPP               %8.1f MB/s\n", Mb(text.size()) / theirs);
    std::printf("  ratio                      %8.2f x\n", theirs / ours);
    std::printf("\nworking memory beyond text and colours: %.3f bytes per byte "
                "(lines %zu: line table, line states, parser)\n",
                double(workingMemory + lineStates.size() * sizeof(uint32_t)) / double(text.size()),
                lines.size());

    // Growth with the size of the text: copies of one 1 MB sample.
    std::printf("\ngrowth (copies of a 1 MB sample of the text)\n");
    const std::string unit = Sample(text);
    double firstRate = 0;
    for (size_t count : {1, 10, 100}) {
        const std::string big = Copies(unit, count);
        const std::vector<highlight::TTextLine> bigLines = highlight::SplitLines(big);
        std::vector<uint8_t> bigColours(big.size());
        const double seconds = MedianSeconds(count == 100 ? 3 : 5, [&] {
            highlight::HighlightLines(parser, big, bigLines, bigColours.data());
        });
        const double secondsPerMb = seconds / Mb(big.size());
        if (firstRate == 0)
            firstRate = secondsPerMb;
        std::printf("  %7.2f MB  %8.4f s  %8.1f MB/s  time per MB x%.2f of the first\n",
                    Mb(big.size()), seconds, Mb(big.size()) / seconds, secondsPerMb / firstRate);
    }

    // Class agreement: of the bytes that the lexer puts in a class, the share that the C
    // scheme puts in the same class (line breaks left out: the parser does not see them).
    TSyntaxParser byKind;
    byKind.SetColourByKind(true);
    byKind.SetSyntaxScheme(scheme);
    std::vector<uint8_t> kinds(text.size());
    highlight::HighlightLines(byKind, text, lines, kinds.data());
    std::vector<char> styled(2 * text.size() + 2);
    editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEDTEXT, 0L, long(text.size()), styled.data());

    std::array<size_t, ClassCount> total{}, same{};
    std::array<std::map<uint8_t, size_t>, ClassCount> ourKinds;
    std::array<std::vector<size_t>, ClassCount> examples;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r')
            continue;
        const Class theirClass = LexerClass(uint8_t(styled[2 * i + 1]));
        if (theirClass == Other)
            continue;
        ++total[theirClass];
        if (KindClass(kinds[i]) == theirClass) {
            ++same[theirClass];
        } else {
            ++ourKinds[theirClass][kinds[i]];
            if (examples[theirClass].size() < 5 &&
                (examples[theirClass].empty() || i > examples[theirClass].back() + 200))
                examples[theirClass].push_back(i);
        }
    }
    std::printf("\nclass agreement (bytes of the lexer's class put in the same class)\n");
    for (int c = 0; c < Other; ++c) {
        std::printf("  %-14s %9zu bytes  %7.3f %%", ClassNames[c], total[c],
                    total[c] ? 100.0 * double(same[c]) / double(total[c]) : 100.0);
        if (!ourKinds[c].empty()) {
            std::printf("   others as kinds:");
            for (const auto& [kind, count] : ourKinds[c])
                std::printf(" %x:%zu", kind, count);
        }
        std::printf("\n");
        if (details)
            for (size_t at : examples[c]) {
                const size_t start = text.rfind('\n', at) + 1;
                const size_t end = std::min(text.find('\n', at), start + 100);
                std::printf("      at %zu: %s\n", at - start, text.substr(start, end - start).c_str());
            }
    }
    return 0;
}

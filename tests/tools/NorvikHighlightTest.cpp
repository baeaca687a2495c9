/*
 * Runs the built norvik-highlight program as a child process and compares its exit code and two
 * output streams with fixed expectations; only the line splitting is called directly. Tests that
 * need a source write it into a temporary folder of their own, pass its path to Highlight with the
 * C scheme of the host program folder, and check the TRun that comes back. The expected kinds
 * therefore depend on that scheme's contents as well as on the program.
 */
#include "tools/norvik-highlight/TextHighlighter.h"

#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using highlight::TTextLine;

namespace {

// Plain pairs compare and print in gtest without any operators on TTextLine.
std::vector<std::pair<size_t, size_t>> Spans(const std::vector<TTextLine>& lines)
{
    std::vector<std::pair<size_t, size_t>> spans;
    for (const TTextLine& line : lines)
        spans.emplace_back(line.Start, line.Length);
    return spans;
}

struct TRun {
    int exitCode;
    QByteArray out, err;
};

// Blocks for at most 30 seconds. A crash becomes -1, which matches none of the codes 0, 1 and 2
// that the tests expect.
TRun Highlight(const QStringList& arguments)
{
    QProcess process;
    process.start(hostProgramDir() + "/norvik-highlight", arguments);
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

QString CScheme() { return hostProgramDir() + "/System/Languages/C.syn"; }

// The file is not opened in text mode, so a \r\n in a test reaches the program as two bytes. It
// closes, and so is flushed, on return, before the program starts.
QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

} // namespace

TEST(NorvikHighlight, LinesEndWithAnyLineBreak)
{
    using Spans_ = std::vector<std::pair<size_t, size_t>>;
    EXPECT_EQ(Spans(highlight::SplitLines("")), Spans_{});
    // The \r\n at offsets 2 and 3 counts as one break, so the second line starts at 4 with no
    // empty line between; the lone \r at 9 ends a line too.
    EXPECT_EQ(Spans(highlight::SplitLines("ab\r\ncd\nef\rg")),
              (Spans_{{0, 2}, {4, 2}, {7, 2}, {10, 1}}));
    // The break at 1 ends "a" and the one at 2 ends an empty line; nothing follows the last break,
    // so no third line starts at 3.
    EXPECT_EQ(Spans(highlight::SplitLines("a\n\n")), (Spans_{{0, 1}, {2, 0}}));
}

TEST(NorvikHighlight, KindsPerByteOfEveryLine)
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "t.c", "#include <x.h>\r\nint a = 0x1F; /* c\n d */ \"s\"\n");
    const TRun run = Highlight({"--kinds", CScheme(), file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // One character per byte, line breaks left out: 0x1F gives 9999, and the first line has 14
    // characters for its 14 bytes without \r. The comment opened on the second line carries over,
    // so the third starts with five 2s before the space and the string.
    EXPECT_EQ(run.out.toStdString(), "33333333333333\n"
                                     "bbb0a0c09999c02222\n"
                                     "222220555\n");
}

TEST(NorvikHighlight, OptionsStandAnywhere)
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "t.c", "int x;\n");
    const std::string kinds = "bbb0ac\n";
    // The last list has no --kinds yet expects the same text, which makes kinds the default
    // output.
    for (const QStringList& arguments : {QStringList{CScheme(), file, "--kinds"},
                                         QStringList{CScheme(), "--kinds", file},
                                         QStringList{"--", CScheme(), file}}) {
        const TRun run = Highlight(arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString() << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), kinds) << arguments.join(' ').toStdString();
    }
    const TRun bench = Highlight({CScheme(), file, "--bench", "2"});
    EXPECT_EQ(bench.exitCode, 0) << bench.err.toStdString();
    EXPECT_TRUE(bench.out.endsWith(" MB/s\n")) << bench.out.toStdString();
}

TEST(NorvikHighlight, HelpDescribesTheOptions)
{
    const TRun run = Highlight({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    const std::string help = run.out.toStdString();
    for (const char* option : {"--kinds", "--html", "--bench", "SCHEME", "FILE"})
        EXPECT_NE(help.find(option), std::string::npos) << option << " in " << help;
}

TEST(NorvikHighlight, HtmlCarriesTheStylesAndEscapesTheText)
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "t.c", "int a<b; // x & y\n");
    const TRun run = Highlight({"--html", CScheme(), file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::string html = run.out.toStdString();
    EXPECT_NE(html.find("<pre>"), std::string::npos);
    EXPECT_NE(html.find("&lt;"), std::string::npos);
    // The closing tag right after the text shows that escaping the ampersand does not split the
    // comment's span.
    EXPECT_NE(html.find("// x &amp; y</span>"), std::string::npos);
    EXPECT_NE(html.find("font-weight: bold"), std::string::npos);  // C's keywords are bold
}

TEST(NorvikHighlight, BenchPrintsAThroughput)
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "t.c", "int main(void) { return 0; }\n");
    const TRun run = Highlight({"--bench", "3", CScheme(), file});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.endsWith(" MB/s\n")) << run.out.toStdString();
}

TEST(NorvikHighlight, ErrorsGoToStandardErrorWithAFailingExit)
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "t.c", "int x;\n");
    const QString bad = WriteFile(dir, "bad.syn", "not a scheme\n");
    // Exit code 1 stands for a file that is missing or a scheme that does not load, 2 for a
    // command line that is wrong in itself: a zero or absent count, an unknown option, two output
    // modes, or too many or too few paths.
    const struct {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {{CScheme(), dir.filePath("missing.c")}, 1},
        {{dir.filePath("missing.syn"), file}, 1},
        {{bad, file}, 1},
        {{"--bench", "0", CScheme(), file}, 2},
        {{"--frobnicate", CScheme(), file}, 2},
        {{CScheme(), file, "--bench"}, 2},
        {{"--html", "--kinds", CScheme(), file}, 2},
        {{CScheme(), file, file}, 2},
        {{CScheme()}, 2},
    };
    for (const auto& c : cases) {
        const TRun run = Highlight(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(run.err.isEmpty());
    }
}

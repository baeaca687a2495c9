// Measures the editor control against a plain QsciScintilla with QsciLexerCPP on the same
// bytes, in the same run, and prints ratios:
//   open:   from the bytes in memory to the first drawn screen, and peak memory
//           (each editor in a child process of its own);
//   typing: a character and a comment opener typed at the top, until drawn again, for a
//           1 MB and a 100 MB text;
//   search: every line holding a word, against grep -n on the file.
// Usage: memo_bench [sqlite3.c]  (default bench/data/sqlite3.c)
#include "languages/dcSyntaxFile.h"
#include "languages/dcSyntaxParser.h"
#include "platform/memo/DCMemo.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QFile>
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

using namespace bench;

// An editor under test: the control with the shipped C scheme, or the plain peer.
class TEditor {
public:
    virtual ~TEditor() = default;
    virtual void Load(const std::string& bytes) = 0;
    virtual void TypeAtTop(const std::string& text) = 0;
    virtual void Undo() = 0;
    virtual QWidget* Widget() = 0;
    void Draw() { Widget()->grab(); }
};

class TMemoEditorUnderTest : public TEditor {
public:
    TMemoEditorUnderTest()
    {
        dcsyntax::TSyntaxScheme scheme;
        dcsyntax::LoadSchemeFile(scheme, std::string(NORVIK_SOURCE_DIR) + "/data/System/Languages/C.syn");
        FParser.SetSyntaxScheme(scheme);
        FView.SetMemoSource(&FSource);
        FView.SetOptions(FView.Options() | memo::moLineNumbers);
        FSource.SetSyntaxParser(&FParser);
        FView.resize(1000, 800);
        FView.show();
    }
    void Load(const std::string& bytes) override { FSource.LoadFromBytes(bytes); }
    void TypeAtTop(const std::string& text) override
    {
        FSource.SetCaretPos({0, 0});
        for (char c : text)
            FSource.InsertChar(std::string(1, c));
    }
    void Undo() override { FSource.Undo(); }
    QWidget* Widget() override { return &FView; }

private:
    dcsyntax::TSyntaxParser FParser;
    memo::TMemoSource FSource;
    memo::TDCMemo FView;
};

class TPlainEditor : public TEditor {
public:
    void Load(const std::string& bytes) override { FPeer.Load(bytes, true); }
    void TypeAtTop(const std::string& text) override { FPeer.TypeAtTop(text); }
    void Undo() override { FPeer.Undo(); }
    QWidget* Widget() override { return &FPeer.Editor(); }

private:
    TPlainPeer FPeer;
};

std::unique_ptr<TEditor> MakeEditor(const std::string& kind)
{
    if (kind == "memo")
        return std::make_unique<TMemoEditorUnderTest>();
    return std::make_unique<TPlainEditor>();
}

// Child: open the file in one editor; prints seconds and the peak memory above the
// baseline taken after reading the file.
int RunOpen(const std::string& kind, const std::string& file)
{
    const std::string bytes = ReadFile(file);
    std::unique_ptr<TEditor> editor = MakeEditor(kind);
    editor->Draw();
    const long baseline = PeakKilobytes();
    const Clock::time_point start = Clock::now();
    editor->Load(bytes);
    editor->Draw();
    const double seconds = Seconds(start);
    std::printf("%f %ld %ld\n", seconds, PeakKilobytes() - baseline, PeakKilobytes());
    return 0;
}

// Child: the mean time of typing the text at the top and drawing, then undoing it.
int RunTyping(const std::string& kind, const std::string& file, const std::string& text)
{
    const std::string bytes = ReadFile(file);
    std::unique_ptr<TEditor> editor = MakeEditor(kind);
    editor->Load(bytes);
    editor->Draw();
    constexpr int rounds = 30;
    double total = 0;
    for (int i = 0; i < rounds; ++i) {
        const Clock::time_point start = Clock::now();
        editor->TypeAtTop(text);
        editor->Draw();
        total += Seconds(start);
        editor->Undo();
        editor->Draw();
    }
    std::printf("%f\n", total / rounds);
    return 0;
}



double MeasureTyping(const std::string& kind, const std::string& file, const std::string& text)
{
    std::istringstream out(RunChild({"--type", QString::fromStdString(kind), QString::fromStdString(file),
                                     QString::fromStdString(text)}));
    double seconds = 0;
    out >> seconds;
    return seconds;
}

// The line search as the search panel runs it, against grep -n.
void MeasureLineSearch(const std::string& file, const std::string& word)
{
    memo::TMemoSource source;
    source.LoadFromBytes(ReadFile(file));
    memo::TSearchOptions options;
    options.TextToFind = word;
    options.CaseSensitive = true;
    double best = 1e9, bestGrep = 1e9, bestBlind = 1e9, bestGrepBlind = 1e9;
    size_t lines = 0;
    for (int round = 0; round < 3; ++round) {
        for (const bool caseSensitive : {true, false}) {
            options.CaseSensitive = caseSensitive;
            const Clock::time_point start = Clock::now();
            lines = 0;
            memo::TPoint position{0, 0};
            while (source.FindFrom(options, position)) {
                ++lines;
                position = {0, position.Y + 1};
            }
            double& target = caseSensitive ? best : bestBlind;
            target = std::min(target, Seconds(start));
            const Clock::time_point grepStart = Clock::now();
            const std::string command = std::string("grep -n ") + (caseSensitive ? "" : "-i ") + "'" + word + "' '" + file
                + "' > '" + file + ".grep'";  // not /dev/null: grep stops at the first match there
            if (std::system(command.c_str()) < 0)
                std::cerr << "grep failed\n";
            double& grepTarget = caseSensitive ? bestGrep : bestGrepBlind;
            grepTarget = std::min(grepTarget, Seconds(grepStart));
        }
    }
    std::printf("line search '%s' (%zu lines): %.3f s, grep -n %.3f s, ratio %.2f; ignoring case %.3f s, "
                "grep -in %.3f s, ratio %.2f\n",
                word.c_str(), lines, best, bestGrep, best / bestGrep, bestBlind, bestGrepBlind, bestBlind / bestGrepBlind);
}

// A text of about `size` bytes: the C source repeated, or its start cut at a line break.
std::string MakeFile(const std::string& source, size_t size, const std::string& name)
{
    const std::string bytes = ReadFile(source);
    std::string text;
    while (text.size() + bytes.size() <= size)
        text += bytes;
    if (text.size() < size) {
        const size_t cut = bytes.rfind('\n', size - text.size());
        text += bytes.substr(0, cut == std::string::npos ? 0 : cut + 1);
    }
    std::ofstream(name, std::ios::binary) << text;
    return name;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() >= 4 && arguments[1] == "--open")
        return RunOpen(arguments[2].toStdString(), arguments[3].toStdString());
    if (arguments.size() >= 5 && arguments[1] == "--type")
        return RunTyping(arguments[2].toStdString(), arguments[3].toStdString(), arguments[4].toStdString());

    const std::string source = arguments.size() >= 2 ? arguments[1].toStdString()
                                                     : std::string(NORVIK_SOURCE_DIR) + "/bench/data/sqlite3.c";
    if (!QFile::exists(QString::fromStdString(source))) {
        std::cerr << source << " is missing; run bench/fetch-sqlite3.sh\n";
        return 1;
    }
    const std::string folder = std::string(NORVIK_SOURCE_DIR) + "/bench/data/";
    const std::string big = MakeFile(source, 100u << 20, folder + "memo-100mb.c");
    const std::string small = MakeFile(source, 1u << 20, folder + "memo-1mb.c");

    const TOpenResult memo = MeasureOpen("memo", big), plain = MeasureOpen("plain", big);
    std::printf("open 100 MB to first draw: control %.3f s, plain %.3f s, ratio %.2f\n", memo.Seconds, plain.Seconds,
                memo.Seconds / plain.Seconds);
    std::printf("peak memory: control %ld MB (%ld MB above the loaded bytes), plain %ld MB (%ld MB), ratio %.2f "
                "(%.2f above the bytes)\n",
                memo.Peak >> 10, memo.PeakDelta >> 10, plain.Peak >> 10, plain.PeakDelta >> 10,
                double(memo.Peak) / double(plain.Peak), double(memo.PeakDelta) / double(plain.PeakDelta));
    for (const std::string& file : {small, big})
        for (const std::string text : {"x", "/*"}) {
            const double control = MeasureTyping("memo", file, text), peer = MeasureTyping("plain", file, text);
            std::printf("typing '%s' at the top of %s: control %.2f ms, plain %.2f ms, ratio %.2f\n", text.c_str(),
                        file == big ? "100 MB" : "1 MB", control * 1e3, peer * 1e3, control / peer);
        }
    MeasureLineSearch(big, "sqlite3VdbeMemRelease");
    return 0;
}

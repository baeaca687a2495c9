// Measures the editor control against a plain QsciScintilla with QsciLexerCPP on the same
// bytes, in the same run, and prints ratios (control / plain; below 1 is better for times
// and memory, above 1 for speeds). Every measure runs in a child process of its own:
//   open:    from the file to the first drawn screen, and peak memory, for the 100 MB
//            text (eleven copies of sqlite3.c) and a 1 GB text: the control reads it
//            through a stream as the text window does, the plain editor whole, as a plain
//            program does;
//   styling: the whole 100 MB text styled after the load, and again with folding on (the
//            control with the shipped C fold rules, the plain editor with its lexer's);
//   end:     going to the end (Ctrl+End) and drawing it, from the first screen;
//   fold:    folding all regions of the 100 MB text and drawing, from the first screen;
//   typing:  a character and a comment opener typed at the top, and a character at the
//            end, until drawn again; and a character at the top with folding on against
//            the control without, taking turns;
//   marks:   clearing the breakpoint style of every line of the 100 MB text one line at a
//            time, and setting it on 10,000 lines, against plain markers;
//   search:  every line holding a word, against grep -n on the file.
// The plain editor loads as a plain program would: undo collection off during the load.
// Usage: memo_bench [sqlite3.c]  (default bench/data/sqlite3.c; bench/fetch-sqlite3.sh gets it).
// The texts are written into the build folder's bench scratch folder.
#include "languages/FoldRulesFile.h"
#include "languages/dcSyntaxFile.h"
#include "languages/dcSyntaxParser.h"
#include "platform/memo/DCMemo.h"
#include "platform/streaming/Stream.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

using namespace bench;
using Sci = QsciScintillaBase;

// The peak starts again from the present resident memory.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A file read as a stream, as the text window reads through the host's file streams.
class TFileStream : public streaming::TStream {
public:
    explicit TFileStream(const std::string& name) : FFile(QString::fromStdString(name)) { FFile.open(QIODevice::ReadOnly); }
    int32_t Read(void* buffer, int32_t count) override { return int32_t(FFile.read(static_cast<char*>(buffer), count)); }
    int32_t Write(const void*, int32_t) override { return -1; }
    int64_t Seek(int64_t offset, streaming::TSeekOrigin origin) override
    {
        const int64_t base = origin == streaming::soBeginning ? 0 : origin == streaming::soCurrent ? FFile.pos() : FFile.size();
        return FFile.seek(base + offset) ? base + offset : -1;
    }
    void SetSize(int64_t) override {}

private:
    QFile FFile;
};

constexpr int BreakpointStyle = 1;  // the first text style of the view: "BreakPoint"
constexpr int PlainBreakpointMarker = 16;

// An editor under test: the control with the shipped C scheme, or the plain peer.
class TEditor {
public:
    virtual ~TEditor() = default;
    virtual void Load(const std::string& bytes) = 0;
    virtual void Open(const std::string& file) = 0;  // from the file, as the program reads it
    virtual void StyleAll() = 0;
    virtual void FoldAll() = 0;
    virtual void TypeAt(TPlace place, const std::string& text) = 0;
    virtual void Undo() = 0;
    virtual void SetMark(int32_t line) = 0;
    virtual void ClearMark(int32_t line) = 0;
    virtual int32_t LineCount() = 0;
    virtual QWidget* Widget() = 0;
    virtual QWidget* KeyTarget() = 0;
    void Draw() { Widget()->grab(); }
    void PressCtrlEnd()
    {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::sendEvent(KeyTarget(), &event);
    }
};

class TMemoEditorUnderTest : public TEditor {
public:
    explicit TMemoEditorUnderTest(bool folding = false)
    {
        dcsyntax::TSyntaxScheme scheme;
        dcsyntax::LoadSchemeFile(scheme, std::string(NORVIK_SOURCE_DIR) + "/data/System/Languages/C.syn");
        FParser.SetSyntaxScheme(scheme);
        if (folding) {
            const memo::TFoldRules rules = languages::LoadFoldRules(
                std::string(NORVIK_SOURCE_DIR) + "/data/System/Languages/C.fold", scheme, nullptr);
            FSource.SetFoldRules(&rules);
        }
        FView.SetMemoSource(&FSource);
        FView.SetOptions(FView.Options() | memo::moLineNumbers);
        FSource.SetSyntaxParser(&FParser);
        FView.resize(1000, 800);
        FView.show();
    }
    void Load(const std::string& bytes) override { FSource.LoadFromBytes(bytes); }
    void Open(const std::string& file) override
    {
        TFileStream stream(file);
        FSource.LoadFromStream(stream);
    }
    void StyleAll() override { FSource.LineState(FSource.LineCount() - 1); }
    void FoldAll() override { FView.FoldAll(true); }
    void TypeAt(TPlace place, const std::string& text) override
    {
        FSource.SetCaretPos(place == TPlace::Top ? memo::TPoint{0, 0} : memo::TPoint{0, FSource.LineCount() - 1});
        for (char c : text)
            FSource.InsertChar(std::string(1, c));
    }
    void Undo() override { FSource.Undo(); }
    void SetMark(int32_t line) override { FSource.SetLineStyle(line, BreakpointStyle); }
    void ClearMark(int32_t line) override { FSource.SetLineStyle(line, 0); }
    int32_t LineCount() override { return FSource.LineCount(); }
    QWidget* Widget() override { return &FView; }
    QWidget* KeyTarget() override { return FView.Editor(); }

private:
    dcsyntax::TSyntaxParser FParser;
    memo::TMemoSource FSource;
    memo::TDCMemo FView;
};

class TPlainEditor : public TEditor {
public:
    explicit TPlainEditor(bool folding = false)
    {
        Editor().markerDefine(QsciScintilla::Background, PlainBreakpointMarker);
        if (folding)
            Editor().setFolding(QsciScintilla::BoxedTreeFoldStyle);
    }
    void Load(const std::string& bytes) override { FPeer.Load(bytes, false); }  // as a plain program loads
    void Open(const std::string& file) override
    {
        QFile in(QString::fromStdString(file));
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        FPeer.Load(std::string_view(bytes.constData(), std::size_t(bytes.size())), false);
    }
    void StyleAll() override { Editor().SendScintilla(Sci::SCI_COLOURISE, 0ul, -1l); }
    void FoldAll() override { Editor().SendScintilla(Sci::SCI_FOLDALL, Sci::SC_FOLDACTION_CONTRACT); }
    void TypeAt(TPlace place, const std::string& text) override { FPeer.TypeAt(place, text); }
    void Undo() override { FPeer.Undo(); }
    void SetMark(int32_t line) override { Editor().SendScintilla(Sci::SCI_MARKERADD, line, PlainBreakpointMarker); }
    void ClearMark(int32_t line) override { Editor().SendScintilla(Sci::SCI_MARKERDELETE, line, PlainBreakpointMarker); }
    int32_t LineCount() override { return int32_t(Editor().SendScintilla(Sci::SCI_GETLINECOUNT)); }
    QWidget* Widget() override { return &Editor(); }
    QWidget* KeyTarget() override { return &Editor(); }

private:
    QsciScintilla& Editor() { return FPeer.Editor(); }
    TPlainPeer FPeer;
};

std::unique_ptr<TEditor> MakeEditor(const std::string& kind)
{
    const bool folding = kind.ends_with("-folding");
    if (kind.starts_with("memo"))
        return std::make_unique<TMemoEditorUnderTest>(folding);
    return std::make_unique<TPlainEditor>(folding);
}

// ---- children: each prints its figures on one line ------------------------------------

// Seconds from the file to the first drawn screen, the peak memory above what the process
// held before the load (the bytes read included), and the whole peak.
int RunOpen(TEditor& editor, const std::string& file)
{
    editor.Draw();
    ResetPeak();
    const long baseline = ResidentKilobytes();
    const Clock::time_point start = Clock::now();
    editor.Open(file);
    editor.Draw();
    const double seconds = Seconds(start);
    std::printf("%f %ld %ld\n", seconds, PeakKilobytes() - baseline, PeakKilobytes());
    return 0;
}

int RunStyle(TEditor& editor, const std::string& file)
{
    editor.Load(ReadFile(file));
    const Clock::time_point start = Clock::now();
    editor.StyleAll();
    std::printf("%f\n", Seconds(start));
    return 0;
}

// Seconds of a step taken from the first screen, until drawn again.
int RunFromFirstScreen(TEditor& editor, const std::string& file, void (TEditor::*step)())
{
    editor.Load(ReadFile(file));
    editor.Draw();
    const Clock::time_point start = Clock::now();
    (editor.*step)();
    editor.Draw();
    std::printf("%f\n", Seconds(start));
    return 0;
}

// The mean time of typing the text at its place and drawing, then undoing it, once the
// place is on screen.
int RunTyping(TEditor& editor, const std::string& file, TPlace place, const std::string& text)
{
    editor.Load(ReadFile(file));
    editor.TypeAt(place, "");
    editor.Draw();
    constexpr int rounds = 30;
    double total = 0;
    for (int i = 0; i < rounds; ++i) {
        const Clock::time_point start = Clock::now();
        editor.TypeAt(place, text);
        editor.Draw();
        total += Seconds(start);
        editor.Undo();
        editor.Draw();
    }
    std::printf("%f\n", total / rounds);
    return 0;
}

// Seconds to set 10,000 marks spread over the text, then to clear the mark of every line.
int RunMarks(TEditor& editor, const std::string& file)
{
    editor.Load(ReadFile(file));
    editor.Draw();
    const int32_t lines = editor.LineCount();
    constexpr int32_t marks = 10000;
    Clock::time_point start = Clock::now();
    for (int32_t i = 0; i < marks; ++i)
        editor.SetMark(int32_t(int64_t(i) * lines / marks));
    editor.Draw();
    const double set = Seconds(start);
    start = Clock::now();
    for (int32_t line = 0; line < lines; ++line)
        editor.ClearMark(line);
    editor.Draw();
    std::printf("%f %f\n", set, Seconds(start));
    return 0;
}

// ---- the parent ---------------------------------------------------------------------------

QStringList Arguments(const std::string& what, const std::string& kind, const std::string& file)
{
    return {QString::fromStdString(what), QString::fromStdString(kind), QString::fromStdString(file)};
}

// The best of three runs of a child that prints one figure.
double MeasureBest(const QStringList& arguments)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        double seconds = 0;
        std::istringstream(RunChild(arguments)) >> seconds;
        best = std::min(best, seconds);
    }
    return best;
}

// The line search as the search panel runs it, against grep -n.
void MeasureLineSearch(const std::string& file, const std::string& word, const std::string& scratch)
{
    memo::TMemoSource source;
    source.LoadFromBytes(ReadFile(file));
    memo::TSearchOptions options;
    options.TextToFind = word;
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
                + "' > '" + scratch + "grep.out'";  // not /dev/null: grep stops at the first match there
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

// A text of copies of the source, as many as reach the size, or the source's start cut at
// a line break when the size is below one copy.
std::string MakeFile(const std::string& bytes, size_t copies, size_t size, const std::string& name)
{
    std::ofstream out(name, std::ios::binary);
    for (size_t i = 0; i < copies; ++i)
        out << bytes;
    if (copies == 0) {
        const size_t cut = bytes.rfind('\n', size);
        out << bytes.substr(0, cut == std::string::npos ? 0 : cut + 1);
    }
    return name;
}

void PrintRatio(const char* what, double control, double plain, const char* unit = "s")
{
    std::printf("%s: control %.3f %s, plain %.3f %s, ratio %.2f\n", what, control, unit, plain, unit, control / plain);
}

void PrintOpen(const char* what, const TOpenResult& memo, const TOpenResult& plain, double megabytes)
{
    PrintRatio(what, memo.Seconds, plain.Seconds);
    std::printf("  peak memory: control %ld MB (%ld MB above the process before the load), plain %ld MB (%ld MB); "
                "ratio %.2f (%.2f above); bytes of peak per byte of text: control %.2f, plain %.2f\n",
                memo.Peak >> 10, memo.PeakDelta >> 10, plain.Peak >> 10, plain.PeakDelta >> 10,
                double(memo.Peak) / double(plain.Peak), double(memo.PeakDelta) / double(plain.PeakDelta),
                double(memo.Peak) / 1024 / megabytes, double(plain.Peak) / 1024 / megabytes);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() >= 4 && arguments[1].startsWith("--")) {
        const std::string what = arguments[1].toStdString(), file = arguments[3].toStdString();
        std::unique_ptr<TEditor> editor = MakeEditor(arguments[2].toStdString());
        if (what == "--open")
            return RunOpen(*editor, file);
        if (what == "--styling")
            return RunStyle(*editor, file);
        if (what == "--end")
            return RunFromFirstScreen(*editor, file, &TEditor::PressCtrlEnd);
        if (what == "--fold")
            return RunFromFirstScreen(*editor, file, &TEditor::FoldAll);
        if (what == "--marks")
            return RunMarks(*editor, file);
        if (what == "--type" && arguments.size() >= 6)
            return RunTyping(*editor, file, arguments[4] == "end" ? TPlace::End : TPlace::Top,
                             arguments[5].toStdString());
        return 2;
    }

    const std::string source = arguments.size() >= 2 ? arguments[1].toStdString()
                                                     : std::string(NORVIK_SOURCE_DIR) + "/bench/data/sqlite3.c";
    if (!QFile::exists(QString::fromStdString(source))) {
        std::cerr << source << " is missing; run bench/fetch-sqlite3.sh\n";
        return 1;
    }
    const std::string scratch = std::string(NORVIK_BENCH_SCRATCH_DIR) + "/";
    QDir().mkpath(QString::fromStdString(scratch));
    const std::string bytes = ReadFile(source);
    const std::string big = MakeFile(bytes, 11, 0, scratch + "memo-100mb.c");
    const std::string small = MakeFile(bytes, 0, 1u << 20, scratch + "memo-1mb.c");
    const double bigMegabytes = double(QFileInfo(QString::fromStdString(big)).size()) / (1 << 20);
    std::printf("texts: %.1f MB (eleven copies of %s), 1 MB\n", bigMegabytes, source.c_str());

    PrintOpen("open 100 MB from its file to first draw", MeasureOpen("memo", big), MeasureOpen("plain", big), bigMegabytes);
    const double styleMemo = MeasureBest(Arguments("--styling", "memo", big)),
                 stylePlain = MeasureBest(Arguments("--styling", "plain", big));
    std::printf("styling the whole 100 MB: control %.3f s (%.0f MB/s), plain %.3f s (%.0f MB/s), speed ratio %.2f\n",
                styleMemo, bigMegabytes / styleMemo, stylePlain, bigMegabytes / stylePlain, stylePlain / styleMemo);
    const double foldMemo = MeasureBest(Arguments("--styling", "memo-folding", big)),
                 foldPlain = MeasureBest(Arguments("--styling", "plain-folding", big));
    std::printf("styling the whole 100 MB with folding: control %.3f s (%.0f MB/s), speed ratio %.2f to the plain "
                "editor without folding, %.2f to the plain editor folding (%.3f s)\n",
                foldMemo, bigMegabytes / foldMemo, stylePlain / foldMemo, foldPlain / foldMemo, foldPlain);
    PrintRatio("fold all of 100 MB from the first screen and draw", MeasureBest(Arguments("--fold", "memo-folding", big)),
               MeasureBest(Arguments("--fold", "plain-folding", big)));
    PrintRatio("Ctrl+End on 100 MB and draw", MeasureBest(Arguments("--end", "memo", big)),
               MeasureBest(Arguments("--end", "plain", big)));
    auto measureTyping = [](const std::string& file, const char* place, const std::string& text, const char* row) {
        QStringList memoArguments = Arguments("--type", "memo", file), plainArguments = Arguments("--type", "plain", file);
        memoArguments << place << QString::fromStdString(text);
        plainArguments << place << QString::fromStdString(text);
        double control = 0, peer = 0;
        std::istringstream(RunChild(memoArguments)) >> control;
        std::istringstream(RunChild(plainArguments)) >> peer;
        std::printf("typing '%s' at the %s of %s: control %.2f ms, plain %.2f ms, ratio %.2f\n", text.c_str(), place,
                    row, control * 1e3, peer * 1e3, control / peer);
    };
    for (const std::string& file : {small, big})
        for (const std::string text : {"x", "/*"})
            measureTyping(file, "top", text, file == big ? "100 MB" : "1 MB");
    measureTyping(big, "end", "x", "100 MB");
    {
        std::vector<double> folding, plainControl;
        for (int round = 0; round < 5; ++round)
            for (const char* kind : {"memo-folding", "memo"}) {
                double seconds = 0;
                std::istringstream(RunChild(QStringList{"--type", kind, QString::fromStdString(big), "top", "x"})) >> seconds;
                (std::string(kind) == "memo" ? plainControl : folding).push_back(seconds);
            }
        std::sort(folding.begin(), folding.end());
        std::sort(plainControl.begin(), plainControl.end());
        std::printf("typing 'x' at the top of 100 MB with folding (middle of five turns): control folding %.2f ms, "
                    "without %.2f ms, ratio %.2f\n",
                    folding[2] * 1e3, plainControl[2] * 1e3, folding[2] / plainControl[2]);
    }
    double setMemo = 0, clearMemo = 0, setPlain = 0, clearPlain = 0;
    std::istringstream(RunChild(Arguments("--marks", "memo", big))) >> setMemo >> clearMemo;
    std::istringstream(RunChild(Arguments("--marks", "plain", big))) >> setPlain >> clearPlain;
    PrintRatio("setting 10,000 breakpoint marks on 100 MB", setMemo, setPlain);
    PrintRatio("clearing the breakpoint of every line of 100 MB, line by line", clearMemo, clearPlain);
    MeasureLineSearch(big, "sqlite3VdbeMemRelease", scratch);

    const std::string huge = MakeFile(bytes, 106, 0, scratch + "memo-1gb.c");
    const double hugeMegabytes = double(QFileInfo(QString::fromStdString(huge)).size()) / (1 << 20);
    auto openOnce = [&](const std::string& kind) {
        TOpenResult result;
        std::istringstream(RunChild(Arguments("--open", kind, huge))) >> result.Seconds >> result.PeakDelta >> result.Peak;
        return result;
    };
    PrintOpen("open 1 GB from its file to first draw", openOnce("memo"), openOnce("plain"), hugeMegabytes);
    for (const std::string& file : {big, small, huge, scratch + "grep.out"})
        QFile::remove(QString::fromStdString(file));
    return 0;
}

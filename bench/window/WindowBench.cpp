// Measures the text window against a plain QsciScintilla with QsciLexerCPP on the same
// file, in the same run, and prints ratios:
//   open:   the window's LoadFile of a C file up to the first drawn screen, against the
//           plain editor reading the same bytes (undo collection off) and drawing them,
//           with the peak memory of each (each editor in a child process of its own);
//   typing: a character typed at the top with a breakpoint and an error line set, until
//           drawn again, for a 1 MB and the 100 MB file, against the plain editor with two
//           markers on the same lines; on the 100 MB file also at the top and at the end of
//           a modified text, with the recovery journal recording and with it detached;
//   marks:  setting 10,000 breakpoints over the 100 MB file and clearing every breakpoint
//           of it, in seconds (their budget is well under a second each);
//   long line: a 20 MB file of one line of minified C, opened up to the first drawn screen,
//           then the keys End, Home, End and a typed character, each sent to the editor as
//           a key press and followed by the events it queued and a drawing; with the peak
//           memory of each editor above its drawn empty self.
// Usage: window_bench [sqlite3.c | --long-line]  (default bench/data/sqlite3.c;
// bench/fetch-sqlite3.sh puts it there; --long-line runs only the long-line rows). The
// 100 MB file is eleven copies of it.
#include "editor_window/Editor1.h"
#include "editor_window/TextEditorControls.h"
#include "host/core/Host.h"
#include "host_runtime/HostClient.h"
#include "host_runtime/VirtualFileSystem.h"
#include "preferences/EditorPreferences.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

using namespace bench;

constexpr int BreakpointLine = 3, ErrorLine = 8;

class TEditor {
public:
    virtual ~TEditor() = default;
    virtual void Open(const std::string& file) = 0;
    virtual void SetMarks() = 0;
    virtual void TypeAt(TPlace place, char c) = 0;
    virtual void Undo() = 0;
    virtual QWidget* Widget() = 0;
    // The widget that takes key presses.
    virtual QWidget* KeyTarget() = 0;
    void Draw() { Widget()->grab(); }
};

// The text window as the document uses it: prepared for the file, then loading it.
class TWindowUnderTest : public TEditor {
public:
    explicit TWindowUnderTest(bool journal = true)
    {
        rt::StartUpHostClient();
        rt::StartUpVirtualFileSystem();
        preferences::CreateSharedPreferences();
        preferences::SharedPreferences().ShowLineNumbers = true;
        FWindow = TTextWindow::Create(nullptr, nullptr);
        if (!journal)
            FWindow->Source().SetTextWatcher(nullptr);
        FWindow->resize(1000, 800);
        FWindow->show();
    }
    ~TWindowUnderTest() override
    {
        FWindow.reset();
        preferences::FreeSharedPreferences();
    }
    void Open(const std::string& file) override { FWindow->LoadFile(file); }
    void SetMarks() override
    {
        FWindow->View().SetBreakpoint(BreakpointLine);
        FWindow->View().SetErrorLine(ErrorLine);
    }
    void TypeAt(TPlace place, char c) override
    {
        FWindow->Source().MoveCaret(place == TPlace::Top ? memo::TMovement::DocumentStart : memo::TMovement::DocumentEnd);
        FWindow->Source().InsertChar(std::string(1, c));
    }
    void Undo() override { FWindow->Source().Undo(); }
    QWidget* Widget() override { return FWindow.get(); }
    QWidget* KeyTarget() override { return FWindow->View().Editor(); }
    TTextWindow& Window() { return *FWindow; }

private:
    host::THost FHost;
    std::unique_ptr<TTextWindow> FWindow;
};

class TPlainEditor : public TEditor {
public:
    TPlainEditor()
    {
        QsciScintilla& editor = FPeer.Editor();
        editor.markerDefine(QsciScintilla::Background, 1);
        editor.setMarkerBackgroundColor(Qt::red, 1);
        editor.markerDefine(QsciScintilla::Background, 2);
        editor.setMarkerBackgroundColor(Qt::darkRed, 2);
    }
    void Open(const std::string& file) override
    {
        QFile in(QString::fromStdString(file));
        if (!in.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = in.readAll();
        FPeer.Load(std::string_view(bytes.constData(), std::size_t(bytes.size())), false);
    }
    void SetMarks() override
    {
        FPeer.Editor().markerAdd(BreakpointLine, 1);
        FPeer.Editor().markerAdd(ErrorLine, 2);
    }
    void TypeAt(TPlace place, char c) override { FPeer.TypeAt(place, std::string_view(&c, 1)); }
    void Undo() override { FPeer.Undo(); }
    QWidget* Widget() override { return &FPeer.Editor(); }
    QWidget* KeyTarget() override { return &FPeer.Editor(); }

private:
    TPlainPeer FPeer;
};

std::unique_ptr<TEditor> MakeEditor(const std::string& kind)
{
    if (kind == "window" || kind == "window-without-journal")
        return std::make_unique<TWindowUnderTest>(kind == "window");
    return std::make_unique<TPlainEditor>();
}

// Child: opens the file and draws; prints seconds, the peak memory above the baseline of
// the drawn empty editor, and the peak.
int RunOpen(const std::string& kind, const std::string& file)
{
    std::unique_ptr<TEditor> editor = MakeEditor(kind);
    editor->Draw();
    const long baseline = PeakKilobytes();
    const Clock::time_point start = Clock::now();
    editor->Open(file);
    editor->Draw();
    const double seconds = Seconds(start);
    std::printf("%f %ld %ld\n", seconds, PeakKilobytes() - baseline, PeakKilobytes());
    return 0;
}

// Child: the mean time of typing a character at the top (or the end) with the marks set and
// drawing; "modified": with a first edit at the other end that undo leaves in place, as
// while a person types (the journal then records every round).
int RunTyping(const std::string& kind, const std::string& file, const std::string& where)
{
    std::unique_ptr<TEditor> editor = MakeEditor(kind);
    editor->Open(file);
    editor->SetMarks();
    const TPlace place = where.starts_with("end") ? TPlace::End : TPlace::Top;
    if (where.ends_with("modified"))
        editor->TypeAt(place == TPlace::Top ? TPlace::End : TPlace::Top, 'y');
    editor->Draw();
    constexpr int rounds = 40;
    double total = 0;
    for (int i = 0; i < rounds; ++i) {
        const Clock::time_point start = Clock::now();
        editor->TypeAt(place, 'x');
        editor->Draw();
        total += Seconds(start);
        editor->Undo();
        editor->Draw();
    }
    std::printf("%f\n", total / rounds);
    return 0;
}

// Child: setting 10,000 breakpoints spread over the text, then clearing them all.
int RunMarks(const std::string& file)
{
    TWindowUnderTest editor;
    editor.Open(file);
    editor.Draw();
    TTextView& view = editor.Window().View();
    const int32_t lines = editor.Window().LineCount();
    const Clock::time_point setStart = Clock::now();
    for (int32_t i = 0; i < 10000; ++i)
        view.SetBreakpoint(int32_t(int64_t(i) * lines / 10000));
    editor.Draw();
    const double set = Seconds(setStart);
    const Clock::time_point clearStart = Clock::now();
    view.ClearAllBreakpoints();
    editor.Draw();
    std::printf("%f %f %d\n", set, Seconds(clearStart), lines);
    return 0;
}

// Child: the long line opened and drawn, then each key pressed, its queued events run and
// drawn; prints the seconds of the opening and of End, Home and a character typed at the end,
// and the peak memory above the baseline of the drawn empty editor.
int RunLongLine(const std::string& kind, const std::string& file)
{
    std::unique_ptr<TEditor> editor = MakeEditor(kind);
    editor->Draw();
    const long baseline = PeakKilobytes();
    Clock::time_point start = Clock::now();
    editor->Open(file);
    editor->Draw();
    std::printf("%f", Seconds(start));
    const auto press = [&editor](Qt::Key key, const QString& text) {
        const Clock::time_point start = Clock::now();
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(editor->KeyTarget(), &event);
        QApplication::processEvents();
        editor->Draw();
        return Seconds(start);
    };
    const double end = press(Qt::Key_End, {}), home = press(Qt::Key_Home, {});
    press(Qt::Key_End, {});
    const double typed = press(Qt::Key_X, "x");
    std::printf(" %f %f %f %ld\n", end, home, typed, PeakKilobytes() - baseline);
    return 0;
}

// A file of one line of about `size` bytes of minified C, without a line break.
std::string MakeLongLine(size_t size, const std::string& name)
{
    std::string text;
    text.reserve(size + 64);
    for (int i = 0; text.size() < size; ++i)
        text += "int f" + std::to_string(i) + "(int a,char*s){return s[a%" + std::to_string(i % 97 + 1) +
                "]?a*" + std::to_string(i % 13) + ":-1;}/*x*/";
    std::ofstream(name, std::ios::binary) << text;
    return name;
}

double MeasureTyping(const std::string& kind, const std::string& file, const std::string& where = "top")
{
    std::istringstream out(RunChild({"--type", QString::fromStdString(kind), QString::fromStdString(file),
                                     QString::fromStdString(where)}));
    double seconds = 0;
    out >> seconds;
    return seconds;
}

// The source `copies` times, or its start cut at a line break to about `size` bytes.
std::string MakeFile(const std::string& source, int copies, size_t size, const std::string& name)
{
    const std::string bytes = ReadFile(source);
    std::string text;
    for (int i = 0; i < copies; ++i)
        text += bytes;
    if (copies == 0) {
        const size_t cut = bytes.rfind('\n', size);
        text = bytes.substr(0, cut == std::string::npos ? 0 : cut + 1);
    }
    std::ofstream(name, std::ios::binary) << text;
    return name;
}

// The long-line rows: the window and the plain editor, one child each.
int ReportLongLine(const std::string& file)
{
    double window[4] = {}, plain[4] = {};
    long windowPeak = 0, plainPeak = 0;
    std::istringstream(RunChild({"--long", "window", QString::fromStdString(file)})) >> window[0] >> window[1] >>
        window[2] >> window[3] >> windowPeak;
    std::istringstream(RunChild({"--long", "plain", QString::fromStdString(file)})) >> plain[0] >> plain[1] >>
        plain[2] >> plain[3] >> plainPeak;
    const char* rows[] = {"open to first draw", "End", "Home", "a character typed at the end"};
    for (int i = 0; i < 4; ++i)
        std::printf("20 MB single line, %s: window %.3f s, plain %.3f s, ratio %.2f\n", rows[i], window[i], plain[i],
                    window[i] / plain[i]);
    std::printf("20 MB single line, peak memory for the file: window %ld MB, plain %ld MB, ratio %.2f\n",
                windowPeak >> 10, plainPeak >> 10, double(windowPeak) / double(plainPeak));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_DATA_HOME", NORVIK_BENCH_SCRATCH_DIR);  // the journals of its texts stay in the scratch folder
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() >= 4 && arguments[1] == "--open")
        return RunOpen(arguments[2].toStdString(), arguments[3].toStdString());
    if (arguments.size() >= 5 && arguments[1] == "--type")
        return RunTyping(arguments[2].toStdString(), arguments[3].toStdString(), arguments[4].toStdString());
    if (arguments.size() >= 3 && arguments[1] == "--marks")
        return RunMarks(arguments[2].toStdString());
    if (arguments.size() >= 4 && arguments[1] == "--long")
        return RunLongLine(arguments[2].toStdString(), arguments[3].toStdString());
    if (arguments.size() >= 2 && arguments[1] == "--long-line") {
        QDir().mkpath(NORVIK_BENCH_SCRATCH_DIR);
        return ReportLongLine(MakeLongLine(20u << 20, NORVIK_BENCH_SCRATCH_DIR "/window-long-line.c"));
    }

    const std::string source = arguments.size() >= 2 ? arguments[1].toStdString()
                                                     : std::string(NORVIK_SOURCE_DIR) + "/bench/data/sqlite3.c";
    if (!QFile::exists(QString::fromStdString(source))) {
        std::cerr << source << " is missing; run bench/fetch-sqlite3.sh\n";
        return 1;
    }
    QDir().mkpath(NORVIK_BENCH_SCRATCH_DIR);
    const std::string folder = NORVIK_BENCH_SCRATCH_DIR "/";
    const std::string big = MakeFile(source, 11, 0, folder + "window-11x.c");
    const std::string small = MakeFile(source, 0, 1u << 20, folder + "window-1mb.c");

    const TOpenResult window = MeasureOpen("window", big), plain = MeasureOpen("plain", big);
    std::printf("open %.0f MB through LoadFile to first draw: window %.3f s, plain %.3f s, ratio %.2f\n",
                double(QFile(QString::fromStdString(big)).size()) / (1 << 20), window.Seconds, plain.Seconds,
                window.Seconds / plain.Seconds);
    std::printf("peak memory: window %ld MB (%ld MB for the file), plain %ld MB (%ld MB), ratio %.2f (%.2f for the "
                "file)\n",
                window.Peak >> 10, window.PeakDelta >> 10, plain.Peak >> 10, plain.PeakDelta >> 10,
                double(window.Peak) / double(plain.Peak), double(window.PeakDelta) / double(plain.PeakDelta));
    for (const std::string& file : {small, big}) {
        const double control = MeasureTyping("window", file), peer = MeasureTyping("plain", file);
        std::printf("typing at the top of %s with a breakpoint and an error line: window %.2f ms, plain %.2f ms, "
                    "ratio %.2f\n",
                    file == big ? "100 MB" : "1 MB", control * 1e3, peer * 1e3, control / peer);
    }
    for (const char* where : {"top-modified", "end-modified"}) {
        const double journal = MeasureTyping("window", big, where),
                     without = MeasureTyping("window-without-journal", big, where), peer = MeasureTyping("plain", big, where);
        std::printf("typing at the %s of the modified 100 MB text: window with the journal %.2f ms, without %.2f ms, "
                    "ratio %.3f; plain %.2f ms, ratio %.2f\n",
                    where[0] == 't' ? "top" : "end", journal * 1e3, without * 1e3, journal / without, peer * 1e3,
                    journal / peer);
    }
    std::istringstream marks(RunChild({"--marks", QString::fromStdString(big)}));
    double set = 0, clear = 0;
    int lines = 0;
    marks >> set >> clear >> lines;
    std::printf("marks on the 100 MB file (%d lines): setting 10,000 breakpoints %.3f s, clearing every breakpoint "
                "%.3f s\n", lines, set, clear);
    return ReportLongLine(MakeLongLine(20u << 20, folder + "window-long-line.c"));
}

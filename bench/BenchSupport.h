#pragma once

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

// What the editor benchmarks share: a clock, the peak memory of the process, a file's
// bytes, children of the benchmark program that measure one editor each, and the peer
// editor.
namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A memory figure of the process in kB, from the field ("VmHWM:", "VmRSS:") of its status.
inline long StatusKilobytes(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(field.size()));
    return 0;
}

// The process's peak resident memory, and its resident memory now, in kB.
inline long PeakKilobytes() { return StatusKilobytes("VmHWM:"); }
inline long ResidentKilobytes() { return StatusKilobytes("VmRSS:"); }

inline std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs this program again with the arguments; its standard output.
inline std::string RunChild(const QStringList& arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    return child.readAllStandardOutput().toStdString();
}

// What an opening child prints: seconds, the peak memory above its baseline and the peak.
struct TOpenResult {
    double Seconds = 0;
    long PeakDelta = 0, Peak = 0;
};

// The fastest of three children run with "--open kind file".
inline TOpenResult MeasureOpen(const std::string& kind, const std::string& file)
{
    TOpenResult best;
    for (int i = 0; i < 3; ++i) {
        std::istringstream out(RunChild({"--open", QString::fromStdString(kind), QString::fromStdString(file)}));
        TOpenResult result;
        out >> result.Seconds >> result.PeakDelta >> result.Peak;
        if (i == 0 || result.Seconds < best.Seconds)
            best = result;
    }
    return best;
}

// Where a typing round types: at the top of the text or at its end.
enum class TPlace { Top, End };

// The peer: a plain QsciScintilla with its C++ lexer and line numbers, shown at 1000 x 800.
class TPlainPeer {
public:
    TPlainPeer()
    {
        FEditor.setLexer(&FLexer);
        FEditor.setMarginLineNumbers(0, true);
        FEditor.setMarginWidth(0, "_99999999");
        FEditor.resize(1000, 800);
        FEditor.show();
    }
    // The whole text replaced, with or without undo collection while it goes in.
    void Load(std::string_view bytes, bool collectUndo)
    {
        FEditor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, collectUndo);
        FEditor.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
        FEditor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, bytes.size(), bytes.data());
        FEditor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1ul);
        FEditor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    }
    void TypeAt(TPlace place, std::string_view text)
    {
        FEditor.SendScintilla(place == TPlace::Top ? QsciScintillaBase::SCI_DOCUMENTSTART
                                                   : QsciScintillaBase::SCI_DOCUMENTEND);
        for (char c : text)
            FEditor.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1ul, &c);
    }
    void Undo() { FEditor.SendScintilla(QsciScintillaBase::SCI_UNDO); }
    QsciScintilla& Editor() { return FEditor; }

private:
    QsciLexerCPP FLexer;
    QsciScintilla FEditor;
};

} // namespace bench

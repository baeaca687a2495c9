// Whole processes against a plain QScintilla program, in the same run, printing ratios:
// orvanta-host FILE --screenshot, and with --line at the last line, against plain-editor on
// the same file; wall time and peak resident memory of each process (the median of three
// runs, the two programs taking turns). With --big, also a 1 GB text: time, and peak bytes
// per byte of text. Typing: 200 characters typed at the top of a 1 MB and the 100 MB file
// through real key events (xdotool), the CPU time the editor's process spent on them, per
// key. With --typing only that row.
//   host_bench [sqlite3.c] [--big] [--typing]   (under a display: xvfb-run -a host_bench)
#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Status is the raw status from wait4, not the exit code: a program that exits with 1 shows as
// 256.
struct TRun {
    double Seconds = 0;
    long PeakKilobytes = 0;
    int Status = 0;
};

// Starts the program (found on the PATH); its standard output goes into `output` when given.
pid_t StartProcess(const std::vector<std::string>& arguments, int output = -1)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (output >= 0)
            dup2(output, STDOUT_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// Runs the program to its end.
TRun RunProcess(const std::vector<std::string>& arguments)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = StartProcess(arguments);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    TRun run;
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.PeakKilobytes = usage.ru_maxrss;
    run.Status = status;
    return run;
}

double Middle(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

TRun Median(std::vector<TRun> runs)
{
    std::vector<double> seconds, peaks;
    for (const TRun& run : runs) {
        seconds.push_back(run.Seconds);
        peaks.push_back(double(run.PeakKilobytes));
        if (run.Status != 0)
            std::cerr << "a run ended with status " << run.Status << "\n";
    }
    return {Middle(seconds), long(Middle(peaks)), 0};
}

// The copies of the file, one after another, in a file of its own.
std::string Concatenate(const std::string& source, int copies, const fs::path& folder)
{
    const fs::path target = folder / ("copies-" + std::to_string(copies) + "-" + fs::path(source).filename().string());
    // A file left by an earlier run is used again if its size fits, which spares writing a
    // gigabyte; one cut short by an interrupted run is written anew.
    if (fs::exists(target) && fs::file_size(target) == fs::file_size(source) * uintmax_t(copies))
        return target.string();
    std::ifstream in(source, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::ofstream out(target, std::ios::binary);
    for (int i = 0; i < copies; ++i)
        out << bytes.str();
    return target.string();
}

long CountLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Starts at one because the text after the last line break is a line too, even if empty:
    // "a\nb\n" has 3 lines.
    long lines = 1;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        lines += std::count(buffer, buffer + in.gcount(), '\n');
    return lines;
}

// Runs the tool to its end and answers its standard output.
std::string Output(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = StartProcess(arguments, pipeEnds[1]);
    close(pipeEnds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(got));
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return text;
}

// The CPU time that every thread of the running process has spent, in nanoseconds.
double CpuNanoseconds(pid_t process)
{
    double total = 0;
    std::error_code error;
    for (const auto& thread : fs::directory_iterator("/proc/" + std::to_string(process) + "/task", error)) {
        std::ifstream stat(thread.path() / "schedstat");
        double running = 0;
        if (stat >> running)
            total += running;
    }
    return total;
}

// Waits until the process spends under 1% of a processor for 0.4 s: what it was asked is done.
void WaitUntilQuiet(pid_t process)
{
    constexpr auto period = std::chrono::milliseconds(400);
    for (double before = CpuNanoseconds(process);;) {
        std::this_thread::sleep_for(period);
        const double now = CpuNanoseconds(process);
        if (now - before < 0.01 * 1e9 * std::chrono::duration<double>(period).count())
            return;
        before = now;
    }
}

// The programs' data folder emptied: an editor killed after typing leaves a recovery
// journal, whose question would hold up the next run on the same file.
void EmptyDataFolder()
{
    const fs::path data = std::getenv("XDG_DATA_HOME");
    fs::remove_all(data);
    fs::create_directories(data);
}

constexpr int TypedKeys = 200;

// The program on the file, its window given the focus once it is drawn; the CPU time its
// process spends on 200 characters typed at the top, in milliseconds a key.
double TypingMilliseconds(const std::string& program, const std::string& file)
{
    const pid_t editor = StartProcess({program, file});
    std::string window;
    for (int tries = 0; window.empty() && tries < 600; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Top-level windows only: the module's views have native windows of their own.
        std::istringstream windows(
            Output({"xdotool", "search", "--maxdepth", "1", "--onlyvisible", "--pid", std::to_string(editor)}));
        for (std::string id; windows >> id;)
            window = id;
    }
    if (window.empty()) {
        kill(editor, SIGKILL);
        waitpid(editor, nullptr, 0);
        std::cerr << "no window of " << program << " found (host_bench types through xdotool)\n";
        std::exit(1);
    }
    WaitUntilQuiet(editor);
    Output({"xdotool", "windowfocus", "--sync", window});
    WaitUntilQuiet(editor);
    std::string text;
    while (text.size() < TypedKeys)
        text += "int x = 42; /* t */ ";
    text.resize(TypedKeys);
    const double before = CpuNanoseconds(editor);
    Output({"xdotool", "type", "--delay", "5", text});
    WaitUntilQuiet(editor);
    const double spent = CpuNanoseconds(editor) - before;
    kill(editor, SIGKILL);
    waitpid(editor, nullptr, 0);
    EmptyDataFolder();
    return spent / 1e6 / TypedKeys;
}

// The first megabyte of the source, to its last whole line.
std::string FirstMegabyte(const std::string& source, const fs::path& folder)
{
    const fs::path target = folder / ("first-megabyte-" + fs::path(source).filename().string());
    std::ifstream in(source, std::ios::binary);
    std::string bytes(1 << 20, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    bytes.resize(bytes.rfind('\n') + 1);
    std::ofstream(target, std::ios::binary) << bytes;
    return target.string();
}

// Both programs typing on each file, three times each, taking turns.
void CompareTyping(const std::string& host, const std::string& peer, const std::vector<std::string>& files)
{
    std::printf("Typing %d characters at the top: CPU time of the process a key\n", TypedKeys);
    for (const std::string& file : files) {
        std::vector<double> hostRuns, peerRuns;
        for (int i = 0; i < 3; ++i) {
            hostRuns.push_back(TypingMilliseconds(host, file));
            peerRuns.push_back(TypingMilliseconds(peer, file));
        }
        const double h = Middle(hostRuns), p = Middle(peerRuns);
        std::printf("  %4.0f MB  orvanta-host %6.3f ms  plain-editor %6.3f ms  ratio %.2f\n",
                    double(fs::file_size(file)) / (1024.0 * 1024.0), h, p, h / p);
        std::fflush(stdout);
    }
}

// Both programs on the file, three times each, taking turns.
void Compare(const std::string& title, const std::string& host, const std::string& peer,
             const std::string& file, const std::vector<std::string>& extra, const fs::path& folder)
{
    std::vector<TRun> hostRuns, peerRuns;
    // Taking turns spreads a change in the machine's load, or a file cache still cold at the
    // start, over both programs instead of burdening one.
    for (int i = 0; i < 3; ++i) {
        std::vector<std::string> hostArguments{host}, peerArguments{peer};
        for (const std::string& argument : extra) {
            hostArguments.push_back(argument);
            peerArguments.push_back(argument);
        }
        hostArguments.insert(hostArguments.end(), {"--screenshot", (folder / "host.png").string(), file});
        peerArguments.insert(peerArguments.end(), {"--screenshot", (folder / "peer.png").string(), file});
        hostRuns.push_back(RunProcess(hostArguments));
        peerRuns.push_back(RunProcess(peerArguments));
    }
    const TRun h = Median(hostRuns), p = Median(peerRuns);
    const double megabytes = double(fs::file_size(file)) / (1024.0 * 1024.0);
    std::printf("%s (%.0f MB)\n", title.c_str(), megabytes);
    std::printf("  orvanta-host  %7.2f s  %8ld kB peak (%.2f bytes per byte of text)\n", h.Seconds,
                h.PeakKilobytes, double(h.PeakKilobytes) * 1024.0 / double(fs::file_size(file)));
    std::printf("  plain-editor  %7.2f s  %8ld kB peak\n", p.Seconds, p.PeakKilobytes);
    // Both ratios are host over peer: 3 s against 2 s prints 1.50, and below 1 the host does
    // better.
    std::printf("  ratio time %.2f, peak memory %.2f\n", h.Seconds / p.Seconds,
                double(h.PeakKilobytes) / double(p.PeakKilobytes));
    // Shows each result before the next long comparison, also when the output goes to a pipe or
    // file.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    std::string source = NORVIK_SOURCE_DIR "/bench/data/sqlite3.c";
    bool big = false, typingOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--big")
            big = true;
        else if (std::string(argv[i]) == "--typing")
            typingOnly = true;
        else
            source = argv[i];
    }
    if (!fs::exists(source)) {
        std::cerr << source << " is missing: run bench/fetch-sqlite3.sh\n";
        return 1;
    }
    if (!std::getenv("DISPLAY")) {
        std::cerr << "host_bench needs a display: xvfb-run -a host_bench\n";
        return 1;
    }
    const fs::path folder = fs::path(NORVIK_BIN_DIR) / "bench-host";
    fs::create_directories(folder / "config");
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    EmptyDataFolder();
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const std::string host = NORVIK_BIN_DIR "/orvanta-host", peer = NORVIK_BIN_DIR "/plain-editor";

    const std::string hundred = Concatenate(source, 11, folder), megabyte = FirstMegabyte(source, folder);
    CompareTyping(host, peer, {megabyte, hundred});
    if (typingOnly)
        return 0;
    Compare("Open and draw, first megabyte", host, peer, megabyte, {}, folder);
    Compare("Open and draw, 11 copies", host, peer, hundred, {}, folder);
    const std::string last = std::to_string(CountLines(hundred));
    Compare("Open at the last line (--line " + last + ")", host, peer, hundred, {"--line", last}, folder);
    if (big) {
        const std::string gigabyte = Concatenate(source, 105, folder);
        Compare("Open and draw, 105 copies", host, peer, gigabyte, {}, folder);
    }
    return 0;
}

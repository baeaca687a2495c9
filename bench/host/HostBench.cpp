// Whole processes against a plain QScintilla program, in the same run, printing ratios:
// orvanta-host FILE --screenshot, and with --line at the last line, against plain-editor on
// the same file; wall time and peak resident memory of each process (the median of three
// runs, the two programs taking turns). With --big, also a 1 GB text: time, and peak bytes
// per byte of text.
//   host_bench [sqlite3.c] [--big]   (under a display: xvfb-run -a host_bench)
#include <sys/resource.h>
#include <sys/wait.h>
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

// Runs the program to its end.
TRun RunProcess(const std::vector<std::string>& arguments)
{
    // The pointers lead into the strings of the arguments, which outlive the call. The array is
    // built before the fork, so the child has nothing left to do but execv.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv finds the end of the arguments by this null.
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit leaves the output buffers copied from the parent
        // unflushed, so that nothing is printed twice; the parent sees the 127 as a failed run.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child; getrusage for children would give the largest peak
    // of those that ended so far. On Linux ru_maxrss is in kB.
    wait4(child, &status, 0, &usage);
    TRun run;
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.PeakKilobytes = usage.ru_maxrss;
    run.Status = status;
    return run;
}

// Takes the medians of time and peak separately, so the two figures may come from different runs.
// The list must not be empty.
TRun Median(std::vector<TRun> runs)
{
    auto middle = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        // Of three values this is index 1, the middle one; an even count would give the upper of
        // the two in the middle.
        return values[values.size() / 2];
    };
    std::vector<double> seconds, peaks;
    for (const TRun& run : runs) {
        seconds.push_back(run.Seconds);
        peaks.push_back(double(run.PeakKilobytes));
        // A failed run is reported but still counts in the medians, so a message here means the
        // figures below it are not to be relied on.
        if (run.Status != 0)
            std::cerr << "a run ended with status " << run.Status << "\n";
    }
    return {middle(seconds), long(middle(peaks)), 0};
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
    bool big = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--big")
            big = true;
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
    // The children inherit both variables through execv, so the two programs run on the same
    // platform plug-in, xcb, which is why a display is asked for above.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const std::string host = NORVIK_BIN_DIR "/orvanta-host", peer = NORVIK_BIN_DIR "/plain-editor";

    const std::string hundred = Concatenate(source, 11, folder);
    Compare("Open and draw, 11 copies", host, peer, hundred, {}, folder);
    // Counted in the joined file, not worked out from the source, as lines meet where one copy
    // ends without a line break.
    const std::string last = std::to_string(CountLines(hundred));
    Compare("Open at the last line (--line " + last + ")", host, peer, hundred, {"--line", last}, folder);
    if (big) {
        const std::string gigabyte = Concatenate(source, 105, folder);
        Compare("Open and draw, 105 copies", host, peer, gigabyte, {}, folder);
    }
    return 0;
}

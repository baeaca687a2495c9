// Measures a read of the preferences from a settings file of many megabytes (another
// program's section holding most of it) against the same run's peers: one load of the
// profile, and the file's bytes read whole. Prints the seconds and the ratios.
// Usage: preferences_bench [megabytes]  (default 20)
#include "../BenchSupport.h"
#include "platform/os/PrivateProfile.h"
#include "preferences/EditorPreferences.h"
#include "preferences/PreferencesStorage.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// The fastest of three runs.
double BestSeconds(const std::function<void()>& run)
{
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        const bench::Clock::time_point start = bench::Clock::now();
        run();
        best = std::min(best, bench::Seconds(start));
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const std::size_t megabytes = argc > 1 ? std::stoul(argv[1]) : 20;
    QTemporaryDir folder;
    const std::string path = QFile::encodeName(folder.filePath(preferences::SettingsFileLeafName)).toStdString();
    {
        std::string content = "[Other Program]\r\n";
        for (int i = 0; content.size() < megabytes << 20; ++i)
            content += "Key" + std::to_string(i) + "=" + std::string(64, 'v') + "\r\n";
        content += "[Text Preferences]\r\nInsertMode=False\r\nBlockIndent=7\r\n";
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::WriteOnly) || file.write(content.data(), qint64(content.size())) != qint64(content.size())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    preferences::CreateSharedPreferences();
    preferences::SetSettingsFileName(path);

    const double read = BestSeconds([] { preferences::ReadPreferences(); });
    const double load = BestSeconds([&] { os::TPrivateProfile::Load(path); });
    const double bytes = BestSeconds([&] { os::ReadProfileFile(path); });
    std::printf("settings file: %zu MB\n", megabytes);
    std::printf("read of the preferences: %.3f s\n", read);
    std::printf("one load of the profile: %.3f s (read / load = %.2f)\n", load, read / load);
    std::printf("the file's bytes read:   %.3f s (read / bytes = %.2f)\n", bytes, read / bytes);
    preferences::SetSettingsFileName("");
    preferences::FreeSharedPreferences();
    return 0;
}

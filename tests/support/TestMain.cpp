#include "tests/support/SystemLibraryLeaks.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>

// The sanitizers' settings of every test executable, however the test is started: stack
// traces, a stop at the first finding, and the allocations that the system libraries under
// Qt keep until exit.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
extern "C" const char* __lsan_default_suppressions() { return SystemLibraryLeaks; }

namespace {

// What a test may change of the process and the next one must not find changed: the
// clipboard, the current folder, the settings and data folders. Each test ends with them as it
// found them, so that an executable passes whole and in any order.
class TProcessStateKept : public ::testing::EmptyTestEventListener {
    using TClipboard = std::map<QString, QByteArray>;  // each format's bytes

    static TClipboard Clipboard()
    {
        TClipboard contents;
        if (const QMimeData* data = QApplication::clipboard()->mimeData())
            for (const QString& format : data->formats())
                contents[format] = data->data(format);
        return contents;
    }
    static constexpr const char* Homes[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    using THomes = std::array<std::optional<QByteArray>, std::size(Homes)>;
    static THomes FolderHomes()
    {
        THomes homes;
        for (size_t i = 0; i < homes.size(); ++i)
            if (qEnvironmentVariableIsSet(Homes[i]))
                homes[i] = qgetenv(Homes[i]);
        return homes;
    }

    void OnTestStart(const ::testing::TestInfo&) override
    {
        FClipboard = Clipboard();
        FFolder = QDir::currentPath();
        FHomes = FolderHomes();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (Clipboard() != FClipboard) {
            if (FClipboard.empty()) {
                QApplication::clipboard()->clear();
            } else {
                auto* data = new QMimeData;
                for (const auto& [format, bytes] : FClipboard)
                    data->setData(format, bytes);
                QApplication::clipboard()->setMimeData(data);
            }
        }
        if (QDir::currentPath() != FFolder)
            QDir::setCurrent(FFolder);
        const THomes homes = FolderHomes();
        for (size_t i = 0; i < FHomes.size(); ++i) {
            if (homes[i] == FHomes[i])
                continue;
            if (FHomes[i])
                qputenv(Homes[i], *FHomes[i]);
            else
                qunsetenv(Homes[i]);
        }
    }

    TClipboard FClipboard;
    QString FFolder;
    THomes FHomes;
};

} // namespace

// Every test executable runs inside one application object on the offscreen platform,
// as the module runs inside the host's, with a data folder of its own (recovery journals
// never reach the account's).
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TProcessStateKept);
    return RUN_ALL_TESTS();
}

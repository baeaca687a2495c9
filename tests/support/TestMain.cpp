#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <gtest/gtest.h>

#include <map>
#include <optional>

// The sanitizers' settings of every test executable, however the test is started: stack
// traces, a stop at the first finding, and the allocations that the system libraries under
// Qt keep until exit.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus\nleak:libglib\n";
}

namespace {

// What a test may change of the process and the next one must not find changed: the
// clipboard, the current folder and the settings folder. Each test ends with them as it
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
    static std::optional<QByteArray> ConfigHome()
    {
        if (!qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
            return std::nullopt;
        return qgetenv("XDG_CONFIG_HOME");
    }

    void OnTestStart(const ::testing::TestInfo&) override
    {
        FClipboard = Clipboard();
        FFolder = QDir::currentPath();
        FConfigHome = ConfigHome();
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
        if (ConfigHome() != FConfigHome) {
            if (FConfigHome)
                qputenv("XDG_CONFIG_HOME", *FConfigHome);
            else
                qunsetenv("XDG_CONFIG_HOME");
        }
    }

    TClipboard FClipboard;
    QString FFolder;
    std::optional<QByteArray> FConfigHome;
};

} // namespace

// Every test executable runs inside one application object on the offscreen platform,
// as the module runs inside the host's.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TProcessStateKept);
    return RUN_ALL_TESTS();
}

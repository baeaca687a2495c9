// The host program as a user starts it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

// Under a file-size limit (as on a full disk) a write that goes beyond it fails and is told;
// the signal that the system sends for it does not end the program with its documents.
TEST(HostProgram, AWriteBeyondTheFileSizeLimitFailsWithAMessageInsteadOfEndingTheProgram)
{
    QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.setChildProcessModifier([] {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    host.start(NORVIK_BIN_DIR "/orvanta-host", {"--screenshot", folder.filePath("window.png")});
    ASSERT_TRUE(host.waitForFinished(120000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 1);
    EXPECT_TRUE(host.readAllStandardError().contains("cannot write")) << host.exitCode();
}

} // namespace

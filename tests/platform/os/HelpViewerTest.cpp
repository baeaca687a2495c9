/*
 * Checks how help topics are cut out of a numbered text file and how requests for them are
 * recorded, signalled and shown. Small help files are written to a temporary folder, then the
 * shared viewer is asked for a topic and its last request, its signal and its window are compared
 * with what was asked.
 */
#include "platform/os/HelpViewer.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWidget>
#include <gtest/gtest.h>

using namespace os;

namespace {

// The file is closed on return, which flushes the text before the caller uses the path.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return file.fileName();
}

} // namespace

TEST(HelpViewer, TopicTextOfAContext)
{
    QTemporaryDir dir;
    // Only a number in brackets starts a topic, so "[x]" stays in the text of topic 2. The number
    // and the last line end are not part of the result.
    const QString file = Write(dir, "X.hlp", "[1] First\nline one\n[2] Second\nline a\nline b\n[x] not a heading\n");
    EXPECT_EQ(THelpViewer::TopicText(file, 1), "First\nline one");
    EXPECT_EQ(THelpViewer::TopicText(file, 2), "Second\nline a\nline b\n[x] not a heading");
    EXPECT_EQ(THelpViewer::TopicText(file, 3), "");
    EXPECT_EQ(THelpViewer::TopicText(dir.filePath("missing.hlp"), 1), "");
}

TEST(HelpViewer, ShippedMasterFileHasTheFallbackPopup)
{
    EXPECT_FALSE(THelpViewer::TopicText(hostProgramDir() + "/Help/orvantamaster.hlp", 1).isEmpty());
}

TEST(HelpViewer, RequestsAreObservedAndShown)
{
    QTemporaryDir dir;
    const QString file = Write(dir, "Y.hlp", "[7] Seven\ntext of seven\n");
    QWidget owner;
    int requests = 0;
    auto connection = QObject::connect(&THelpViewer::Instance(), &THelpViewer::Requested,
                                       [&](const THelpRequest&) { ++requests; });

    THelpViewer::Instance().ShowContext(file, 7, &owner);
    THelpRequest last = THelpViewer::Instance().LastRequest();
    EXPECT_EQ(last.Kind, THelpRequestKind::Context);
    EXPECT_EQ(last.HelpFile, file);
    EXPECT_EQ(last.Context, 7);
    // The window is looked up among the children of the owner passed to ShowContext.
    auto* window = owner.findChild<QTextBrowser*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->toPlainText().contains("text of seven"));

    // An HTML page beside the file is what the window shows.
    Write(dir, "Y.html", "<html><body><a name=\"7\"></a><p>page of seven</p></body></html>");
    THelpViewer::Instance().ShowContext(file, 7, &owner);
    EXPECT_TRUE(owner.findChild<QTextBrowser*>()->toPlainText().contains("page of seven"));

    // The file has no topic 0, yet the request is recorded and counted: two contexts and one popup
    // make three.
    THelpViewer::Instance().ShowPopup(file, 0, QPoint(10, 20), &owner);
    last = THelpViewer::Instance().LastRequest();
    EXPECT_EQ(last.Kind, THelpRequestKind::Popup);
    EXPECT_EQ(last.Context, 0);
    EXPECT_EQ(last.Position, QPoint(10, 20));
    EXPECT_EQ(requests, 3);
    // The viewer outlives this test and the lambda refers to a local counter, so the connection
    // must not outlast it.
    QObject::disconnect(connection);
}

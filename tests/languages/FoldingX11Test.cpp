// Folding and the bracket highlight drawn on a real display, with the shipped samples of C,
// VHDL and Python: folding all changes the picture, unfolding brings the first one back,
// and a caret at a bracket changes it too. With NORVIK_SCREENSHOTS set to a folder the
// pictures are kept there for a person to look at.
#include "tests/languages/FoldedText.h"

#include "platform/memo/DCMemo.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

std::string Sample(const char* name)
{
    QFile file(sourceDir() + "/tests/languages/samples/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

class FoldingOnX : public testing::Test {
protected:
    FoldingOnX() : FFolder(qEnvironmentVariable("NORVIK_SCREENSHOTS").isEmpty() ? FTemporary.path() : qEnvironmentVariable("NORVIK_SCREENSHOTS"))
    {
        QDir().mkpath(FFolder);
    }
    QImage Picture(memo::TDCMemo& view, const std::string& name)
    {
        QCoreApplication::processEvents();
        view.grab();  // Scintilla tells of the caret as it draws: the highlight comes with the next
        const QImage image = view.grab().toImage();
        EXPECT_TRUE(image.save(FFolder + "/" + QString::fromStdString(name) + ".png")) << name;
        return image;
    }

    QTemporaryDir FTemporary;
    QString FFolder;
};

struct TSampleRow {
    const char* Language;
    const char* File;
};

class FoldedSampleOnX : public FoldingOnX, public testing::WithParamInterface<TSampleRow> {};

TEST_P(FoldedSampleOnX, FoldsAndUnfoldsWhatIsDrawn)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    TFoldedText text(GetParam().Language, Sample(GetParam().File));
    memo::TDCMemo view;
    view.SetMemoSource(&text.Source());
    view.resize(640, 480);
    view.show();
    const std::string name = std::string("Folding-") + GetParam().Language;
    const QImage unfolded = Picture(view, name + "-unfolded");
    view.FoldAll(true);
    EXPECT_NE(Picture(view, name + "-folded"), unfolded);
    view.FoldAll(false);
    EXPECT_EQ(Picture(view, name + "-unfolded-again"), unfolded);
}

INSTANTIATE_TEST_SUITE_P(Samples, FoldedSampleOnX,
                         testing::Values(TSampleRow{"C", "sample.c"}, TSampleRow{"VHDL", "sample.vhd"},
                                         TSampleRow{"Python", "sample.py"}));

TEST_F(FoldingOnX, ABracketAtTheCaretIsDrawnWithItsMatch)
{
    TFoldedText text("C", "int f(int a)\n{\n    return (a + 1) * 2;\n}\n");
    memo::TDCMemo view;
    view.SetMemoSource(&text.Source());
    view.resize(400, 200);
    view.show();
    text.Source().SetCaretPos({2, 0});
    const QImage before = Picture(view, "Brackets-none");
    text.Source().SetCaretPos({1, 3});  // after the brace that closes the body
    EXPECT_NE(Picture(view, "Brackets-matched"), before);
    text.Source().SetCaretPos({18, 2});  // after "(a + 1)"
    EXPECT_NE(Picture(view, "Brackets-matched-parenthesis"), before);
}

} // namespace

// The host with the real module on a real X display, folding and brackets through the
// host's menu items: Fold All hides the regions' lines (the text's scroll range shrinks),
// Unfold All shows them again, and Go to Matching Bracket moves the caret to the bracket
// that closes the one at the caret, which is highlighted. With NORVIK_SCREENSHOTS set to a
// folder, the cases save their pictures.
#include "tests/host/app/NorvikHost.h"
#include "tests/host/app/PicturesOnX.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QImage>
#include <QScrollBar>

#include <string>

namespace {

// A text of many regions, so that it is taller than the window until they fold.
std::string Functions(int Count)
{
    std::string text;
    for (int i = 0; i < Count; ++i)
        text += "int f" + std::to_string(i) + "(int a) {\n    if (a) {\n        return " + std::to_string(i)
              + ";\n    }\n    return 0;\n}\n\n";
    return text;
}

class FoldingOnX : public NorvikHost {
protected:
    FoldingOnX() { Window.resize(1100, 720); }
    void Open(const QString& Name, const std::string& Content)
    {
        Window.OpenPath(WriteFile(Name, Content));
        ShowAndSettle(Window);
    }
    void Run(const char* Action)
    {
        QAction* action = Window.findChild<QAction*>(Action);
        ASSERT_NE(action, nullptr) << Action;
        action->trigger();
        QApplication::processEvents();
    }
    // The editor of the document in front. Found as a scroll area: the module's classes are
    // its own library's, not this program's.
    QAbstractScrollArea* Editor()
    {
        for (QAbstractScrollArea* area : Window.findChildren<QAbstractScrollArea*>())
            if (area->isVisible() && area->inherits("QsciScintillaBase"))
                return area;
        return nullptr;
    }
    int32_t CaretLine() { return NorvikHost::CaretLine(Window.CurrentDocument()); }
};

TEST_F(FoldingOnX, FoldAllHidesTheRegionsAndUnfoldAllShowsThem)
{
    Open("functions.c", Functions(40));
    QAbstractScrollArea* editor = Editor();
    ASSERT_NE(editor, nullptr);
    const int unfolded = editor->verticalScrollBar()->maximum();
    ASSERT_GT(unfolded, 0) << "the text is taller than the window";
    SavePicture(Window.grab().toImage(), "folding-functions-unfolded.png");

    Run("FoldAll");
    EXPECT_LT(editor->verticalScrollBar()->maximum(), unfolded / 2);
    SavePicture(Window.grab().toImage(), "folding-functions-folded.png");

    Run("UnfoldAll");
    EXPECT_EQ(editor->verticalScrollBar()->maximum(), unfolded);
}

TEST_F(FoldingOnX, GoToMatchingBracketMovesToTheClosingBracket)
{
    Open("brackets.c", "int main(void) {\n    puts(\"}\");\n    return 0;\n}\n");
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClick(Editor(), Qt::Key_End);
    QApplication::processEvents();
    SavePicture(Window.grab().toImage(), "folding-bracket-highlight.png");
    ASSERT_EQ(CaretLine(), 0);
    Run("GotoMatchingBracket");
    EXPECT_EQ(CaretLine(), 3) << "past the brace in the string";
}

// Folding the outermost regions in three languages changes what is shown.
TEST_F(FoldingOnX, FoldingTheOutermostRegionsHidesLinesInEachLanguage)
{
    const struct {
        const char* File;
        const char* Text;
    } samples[] = {
        {"sample.c", "/* Two functions,\n   one condition. */\n#if DEBUG\n#define TRACE 1\n#endif\n\nint f(int a) {\n"
                     "    if (a) { /* } */\n        return 1;\n    }\n    return 0;\n}\n\nint g(void) {\n    return f(\"{\");\n}\n"},
        {"sample.vhd", "entity e is\n  port (clk : in bit);\nend entity;\n\narchitecture rtl of e is\nbegin\n"
                       "  p: process (clk)\n  begin\n    if clk = '1' then\n      null; -- end if\n    end if;\n"
                       "  end process;\nend architecture;\n"},
        {"sample.py", "class Counter:\n    def __init__(self):\n        self.words = 0\n\n    def feed(self, line):\n"
                      "        # a comment\n        for word in line.split():\n            self.words += 1\n\n\n"
                      "def main():\n    Counter().feed(\"a b\")\n"},
    };
    for (const auto& sample : samples) {
        Open(sample.File, sample.Text);
        const QImage unfolded = Window.grab().toImage();
        SavePicture(Window.grab().toImage(), QString("folding-%1-unfolded.png").arg(sample.File));
        Run("FoldLevel1");
        SavePicture(Window.grab().toImage(), QString("folding-%1-folded.png").arg(sample.File));
        EXPECT_NE(Window.grab().toImage(), unfolded) << sample.File << ": lines went";
    }
}

} // namespace

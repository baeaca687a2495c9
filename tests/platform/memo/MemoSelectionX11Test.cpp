// Selections as a real X display draws them: in the view's selection colours, with the X
// primary selection holding their text.
#include "MemoTestSupport.h"

#include "platform/graphics/QtGraphics.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>

#include <functional>

using namespace memo;
using memo_test::MemoFixture;

namespace {

using Sci = QsciScintillaBase;

constexpr graphics::TColor SelectionBack = graphics::RGB(0, 160, 80);

class MemoSelectionOnX : public MemoFixture {
protected:
    void SetUp() override
    {
        MemoFixture::SetUp();
        View->SetSelBackColor(SelectionBack);
        View->SetSelColor(graphics::RGB(255, 255, 255));
        View->Editor()->setFocus();
        Load("first line of text\r\nsecond line of text\r\nthird line of text\r\nfourth");
    }
    // Whether the byte's cell is drawn in the selection background (around its glyph).
    bool DrawnSelected(const QImage& picture, int32_t line, int32_t byteColumn) const
    {
        QsciScintillaBase* editor = View->Editor();
        const long position = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, line) + byteColumn;
        const long x = editor->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0ul, position);
        const long y = editor->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0ul, position);
        const long width = editor->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0ul, position + 1) - x;
        const long height = editor->SendScintilla(Sci::SCI_TEXTHEIGHT, line);
        int selected = 0;
        for (long dy = 0; dy < height; ++dy)
            for (long dx = 0; dx < width; ++dx) {
                const QPoint pixel = editor->viewport()->mapTo(View.get(), QPoint(int(x + dx), int(y + dy)));
                selected += picture.pixelColor(pixel) == graphics::ToQColor(SelectionBack);
            }
        return selected > width * height / 4;
    }
    QImage Picture() const { return View->grab().toImage(); }
};

// Every way the pack sets a selection: the view draws it in SelBackColor and the X primary
// selection receives its text.
TEST_F(MemoSelectionOnX, EverySelectionIsDrawnInTheSelectionColourAndHeldAsPrimary)
{
    QClipboard* clipboard = QApplication::clipboard();
    ASSERT_TRUE(clipboard->supportsSelection());
    const struct {
        const char* What;
        std::function<void(TMemoSource&)> Select;
        int32_t Line, Column;  // a byte that must be drawn selected
    } rows[] = {
        {"keyboard", [](TMemoSource& s) { s.SetCaretPos({0, 1}); s.SelectTo(TMovement::WordRight); }, 1, 1},
        {"set", [](TMemoSource& s) { s.SetSelection({2, 0}, {8, 0}); }, 0, 3},
        {"word", [](TMemoSource& s) { s.SetCaretPos({1, 2}); s.SelectWord(); }, 2, 2},
        {"line", [](TMemoSource& s) { s.SetCaretPos({1, 1}); s.SelectLine(); }, 1, 8},
        {"all", [](TMemoSource& s) { s.SelectAll(); }, 3, 2},
        {"search",
         [](TMemoSource& s) {
             TSearchOptions options;
             options.TextToFind = "of";
             options.ShowNotFound = false;
             options.Origin = TSearchOrigin::soFromCursor;
             s.SetSearchOptions(options);
             s.SetCaretPos({0, 2});
             s.FindNext();
         },
         2, 12},
        {"column", [](TMemoSource& s) { s.SetSelection({1, 0}, {4, 2}, true); }, 2, 2},
    };
    for (const auto& row : rows) {
        Source.ClearSelection();
        clipboard->clear(QClipboard::Selection);
        row.Select(Source);
        ASSERT_TRUE(Source.HasSelection()) << row.What;
        EXPECT_TRUE(DrawnSelected(Picture(), row.Line, row.Column)) << row.What;
        // a column block's lines each end with a line break there
        const std::string primary = Source.SelectedText() + (Source.IsColumnSelection() ? "\r\n" : "");
        EXPECT_EQ(clipboard->text(QClipboard::Selection).toStdString(), primary) << row.What;
    }
}

} // namespace

// The location marks as a real X display draws them in a window: each marked line across
// the text area in its mark's background, its picture in the gutter, the other lines in
// the window colour.
#include "tests/editor_window/WindowFixtures.h"

#include "platform/graphics/QtGraphics.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QImage>

using window_test::WindowTest;

namespace {

using Sci = QsciScintillaBase;

class TextWindowMarksOnX : public WindowTest {
protected:
    // The colour of the text area right of the line's text, halfway down the line.
    QColor LineBackground(const QImage& picture, int32_t line) const
    {
        QsciScintillaBase* editor = Window->View().Editor();
        const long position = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
        const long y = editor->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0ul, position)
            + editor->SendScintilla(Sci::SCI_TEXTHEIGHT, line) / 2;
        const QPoint pixel = editor->viewport()->mapTo(Window.get(), QPoint(editor->viewport()->width() - 30, int(y)));
        return picture.pixelColor(pixel);
    }
    // The gutter of the line as a picture of its own.
    QImage Gutter(const QImage& picture, int32_t line) const
    {
        QsciScintillaBase* editor = Window->View().Editor();
        const long position = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
        const long top = editor->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0ul, position);
        const long height = editor->SendScintilla(Sci::SCI_TEXTHEIGHT, line);
        const long textLeft = editor->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0ul, position);
        const QPoint origin = editor->viewport()->mapTo(Window.get(), QPoint(0, int(top)));
        return picture.copy(origin.x(), origin.y(), int(textLeft), int(height));
    }
};

} // namespace

TEST_F(TextWindowMarksOnX, EachMarkedLineShowsItsColourAndItsPicture)
{
    Window->PrepareForFile("/marks.c");
    SetText("plain\nbreak\ndisabled\nexecution\nerror\nplain again\n");
    Window->resize(500, 300);
    Window->show();
    View().SetBreakpoint(1);
    View().SetMark(DisabledBreakpointMark, 2);
    View().SetExecutionPoint(3);
    View().SetErrorLine(4);
    Source().SetCaretPos({0, 0});
    QApplication::processEvents();
    const QImage picture = Window->grab().toImage();

    const struct {
        int32_t Line;
        graphics::TColor Back;
    } lines[] = {
        {0, preferences::SharedPreferences().WindowColor},
        {1, graphics::RGB(255, 0, 0)},
        {2, graphics::RGB(0, 255, 0)},
        {3, graphics::RGB(0, 0, 255)},
        {4, graphics::RGB(128, 0, 0)},
        {5, preferences::SharedPreferences().WindowColor},
    };
    const QImage plainGutter = Gutter(picture, 0);
    for (const auto& row : lines) {
        SCOPED_TRACE(row.Line);
        EXPECT_EQ(LineBackground(picture, row.Line), graphics::ToQColor(row.Back));
        const bool marked = row.Back != preferences::SharedPreferences().WindowColor;
        if (marked) {
            EXPECT_NE(Gutter(picture, row.Line), plainGutter) << "the mark's picture is in the gutter";
        }
    }
    EXPECT_EQ(Gutter(picture, 5), plainGutter) << "an unmarked line has an empty gutter";
}

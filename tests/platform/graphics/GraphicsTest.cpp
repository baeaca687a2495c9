/*
 * Checks colour packing, the link between font height and point size, and the conversion of both
 * to Qt types and back. System colours are looked up in the application's palette.
 */
#include "platform/graphics/QtGraphics.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace graphics;

TEST(Graphics, ColourValuesAreBlueGreenRed)
{
    // Blue is the highest of the three bytes: 232 is 0xE8.
    EXPECT_EQ(RGB(255, 255, 232), 0x00E8FFFFu);
    EXPECT_EQ(ToQColor(clMaroon), QColor(128, 0, 0));
    EXPECT_EQ(FromQColor(QColor(0, 0, 255)), clBlue);
    EXPECT_EQ(ToQColor(clWindow), QApplication::palette().color(QPalette::Base));
    EXPECT_FALSE(IsSystemColor(clNone));
}

TEST(Graphics, FontSizeFollowsHeight)
{
    TFont font;
    EXPECT_EQ(font.Size(), 10);
    for (int points : {8, 9, 10, 11, 12, 14, 72}) {
        font.SetSize(points);
        EXPECT_EQ(font.Size(), points);
    }
    font.Height = 16;  // a positive height includes the leading: the size is negative
    // 16 units at 96 to the inch make 12 points.
    EXPECT_EQ(font.Size(), -12);
}

TEST(Graphics, QtFontRoundTrip)
{
    TFont font;
    font.Name = "DejaVu Sans Mono";
    font.SetSize(12);
    font.Style = fsBold | fsItalic;
    TFont back;
    AssignQFont(back, ToQFont(font));
    EXPECT_EQ(back.Name, font.Name);
    EXPECT_EQ(back.Size(), 12);
    EXPECT_EQ(back.Style, font.Style);
}

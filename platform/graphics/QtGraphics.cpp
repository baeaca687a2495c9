/*
 * Translates stored colours and fonts to Qt's types and back. Colours pass through unchanged only
 * when they are plain RGB: system colours and the two special values are resolved on the way to
 * Qt, and the way back yields RGB values only. Fonts travel by point size, while the stored value
 * holds a pixel height, so sizes are rounded in between.
 */
#include "platform/graphics/QtGraphics.h"

#include <QApplication>
#include <QPalette>

namespace graphics {

namespace {

QColor SystemColor(uint32_t index)
{
    // The palette is fetched on each call, so a changed application palette shows in the next
    // conversion.
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 0x00: return palette.color(QPalette::Button);                 // scroll bar
    case 0x01: return palette.color(QPalette::Dark);                   // desktop
    case 0x02: case 0x1B: return palette.color(QPalette::Active, QPalette::Highlight);
    case 0x03: case 0x1C: return palette.color(QPalette::Inactive, QPalette::Highlight);
    case 0x04: case 0x1E: return palette.color(QPalette::Window);       // menu, menu bar
    case 0x05: return palette.color(QPalette::Base);
    case 0x06: return palette.color(QPalette::Shadow);
    case 0x07: return palette.color(QPalette::WindowText);              // menu text
    case 0x08: return palette.color(QPalette::Text);
    case 0x09: return palette.color(QPalette::Active, QPalette::HighlightedText);
    case 0x0A: case 0x0B: return palette.color(QPalette::Mid);          // borders
    case 0x0C: return palette.color(QPalette::Dark);                   // workspace
    case 0x0D: case 0x1D: return palette.color(QPalette::Highlight);
    case 0x0E: return palette.color(QPalette::HighlightedText);
    case 0x0F: return palette.color(QPalette::Button);
    case 0x10: return palette.color(QPalette::Dark);
    case 0x11: return palette.color(QPalette::Disabled, QPalette::Text);
    case 0x12: return palette.color(QPalette::ButtonText);
    case 0x13: return palette.color(QPalette::Inactive, QPalette::HighlightedText);
    case 0x14: return palette.color(QPalette::Light);
    case 0x15: return palette.color(QPalette::Shadow);
    case 0x16: return palette.color(QPalette::Midlight);
    case 0x17: return palette.color(QPalette::ToolTipText);
    case 0x18: return palette.color(QPalette::ToolTipBase);
    case 0x1A: return palette.color(QPalette::Link);
    // Indexes without a case of their own, such as 0x19, get the normal text colour.
    default: return palette.color(QPalette::Text);
    }
}

} // namespace

QColor ToQColor(TColor color)
{
    // The test looks at the top byte alone and the lookup at the lowest one; the two bytes between
    // them are ignored.
    if (IsSystemColor(color))
        return SystemColor(color & 0xFF);
    // The special values need their own tests: read as RGB, clNone would come out white and
    // clDefault black.
    if (color == clNone)
        return Qt::transparent;
    // The default colour is resolved as clWindow, a background, so a caller that wants a default
    // text colour has to handle clDefault itself.
    if (color == clDefault)
        return SystemColor(0x05);
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

// Alpha is dropped, so Qt::transparent comes back as clBlack and not as clNone.
TColor FromQColor(const QColor& color)
{
    return RGB(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()));
}

QFont ToQFont(const TFont& font)
{
    QFont qfont(QString::fromStdString(font.Name));
    // A height of -13 gives 10 points. A zero or positive height gives no positive size, and 10 is
    // used because Qt accepts only point sizes above 0.
    qfont.setPointSize(font.Size() > 0 ? font.Size() : 10);
    qfont.setBold(font.Style & fsBold);
    qfont.setItalic(font.Style & fsItalic);
    qfont.setUnderline(font.Style & fsUnderline);
    qfont.setStrikeOut(font.Style & fsStrikeOut);
    qfont.setFixedPitch(font.Pitch == TFontPitch::fpFixed);
    // The hint steers Qt to a monospaced substitute when the named family is not installed.
    if (font.Pitch == TFontPitch::fpFixed)
        qfont.setStyleHint(QFont::Monospace);
    return qfont;
}

void AssignQFont(TFont& font, const QFont& qfont)
{
    font.Name = qfont.family().toStdString();
    // pointSize() is -1 for a font whose size was set in pixels; such a font gets 10 points.
    font.SetSize(qfont.pointSize() > 0 ? qfont.pointSize() : 10);
    // The set is built anew, so earlier style bits do not survive.
    font.Style = (qfont.bold() ? fsBold : 0) | (qfont.italic() ? fsItalic : 0)
        | (qfont.underline() ? fsUnderline : 0) | (qfont.strikeOut() ? fsStrikeOut : 0);
    if (qfont.fixedPitch())
        font.Pitch = TFontPitch::fpFixed;
}

} // namespace graphics

#pragma once

#include "platform/graphics/Graphics.h"

#include <QColor>
#include <QFont>

// Conversions between the stored colour and font values and Qt's.
namespace graphics {

// The colour a value stands for; system colours come from the application's palette.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

QFont ToQFont(const TFont& font);
// The font's name, size, pitch and style; colour and character set are left as they are.
void AssignQFont(TFont& font, const QFont& qfont);

} // namespace graphics

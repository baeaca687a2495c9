#pragma once

#include <cstdint>
#include <string>

// Colour and font values as the settings and scheme files store them; free of Qt.
namespace graphics {

// A 32-bit colour value: 0x00BBGGRR for an RGB colour, 0x80000000 plus the index for a
// system colour, and the two special values clNone and clDefault.
using TColor = uint32_t;

constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (uint32_t(b) << 16); }
constexpr uint8_t RedOf(TColor c) { return c & 0xFF; }
constexpr uint8_t GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr uint8_t BlueOf(TColor c) { return (c >> 16) & 0xFF; }
constexpr bool IsSystemColor(TColor c) { return (c & 0xFF000000u) == 0x80000000u; }

constexpr TColor clBlack = 0x00000000, clMaroon = 0x00000080, clGreen = 0x00008000,
    clOlive = 0x00008080, clNavy = 0x00800000, clPurple = 0x00800080, clTeal = 0x00808000,
    clGray = 0x00808080, clSilver = 0x00C0C0C0, clRed = 0x000000FF, clLime = 0x0000FF00,
    clYellow = 0x0000FFFF, clBlue = 0x00FF0000, clFuchsia = 0x00FF00FF, clAqua = 0x00FFFF00,
    clWhite = 0x00FFFFFF, clMoneyGreen = 0x00C0DCC0, clSkyBlue = 0x00F0CAA6,
    clCream = 0x00F0FBFF, clMedGray = 0x00A4A0A0;
constexpr TColor clScrollBar = 0x80000000, clBackground = 0x80000001,
    clActiveCaption = 0x80000002, clInactiveCaption = 0x80000003, clMenu = 0x80000004,
    clWindow = 0x80000005, clWindowFrame = 0x80000006, clMenuText = 0x80000007,
    clWindowText = 0x80000008, clCaptionText = 0x80000009, clActiveBorder = 0x8000000A,
    clInactiveBorder = 0x8000000B, clAppWorkSpace = 0x8000000C, clHighlight = 0x8000000D,
    clHighlightText = 0x8000000E, clBtnFace = 0x8000000F, clBtnShadow = 0x80000010,
    clGrayText = 0x80000011, clBtnText = 0x80000012, clInactiveCaptionText = 0x80000013,
    clBtnHighlight = 0x80000014, cl3DDkShadow = 0x80000015, cl3DLight = 0x80000016,
    clInfoText = 0x80000017, clInfoBk = 0x80000018, clHotLight = 0x8000001A,
    clGradientActiveCaption = 0x8000001B, clGradientInactiveCaption = 0x8000001C,
    clMenuHighlight = 0x8000001D, clMenuBar = 0x8000001E;
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

enum class TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

// A set of font styles, as bits.
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

constexpr uint8_t ANSI_CHARSET = 0, DEFAULT_CHARSET = 1;

// Pixels per inch of the screen that font heights refer to.
constexpr int ScreenPixelsPerInch = 96;

// A font as a value. Height is in pixels, negative for the character height without
// the internal leading; the size in points is derived from it.
struct TFont {
    std::string Name = "Courier New";
    int32_t Height = -13;
    TColor Color = clWindowText;
    uint8_t Charset = DEFAULT_CHARSET;
    TFontPitch Pitch = TFontPitch::fpDefault;
    TFontStyles Style = 0;

    int32_t Size() const;
    void SetSize(int32_t points);

    bool operator==(const TFont&) const = default;
};

inline int32_t MulDivRounded(int32_t a, int32_t b, int32_t c)
{
    const int64_t p = int64_t(a) * b;
    return int32_t((p >= 0 ? p + c / 2 : p - c / 2) / c);
}
inline int32_t TFont::Size() const { return -MulDivRounded(Height, 72, ScreenPixelsPerInch); }
inline void TFont::SetSize(int32_t points) { Height = -MulDivRounded(points, ScreenPixelsPerInch, 72); }

} // namespace graphics

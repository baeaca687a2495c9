#include "tools/norvik-highlight/TextHighlighter.h"

#include "platform/graphics/QtGraphics.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>

namespace highlight {

namespace {

// Colour bytes written as they are: the style identifiers.
constexpr std::array<uint8_t, 256> IdentitySlots = [] {
    std::array<uint8_t, 256> identity{};
    for (size_t i = 0; i < identity.size(); ++i)
        identity[i] = uint8_t(i);
    return identity;
}();

} // namespace

std::vector<TTextLine> SplitLines(std::string_view text)
{
    std::vector<TTextLine> lines;
    lines.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    size_t start = 0;
    bool hasNul = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') {
            hasNul = hasNul || text[i] == '\0';
            continue;
        }
        lines.push_back({start, i - start, hasNul});
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
        hasNul = false;
    }
    if (start < text.size())
        lines.push_back({start, text.size() - start, hasNul});
    return lines;
}

uint32_t HighlightLines(dcsyntax::TSyntaxParser& parser, std::string_view text,
                        const std::vector<TTextLine>& lines, uint8_t* colours)
{
    size_t previousEnd = 0;  // line breaks get 0
    for (const TTextLine& line : lines) {
        for (size_t b = previousEnd; b < line.Start; ++b)
            colours[b] = 0;
        previousEnd = line.Start + line.Length;
    }
    std::memset(colours + previousEnd, 0, text.size() - previousEnd);
    return parser.ParseLinesToSlots(text.data(), lines.data(), lines.size(), 0, 0, IdentitySlots, colours, nullptr);
}

std::string KindsText(const std::vector<TTextLine>& lines, const uint8_t* colours)
{
    size_t size = 0;
    for (const TTextLine& line : lines)
        size += line.Length + 1;
    std::string out;
    out.reserve(size);
    for (const TTextLine& line : lines) {
        // The mask drops the high bits, so 0x12 and 0x02 both print as 2.
        for (size_t i = line.Start; i < line.Start + line.Length; ++i)
            out += "0123456789abcdef"[colours[i] & 0xF];
        out += '\n';
    }
    return out;
}

namespace {

std::string Css(graphics::TColor colour)
{
    return graphics::ToQColor(colour).name().toStdString();
}

std::string FontCss(const graphics::TFont& font)
{
    std::string css = "font-family: '" + font.Name + "', monospace; font-size: " +
        std::to_string(font.Size()) + "pt; color: " + Css(font.Color) + ";";
    css += font.Style & graphics::fsBold ? " font-weight: bold;" : " font-weight: normal;";
    css += font.Style & graphics::fsItalic ? " font-style: italic;" : " font-style: normal;";
    const bool underline = font.Style & graphics::fsUnderline;
    const bool strikeOut = font.Style & graphics::fsStrikeOut;
    // Both decorations share one declaration because a second text-decoration would override the
    // first.
    css += underline && strikeOut ? " text-decoration: underline line-through;"
         : underline             ? " text-decoration: underline;"
         : strikeOut             ? " text-decoration: line-through;"
                                 : "";
    return css;
}

void AppendEscaped(std::string& out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

} // namespace

std::string ToHtml(const dcsyntax::TSyntaxParser& parser, std::string_view title,
                   std::string_view text, const std::vector<TTextLine>& lines,
                   const uint8_t* colours)
{
    // Collects the styles that occur, so the page gets no CSS rules for unused ones.
    std::bitset<256> used;
    for (const TTextLine& line : lines)
        for (size_t i = line.Start; i < line.Start + line.Length; ++i)
            used.set(colours[i]);

    graphics::TColor page = 0;
    parser.GetStyleBackground(-1, page);
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>";
    AppendEscaped(html, title);
    html += "</title>\n<style>\npre { " + FontCss(parser.GetStyleFont(-1)) +
        " background: " + Css(page) + "; }\n";
    for (unsigned style = 0; style < 256; ++style) {
        if (!used.test(style))
            continue;
        graphics::TColor back = 0;
        parser.GetStyleBackground(int32_t(style), back);
        html += ".s" + std::to_string(style) + " { " + FontCss(parser.GetStyleFont(int32_t(style))) +
            " background: " + Css(back) + "; }\n";
    }
    html += "</style></head>\n<body><pre>";
    for (const TTextLine& line : lines) {
        size_t i = line.Start;
        const size_t end = line.Start + line.Length;
        while (i < end) {
            // Extends the run while the colour stays the same: bytes 3 3 5 become two spans, of
            // two characters and one. A run stops at the line end, so no span crosses a line.
            size_t run = i + 1;
            while (run < end && colours[run] == colours[i])
                ++run;
            html += "<span class=\"s" + std::to_string(colours[i]) + "\">";
            AppendEscaped(html, text.substr(i, run - i));
            html += "</span>";
            i = run;
        }
        html += '\n';
    }
    html += "</pre></body></html>\n";
    return html;
}

} // namespace highlight

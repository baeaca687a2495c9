#include "preferences/PreferencesStorage.h"

#include "host_runtime/HostProcesses.h"
#include "host_runtime/ParameterStrings.h"
#include "host_runtime/RuntimeUtils.h"
#include "host_runtime/TextUtils.h"
#include "platform/os/PrivateProfile.h"
#include "preferences/EditorPreferences.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>
#include <vector>

namespace preferences {
namespace {

std::string FileName;

// Profile values are read through a buffer of 257 bytes.
constexpr std::size_t ReadBufferSize = 257;

std::string_view BooleanText(bool value) { return value ? "True" : "False"; }

std::string ColourText(graphics::TColor colour) { return rt::IntegerToText(int32_t(colour)); }

// The keys of "Text Preferences" in the order in which they are written, with their texts.
std::vector<std::pair<const char*, std::string>> StoredValues(const TTextEditorPreferences& p)
{
    const auto b = [](bool value) { return std::string(BooleanText(value)); };
    const graphics::TFont& f = p.Font;
    return {
        {"InsertMode", b(p.InsertMode)},
        {"AutoIndentMode", b(p.AutoIndentMode)},
        {"SmartTab", b(p.SmartTab)},
        {"BackspaceUnindents", b(p.BackspaceUnindents)},
        {"ShowLineNumbers", b(p.ShowLineNumbers)},
        {"GroupUndo", b(p.GroupUndo)},
        {"CursorBeyondEOF", b(p.CursorBeyondEOF)},
        {"CursorBeyondEOL", b(p.CursorBeyondEOL)},
        {"PersistentBlocks", b(p.PersistentBlocks)},
        {"OverwriteBlocks", b(p.OverwriteBlocks)},
        {"DoubleClickLine", b(p.DoubleClickLine)},
        {"FindTextAtCursor", b(p.FindTextAtCursor)},
        {"UnseSyntaxHighlighting", b(p.UseSyntaxHighlighting)},
        {"OverwriteCursorAsBlock", b(p.OverwriteCursorAsBlock)},
        {"UseTabCharacter", b(p.UseTabCharacter)},
        {"CursorOnTabs", b(p.CursorOnTabs)},
        {"OptimalFill", b(p.OptimalFill)},
        {"DisableDragging", b(p.DisableDragging)},
        {"UseSpecialSymbols", b(p.UseSpecialSymbols)},
        {"WindowColor", ColourText(p.WindowColor)},
        {"BlockIndent", rt::IntegerToText(p.BlockIndent)},
        {"TabStops", p.TabStops},
        {"WordWrap", b(p.WordWrap)},
        {"WrapAtMargin", b(p.WrapAtMargin)},
        {"VisibleMargin", b(p.VisibleMargin)},
        {"MarginWidth", rt::IntegerToText(p.MarginWidth)},
        {"PrintHeader", b(p.PrintHeader)},
        {"PrintLineNumbers", b(p.PrintLineNumbers)},
        {"PrintSyntax", b(p.PrintSyntax)},
        {"PrintInColour", b(p.PrintInColour)},
        {"ShowPrintProgress", b(p.ShowPrintProgress)},
        {"WrapLinesForPrinting", b(p.WrapLinesForPrinting)},
        {"PrintIndent", rt::FloatToText(p.PrintIndent)},
        {"FontColor", ColourText(f.Color)},
        {"FontHeight", rt::IntegerToText(f.Height)},
        {"FontName", f.Name},
        {"FontPitch", rt::IntegerToText(int32_t(f.Pitch))},
        {"FontSize", rt::IntegerToText(f.Size())},
        {"FontBold", b(f.Style & graphics::fsBold)},
        {"FontItalic", b(f.Style & graphics::fsItalic)},
        {"FontUnderline", b(f.Style & graphics::fsUnderline)},
        {"FontStrikeOut", b(f.Style & graphics::fsStrikeOut)},
    };
}

void ReadBoolean(const char* section, const char* key, bool& field)
{
    field = ReadProfileBoolean(section, key, field);
}

void ReadColour(const char* section, const char* key, graphics::TColor& colour)
{
    colour = graphics::TColor(ReadProfileInteger(section, key, int32_t(colour)));
}

// Colour, height, name, pitch and size of the font; the size, read last, wins.
void ReadFont(const char* section, graphics::TFont& font)
{
    ReadColour(section, "FontColor", font.Color);
    font.Height = ReadProfileInteger(section, "FontHeight", font.Height);
    font.Name = ReadProfileString(section, "FontName", font.Name);
    const uint8_t pitch = ReadProfileByte(section, "FontPitch", uint8_t(font.Pitch));
    if (pitch <= uint8_t(graphics::TFontPitch::fpFixed))
        font.Pitch = graphics::TFontPitch(pitch);
    const int32_t size = ReadProfileInteger(section, "FontSize", font.Size());
    if (size != font.Size())
        font.SetSize(size);
}

// Adds the style of every style key that reads true.
void AddFontStyles(const char* section, graphics::TFont& font)
{
    for (const auto& [key, style] : {std::pair{"FontBold", graphics::fsBold},
                                     std::pair{"FontItalic", graphics::fsItalic},
                                     std::pair{"FontUnderline", graphics::fsUnderline},
                                     std::pair{"FontStrikeOut", graphics::fsStrikeOut}})
        if (ReadProfileBoolean(section, key, false))
            font.Style |= style;
}

void ReadCurrentPreferences(TTextEditorPreferences& p)
{
    const char* s = PreferencesSection;
    ReadBoolean(s, "InsertMode", p.InsertMode);
    ReadBoolean(s, "AutoIndentMode", p.AutoIndentMode);
    ReadBoolean(s, "SmartTab", p.SmartTab);
    ReadBoolean(s, "BackspaceUnindents", p.BackspaceUnindents);
    ReadBoolean(s, "ShowLineNumbers", p.ShowLineNumbers);
    ReadBoolean(s, "GroupUndo", p.GroupUndo);
    ReadBoolean(s, "CursorBeyondEOF", p.CursorBeyondEOF);
    ReadBoolean(s, "CursorBeyondEOL", p.CursorBeyondEOL);
    ReadBoolean(s, "PersistentBlocks", p.PersistentBlocks);
    ReadBoolean(s, "OverwriteBlocks", p.OverwriteBlocks);
    ReadBoolean(s, "DoubleClickLine", p.DoubleClickLine);
    ReadBoolean(s, "FindTextAtCursor", p.FindTextAtCursor);
    ReadBoolean(s, "UnseSyntaxHighlighting", p.UseSyntaxHighlighting);
    ReadBoolean(s, "OverwriteCursorAsBlock", p.OverwriteCursorAsBlock);
    ReadBoolean(s, "UseTabCharacter", p.UseTabCharacter);
    ReadBoolean(s, "CursorOnTabs", p.CursorOnTabs);
    ReadBoolean(s, "OptimalFill", p.OptimalFill);
    ReadBoolean(s, "DisableDragging", p.DisableDragging);
    ReadBoolean(s, "UseSpecialSymbols", p.UseSpecialSymbols);
    ReadColour(s, "WindowColor", p.WindowColor);
    p.BlockIndent = ReadProfileInteger(s, "BlockIndent", p.BlockIndent);
    p.TabStops = ReadProfileString(s, "TabStops", p.TabStops);
    ReadBoolean(s, "WordWrap", p.WordWrap);
    ReadBoolean(s, "WrapAtMargin", p.WrapAtMargin);
    ReadBoolean(s, "VisibleMargin", p.VisibleMargin);
    p.MarginWidth = ReadProfileInteger(s, "MarginWidth", p.MarginWidth);
    ReadBoolean(s, "PrintHeader", p.PrintHeader);
    ReadBoolean(s, "PrintLineNumbers", p.PrintLineNumbers);
    ReadBoolean(s, "PrintSyntax", p.PrintSyntax);
    ReadBoolean(s, "PrintInColour", p.PrintInColour);
    ReadBoolean(s, "ShowPrintProgress", p.ShowPrintProgress);
    ReadBoolean(s, "WrapLinesForPrinting", p.WrapLinesForPrinting);
    p.PrintIndent = ReadProfileReal(s, "PrintIndent", p.PrintIndent);
    ReadFont(s, p.Font);
    p.Font.Style = 0;
    AddFontStyles(s, p.Font);
}

void ReadLegacyPreferences(TTextEditorPreferences& p)
{
    const char* s = LegacyPreferencesSection;
    ReadBoolean(s, "InsertMode", p.InsertMode);
    ReadBoolean(s, "AutoIndentMode", p.AutoIndentMode);
    ReadBoolean(s, "BackspaceUnindents", p.BackspaceUnindents);
    ReadBoolean(s, "OverwriteBlocks", p.OverwriteBlocks);
    ReadBoolean(s, "SyntaxHighlight", p.UseSyntaxHighlighting);
    ReadBoolean(s, "GroupUndo", p.GroupUndo);
    ReadColour(s, "WindowColor", p.WindowColor);
    ReadFont(s, p.Font);
    AddFontStyles(s, p.Font);
}

// The value of the leading whole number of the text, 0 when it has none.
int32_t LeadingInteger(std::string_view text)
{
    int32_t value = 0;
    if (rt::TextToInteger(text, value))
        return value;
    const std::string_view leading = text.substr(0, std::size_t(std::max(value - 1, 0)));
    return rt::TextToInteger(leading, value) ? value : 0;
}

} // namespace

bool SetSettingsFileName(std::string_view path)
{
    if (path.size() > ShortTextLength) {
        FileName.clear();
        return false;
    }
    FileName = path;
    return true;
}

const std::string& SettingsFileName() { return FileName; }

bool OpenSettingsFile()
{
    const std::string folder = rt::GetMakerSettingsFolder();
    if (folder.empty() || !SetSettingsFileName(folder + "/" + SettingsFileLeafName))
        return false;
    ReadPreferences();
    return true;
}

void ReadPreferences()
{
    if (FileName.empty())
        return;
    if (os::PrivateProfileHasSection(PreferencesSection, FileName))
        ReadCurrentPreferences(SharedPreferences());
    else
        ReadLegacyPreferences(SharedPreferences());
}

bool WritePreferences()
{
    if (FileName.empty())
        return false;
    os::TPrivateProfile profile = os::TPrivateProfile::Load(FileName);
    bool stored = true;
    for (const auto& [key, value] : StoredValues(SharedPreferences()))
        stored = profile.SetValue(PreferencesSection, key, value) && stored;
    return profile.Save(FileName) && stored;
}

std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultValue)
{
    if (FileName.empty())
        return std::string(defaultValue);
    std::string value = os::GetPrivateProfileString(section, key, "", ReadBufferSize, FileName);
    if (value.empty())
        return std::string(defaultValue);
    value.resize(std::min(value.size(), ShortTextLength));
    return value;
}

int32_t ReadProfileInteger(std::string_view section, std::string_view key, int32_t defaultValue)
{
    const std::string value = ReadProfileString(section, key, "");
    return value.empty() ? defaultValue : LeadingInteger(value);
}

bool ReadProfileBoolean(std::string_view section, std::string_view key, bool defaultValue)
{
    std::string value = ReadProfileString(section, key, "");
    if (value.empty())
        return defaultValue;
    std::transform(value.begin(), value.end(), value.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return value.find("TRUE") != std::string::npos;
}

uint8_t ReadProfileByte(std::string_view section, std::string_view key, uint8_t defaultValue)
{
    return uint8_t(ReadProfileInteger(section, key, defaultValue) & 0xFF);
}

double ReadProfileReal(std::string_view section, std::string_view key, double defaultValue)
{
    const std::string text = ReadProfileString(section, key, "");
    double value = 0;
    return !text.empty() && rt::TextToFloat(text, value) ? value : defaultValue;
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value)
{
    return !FileName.empty() && os::WritePrivateProfileString(section, key, value, FileName);
}

bool WriteProfileInteger(std::string_view section, std::string_view key, int32_t value)
{
    return WriteProfileString(section, key, rt::IntegerToText(value));
}

bool WriteProfileBoolean(std::string_view section, std::string_view key, bool value)
{
    return WriteProfileString(section, key, BooleanText(value));
}

bool WriteProfileByte(std::string_view section, std::string_view key, uint8_t value)
{
    return WriteProfileInteger(section, key, value);
}

bool WriteProfileReal(std::string_view section, std::string_view key, double value)
{
    return WriteProfileString(section, key, rt::FloatToText(value));
}

bool RunColorDialog(graphics::TColor& colour)
{
    constexpr int32_t BufferSize = 4048;
    const auto buffer = std::make_unique<char[]>(BufferSize);
    const std::string request = "Dialog = Color | Color = " + std::to_string(colour);
    std::copy(request.begin(), request.end(), buffer.get());
    buffer[request.size()] = '\0';
    rt::RunHostProcess("CLient:RunCommonDialog", buffer.get(), BufferSize, nullptr);

    std::string result, chosen;
    if (!rt::GetParameterValue(buffer.get(), "Result", result)
        || !rt::SameTextIgnoringCase(result, "TRUE")
        || !rt::GetParameterValue(buffer.get(), "Color", chosen))
        return false;
    int64_t number = 0;
    const auto [end, error] = std::from_chars(chosen.data(), chosen.data() + chosen.size(), number);
    if (error != std::errc() || end != chosen.data() + chosen.size())
        return false;
    colour = graphics::TColor(uint64_t(number));
    return true;
}

} // namespace preferences

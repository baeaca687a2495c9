#pragma once

#include <string>
#include <vector>

// Code templates: named snippets that the editor expands. In a template's code the
// character "|" marks where the caret goes after expansion.
//
// Template file format (plain text, one template after another):
//
//   ; a comment line (only before the first template)
//   [forb] for statement
//   for | :=  to  do
//   begin
//
//   end;
//
// A line that begins with "[" starts a template: the name runs up to the first "]", the
// rest of the line, trimmed, is the description. The lines up to the next such line are the
// code; empty lines at the end of a template's code only separate templates. A code line
// that begins with "[", ";" or "\" is written with one "\" in front of it, and an empty code
// line at the end of a template is written as a lone "\", so every code survives exactly.
// Line breaks may be CR LF or LF; files are written with CR LF.
namespace memo {

struct TMemoCodeTemplate {
    std::string Name;
    std::string Description;
    std::vector<std::string> Code;

    bool operator==(const TMemoCodeTemplate&) const = default;
};

class TMemoCodeTemplates {
public:
    int32_t Count() const { return int32_t(FItems.size()); }
    TMemoCodeTemplate& operator[](int32_t index) { return FItems.at(size_t(index)); }
    const TMemoCodeTemplate& operator[](int32_t index) const { return FItems.at(size_t(index)); }
    const std::vector<TMemoCodeTemplate>& Items() const { return FItems; }

    TMemoCodeTemplate& Add(TMemoCodeTemplate item);
    TMemoCodeTemplate& Insert(int32_t index, TMemoCodeTemplate item);
    void Delete(int32_t index);
    void Clear() { FItems.clear(); }
    // The index of the template of that name, letter case ignored; -1 when there is none.
    int32_t IndexOf(const std::string& name) const;

    std::string SaveToText() const;
    void LoadFromText(const std::string& text);
    // Throws std::runtime_error when the file cannot be read or written; a failed write
    // leaves the old file intact.
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

    bool operator==(const TMemoCodeTemplates&) const = default;

private:
    std::vector<TMemoCodeTemplate> FItems;
};

} // namespace memo

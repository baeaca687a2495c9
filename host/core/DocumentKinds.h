#pragma once

#include <string>
#include <string_view>

// The kinds of document that the host opens files as.
namespace host {

// Every file opens as text; the text module serves this kind.
inline constexpr const char* TextDocumentKind = "Text";

inline std::string DocumentKindForFile(std::string_view) { return TextDocumentKind; }

} // namespace host

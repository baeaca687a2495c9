#pragma once

#include "platform/streaming/ObjectTree.h"

#include <string>

namespace streaming {

// The text form of an object, lines ended by CR LF, two blanks per nesting level. Strings
// are quoted pieces with "#n" for apostrophes and control characters; a string of more
// than 64 characters starts on the next line, one level deeper, cut after every 64
// characters into lines joined by " +".
std::string WriteObjectText(const TObject& root);

// A string value as quoted pieces on one line ("''" when empty).
std::string QuotedString(std::string_view text);

} // namespace streaming

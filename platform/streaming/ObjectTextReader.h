#pragma once

#include "platform/streaming/ObjectTree.h"

#include <string_view>

namespace streaming {

// Reads the text form of one object: "object [Name:] Class [index]", its property lines
// (dotted names, "=" and a value), its child objects and "end". Values are integers
// (decimal or "$" hexadecimal), floats, strings of quoted pieces and "#n" codes joined by
// "+" over one or several lines, identifiers, sets "[a, b]", lists "( … )", collections
// "<item … end>" and binary data "{ hex }"; any indentation and line ends are accepted.
// Throws EReadError when the text is not of the format or ends early.
TObject ReadObjectText(std::string_view text);

} // namespace streaming

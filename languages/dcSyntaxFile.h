#pragma once

#include "languages/dcSyntaxScheme.h"

#include <stdexcept>
#include <string>

// The scheme file: the scheme as the text form of the component streaming format, one
// root object "TPersHolder" whose property "P" holds the scheme.
namespace dcsyntax {

// A scheme file that cannot be opened or written.
class ESchemeFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a scheme file into the scheme. A file that cannot be opened throws
// ESchemeFileError; a file that is not valid text of the format is reported through the
// message handler and throws streaming::EReadError. Either way the scheme is unchanged.
// A line with an unknown property or a value of the wrong kind is skipped.
void LoadSchemeFile(TSyntaxScheme& scheme, const std::string& fileName);

// Writes the scheme to a file, replacing it atomically: a failed save throws
// ESchemeFileError and leaves the old file as it was.
void SaveSchemeFile(const TSyntaxScheme& scheme, const std::string& fileName);

// The scheme file's text of a scheme, and a scheme from such text (the same reading as
// LoadSchemeFile without the file and the message).
std::string SchemeToText(const TSyntaxScheme& scheme);
void SchemeFromText(TSyntaxScheme& scheme, std::string_view text);

// The text form of a character set: the members in code order, runs of more than one
// code as "first-last", "\" in front of a member "\" or "-" ("0-9A-Z_a-z").
std::string IdentCharsToText(const TCharSet& chars);
TCharSet TextToIdentChars(std::string_view text);

// Shows a message about a scheme file to the user; by default on standard error. The
// module's start-up points it at the module's message box. Null restores the default.
using TSchemeFileMessageHandler = void (*)(const std::string& message);
void SetSchemeFileMessageHandler(TSchemeFileMessageHandler handler);

// The module's start-up and shut-down work: scheme file messages in the message box.
void StartUpSchemeFileMessages();
void ShutDownSchemeFileMessages();

} // namespace dcsyntax

#pragma once

#include "languages/dcSyntaxScheme.h"

#include <memory>
#include <string>
#include <vector>

// The schemes of the languages shipped in the host program folder's System/Languages/,
// built in code. norvik-shipped-languages writes their .syn files (regenerate.sh); a test
// checks that the committed files are what these definitions write.
namespace shipped {

struct TShippedLanguage {
    std::string Name;  // the language and its file name
    std::unique_ptr<dcsyntax::TSyntaxScheme> (*Build)();
};

const std::vector<TShippedLanguage>& ShippedLanguages();

} // namespace shipped

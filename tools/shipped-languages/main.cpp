// norvik-shipped-languages FOLDER
// Writes the .syn file of every shipped language (ShippedSchemes.cpp) into FOLDER, the
// host program folder's System/Languages/ of the source tree (regenerate.sh).
#include "languages/dcSyntaxFile.h"
#include "tools/shipped-languages/ShippedSchemes.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: norvik-shipped-languages FOLDER\n");
        return 2;
    }
    try {
        for (const shipped::TShippedLanguage& language : shipped::ShippedLanguages())
            dcsyntax::SaveSchemeFile(*language.Build(), std::string(argv[1]) + "/" + language.Name + ".syn");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "norvik-shipped-languages: %s\n", error.what());
        return 1;
    }
    return 0;
}

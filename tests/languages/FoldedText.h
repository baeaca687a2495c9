#pragma once

#include "tests/support/TestSupport.h"

#include "languages/FoldRulesFile.h"
#include "languages/dcSyntaxFile.h"
#include "languages/dcSyntaxParser.h"
#include "platform/memo/MemoSource.h"

#include <Qsci/qsciscintillabase.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The shipped file of the language with the extension.
inline std::string LanguageFile(const std::string& language, const char* extension)
{
    return (sourceDir() + "/data/System/Languages/").toStdString() + language + extension;
}

// A text of a shipped language, parsed and folded by its shipped files.
class TFoldedText {
public:
    TFoldedText(const std::string& language, const std::string& text)
    {
        dcsyntax::LoadSchemeFile(FScheme, LanguageFile(language, ".syn"));
        FParser.SetSyntaxScheme(FScheme);
        FSource.LoadFromBytes(text);
        FSource.SetSyntaxParser(&FParser);
        ApplyRules(language);
    }
    memo::TMemoSource& Source() { return FSource; }
    void ApplyRules(const std::string& language)
    {
        std::string error;
        const memo::TFoldRules rules = languages::LoadFoldRules(LanguageFile(language, ".fold"), FScheme, &error);
        EXPECT_EQ(error, "");
        FSource.SetFoldRules(&rules);
    }
    // Each line's level as depth, "+" on a line that heads a region, "." on a blank one.
    std::vector<std::string> Levels()
    {
        FSource.LineState(FSource.LineCount() - 1);
        using Sci = QsciScintillaBase;
        std::vector<std::string> levels;
        for (int32_t line = 0; line < FSource.LineCount(); ++line) {
            const int32_t level = FSource.FoldLevel(line);
            std::string shown = std::to_string((level & Sci::SC_FOLDLEVELNUMBERMASK) - Sci::SC_FOLDLEVELBASE);
            if (level & Sci::SC_FOLDLEVELHEADERFLAG)
                shown += "+";
            if (level & Sci::SC_FOLDLEVELWHITEFLAG)
                shown += ".";
            levels.push_back(shown);
        }
        return levels;
    }

private:
    dcsyntax::TSyntaxScheme FScheme;
    dcsyntax::TSyntaxParser FParser;
    memo::TMemoSource FSource;
};

/*
 * Fixes the default values of the editor preferences, what Assign and SetDefaults cover, and the
 * life of the shared set. The shared set must be created before it is used, and creating it again
 * after it was freed starts from the defaults.
 */
#include "preferences/EditorPreferences.h"

#include "PreferencesFixtures.h"

#include <gtest/gtest.h>

using namespace preferences;

TEST(EditorPreferences, DefaultsAreTheDocumentedOnes)
{
    const TTextEditorPreferences p;
    EXPECT_TRUE(p.InsertMode && p.AutoIndentMode && p.BackspaceUnindents && p.GroupUndo
                && p.CursorBeyondEOF && p.CursorBeyondEOL && p.OverwriteBlocks
                && p.UseSyntaxHighlighting && p.PrintHeader && p.PrintSyntax
                && p.ShowPrintProgress);
    EXPECT_FALSE(p.SmartTab || p.ShowLineNumbers || p.PersistentBlocks || p.DoubleClickLine
                 || p.FindTextAtCursor || p.OverwriteCursorAsBlock || p.UseTabCharacter
                 || p.CursorOnTabs || p.OptimalFill || p.DisableDragging || p.UseSpecialSymbols
                 || p.WordWrap || p.WrapAtMargin || p.VisibleMargin || p.PrintLineNumbers
                 || p.PrintInColour || p.WrapLinesForPrinting);
    EXPECT_EQ(p.BlockIndent, 1);
    EXPECT_EQ(p.TabStops, "4,7");
    EXPECT_EQ(p.WindowColor, graphics::RGB(255, 255, 232));
    EXPECT_EQ(p.Font.Name, "Courier New");
    EXPECT_EQ(p.Font.Size(), 10);
    EXPECT_EQ(p.Font.Pitch, graphics::TFontPitch::fpDefault);
    EXPECT_EQ(p.Font.Style, 0);
    EXPECT_EQ(p.Font.Color, graphics::clWindowText);
    EXPECT_EQ(p.MarginWidth, 80);
    EXPECT_EQ(p.KeyMapping, "Default");
    EXPECT_EQ(p.PrintIndent, 0.0);
}

TEST(EditorPreferences, AssignCopiesEveryFieldAndSetDefaultsRestoresThem)
{
    TTextEditorPreferences changed;
    ChangeEveryField(changed);
    // ChangeEveryField leaves the key mapping and the character set alone, so both are changed
    // here.
    changed.KeyMapping = "Classic";
    changed.Font.Charset = graphics::ANSI_CHARSET;

    TTextEditorPreferences copy;
    copy.Assign(changed);
    EXPECT_EQ(copy.Font.Charset, graphics::DEFAULT_CHARSET);  // not part of the copy
    // Made equal by hand, so that the comparison below rests on the fields that Assign does copy.
    copy.Font.Charset = graphics::ANSI_CHARSET;
    EXPECT_TRUE(copy == changed);

    copy.SetDefaults();
    // Set by hand too, so this check does not depend on what SetDefaults does with the character
    // set.
    copy.Font.Charset = graphics::DEFAULT_CHARSET;
    EXPECT_TRUE(copy == TTextEditorPreferences());
}

TEST(EditorPreferences, SharedSetLivesFromStartUpToUnload)
{
    CreateSharedPreferences();
    SharedPreferences().MarginWidth = 3;
    EXPECT_EQ(SharedPreferences().MarginWidth, 3);
    FreeSharedPreferences();
    CreateSharedPreferences();
    // The 3 stored above is gone: 80 is the default margin of a new set.
    EXPECT_EQ(SharedPreferences().MarginWidth, 80);
    FreeSharedPreferences();
}

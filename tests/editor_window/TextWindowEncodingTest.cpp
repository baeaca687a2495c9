/*
 * Takes files in several encodings through a text window's load, edit, reopen and save, and
 * compares the status text, the engine's text and the bytes on disk. The engine's text is compared
 * as UTF-8, except for a file that does not decode, whose raw bytes are held and shown as they
 * are. Bytes not recognised as Unicode take the shared fallback preference, so a test that needs a
 * certain one sets it before loading. An encoding chosen for a file belongs to its path and
 * outlives the window, which the later tests check with a second window.
 */
#include "tests/editor_window/WindowFixtures.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/OddFiles.h"
#include "tests/support/StreamErrors.h"

#include <QPushButton>

namespace {

using window_test::WindowTest;

// One row: the bytes on disk, the fallback in force at the load and what the window must then
// report. The texts that may hold zero bytes are std::string, and such rows pass an explicit
// length, because a plain literal would end at its first zero.
struct TEncodedFile {
    const char* Name;
    std::string Bytes;
    const char* Fallback;
    const char* Status;
    std::string Shown;  // the engine's text; empty: not checked
};

class TextWindowEncodedFile : public WindowTest, public testing::WithParamInterface<TEncodedFile> {};

TEST_P(TextWindowEncodedFile, ShowsTheTextDecodedAndSavesTheSameBytes)
{
    const TEncodedFile& file = GetParam();
    preferences::SharedPreferences().FallbackEncoding = file.Fallback;
    WriteFile("doc.txt", file.Bytes);
    ASSERT_TRUE(Window->LoadFile(Path("doc.txt")));
    EXPECT_EQ(Window->EncodingText(), file.Status);
    // The two rows holding every byte value leave Shown empty, so for them the status and the
    // bytes saved back are the whole check.
    if (!file.Shown.empty()) {
        EXPECT_EQ(Source().SaveToBytes(), file.Shown);
    }
    EXPECT_FALSE(Source().Modified());
    // The text is saved unedited over the file it came from, so the byte order mark, the line
    // breaks and undecodable bytes must all come back.
    ASSERT_TRUE(Window->SaveFile("", Path("doc.txt")));
    EXPECT_EQ(ReadFile("doc.txt"), file.Bytes);
}

// Some literals are split because a hex escape takes in every hex digit after it: "\xBF" "caf"
// would otherwise read on into "caf". The UTF-32 mark FF FE 00 00 begins with the UTF-16 LE mark
// FF FE, so that row also checks that the longer mark wins. In the last row 3D D8 is the high
// surrogate D83D followed by "a", which is no pair, so the bytes are shown undecoded, mark
// included. Name becomes the test's suffix and must be unique, with letters, digits or underscores
// only.
INSTANTIATE_TEST_SUITE_P(Files, TextWindowEncodedFile, testing::Values(
    TEncodedFile{"Utf8", "caf\xC3\xA9\n", "Windows-1252", "UTF-8", "caf\xC3\xA9\n"},
    TEncodedFile{"Utf8WithMark", "\xEF\xBB\xBF" "caf\xC3\xA9\n", "Windows-1252", "UTF-8 with BOM", "caf\xC3\xA9\n"},
    TEncodedFile{"Utf16LE", std::string("\xFF\xFE" "a\0\xE9\0\r\0\n\0", 10), "Windows-1252", "UTF-16 LE with BOM", "a\xC3\xA9\r\n"},
    TEncodedFile{"Utf16BE", std::string("\xFE\xFF\0a\0\xE9\0\n", 8), "Windows-1252", "UTF-16 BE with BOM", "a\xC3\xA9\n"},
    TEncodedFile{"Utf16LEWithoutMark", std::string("a\0\xE9\0\n\0", 6), "Windows-1252", "UTF-16 LE", "a\xC3\xA9\n"},
    TEncodedFile{"Utf16BEWithoutMark", std::string("\0i\0f\0\r\0\n", 8), "Latin-1", "UTF-16 BE", "if\r\n"},
    TEncodedFile{"Utf32LE", std::string("\xFF\xFE\0\0" "a\0\0\0", 8), "Windows-1252", "UTF-32 LE with BOM", "a"},
    TEncodedFile{"Windows1252AllBytes", EveryByteValue(), "Windows-1252", "Windows-1252", ""},
    TEncodedFile{"Latin1AllBytes", EveryByteValue(), "Latin-1", "Latin-1", ""},
    TEncodedFile{"Latin1CrLfKept", "na\xEFve\r\nfa\xE7" "ade\r\n", "Latin-1", "Latin-1", "na\xC3\xAFve\r\nfa\xC3\xA7" "ade\r\n"},
    TEncodedFile{"UnpairedSurrogateAsRead", std::string("\xFF\xFE\x3D\xD8" "a\0", 6), "Windows-1252",
                 "Bytes as read: not UTF-16 LE", std::string("\xFF\xFE\x3D\xD8" "a\0", 6)}),
    [](const auto& info) { return std::string(info.param.Name); });

using TextWindowEncoding = WindowTest;

TEST_F(TextWindowEncoding, EditedLatin1FileIsSavedInLatin1WithItsLineBreaks)
{
    preferences::SharedPreferences().FallbackEncoding = "Latin-1";
    WriteFile("doc.txt", "caf\xE9\r\n");
    ASSERT_TRUE(Window->LoadFile(Path("doc.txt")));
    // Positions are column first, then line, both from 0: this is the start of the empty line
    // after the CR LF.
    Source().SetCaretPos({0, 1});
    // Text is inserted as UTF-8, so the two bytes C3 B1 must reach the disk as the single Latin-1
    // byte F1.
    Source().InsertText("se\xC3\xB1or\r\n");
    ASSERT_TRUE(Window->SaveFile("", Path("doc.txt")));
    EXPECT_EQ(ReadFile("doc.txt"), "caf\xE9\r\nse\xF1or\r\n");
    EXPECT_FALSE(Source().Modified());
}

TEST_F(TextWindowEncoding, CharacterLatin1CannotHoldRefusesTheSaveNamingItsLine)
{
    preferences::SharedPreferences().FallbackEncoding = "Latin-1";
    WriteFile("doc.txt", "caf\xE9\nline two\n");
    ASSERT_TRUE(Window->LoadFile(Path("doc.txt")));
    Source().SetCaretPos({4, 1});
    // The euro sign lies outside Latin-1, whose characters end at U+00FF.
    Source().InsertText("\xE2\x82\xAC");
    EXPECT_EQ(StreamErrorOf([&] { Window->SaveFile("", Path("doc.txt")); }),
              "Cannot write file \"" + Path("doc.txt")
                  + "\": line 2 holds \"\xE2\x82\xAC\", which Latin-1 cannot hold. The file on disk is unchanged.");
    EXPECT_EQ(ReadFile("doc.txt"), "caf\xE9\nline two\n");
    // The flag must survive the refusal, or the unsaved edit would pass for saved.
    EXPECT_TRUE(Source().Modified());
    // The first 17 characters are exactly "Cannot write file"; the rest of the message is left
    // open here.
    EXPECT_EQ(StreamErrorOf([&] { Window->SaveFile("", Path("new.txt")); }).substr(0, 17), "Cannot write file");
    EXPECT_EQ(ReadFile("new.txt"), "(unreadable)") << "nothing is written";
}

TEST_F(TextWindowEncoding, ReopenDecodesTheFileAgainInTheChosenEncoding)
{
    // A lone 80 cannot start a UTF-8 character, so the load falls back although C3 A9 alone would
    // be valid UTF-8. In Windows-1252 the 80 is the euro sign, and C3 A9 becomes two characters.
    WriteFile("doc.txt", "\x80 caf\xC3\xA9");
    ASSERT_TRUE(Window->LoadFile(Path("doc.txt")));
    EXPECT_EQ(Window->EncodingText(), "Windows-1252");
    EXPECT_EQ(Source().SaveToBytes(), "\xE2\x82\xAC caf\xC3\x83\xC2\xA9");
    // Reopening starts from the file's bytes, not from the text shown: 80 is now U+0080, held as
    // C2 80, and no longer the euro sign.
    Window->ReopenInEncoding(text::TEncodingKind::Latin1);
    EXPECT_EQ(Window->EncodingText(), "Latin-1");
    EXPECT_EQ(Source().SaveToBytes(), "\xC2\x80 caf\xC3\x83\xC2\xA9");
    // A chosen encoding that does not fit leaves the raw bytes in the engine, and the save below
    // writes them back unchanged.
    Window->ReopenInEncoding(text::TEncodingKind::Utf8);
    EXPECT_EQ(Window->EncodingText(), "Bytes as read: not UTF-8");
    EXPECT_EQ(Source().SaveToBytes(), "\x80 caf\xC3\xA9");
    ASSERT_TRUE(Window->SaveFile("", Path("doc.txt")));
    EXPECT_EQ(ReadFile("doc.txt"), "\x80 caf\xC3\xA9");
}

// Reopens the edited text, answering the question; answers whether it was asked.
bool ReopenAnswering(TTextWindow& window, const char* answer)
{
    bool asked = false;
    // The handler is set up before the call, since the question is answered while ReopenInEncoding
    // is still running. The button is looked up by its Qt object name, not its caption.
    WhenModal([&](QWidget* box) {
        asked = true;
        box->findChild<QPushButton*>(answer)->click();
    });
    window.ReopenInEncoding(text::TEncodingKind::Latin1);
    return asked;
}

TEST_F(TextWindowEncoding, ReopenAsksBeforeItDiscardsEdits)
{
    WriteFile("doc.txt", "caf\xE9");
    ASSERT_TRUE(Window->LoadFile(Path("doc.txt")));
    Source().InsertText("edit ");
    EXPECT_TRUE(ReopenAnswering(*Window, "No"));
    EXPECT_EQ(Window->EncodingText(), "Windows-1252");
    EXPECT_EQ(Source().SaveToBytes(), "edit caf\xC3\xA9");
    EXPECT_TRUE(Source().Modified());

    // After "No" the text is still modified, so the same request must ask again.
    EXPECT_TRUE(ReopenAnswering(*Window, "Yes"));
    EXPECT_EQ(Window->EncodingText(), "Latin-1");
    // E9 is the same letter in both encodings, so this line shows that the edit is gone, while the
    // status above shows the change of encoding.
    EXPECT_EQ(Source().SaveToBytes(), "caf\xC3\xA9");
    EXPECT_FALSE(Source().Modified());
}

TEST_F(TextWindowEncoding, SaveInAnotherEncodingWritesItFromTheNextSave)
{
    WriteFile("doc.txt", "a\xC3\xA9\n");
    ASSERT_TRUE(Window->LoadFile(Path("doc.txt")));
    // The second value asks for the byte order mark. Changing the encoding counts as a
    // modification; the next save writes FE FF and three characters of two bytes each, 8 bytes in
    // all.
    Window->SaveInEncoding({text::TEncodingKind::Utf16BE, true});
    EXPECT_TRUE(Source().Modified());
    EXPECT_EQ(Window->EncodingText(), "UTF-16 BE with BOM");
    ASSERT_TRUE(Window->SaveFile("", Path("doc.txt")));
    EXPECT_EQ(ReadFile("doc.txt"), std::string("\xFE\xFF\0a\0\xE9\0\n", 8));
}

TEST_F(TextWindowEncoding, SearchFindsAnAccentedWordInALatin1File)
{
    preferences::SharedPreferences().FallbackEncoding = "Latin-1";
    WriteFile("doc.txt", "le menu\nun caf\xE9 noir\n");
    ASSERT_TRUE(Window->LoadFile(Path("doc.txt")));
    memo::TSearchOptions options;
    options.TextToFind = "CAF\xC3\x89";
    // Goes in as the place to start from and comes back as the start of the match: "un " puts it
    // at column 3. The capital É must match the small one with the default options.
    memo::TPoint found{0, 0};
    ASSERT_TRUE(Source().FindFrom(options, found));
    EXPECT_EQ(found.Y, 1);
    EXPECT_EQ(found.X, 3);
}

// A window of a later session opens the file in the encoding chosen for it before, while its
// bytes decode in it; bytes that no longer do are detected anew.
TEST_F(TextWindowEncoding, ALaterWindowKeepsTheChoiceWhileTheBytesDecodeInIt)
{
    // Five bytes cannot be UTF-16, and a final E9 is an unfinished UTF-8 sequence, so those two
    // rows go to the fallback. In the last row the file has gained a mark, which the status must
    // then name.
    const struct {
        const char* Name;
        text::TEncodingKind Chosen;
        std::string Later;  // the file's bytes when it is opened again
        const char* Status;
    } rows[] = {
        {"unchanged", text::TEncodingKind::Latin1, "\x80 caf\xE9", "Latin-1"},
        {"UTF-16 still", text::TEncodingKind::Utf16BE, std::string("\0a\0\xE9", 4), "UTF-16 BE"},
        {"odd length now", text::TEncodingKind::Utf16BE, std::string("\0a\0\xE9!", 5), "Windows-1252"},
        {"not UTF-8 now", text::TEncodingKind::Utf8, "caf\xE9", "Windows-1252"},
        {"marked now", text::TEncodingKind::Utf16LE, std::string("\xFF\xFE" "a\0", 4), "UTF-16 LE with BOM"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // A choice is remembered by path, so a name of its own keeps each row clear of the choices
        // made before it.
        const std::string name = std::string(row.Name) + ".txt";
        WriteFile(name, "\x80 caf\xE9");
        ASSERT_TRUE(Window->LoadFile(Path(name)));
        Window->ReopenInEncoding(row.Chosen);
        WriteFile(name, row.Later);
        const std::unique_ptr<TTextWindow> later = TTextWindow::Create(nullptr, nullptr);
        ASSERT_TRUE(later->LoadFile(Path(name)));
        EXPECT_EQ(later->EncodingText(), row.Status);
        ASSERT_TRUE(later->SaveFile("", Path(name)));
        EXPECT_EQ(ReadFile(name), row.Later) << "saved unedited, byte for byte";
    }
}

// Saved in another encoding than the one chosen to read it in, the file is read in the one
// written from then on, in the window and in a later one.
TEST_F(TextWindowEncoding, AFileSavedInAnotherEncodingIsReadInItAfterwards)
{
    WriteFile("doc.txt", "caf\xE9\n");
    ASSERT_TRUE(Window->LoadFile(Path("doc.txt")));
    Window->ReopenInEncoding(text::TEncodingKind::Latin1);
    Window->SaveInEncoding({text::TEncodingKind::Utf8, false});
    ASSERT_TRUE(Window->SaveFile("", Path("doc.txt")));
    EXPECT_EQ(ReadFile("doc.txt"), "caf\xC3\xA9\n");
    // Were the Latin-1 choice still in force, C3 A9 would load as two characters and the status
    // would say Latin-1.
    ASSERT_TRUE(Window->LoadFile(Path("doc.txt")));
    EXPECT_EQ(Window->EncodingText(), "UTF-8");
    const std::unique_ptr<TTextWindow> later = TTextWindow::Create(nullptr, nullptr);
    ASSERT_TRUE(later->LoadFile(Path("doc.txt")));
    EXPECT_EQ(later->EncodingText(), "UTF-8");
    EXPECT_EQ(later->Source().SaveToBytes(), "caf\xC3\xA9\n");
}

TEST_F(TextWindowEncoding, AChoiceIsForItsFileAlone)
{
    // Both files hold the same bytes, so only the path can make the difference.
    WriteFile("chosen.txt", "caf\xE9");
    WriteFile("other.txt", "caf\xE9");
    ASSERT_TRUE(Window->LoadFile(Path("chosen.txt")));
    Window->ReopenInEncoding(text::TEncodingKind::Latin1);
    const std::unique_ptr<TTextWindow> other = TTextWindow::Create(nullptr, nullptr);
    ASSERT_TRUE(other->LoadFile(Path("other.txt")));
    EXPECT_EQ(other->EncodingText(), "Windows-1252");
}

TEST_F(TextWindowEncoding, StatusBarNamesTheEncoding)
{
    host::TUIServices& services = window_test::Host().UIServices();
    WriteFile("doc.txt", std::string("\xFF\xFE" "a\0", 4));
    ASSERT_TRUE(Window->LoadFile(Path("doc.txt")));
    // Panel 4 is read once the window is shown; it carries the encoding.
    Window->show();
    EXPECT_EQ(services.StatusText(4), "UTF-16 LE with BOM");
}

} // namespace

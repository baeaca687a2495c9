// The real module loaded by the host core: a document's text read decoded from its file's
// encoding through the protocol, saved back in it, refused where the encoding cannot hold a
// character, and reopened or saved in another through the host's View processes.
#include "E2eSupport.h"

#include "host_runtime/ParameterStrings.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Each test has a settings folder of its own (ConfigHomePerTest.cpp).
class DocumentEncoding : public ModuleInHost {
protected:
    static std::string Line(IServerDocument* Document, int32_t Index)
    {
        std::array<char, 1024> buffer{};
        const int32_t length = QueryRef<ITextDocumentAccess>(Document)->GetLine(Index, buffer.data(), int32_t(buffer.size()));
        return length < 0 ? "<none>" : std::string(buffer.data(), std::size_t(length));
    }
    // One buffer carries both the question and the answer: the command goes in as text,
    // ProcessCommand writes its reply over it, and the Encoding parameter is picked out of that
    // reply.
    static std::string Encoding(IServerDocument* Document)
    {
        std::array<char, 256> buffer{};
        // string_view::copy writes no terminator. The zeroed buffer and the limit of size() - 1
        // keep a zero byte behind the text.
        std::string_view("Command=GetEncoding").copy(buffer.data(), buffer.size() - 1);
        QueryRef<ITextEditorCommands>(Document)->ProcessCommand(buffer.data(), int32_t(buffer.size()));
        std::string encoding;
        rt::GetParameterValue(buffer.data(), "Encoding", encoding);
        return encoding;
    }
    // One of the host's View processes on the document's editor view.
    int32_t RunOnView(IServerDocument* Document, const char* Process, const std::string& Parameters)
    {
        std::array<char, 256> buffer{};
        // Parameters longer than 255 bytes would be cut here without notice, so callers keep them
        // short.
        Parameters.copy(buffer.data(), buffer.size() - 1);
        return Host.RunProcess(Process, buffer.data(), int32_t(buffer.size()), host::MainViewOf(Document).get());
    }
    static void Insert(IServerDocument* Document, std::string Text)
    {
        // The size passed counts the terminating zero. Text is taken by value because the command
        // wants a writable buffer.
        QueryRef<ITextEditorCommands>(Document)->InsertText(Text.data(), int32_t(Text.size() + 1));
    }
};

TEST_F(DocumentEncoding, EightBitFileReadsDecodedAndIsSavedBackInItsBytes)
{
    // In Windows-1252, E9 and E8 are accented letters and 80 is the euro sign, while 81 stands for
    // no character. That byte is expected to read as U+0081 (C2 81 in UTF-8), so that saving can
    // turn it back into 81.
    const std::string bytes = "caf\xE9 cr\xE8me\r\n\x80 \x81\r\n";
    const std::string path = WriteFile("menu.txt", bytes);
    const TRef<IServerDocument> document = Host.OpenDocument("Text", path);
    ASSERT_TRUE(document);
    EXPECT_EQ(Encoding(document.get()), "Windows-1252");
    EXPECT_EQ(Line(document.get(), 0), "caf\xC3\xA9 cr\xC3\xA8me");
    EXPECT_EQ(Line(document.get(), 1), "\xE2\x82\xAC \xC2\x81");
    ASSERT_NE(document->SaveDocument(""), 0);
    EXPECT_EQ(FileBytes(path), bytes);
    const std::string copy = Folder.filePath("copy.txt").toStdString();
    QueryRef<ITextDocumentAccess>(document)->SaveToFile(copy.c_str());
    EXPECT_EQ(FileBytes(copy), bytes) << "a copy is written in the file's encoding too";

    // The text goes in at the caret, still at the start of the document, so the saved file is the
    // new word followed by the old bytes. The two UTF-8 bytes C3 B1 must come out as the single
    // byte F1.
    Insert(document.get(), "se\xC3\xB1or ");
    ASSERT_NE(document->SaveDocument(""), 0);
    EXPECT_EQ(FileBytes(path), "se\xF1or " + bytes);
}

TEST_F(DocumentEncoding, ReopenAndSaveInAnotherEncodingThroughTheHostsProcesses)
{
    // Byte 80 tells the two encodings apart: the euro sign in Windows-1252, the control character
    // U+0080 (C2 80 in UTF-8) in Latin-1.
    const std::string path = WriteFile("menu.txt", "\x80uro caf\xE9\n");
    const TRef<IServerDocument> document = Host.OpenDocument("Text", path);
    ASSERT_TRUE(document);
    ASSERT_NE(RunOnView(document.get(), "TextEdit:ReopenInEncoding", "Encoding=Latin-1"), 0);
    EXPECT_EQ(Encoding(document.get()), "Latin-1");
    EXPECT_EQ(Line(document.get(), 0), "\xC2\x80uro caf\xC3\xA9");

    Insert(document.get(), "\xE2\x82\xAC");  // a character Latin-1 has not
    // Stays "(none)" if the save throws nothing, so the comparison below fails in that case too.
    std::string failure = "(none)";
    try {
        document->SaveDocument("");
    } catch (const std::exception& error) {
        failure = error.what();
    }
    EXPECT_EQ(failure, "Cannot write file \"" + path
                           + "\": line 1 holds \"\xE2\x82\xAC\", which Latin-1 cannot hold. The file on disk is unchanged.");
    EXPECT_EQ(FileBytes(path), "\x80uro caf\xE9\n");
    EXPECT_NE(document->GetModified(), 0);

    ASSERT_NE(RunOnView(document.get(), "TextEdit:SaveInEncoding", "Encoding=UTF-16 LE with BOM"), 0);
    ASSERT_NE(document->SaveDocument(""), 0);
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    // It is 2 bytes of byte order mark and 11 characters of 2 bytes each, 24 in all; the inserted
    // euro sign comes first, as AC 20.
    const std::string expected("\xFF\xFE\xAC\x20\x80\0u\0r\0o\0 \0c\0a\0f\0\xE9\0\n\0", 24);
    EXPECT_EQ(FileBytes(path), expected);
    EXPECT_EQ(document->GetModified(), 0);
}

TEST_F(DocumentEncoding, AChosenEncodingIsKeptWhenTheFileOpensAgain)
{
    // The inner block ends the test's own reference along with the closed document, so the second
    // opening has to read the file anew instead of finding a document still alive.
    const std::string path = WriteFile("menu.txt", "\x80uro caf\xE9\n");
    {
        const TRef<IServerDocument> document = Host.OpenDocument("Text", path);
        ASSERT_TRUE(document);
        ASSERT_NE(RunOnView(document.get(), "TextEdit:ReopenInEncoding", "Encoding=Latin-1"), 0);
        Host.CloseDocument(document.get());
    }
    const TRef<IServerDocument> again = Host.OpenDocument("Text", path);
    ASSERT_TRUE(again);
    EXPECT_EQ(Encoding(again.get()), "Latin-1");
    EXPECT_EQ(Line(again.get(), 0), "\xC2\x80uro caf\xC3\xA9");
    // Applying the remembered encoding while opening must not count as an edit.
    EXPECT_EQ(again->GetModified(), 0);
}

} // namespace

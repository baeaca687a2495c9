// Short command sequences through the real module that once broke it: styling on demand
// between an edit and its after-change step, parameter texts not terminated within their
// size, an answer refused after its temporary file was written, a line set beside a lone
// CR, and the code template list of an editor that is not shown or lies on no screen.
#include "E2eSupport.h"

#include "host/core/DocumentPage.h"
#include "host_runtime/ParameterStrings.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <memory>

namespace {

using C = ITextEditorCommands;

class CommandSequenceFaults : public ModuleInHost {
protected:
    TRef<IServerDocument> Open(const std::string& Name, const std::string& Content)
    {
        return Host.OpenDocument("Text", WriteFile(Name, Content));
    }
    static TRef<ITextEditorCommands> Commands(const TRef<IServerDocument>& Document)
    {
        return QueryRef<ITextEditorCommands>(Document);
    }
    static TRef<ITextDocumentAccess> Access(const TRef<IServerDocument>& Document)
    {
        return QueryRef<ITextDocumentAccess>(Document);
    }
    // The whole text as the document saves it.
    std::string Text(const TRef<IServerDocument>& Document)
    {
        const std::string path = Folder.filePath("text-of-document").toStdString();
        Access(Document)->SaveToFile(path.c_str());
        return FileBytes(path);
    }
    static void Run(const TRef<IServerDocument>& Document, std::initializer_list<void (C::*)(char*, int32_t)> Sequence)
    {
        for (const auto command : Sequence)
            (Commands(Document).get()->*command)(nullptr, 0);
    }
};

// A preferences broadcast or a change of word wrap restyles the views on demand; a line
// deleted after it must move the line states once, not twice.
TEST_F(CommandSequenceFaults, EditsAfterARestyleOnDemandKeepTheLineStates)
{
    for (const auto restyle : {&C::ToggleAutoIndent, &C::SetWordWrapMode}) {
        const TRef<IServerDocument> document = Open("states.c", "a\nb\nc\n");
        ASSERT_TRUE(document);
        Run(document, {&C::SelectDocumentEnd, restyle, &C::DeleteLine, &C::CaretDocumentStart, &C::BreakLine,
                       &C::BreakLine});
        const std::string text = Text(document);
        EXPECT_EQ(Access(document)->GetLineCount(), int32_t(std::count(text.begin(), text.end(), '\n')) + 1) << text;
        Host.CloseDocument(document.get());
    }
}

// Each request fills its buffer without a terminator: nothing past Size is read, and no
// answer is written.
TEST_F(CommandSequenceFaults, RequestsAreReadWithinTheirSize)
{
    const TRef<IServerDocument> document = Open("bounded.c", "int a;\nint b;\nint c;\nint d;\nint e;\nint f;\nint g;\nint h;\n");
    Run(document, {&C::SelectLine});
    struct TRow {
        void (C::*Command)(char*, int32_t);
        std::string Request;
        int32_t Size;
    };
    const TRow rows[] = {
        {&C::TransferText, "GetSize=1", 4},
        {&C::TransferText, "LineNumber=7", 8},
        {&C::TransferText, "GetAll=1", 6},
        {&C::GetCrossProbeTarget, "TargetKind=PIN", 5},
        {&C::ProcessCommand, "Command=GetDocumentLength", 12},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Request + " in " + std::to_string(row.Size));
        // exactly Size bytes on the heap, so that a read past them is seen
        const auto buffer = std::make_unique<char[]>(std::size_t(row.Size));
        std::copy_n(row.Request.data(), row.Size, buffer.get());
        (Commands(document).get()->*row.Command)(buffer.get(), row.Size);
        EXPECT_EQ(std::string(buffer.get(), std::size_t(row.Size)), row.Request.substr(0, std::size_t(row.Size)));
    }
}

// A whole-text answer that does not fit leaves no file behind, and one that fits names the
// file that holds the text.
TEST_F(CommandSequenceFaults, WholeTextAnswerThatDoesNotFitLeavesNoFile)
{
    QTemporaryDir temporary;
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const TRef<IServerDocument> document = Open("all.c", "int all;\n");
    for (const int32_t size : {9, 1, 0, -1}) {
        SCOPED_TRACE(size);
        std::array<char, 16> buffer{};
        std::string("GetAll=1").copy(buffer.data(), buffer.size());
        Commands(document)->TransferText(buffer.data(), size);
        EXPECT_STREQ(buffer.data(), "GetAll=1");
        EXPECT_EQ(QDir(temporary.path()).entryList(QDir::Files).join(' ').toStdString(), "");
    }
    std::array<char, 512> buffer{};
    std::string("GetAll=1").copy(buffer.data(), buffer.size());
    Commands(document)->TransferText(buffer.data(), int32_t(buffer.size()));
    std::string name;
    ASSERT_TRUE(rt::GetParameterValue(buffer.data(), "FileName", name)) << buffer.data();
    QFile file(QString::fromStdString(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "int all;\n");
    file.remove();
    qunsetenv("TMPDIR");
}

// Setting a line changes that line only, whatever breaks stand around it.
TEST_F(CommandSequenceFaults, SettingALineBesideALoneCrKeepsTheOtherLines)
{
    struct TRow {
        const char* Bytes;
        int32_t Line;
        const char* Text;
        const char* After;
    };
    const TRow rows[] = {
        {"a\rb\nc\n", 1, "", "a\r\rc\n"},
        {"a\rb\r\nc", 1, "", "a\r\r\nc"},
        {"a\rb\nc\n", 1, "x", "a\rx\nc\n"},
        {"a\rb", 1, "", "a\r"},
        {"a\nb\nc", 1, "", "a\n\nc"},
        {"a\r\nb\nc", 1, "", "a\r\n\nc"},
    };
    for (const bool fromParams : {false, true})
        for (const TRow& row : rows) {
            SCOPED_TRACE(std::string(fromParams ? "SetLineFromParams " : "SetLine ") + row.Bytes);
            const TRef<IServerDocument> document = Open("cr.c", row.Bytes);
            const int32_t lines = Access(document)->GetLineCount();
            if (fromParams) {
                std::array<char, 64> params{};
                ("LineNumber=" + std::to_string(row.Line) + "|Text=" + row.Text).copy(params.data(), params.size() - 1);
                Commands(document)->SetLineFromParams(params.data(), int32_t(params.size()));
            } else {
                Access(document)->SetLine(row.Line, row.Text);
            }
            EXPECT_EQ(Text(document), row.After);
            EXPECT_EQ(Access(document)->GetLineCount(), lines);
            Host.CloseDocument(document.get());
        }
}

// The template list opens at the caret on a screen: not for a view that is not shown, nor
// for one whose caret lies on no screen.
TEST_F(CommandSequenceFaults, TemplateListOpensOnlyOnAScreen)
{
    const TRef<IServerDocument> document = Open("templates.c", "int main(void)\n{\n}\n");
    Run(document, {&C::ExpandCodeTemplate, &C::ExpandCodeTemplate});
    host::TDocumentPage page(document.get());
    page.resize(640, 400);
    page.move(40000, 40000);
    page.show();
    Run(document, {&C::ExpandCodeTemplate, &C::ExpandCodeTemplate});
    EXPECT_EQ(Text(document), "int main(void)\n{\n}\n");
}

} // namespace

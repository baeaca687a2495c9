// Seeded random sequences of a text document's commands through the real module: commands
// with plausible and hostile parameter texts in buffers of any size, line access, undo and
// redo, saves and reloads, the views placed in a page and taken out again. After every step
// the text, its lines, the answers about it, the caret and the modified flag must agree with
// each other and with what is known of the text: the bytes of the last save or load while
// it is unmodified, the texts seen before after an undo or redo, the expected text after a
// line is set or a text is typed at the caret. A failure names the seed and the steps that led to it.
//
// A short run is part of the tests. A long run:
//   NORVIK_RANDOM_SEQUENCES=5000 NORVIK_RANDOM_STEPS=300 build/bin/e2e_tests --gtest_filter='RandomCommandSequences.*'
// NORVIK_RANDOM_SEED gives the first seed (1 unless told).
#include "E2eSupport.h"

#include "host/core/DocumentPage.h"
#include "host_runtime/ParameterStrings.h"
#include "host_runtime/TextUtils.h"
#include "tests/support/DialogDriving.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <utility>

namespace {

using C = ITextEditorCommands;
using TCommand = void (*)(ITextEditorCommands&, char*, int32_t);

template <auto Command>
void Run(ITextEditorCommands& Commands, char* Params, int32_t Size)
{
    (Commands.*Command)(Params, Size);
}

template <auto Query>
void Ask(ITextEditorCommands& Commands, char* Params, int32_t)
{
    int32_t values[5] = {};
    (Commands.*Query)(Params, &values[0], &values[1], &values[2], &values[3], &values[4]);
}

struct TNamedCommand {
    const char* Name;
    TCommand Command;
};

#define COMMAND(name) {#name, Run<&C::name>}
// The commands that run without a person (the ones that show a dialog or print are left
// out; Reload answers its question in a step of its own).
const TNamedCommand PlainCommands[] = {
    COMMAND(DeleteSelection), COMMAND(ClearBookmark1), COMMAND(ClearBookmark2), COMMAND(CopyToClipboard),
    COMMAND(CutToClipboard), COMMAND(DeleteChar), COMMAND(DeleteCharBack), COMMAND(DeleteLine),
    COMMAND(DeleteWordLeft), COMMAND(DeleteToLineEnd), COMMAND(DeleteWordRight), COMMAND(DuplicateSelection),
    COMMAND(ColumnSelectPageDown), COMMAND(ColumnSelectWordLeft), COMMAND(ColumnSelectWordRight),
    COMMAND(ColumnSelectDocumentStart), COMMAND(ColumnSelectDocumentEnd), COMMAND(ColumnSelectLineStart),
    COMMAND(ColumnSelectLineEnd), COMMAND(ColumnSelectDown), COMMAND(ColumnSelectLeft), COMMAND(ColumnSelectRight),
    COMMAND(ColumnSelectUp), COMMAND(SelectLeft), COMMAND(SelectWordLeft), COMMAND(SelectPageDown),
    COMMAND(SelectRight), COMMAND(SelectWordRight), COMMAND(SelectDocumentStart), COMMAND(SelectLineStart),
    COMMAND(SelectDocumentEnd), COMMAND(SelectLineEnd), COMMAND(SelectPageUp), COMMAND(SelectDown), COMMAND(SelectUp),
    COMMAND(IndentBlock), COMMAND(BreakLine), COMMAND(NewLine), COMMAND(BackTab), COMMAND(Tab),
    COMMAND(GotoBookmark1), COMMAND(GotoBookmark2), COMMAND(CaretDown), COMMAND(CaretLeft), COMMAND(CaretWordLeft),
    COMMAND(CaretRight), COMMAND(CaretWordRight), COMMAND(CaretLineStart), COMMAND(CaretDocumentEnd),
    COMMAND(CaretLineEnd), COMMAND(CaretTextEnd), COMMAND(CaretDocumentStart), COMMAND(CaretUp),
    COMMAND(CaretPageDown), COMMAND(CaretPageUp), COMMAND(Paste), COMMAND(QuoteSelection), COMMAND(ScrollDown),
    COMMAND(ScrollUp), COMMAND(SelectAll), COMMAND(SelectLine), COMMAND(SelectWord), COMMAND(ToggleBookmark1),
    COMMAND(ToggleBookmark2), COMMAND(LowerCaseSelection), COMMAND(UpperCaseSelection), COMMAND(LowerCaseWord),
    COMMAND(UpperCaseWord), COMMAND(ExpandCodeTemplate), COMMAND(ToggleAutoIndent), COMMAND(ToggleInsertMode),
    COMMAND(UnindentBlock), COMMAND(RefreshFoundInstances), COMMAND(RefreshBookmarkIndicators),
    COMMAND(JumpToFoundInstance), COMMAND(ShowHelpOnWord), COMMAND(SearchAgain),
    {"CanUndo", Ask<&C::CanUndo>}, {"CanPaste", Ask<&C::CanPaste>}, {"IsWordWrapMode", Ask<&C::IsWordWrapMode>},
};
// The commands that read a parameter text, and those that also answer into its buffer.
const TNamedCommand ParameterCommands[] = {
    COMMAND(InsertText), COMMAND(SetLineFromParams), COMMAND(SetWordWrapMode), COMMAND(ReceiveCrossProbe),
    COMMAND(TransferText), COMMAND(GetCrossProbeTarget), COMMAND(ProcessCommand),
};
#undef COMMAND
bool AnswersIntoItsBuffer(TCommand Command)
{
    return Command == Run<&C::TransferText> || Command == Run<&C::GetCrossProbeTarget> || Command == Run<&C::ProcessCommand>;
}

// The lines of a text as the editor breaks it: at LF, CR and CR LF.
std::vector<std::string> SplitLines(const std::string& Text)
{
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '\r' || Text[i] == '\n') {
            if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += Text[i];
        }
    }
    return lines;
}

// Where each line starts and its break begins and ends, for a model of a line set.
struct TLineSpan {
    std::size_t Start, End, Next;
};
std::vector<TLineSpan> LineSpans(const std::string& Text)
{
    std::vector<TLineSpan> spans;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= Text.size(); ++i) {
        if (i == Text.size()) {
            spans.push_back({start, i, i});
        } else if (Text[i] == '\r' || Text[i] == '\n') {
            const std::size_t next = Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n' ? i + 2 : i + 1;
            spans.push_back({start, i, next});
            start = next;
            i = next - 1;
        }
    }
    return spans;
}

// A line set to a text without breaks changes that line only.
std::string WithLineSet(const std::string& Text, int32_t Line, const std::string& Content)
{
    const std::vector<TLineSpan> spans = LineSpans(Text);
    if (Line < 0 || std::size_t(Line) >= spans.size())
        return Text;
    const TLineSpan& span = spans[std::size_t(Line)];
    std::string after = Text.substr(0, span.Start) + Content;
    const std::string lineBreak = Text.substr(span.End, span.Next - span.End);
    const bool joins = Content.empty() && span.Start > 0 && Text[span.Start - 1] == '\r' && lineBreak == "\n";
    return after + (joins ? "\r" : lineBreak) + Text.substr(span.Next);
}

// A memory stream that the document saves into.
class TMemoryStream : public rt::TImplements<rt::TInterfacedObject, IStream> {
public:
    std::string Bytes;

    int32_t Read(void*, uint32_t, uint32_t* Done) override
    {
        *Done = 0;
        return S_FALSE;
    }
    int32_t Write(const void* Buffer, uint32_t Count, uint32_t* Done) override
    {
        Bytes.append(static_cast<const char*>(Buffer), Count);
        *Done = Count;
        return S_OK;
    }
    int32_t Seek(int64_t, uint32_t Origin, uint64_t* NewPosition) override
    {
        if (NewPosition)
            *NewPosition = Origin == SeekEnd ? Bytes.size() : 0;
        return S_OK;
    }
    int32_t SetSize(uint64_t) override { return S_OK; }
};

int EnvironmentNumber(const char* Name, int Default)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(Name, &ok);
    return ok && value > 0 ? value : Default;
}

class RandomCommandSequences : public ::testing::Test {
protected:
    RandomCommandSequences()
    {
        // the temporary files of whole-text answers go to a folder of this test
        qputenv("TMPDIR", QFile::encodeName(Temporary.path()));
        Host.SetWindow(&Window);
        EXPECT_TRUE(Host.LoadModule(NORVIK_MODULE));
    }
    ~RandomCommandSequences() override
    {
        Page.reset();
        for (const TRef<IServerDocument>& document : std::vector(Host.Documents()))
            Host.CloseDocument(document.get());
        qunsetenv("TMPDIR");
    }

    // One sequence; answers what went wrong, empty when nothing did.
    std::string RunSequence(uint32_t Seed, int Steps);

    QTemporaryDir Folder, Temporary;
    TRecordingWindow Window;
    host::THost Host;
    std::unique_ptr<host::TDocumentPage> Page;
    int64_t CommandsRun = 0;
};

// The state of one sequence: the document, its file, and what is known of its text.
class TSequence {
public:
    TSequence(host::THost& Host, std::unique_ptr<host::TDocumentPage>& Page, std::string Path, uint32_t Seed)
        : FHost(Host), FPage(Page), FPath(std::move(Path)), FRandom(Seed) {}

    bool Open();
    void Step();
    const std::string& Failure() const { return FFailure; }
    const std::string& Log() const { return FLog; }

private:
    int Pick(int Count) { return std::uniform_int_distribution<int>(0, Count - 1)(FRandom); }
    bool Chance(int Percent) { return Pick(100) < Percent; }
    std::string RandomText();
    std::string RandomLine();
    std::string RandomNumber();
    std::string RandomRequest();
    void RunCommand();
    void RunParameterCommand();
    void ExpectInsertion(const std::string& Before, const std::string& Inserted);
    void SetLine();
    void UndoOrRedo();
    void SaveOrReload();
    void AttachOrDetachViews();
    // What the document shows now, checked against itself and what is known.
    void Check(const std::string& Before, bool Edit);
    std::string Text();
    std::string Query(const std::string& Request);
    void Fail(const std::string& What)
    {
        if (FFailure.empty())
            FFailure = What;
    }
    void Note(const std::string& What) { FLog += What + "\n"; }
    void Known(const std::string& Text)
    {
        FSeen.push_back(Text);
        FBaseline = Text;
    }

    host::THost& FHost;
    std::unique_ptr<host::TDocumentPage>& FPage;
    std::string FPath;
    std::mt19937 FRandom;
    TRef<IServerDocument> FDocument;
    TRef<ITextEditorCommands> FCommands;
    TRef<ITextDocumentAccess> FAccess;
    std::string FBaseline;           // the bytes of the last save or load, or of a text marked unmodified
    std::vector<std::string> FSeen;  // every text so far: undo and redo lead to one of them
    std::string FExpected;           // the text after a step whose result is known (FHasExpected)
    bool FHasExpected = false;
    bool FMayMarkUnmodified = false;  // a request may clear the modified flag
    bool FChangedOnDisk = false;      // the file was written by another since the last load or save
    std::string FFailure, FLog;
};

std::string TSequence::RandomLine()
{
    static const char* const pieces[] = {"int a;", "", "\t{", "    x = y + 1;", "}", "// see http://x.org/a", "caf\xC3\xA9",
                                         "\xFF\xFE", "a|b=c", "  ", "\t\t", "return 0;", "/* open", "close */", "'q'"};
    std::string line;
    for (int n = Pick(3); n >= 0; --n)
        line += pieces[Pick(int(std::size(pieces)))];
    return line;
}

std::string TSequence::RandomText()
{
    static const char* const breaks[] = {"\n", "\n", "\r\n", "\r"};
    std::string text;
    for (int n = Pick(12); n > 0; --n)
        text += RandomLine() + breaks[Pick(4)];
    if (Chance(30))
        text += RandomLine();
    return text;
}

std::string TSequence::RandomNumber()
{
    const int32_t lines = FAccess->GetLineCount();
    const std::string numbers[] = {"-1", "0", "1", "2", std::to_string(lines - 1), std::to_string(lines), "99999",
                                   "2147483648", "x", ""};
    return numbers[Pick(int(std::size(numbers)))];
}

// Entries that the commands read, with values plausible or not, now and then broken.
std::string TSequence::RandomRequest()
{
    static const char* const commands[] = {"GetCurrentCursorPosition", "GetDocumentLength", "QueryDirtyFlag",
                                           "ClearDirtyFlag", "GetWordAtCursor", "HiLightLine", "ErrorLine", "BreakPoint"};
    static const char* const actions[] = {"HiLight", "UnHiLight", "Toggle", "Add", "Remove", "RemoveAll", "GetAllBreakPoints"};
    static const char* const limits[] = {"Window", "Margin", "None", "window", "Other"};
    static const char* const kinds[] = {"PIN", "LOCATION", "TEXT", "Position", ""};
    std::string request;
    for (int n = Pick(4); n >= 0; --n) {
        if (!request.empty())
            request += Chance(90) ? "|" : "||";
        switch (Pick(12)) {
        case 0: request += "LineNumber=" + RandomNumber(); break;
        case 1: request += "Text=" + (Chance(20) ? std::string() : RandomLine()); break;
        case 2: request += std::string("Command=") + commands[Pick(int(std::size(commands)))]; break;
        case 3: request += std::string("Action=") + actions[Pick(int(std::size(actions)))]; break;
        case 4: request += std::string("Limit=") + limits[Pick(int(std::size(limits)))]; break;
        case 5: request += std::string(Chance(50) ? "TargetKind=" : "Kind=") + kinds[Pick(int(std::size(kinds)))]; break;
        case 6: request += Chance(50) ? "GetSize=1" : "GetAll=1"; break;
        case 7: request += "ColumnNumber=" + RandomNumber(); break;
        case 8: request += "Id=a:" + RandomLine() + ":c"; break;
        case 9: request += RandomLine(); break;
        case 10: request += std::string(std::size_t(Pick(300)), char('a' + Pick(26))); break;
        default: request += "=" + RandomNumber(); break;
        }
    }
    return request;
}

bool TSequence::Open()
{
    const std::string text = RandomText();
    std::ofstream(FPath, std::ios::binary) << text;
    FDocument = FHost.OpenDocument("Text", FPath);
    if (!FDocument) {
        Fail("the document did not open");
        return false;
    }
    FCommands = QueryRef<ITextEditorCommands>(FDocument);
    FAccess = QueryRef<ITextDocumentAccess>(FDocument);
    // The sequences model bytes: the file is read as UTF-8, its bytes as read where they are not.
    Query("Command=ReopenInEncoding|Encoding=UTF-8");
    Known(text);
    Check(text, false);
    return FFailure.empty();
}

void TSequence::Step()
{
    const int kind = Pick(100);
    if (kind < 55)
        RunCommand();
    else if (kind < 75)
        RunParameterCommand();
    else if (kind < 83)
        SetLine();
    else if (kind < 93)
        UndoOrRedo();
    else if (kind < 98)
        SaveOrReload();
    else
        AttachOrDetachViews();
    QCoreApplication::sendPostedEvents();
}

void TSequence::RunCommand()
{
    const TNamedCommand& command = PlainCommands[Pick(int(std::size(PlainCommands)))];
    Note(command.Name);
    const std::string before = Text();
    command.Command(*FCommands, nullptr, 0);
    Check(before, true);
}

// A request in a buffer of a size that may be too small, zero or negative, at times with no
// terminator: nothing outside the size is read or written, and an answer is terminated.
void TSequence::RunParameterCommand()
{
    const TNamedCommand& command = ParameterCommands[Pick(int(std::size(ParameterCommands)))];
    const std::string request = RandomRequest();
    const int sizes[] = {int(request.size()) + 1, int(request.size()) + 1, 257, int(request.size()), Pick(16), 0, -1};
    const int32_t size = sizes[Pick(int(std::size(sizes)))];
    Note(std::string(command.Name) + " \"" + request + "\" in " + std::to_string(size));
    constexpr std::size_t guard = 16;
    const std::size_t room = std::size_t(std::max(size, 0));
    // exactly the size on the heap now and then, so that the address checks see a read past it
    const bool exact = Chance(50);
    std::vector<char> owned(exact ? 0 : room + guard, '\xA5');
    std::unique_ptr<char[]> exactBuffer(exact ? new char[std::max<std::size_t>(room, 1)] : nullptr);
    char* buffer = exact ? exactBuffer.get() : owned.data();
    std::fill_n(buffer, room, '\0');
    std::copy_n(request.data(), std::min(request.size(), room), buffer);
    const std::string given(buffer, room);
    FMayMarkUnmodified = command.Command == Run<&C::ProcessCommand> && request.find("ClearDirtyFlag") != std::string::npos;
    const std::string before = Text();
    char* const params = size < 0 && Chance(50) ? nullptr : buffer;
    if (command.Command == Run<&C::InsertText>)
        ExpectInsertion(before, size > 0 && std::memchr(params, 0, room) ? std::string(params) : std::string());
    command.Command(*FCommands, params, size);
    if (!exact && std::any_of(owned.begin() + std::ptrdiff_t(room), owned.end(), [](char c) { return c != '\xA5'; }))
        Fail("an answer ran past its buffer");
    if (AnswersIntoItsBuffer(command.Command) && std::string(buffer, room) != given && std::memchr(buffer, 0, room) == nullptr)
        Fail("an answer is not terminated within its size");
    if (command.Command == Run<&C::TransferText>) {
        std::string file;
        if (rt::GetParameterValue(std::string(buffer, strnlen(buffer, room)).c_str(), "FileName", file)) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            if (bytes.str() != before)
                Fail("the whole-text file does not hold the text");
            QFile::remove(QString::fromStdString(file));
        }
        if (!QDir(QDir::tempPath()).entryList({"Pro*"}, QDir::Files).isEmpty())
            Fail("a whole-text file is left that no answer names");
    }
    Check(before, true);
}

// Text without tabs typed at a caret inside an ASCII line without tabs (where the caret's
// column is its byte), with nothing selected, goes in at the caret.
void TSequence::ExpectInsertion(const std::string& Before, const std::string& Inserted)
{
    int32_t selected = 0, line = -1, column = -1;
    FCommands->CanCopy(nullptr, &selected, nullptr, nullptr, nullptr, nullptr);
    const std::string caret = Query("Command=GetCurrentCursorPosition");
    std::string value;
    rt::GetParameterValue(caret.c_str(), "LineNumber", value);
    rt::TextToInteger(value, line);
    rt::GetParameterValue(caret.c_str(), "Column", value);
    rt::TextToInteger(value, column);
    const std::vector<TLineSpan> spans = LineSpans(Before);
    if (selected || line < 0 || std::size_t(line) >= spans.size() || Inserted.find('\t') != std::string::npos)
        return;
    const TLineSpan& span = spans[std::size_t(line)];
    const std::string_view text = std::string_view(Before).substr(span.Start, span.End - span.Start);
    if (column < 0 || std::size_t(column) > text.size()
        || std::any_of(text.begin(), text.end(), [](char c) { return c == '\t' || static_cast<unsigned char>(c) >= 0x80; }))
        return;
    FExpected = Before.substr(0, span.Start + std::size_t(column)) + Inserted + Before.substr(span.Start + std::size_t(column));
    FHasExpected = true;
}

void TSequence::SetLine()
{
    const std::string before = Text();
    const int32_t line = Pick(FAccess->GetLineCount() + 1) - (Chance(5) ? 1 : 0);
    const std::string content = Chance(30) ? std::string() : RandomLine();
    const bool fromParams = Chance(50);
    Note(std::string(fromParams ? "SetLineFromParams " : "SetLine ") + std::to_string(line) + " \"" + content + "\"");
    if (fromParams) {
        std::string params = "LineNumber=" + std::to_string(line) + "|Text=" + content;
        params.push_back('\0');
        FCommands->SetLineFromParams(params.data(), int32_t(params.size()));
        // a parameter value loses its blanks at both ends
        std::string trimmed;
        rt::GetParameterValue(params.c_str(), "Text", trimmed);
        FExpected = WithLineSet(before, line, trimmed);
    } else {
        FAccess->SetLine(line, content.c_str());
        FExpected = WithLineSet(before, line, content);
    }
    FHasExpected = true;
    Check(before, true);
}

void TSequence::UndoOrRedo()
{
    const bool undo = Chance(60);
    Note(undo ? "Undo" : "Redo");
    const std::string before = Text();
    if (undo)
        FCommands->Undo(nullptr, 0);
    else
        FCommands->Redo(nullptr, 0);
    const std::string after = Text();
    if (after != before && std::find(FSeen.begin(), FSeen.end(), after) == FSeen.end())
        Fail(std::string(undo ? "undo" : "redo") + " made a text never seen before");
    Check(before, false);
}

std::string ReadFile(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void TSequence::SaveOrReload()
{
    const std::string before = Text();
    switch (Pick(4)) {
    case 0:
        Note("SaveDocument");
        {
            // Over a file that another program wrote since, the save asks first: Yes.
            bool asked = false;
            WhenModal([&asked](QWidget* box) {
                if (!box)
                    return;
                asked = true;
                box->findChild<QAbstractButton*>("Yes")->click();
            });
            FDocument->SaveDocument("");
            QCoreApplication::processEvents();
            if (asked != FChangedOnDisk)
                Fail(asked ? "a save asked with the file as the document left it" : "a save over another program's file did not ask");
            FChangedOnDisk = false;
        }
        if (ReadFile(FPath) != before)
            Fail("the saved file does not hold the text");
        if (FDocument->GetModified() != 0)
            Fail("a saved document is still modified");
        Known(before);
        break;
    case 1: {
        Note("SaveToStream");
        const TRef<TMemoryStream> stream(new TMemoryStream);
        FAccess->SaveToStream(stream.get());
        if (stream->Bytes != before)
            Fail("the stream does not hold the text");
        break;
    }
    default: {
        // the file changed on disk now and then, then read again with the question answered
        if (Chance(50)) {
            std::ofstream(FPath, std::ios::binary | std::ios::trunc) << RandomText();
            Note("file changed on disk");
            FChangedOnDisk = true;
        }
        const bool yes = Chance(80);
        Note(yes ? "Reload, Yes" : "Reload, No");
        AnswerNextBox(yes ? "Yes" : "No");
        FCommands->Reload(nullptr, 0);
        const std::string file = ReadFile(FPath);
        if (yes) {
            FChangedOnDisk = false;
            Known(file);
            if (Text() != file)
                Fail("a reload does not show the file");
            if (FDocument->GetModified() != 0)
                Fail("a reloaded document is modified");
        } else if (Text() != before) {
            Fail("a reload refused changed the text");
        }
        break;
    }
    }
    Check(before, false);
}

void TSequence::AttachOrDetachViews()
{
    if (FPage) {
        Note("views detached");
        FPage.reset();
    } else {
        Note("views attached");
        FPage = std::make_unique<host::TDocumentPage>(FDocument.get());
        FPage->resize(640, 400);
        FPage->show();
    }
    const std::string text = Text();
    Check(text, false);
}

std::string TSequence::Text()
{
    const TRef<TMemoryStream> stream(new TMemoryStream);
    FAccess->SaveToStream(stream.get());
    return stream->Bytes;
}

std::string TSequence::Query(const std::string& Request)
{
    std::array<char, 512> buffer{};
    Request.copy(buffer.data(), buffer.size() - 1);
    FCommands->ProcessCommand(buffer.data(), int32_t(buffer.size()));
    return buffer.data();
}

void TSequence::Check(const std::string& Before, bool Edit)
{
    const std::string text = Text();
    FSeen.push_back(text);
    if (FHasExpected && text != FExpected)
        Fail("the text differs from the one expected:\n" + FExpected + "\n(expected), shown:\n" + text);
    FHasExpected = false;
    const std::vector<std::string> lines = SplitLines(text);
    const int32_t count = FAccess->GetLineCount();
    if (count != int32_t(lines.size()))
        return Fail("the line count " + std::to_string(count) + " differs from the text's " + std::to_string(lines.size()));
    int64_t size = 0;
    for (int32_t i = 0; i < count; ++i) {
        const std::string& expected = lines[std::size_t(i)];
        std::vector<char> buffer(expected.size() + 1, '\x5A');
        if (FAccess->GetLine(i, buffer.data(), int32_t(buffer.size())) != int32_t(expected.size())
            || std::string(buffer.data(), expected.size()) != expected || buffer.back() != '\0')
            return Fail("line " + std::to_string(i) + " differs from the text");
        size += int64_t(lines[std::size_t(i)].size()) + 2;
    }
    std::string value;
    rt::GetParameterValue(Query("Command=GetDocumentLength").c_str(), "Length", value);
    if (value != std::to_string(count))
        Fail("the document length answer " + value + " differs from the line count");
    std::array<char, 64> sizeQuery{};
    std::string("GetSize=1").copy(sizeQuery.data(), sizeQuery.size() - 1);
    FCommands->TransferText(sizeQuery.data(), int32_t(sizeQuery.size()));
    rt::GetParameterValue(sizeQuery.data(), "Size", value);
    if (value != std::to_string(size))
        Fail("the size answer " + value + " differs from the lines' " + std::to_string(size));
    std::string line, column;
    const std::string caret = Query("Command=GetCurrentCursorPosition");
    rt::GetParameterValue(caret.c_str(), "LineNumber", line);
    rt::GetParameterValue(caret.c_str(), "Column", column);
    int32_t caretLine = -1, caretColumn = -1;
    rt::TextToInteger(line, caretLine);
    rt::TextToInteger(column, caretColumn);
    if (caretLine < 0 || caretLine >= count || caretColumn < 0)
        Fail("the caret " + line + ":" + column + " lies outside the lines");
    const bool modified = FDocument->GetModified() != 0;
    rt::GetParameterValue(Query("Command=QueryDirtyFlag").c_str(), "DirtyFlag", value);
    if ((value == "True") != modified || (FDocument->GetStateFlag() != 0) == modified)
        Fail("the modified answers disagree");
    const bool markedUnmodified = std::exchange(FMayMarkUnmodified, false);
    if (Edit && !modified && text != Before && !markedUnmodified)
        Fail("an edit left the text unmodified");
    if (!modified && text != FBaseline) {
        if (!markedUnmodified)
            Fail("an unmodified text differs from the last one saved or loaded");
        FBaseline = text;
    }
}

std::string RandomCommandSequences::RunSequence(uint32_t Seed, int Steps)
{
    const std::string path = Folder.filePath("random-" + QString::number(Seed) + ".c").toStdString();
    TSequence sequence(Host, Page, path, Seed);
    auto report = [&](int step) {
        return "seed " + std::to_string(Seed) + ", step " + std::to_string(step) + ": " + sequence.Failure() + "\nsteps:\n"
            + sequence.Log();
    };
    if (!sequence.Open())
        return report(0);
    for (int step = 1; step <= Steps; ++step) {
        sequence.Step();
        ++CommandsRun;
        if (!sequence.Failure().empty())
            return report(step);
    }
    Page.reset();
    for (const TRef<IServerDocument>& document : std::vector(Host.Documents()))
        Host.CloseDocument(document.get());
    QFile::remove(QString::fromStdString(path));
    return {};
}

TEST_F(RandomCommandSequences, KeepTheTextAndItsAnswersInAgreement)
{
    const int sequences = EnvironmentNumber("NORVIK_RANDOM_SEQUENCES", 20);
    const int steps = EnvironmentNumber("NORVIK_RANDOM_STEPS", 150);
    const uint32_t first = uint32_t(EnvironmentNumber("NORVIK_RANDOM_SEED", 1));
    // a long run names each seed as it starts, so that one that crashes the process is known
    const bool longRun = qEnvironmentVariableIsSet("NORVIK_RANDOM_SEQUENCES");
    int failed = 0;
    for (uint32_t seed = first; seed < first + uint32_t(sequences); ++seed) {
        if (longRun)
            std::fprintf(stderr, "seed %u\n", seed);
        const std::string failure = RunSequence(seed, steps);
        if (!failure.empty()) {
            ADD_FAILURE() << failure;
            if (++failed == 5)
                break;  // enough to go on with
            Page.reset();
            for (const TRef<IServerDocument>& document : std::vector(Host.Documents()))
                Host.CloseDocument(document.get());
        }
    }
    std::printf("random command sequences: %d from seed %u, %lld steps, %d failed\n", sequences, first,
                static_cast<long long>(CommandsRun), failed);
}

} // namespace

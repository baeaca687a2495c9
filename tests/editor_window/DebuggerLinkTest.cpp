/*
 * Checks the text commands through which a debugger drives an editor window: entries of the form
 * Name=Value joined by "|", handed to the window in a buffer that also takes the answer. The
 * fixture's Run copies a request in, lets the window process it and returns the text left there;
 * the marks are then read back from the view line by line. Link names a server and a process, and
 * from then on the calls the window makes to the debugger are found in the recording host. The
 * host's context has to be set before linking, as a link without one makes no calls.
 */
#include "RecordingProcessHost.h"
#include "editor_window/Editor1.h"
#include "editor_window/Panel1.h"
#include "editor_window/TextEditorControls.h"
#include "preferences/EditorPreferences.h"
#include "tests/support/EditorClicks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// A window on twelve lines "line 0" to "line 11" and the empty line after them, the caret on line 4, with a host that
// records the processes run and answers Context as the process context.
class DebuggerLink : public ::testing::Test {
protected:
    DebuggerLink()
    {
        preferences::CreateSharedPreferences();
        Window = TTextWindow::Create(nullptr, &Panel);
        std::string text;
        for (int line = 0; line < 12; ++line)
            text += "line " + std::to_string(line) + "\n";
        Source().LoadFromBytes(text);
        Source().SetCaretPos({2, Caret});
        Host->Context = Debugger;
    }
    // The window goes before the preferences, and before the panel and the host, which are members
    // and so still live here. A window that is still linked makes its shutdown call at this point.
    ~DebuggerLink() override
    {
        Window.reset();
        preferences::FreeSharedPreferences();
    }

    TTextSource& Source() { return Window->Source(); }
    TTextView& View() { return Window->View(); }

    // Runs the request in a buffer of the size and answers what the buffer holds after it.
    std::string Run(const std::string& request, std::size_t size = 512)
    {
        // The buffer holds the whole request and its zero even when a smaller size is announced.
        // With size 20 and the 42 characters of "Command=BreakPoint|Action=Add|LineNumber=3" it
        // has 43 bytes, while the window is told of 20.
        std::string buffer(std::max(size, request.size() + 1), '\0');
        std::memcpy(buffer.data(), request.data(), request.size());
        Window->ProcessCommand(buffer.data(), int32_t(size));
        // Goes through c_str so that the result ends at the first zero instead of carrying the
        // rest of the buffer.
        return buffer.c_str();
    }
    // With the defaults the host sees calls to "Dbg:Changed", the two names joined by a colon.
    void Link(const std::string& server = "Dbg", const std::string& process = "Changed")
    {
        Run("Command=LinkWithDebugger|Action=Link|WindowHandle=77|ServerName=" + server + "|CallBackProcess=" + process);
    }
    // Asks the given query of each line, the empty last one included, so the result is in
    // ascending order and an empty vector means that no line of the text has the mark.
    std::vector<int32_t> Marked(bool (TTextView::*has)(int32_t) const)
    {
        std::vector<int32_t> lines;
        for (int32_t line = 0; line < Source().LineCount(); ++line)
            if ((View().*has)(line))
                lines.push_back(line);
        return lines;
    }
    std::vector<int32_t> Breakpoints() { return Marked(&TTextView::HasBreakpoint); }

    static constexpr int32_t Caret = 4;
    TRef<TRecordingProcessHost> Host{new TRecordingProcessHost};
    // The tests compare this pointer with the context recorded in a call.
    TRef<IUnknown> Debugger{static_cast<IClient*>(new fixtures::TRecordingClient)};
    // Declared before Window, which is given its address, and so destroyed after it.
    TTextPanel Panel;
    std::unique_ptr<TTextWindow> Window;
};

TEST_F(DebuggerLink, CommandsAndActionsIgnoreCaseAndSurroundingBlanks)
{
    const struct {
        const char* Request;
        std::vector<int32_t> Breakpoints;
    } rows[] = {
        {"Command=BreakPoint|Action=Toggle|LineNumber=7", {7}},
        {" command = breakpoint | action = toggle | linenumber = 7 ", {}},
        {"Command=  BREAKPOINT|Action=ADD |LineNumber=2", {2}},
        {"Command=BreakPoint|Action=\tremove|LineNumber=2", {}},
        {"Command=BreakPoint|Action=Add|LineNumber=9", {9}},
        {"Command=breakPoint|Action=removeall", {}},
    };
    for (const auto& row : rows) {
        Run(row.Request);
        EXPECT_EQ(Breakpoints(), row.Breakpoints) << row.Request;
    }
    Run("Command=hilightline|Action= hilight |LineNumber=3");
    EXPECT_EQ(Marked(&TTextView::HasExecutionPoint), std::vector<int32_t>{3});
    Run("Command= ErrorLine |Action=HILIGHT|LineNumber=5");
    EXPECT_EQ(Marked(&TTextView::HasErrorLine), std::vector<int32_t>{5});
    Run("Command=BreakPoint|Action=Add|LineNumber=6");
    // The request's own entries come back with the blanks around their names dropped and those
    // around their values kept.
    EXPECT_EQ(Run(" COMMAND = breakpoint | action = getallbreakpoints "),
              "COMMAND= breakpoint |action= getallbreakpoints |LineNumber1=6|TotalBreakPoints=1");
}

TEST_F(DebuggerLink, AMissingZeroOrUnreadableLineIsTheCaretsLineAndOneOutsideTheTextNone)
{
    const struct {
        const char* LineEntry;
        std::vector<int32_t> Breakpoints;
    } rows[] = {
        {"", {Caret}},
        {"|LineNumber=0", {Caret}},
        {"|LineNumber=seven", {Caret}},
        {"|LineNumber=", {Caret}},
        {"|LineNumber=-1", {}},
        {"|LineNumber=13", {}},
        {"|LineNumber=99999", {}},
        {"|LineNumber=12", {12}},  // the empty line after the last line break
    };
    for (const auto& row : rows) {
        const std::string answer = Run(std::string("Command=BreakPoint|Action=Add") + row.LineEntry);
        EXPECT_EQ(Breakpoints(), row.Breakpoints) << row.LineEntry;
        EXPECT_EQ(answer, "LineNumber=4") << row.LineEntry;
        // Clears the marks so that a row's expectation does not depend on the rows before it.
        Run("Command=BreakPoint|Action=RemoveAll");
    }
    // The other two kinds of mark refuse lines outside the text as well.
    Run("Command=HiLightLine|Action=HiLight|LineNumber=40");
    Run("Command=ErrorLine|Action=HiLight|LineNumber=-3");
    EXPECT_TRUE(Marked(&TTextView::HasExecutionPoint).empty());
    EXPECT_TRUE(Marked(&TTextView::HasErrorLine).empty());
}

TEST_F(DebuggerLink, ToggleAnswersTheCaretsLineAndAnUnknownActionAnswersToo)
{
    EXPECT_EQ(Run("Command=BreakPoint|Action=Toggle|LineNumber=9|Extra=1"), "LineNumber=4");
    EXPECT_EQ(Breakpoints(), std::vector<int32_t>{9});
    EXPECT_EQ(Run("Command=BreakPoint|Action=Toggle|LineNumber=9"), "LineNumber=4");
    EXPECT_TRUE(Breakpoints().empty());
    // An unknown or missing action sets no breakpoint but is still answered, because the command
    // itself is known.
    EXPECT_EQ(Run("Command=BreakPoint|Action=Wobble|LineNumber=9"), "LineNumber=4");
    EXPECT_EQ(Run("Command=BreakPoint"), "LineNumber=4");
    EXPECT_TRUE(Breakpoints().empty());
}

// Near misses such as "BreakPoints" and "Commands" must not match. HiLightLine with an unknown
// action and ErrorLine with none also leave the buffer alone, unlike BreakPoint, which answers in
// both cases.
TEST_F(DebuggerLink, TextsWithoutAKnownCommandStayAsTheyAre)
{
    for (const char* request : {"", "Action=Toggle|LineNumber=3", "Command=Explode|Action=Toggle",
                                "Command=BreakPoints|Action=Add|LineNumber=3", "Commands=BreakPoint|Action=Add",
                                "Command=HiLightLine|Action=Shine|LineNumber=3", "Command=ErrorLine|LineNumber=3"}) {
        EXPECT_EQ(Run(request), request);
        EXPECT_TRUE(Breakpoints().empty()) << request;
        EXPECT_TRUE(Marked(&TTextView::HasExecutionPoint).empty()) << request;
        EXPECT_TRUE(Marked(&TTextView::HasErrorLine).empty()) << request;
    }
    EXPECT_TRUE(Host->Calls.empty());
}

TEST_F(DebuggerLink, AllBreakpointsAreAddedInLineOrderWithinTheBufferOrNotAtAll)
{
    EXPECT_EQ(Run("Command=BreakPoint|Action=GetAllBreakPoints"),
              "Command=BreakPoint|Action=GetAllBreakPoints|TotalBreakPoints=0");
    Run("Command=BreakPoint|Action=Add|LineNumber=10");
    Run("Command=BreakPoint|Action=Add|LineNumber=3");
    const std::string request = "Command=BreakPoint|Action=GetAllBreakPoints|Caller=me";
    // The request's entries stay in front, the foreign "Caller" too, and the numbering of the
    // lines starts at 1.
    const std::string answer = request + "|LineNumber1=3|LineNumber2=10|TotalBreakPoints=2";
    EXPECT_EQ(Run(request), answer);
    // The answer has 101 characters and needs 102 bytes with its zero. At 101 bytes nothing of it
    // may be written, not even a shorter list.
    EXPECT_EQ(Run(request, answer.size() + 1), answer) << "exactly fits with its zero";
    EXPECT_EQ(Run(request, answer.size()), request) << "one byte short: refused, the request stays";
    // The first 20 bytes end just after "Command=BreakPoint|A", so both the action and the line
    // number are cut off. The answer needs 13 bytes and still fits.
    EXPECT_EQ(Run("Command=BreakPoint|Action=Add|LineNumber=3", 20), "LineNumber=4")
        << "read within its size, the request has no action";
    EXPECT_EQ(Breakpoints(), std::vector<int32_t>({3, 10}));
}

TEST_F(DebuggerLink, QueriesEmptyTheTextAndAnswer)
{
    Source().SetLineText(Caret, "call foo_bar(x);");
    // Column 7 lies inside "foo_bar", which covers columns 5 to 11, so the word is found from its
    // middle.
    Source().SetCaretPos({7, Caret});
    EXPECT_EQ(Run("Command=GetCurrentCursorPosition|Keep=1"), "LineNumber=4|Column=7");
    // The length is counted in lines, not in characters.
    EXPECT_EQ(Run("Command=GetDocumentLength"), "Length=" + std::to_string(Source().LineCount()));
    EXPECT_EQ(Run("Command=GetWordAtCursor"), "WordAtCursor=foo_bar");
    // The flag is set by the SetLineText above. ClearDirtyFlag resets it and leaves its request in
    // the buffer as the reply.
    EXPECT_EQ(Run("Command=QueryDirtyFlag"), "DirtyFlag=True");
    EXPECT_EQ(Run("Command=ClearDirtyFlag"), "Command=ClearDirtyFlag");
    EXPECT_EQ(Run("Command=QueryDirtyFlag"), "DirtyFlag=False");
    Source().SetLineText(Caret, std::string(40, 'w'));
    // The request fills the 24 bytes exactly with its zero, while "WordAtCursor=" and 40 letters
    // would need 54.
    EXPECT_EQ(Run("Command=GetWordAtCursor", 24), "Command=GetWordAtCursor") << "no room: unchanged";
}

TEST_F(DebuggerLink, AWordThatWouldSplitTheAnswerIsNotWritten)
{
    // With the blank as the only delimiter, "|" becomes part of the word. Written out,
    // "WordAtCursor=a|Injected=1" would read as two entries, so the request has to stay unchanged.
    Source().SetDelimeters(" ");
    Source().SetLineText(Caret, "a|Injected=1");
    Source().SetCaretPos({1, Caret});
    EXPECT_EQ(Run("Command=GetWordAtCursor"), "Command=GetWordAtCursor");
}

TEST_F(DebuggerLink, AMarkOnANewLineLeavesThePreviousOne)
{
    Run("Command=BreakPoint|Action=Add|LineNumber=2");
    Run("Command=HiLightLine|Action=HiLight|LineNumber=2");
    Run("Command=HiLightLine|Action=HiLight|LineNumber=8");
    EXPECT_EQ(Marked(&TTextView::HasExecutionPoint), std::vector<int32_t>{8});
    EXPECT_EQ(Source().CaretPos().Y, 8);
    EXPECT_EQ(Breakpoints(), std::vector<int32_t>{2});
    Run("Command=ErrorLine|Action=HiLight|LineNumber=1");
    Run("Command=ErrorLine|Action=HiLight|LineNumber=6");
    EXPECT_EQ(Marked(&TTextView::HasErrorLine), std::vector<int32_t>{6});
    // Removing either mark needs no line number.
    Run("Command=HiLightLine|Action=UnHiLight");
    Run("Command=ErrorLine|Action=UnHiLight");
    EXPECT_TRUE(Marked(&TTextView::HasExecutionPoint).empty());
    EXPECT_TRUE(Marked(&TTextView::HasErrorLine).empty());
}

TEST_F(DebuggerLink, ALinkedDebuggerIsToldOfEveryBreakpointChangeWithItsReference)
{
    Link();
    EXPECT_TRUE(Host->Calls.empty());
    Run("Command=BreakPoint|Action=Toggle|LineNumber=5");
    Run("Command= breakpoint |Action= add |LineNumber=0");
    Run("Command=BreakPoint|Action=Remove|LineNumber=5");
    Run("Command=BreakPoint|Action=RemoveAll|LineNumber=3");
    Run("Command=BreakPoint|Action=GetAllBreakPoints");
    Run("Command=BreakPoint|Action=Other|LineNumber=3");
    // An assertion, because the loop below indexes the four calls.
    ASSERT_EQ(Host->Calls.size(), 4u);
    const char* expected[] = {
        "Command=BreakPoint | Action=Toggle | LineNumber=5",
        "Command=breakpoint | Action=add | LineNumber=4",
        "Command=BreakPoint | Action=Remove | LineNumber=5",
        "Command=BreakPoint | Action=RemoveAll | LineNumber=3",
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Host->Calls[i].Name, "Dbg:Changed");
        EXPECT_EQ(Host->Calls[i].Parameters, expected[i]);
        EXPECT_EQ(Host->Calls[i].Size, 257);
        EXPECT_EQ(Host->Calls[i].Context, Debugger.get());
    }
}

// A click in the gutter is the protocol's "Toggle" on the line clicked, the first line too
// (where the protocol's line 0 would be the caret's), and the linked debugger is told so.
TEST_F(DebuggerLink, AClickInTheGutterTogglesTheLinesBreakpointAndTellsTheDebugger)
{
    Window->resize(400, 400);
    Window->show();
    Link();
    for (const int line : {0, 7, 0})
        ClickMargin(View().Editor(), 1, line);
    EXPECT_EQ(Breakpoints(), std::vector<int32_t>{7});
    EXPECT_EQ(Source().CaretPos(), (memo::TPoint{2, Caret})) << "the caret stays";
    std::vector<std::string> told;
    for (const auto& call : Host->Calls)
        told.push_back(call.Name + " " + call.Parameters);
    EXPECT_EQ(told, (std::vector<std::string>{"Dbg:Changed Command=BreakPoint | Action=Toggle | LineNumber=0",
                                              "Dbg:Changed Command=BreakPoint | Action=Toggle | LineNumber=7",
                                              "Dbg:Changed Command=BreakPoint | Action=Toggle | LineNumber=0"}));
}

// Each row links the same window anew, with an empty server name, an empty process name or no
// context; one missing part is enough to silence the calls.
TEST_F(DebuggerLink, NoCallBackWithoutAReferenceOrWithoutBothNames)
{
    const struct {
        const char* Server;
        const char* Process;
        bool Context;
    } rows[] = {{"", "Changed", true}, {"Dbg", "", true}, {"Dbg", "Changed", false}};
    for (const auto& row : rows) {
        // Set before Link, so that the link is made with this row's context.
        Host->Context = row.Context ? Debugger : nullptr;
        Link(row.Server, row.Process);
        Run("Command=BreakPoint|Action=Toggle|LineNumber=5");
        EXPECT_TRUE(Host->Calls.empty()) << row.Server << ":" << row.Process;
    }
}

TEST_F(DebuggerLink, UnlinkClearsBreakpointsAndTheExecutionPointAndEndsTheCallBacks)
{
    Link();
    Run("Command=BreakPoint|Action=Add|LineNumber=2");
    Run("Command=BreakPoint|Action=Add|LineNumber=7");
    Run("Command=HiLightLine|Action=HiLight|LineNumber=7");
    Run("Command=ErrorLine|Action=HiLight|LineNumber=9");
    // Drops the calls made for the two breakpoints above, so that whatever is recorded afterwards
    // comes from the unlinked window.
    Host->Calls.clear();
    Run("Command=LinkWithDebugger|Action=UnLink|ServerName=Dbg|CallBackProcess=Changed");
    EXPECT_TRUE(Breakpoints().empty());
    EXPECT_TRUE(Marked(&TTextView::HasExecutionPoint).empty());
    EXPECT_EQ(Marked(&TTextView::HasErrorLine), std::vector<int32_t>{9}) << "error lines are not the debugger's";
    Run("Command=BreakPoint|Action=Toggle|LineNumber=5");
    // Destroyed inside the test so that a shutdown call would be seen by the check below.
    Window.reset();
    EXPECT_TRUE(Host->Calls.empty()) << "neither call-backs nor the shutdown notice";
}

TEST_F(DebuggerLink, DestroyingALinkedWindowSendsTheShutdownNoticeOnce)
{
    Link();
    // The fixture's destructor resets the pointer again, which does nothing as it is already null.
    Window.reset();
    ASSERT_EQ(Host->Calls.size(), 1u);
    EXPECT_EQ(Host->Calls[0].Name, "Dbg:Changed");
    EXPECT_EQ(Host->Calls[0].Parameters, "Command=ShutDown");
    EXPECT_EQ(Host->Calls[0].Size, 257);
    EXPECT_EQ(Host->Calls[0].Context, Debugger.get());
}

} // namespace

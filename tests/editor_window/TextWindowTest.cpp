// Tests of the text window: construction through its hooks, bookmarks, the status panels,
// the commands of its protocol (word wrap, transfer, lines, cross-probes, help), and fields.
#include "tests/editor_window/WindowFixtures.h"

#include "host_runtime/ParameterStrings.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QKeyEvent>
#include <Qsci/qsciscintillabase.h>

#include <cstring>
#include <functional>
#include <vector>

using window_test::WindowTest;

namespace {

using TextWindowBookmarks = WindowTest;
using TextWindowStatus = WindowTest;
using TextWindowCommands = WindowTest;

// A caller's writable parameter buffer of fixed size, as the window's commands take it: they read
// the parameters from it and write the answer over them.
struct TParams {
    explicit TParams(const std::string& text, std::size_t size = 512) : Buffer(size, '\0')
    {
        // Copies the closing zero too, but at most size bytes. The text must be shorter than the
        // buffer, as Text() reads up to the first zero.
        std::memcpy(Buffer.data(), text.c_str(), std::min(text.size() + 1, size));
    }
    char* Data() { return Buffer.data(); }
    int32_t Size() const { return int32_t(Buffer.size()); }
    std::string Text() const { return Buffer.data(); }
    std::vector<char> Buffer;
};

// The objects of a derived window's class hooks, each counting what reaches it.
class TCountingSource : public TTextSource {
public:
    // Counts the call and then lets the base class do the work, so the line is really broken and
    // the line count can be checked as well.
    void LineBreak() override
    {
        ++LineBreaks;
        TTextSource::LineBreak();
    }
    using TTextSource::LineBreak;
    int LineBreaks = 0;
};

class TCountingParser : public dcsyntax::TSyntaxParser {
public:
    // Passes the arguments and the returned state through unchanged, so that counting does not
    // alter the colouring.
    uint32_t ParseLine(const char* text, int32_t length, uint32_t startState, uint8_t* colours) override
    {
        ++Lines;
        return TSyntaxParser::ParseLine(text, length, startState, colours);
    }
    int Lines = 0;
};

class TCountingView : public TTextView {
public:
    int Keys = 0;

protected:
    // Counts each key before the base class decides on it, and hands back its decision.
    bool PreviewKey(QKeyEvent* event) override
    {
        ++Keys;
        return TTextView::PreviewKey(event);
    }
};

// A window that supplies its own source, parser and view, and one fixed language whatever the
// extension. The hooks can only take effect once the base constructor is done, since a virtual
// call made there would not reach these overrides; windows are therefore made through Create,
// which passes the construction key.
class TDerivedWindow : public TTextWindow {
public:
    TDerivedWindow(TConstruction key, QWidget* owner, TTextPanel* panel, std::string language)
        : TTextWindow(key, owner, panel), FLanguage(std::move(language))
    {
    }
    std::string LanguageKeyForExtension(const std::string&) override { return FLanguage; }
    std::unique_ptr<TTextSource> TextSourceClass() override { return std::make_unique<TCountingSource>(); }
    std::unique_ptr<dcsyntax::TSyntaxParser> ParserClass() override { return std::make_unique<TCountingParser>(); }
    std::unique_ptr<TTextView> ViewClass() override { return std::make_unique<TCountingView>(); }

private:
    std::string FLanguage;
};

} // namespace

using TextWindowConstruction = WindowTest;

TEST_F(TextWindowConstruction, ADerivedWindowWorksWithTheObjectsOfItsOwnHooks)
{
    const std::unique_ptr<TDerivedWindow> window = TTextWindow::Create<TDerivedWindow>(nullptr, nullptr, "Pascal");
    auto* source = dynamic_cast<TCountingSource*>(&window->Source());
    auto* parser = dynamic_cast<TCountingParser*>(&window->Parser());
    auto* view = dynamic_cast<TCountingView*>(&window->View());
    ASSERT_TRUE(source && parser && view);
    // The three objects must also be joined to one another, not merely be of the right class.
    EXPECT_EQ(view->MemoSource(), source);
    EXPECT_EQ(source->SyntaxParser(), parser);
    EXPECT_EQ(view->parentWidget(), window.get());
    EXPECT_EQ(window->focusProxy(), view);

    // The extension would give "c"; the window's own hook answers "Pascal" instead.
    window->LoadFile(Path("unit.c"));
    EXPECT_EQ(source->Extension(), "Pascal");
    source->LoadFromBytes("int a;\nint b;\n");
    // Asking for a line's state makes the source run its parser, which is what the count below
    // shows.
    source->LineState(1);
    EXPECT_GT(parser->Lines, 0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    // The key goes to the inner editor, as a real one would, and must still pass the view's
    // preview and end in the source's LineBreak, once each.
    QCoreApplication::sendEvent(view->Editor(), &enter);
    EXPECT_EQ(view->Keys, 1);
    EXPECT_EQ(source->LineBreaks, 1);
    // The loaded text has three lines, counting the empty one after the last break, and Enter adds
    // the fourth.
    EXPECT_EQ(source->LineCount(), 4);
}

TEST_F(TextWindowBookmarks, ToggleMovesOrClearsAndGotoSelectsTheLine)
{
    SetText("zero\none\ntwo\nthree\nfour\nfive\n");
    Source().SetCaretPos({2, 5});
    Window->ToggleBookmark(3);
    EXPECT_EQ(Window->Bookmark(3), 5);
    Window->ToggleBookmark(3);
    EXPECT_EQ(Window->Bookmark(3), -1) << "twice on the same line leaves it unset";
    Window->ToggleBookmark(3);
    Source().SetCaretPos({0, 1});
    Window->ToggleBookmark(3);
    EXPECT_EQ(Window->Bookmark(3), 1) << "on another line it moves there";

    Source().SetCaretPos({0, 4});
    Window->GotoBookmark(3);
    EXPECT_EQ(Source().SelectedText(), "one\n");

    Window->ClearBookmark(3);
    // With the bookmark unset, the line selected is the caret's own.
    Source().SetCaretPos({1, 2});
    Window->GotoBookmark(3);
    EXPECT_EQ(Source().CaretPos().Y, 2) << "an unset bookmark leaves the caret";
    EXPECT_EQ(Source().SelectedText(), "two\n") << "but still selects its line";
}

TEST_F(TextWindowBookmarks, TenNumbersEachFollowingItsLine)
{
    SetText("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\n");
    for (int32_t n = 1; n <= 10; ++n) {
        Source().SetCaretPos({0, n});
        Window->ToggleBookmark(n);
    }
    Source().SetCaretPos({0, 0});
    Source().InsertText("top\n");
    for (int32_t n = 1; n <= 10; ++n)
        EXPECT_EQ(Window->Bookmark(n), n + 1) << n;
    // Numbers outside 1 to 10 answer -1, the same as an unset bookmark.
    EXPECT_EQ(Window->Bookmark(0), -1);
    EXPECT_EQ(Window->Bookmark(11), -1);
}

TEST_F(TextWindowStatus, PanelsShowCaretModeAndState)
{
    host::TUIServices& services = window_test::Host().UIServices();
    SetText("first\nsecond line\n");
    Window->show();
    Source().SetCaretPos({4, 1});
    Window->EditorStateChanged(&View(), memo::msCaretMoved | memo::msInsertModeChanged);
    EXPECT_EQ(services.StatusText(1), "2: 5");
    EXPECT_EQ(services.StatusText(2), View().InsertModeText());
    EXPECT_EQ(services.StatusText(3), "");
    Source().InsertText("x");
    // The state panel follows even when no bit is set.
    Window->EditorStateChanged(&View(), 0);
    EXPECT_EQ(services.StatusText(3), "Modified");
    // The text is still modified here, so read-only takes precedence in the panel.
    Source().SetReadOnly(true);
    Window->EditorStateChanged(&View(), 0);
    EXPECT_EQ(services.StatusText(3), "Read Only");
}

TEST_F(TextWindowStatus, TheViewReportsCaretMovesItself)
{
    host::TUIServices& services = window_test::Host().UIServices();
    SetText("abc\ndef\n");
    Window->show();
    Source().SetCaretPos({2, 1});
    // The view's report arrives while events are processed; nothing calls the window directly
    // here.
    QCoreApplication::processEvents();
    EXPECT_EQ(services.StatusText(1), "2: 3");
}

namespace {

using Panels = std::vector<std::string>;

// The three status panels, emptied before the step.
Panels PanelsAfter(const std::function<void()>& step)
{
    // Emptying the panels keeps a text left by an earlier step from passing as the result of this
    // one. Events are processed after the step so that reports made from the event loop are
    // included.
    host::TUIServices& services = window_test::Host().UIServices();
    for (int32_t panel = 1; panel <= 3; ++panel)
        services.SetStatusText(panel, "");
    step();
    QCoreApplication::processEvents();
    return {services.StatusText(1), services.StatusText(2), services.StatusText(3)};
}

} // namespace

TEST_F(TextWindowStatus, AShownDocumentReportsAllPanelsAtOnce)
{
    SetText("abc\ndef\n");
    EXPECT_EQ(PanelsAfter([&] { Window->show(); }), (Panels{"1: 1", "Insert", ""}));
    Window->hide();
    // The caret and the read-only flag change while the window is hidden, so showing it again must
    // report the present state and not the one last shown.
    Source().SetCaretPos({1, 1});
    Source().SetReadOnly(true);
    EXPECT_EQ(PanelsAfter([&] { Window->show(); }), (Panels{"2: 2", "Insert", "Read Only"}));
}

// The view's state change says when its own commands may be available otherwise; the
// window has the view refresh them.
TEST_F(TextWindowStatus, TheCommandsBitRefreshesTheViewsOwnCommands)
{
    SetText("alpha\n");
    Window->show();  // a view reports selection changes as it updates its screen
    QAction* copy = View().Command(memo::TMemoCommand::Copy);
    QAction* cut = View().Command(memo::TMemoCommand::Cut);
    QCoreApplication::processEvents();
    EXPECT_FALSE(copy->isEnabled());
    Source().SetSelection({0, 0}, {3, 0});
    QCoreApplication::processEvents();
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_TRUE(cut->isEnabled());
    // Copying needs only a selection, while cutting also needs a text that may be changed.
    Source().SetReadOnly(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_FALSE(cut->isEnabled());
}

TEST_F(TextWindowStatus, TheFocusedDocumentReportsItsOwnState)
{
    // Declared before the second window, so it is destroyed after it; that window has then already
    // left its parent.
    QWidget host;
    auto* layout = new QHBoxLayout(&host);
    const std::unique_ptr<TTextWindow> other = TTextWindow::Create(nullptr, nullptr);
    Window->setParent(&host);
    other->setParent(&host);
    layout->addWidget(Window.get());
    layout->addWidget(other.get());
    SetText("abc\ndef\n");
    Source().SetCaretPos({3, 1});
    other->Source().LoadFromBytes("x\n");
    // Leaves this window modified with the caret after "y", so its panels differ from the other's
    // in both position and state.
    other->Source().InsertText("y");
    Window->show();
    other->show();
    host.show();
    host.activateWindow();
    QCoreApplication::processEvents();

    EXPECT_EQ(PanelsAfter([&] { other->setFocus(); }), (Panels{"1: 2", "Insert", "Modified"}));
    EXPECT_EQ(PanelsAfter([&] { Window->setFocus(); }), (Panels{"2: 4", "Insert", ""}));
    layout->removeWidget(Window.get());
    // The fixture owns this window. Left as a child it would be deleted by the host at the end of
    // the test, and then a second time by its owner.
    Window->setParent(nullptr);
}

TEST_F(TextWindowCommands, WordWrapModes)
{
    preferences::TTextEditorPreferences& shared = preferences::SharedPreferences();
    // The rows run in order and each starts from the settings of the one before. Margin and Window
    // set both flags; None clears only WordWrap, so WrapAtMargin is false after Window and true
    // after Margin. Unknown values and other parameters change nothing, and case and surrounding
    // spaces do not matter.
    const struct {
        const char* Params;
        bool WordWrap, WrapAtMargin;
    } sets[] = {
        {"Limit=Margin", true, true},
        {"Limit=window", true, false},
        {"Limit= NONE ", false, false},
        {"Limit=Margin", true, true},
        {"Limit=None", false, true},
        {"Limit=Sideways", false, true},
        {"Other=Window", false, true},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(set.Params);
        Window->SetWordWrapMode(set.Params);
        EXPECT_EQ(shared.WordWrap, set.WordWrap);
        EXPECT_EQ(shared.WrapAtMargin, set.WrapAtMargin);
    }
    // Word wrap is off by now, so only "none" is true, although WrapAtMargin is still set. A value
    // that names no mode gets no answer at all, which is different from false.
    const struct {
        const char* Params;
        std::optional<bool> Answer;
    } asks[] = {
        {"Limit=none", true}, {"Limit=Window", false}, {"Limit=MARGIN", false}, {"Limit=x", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& ask : asks) {
        SCOPED_TRACE(ask.Params);
        EXPECT_EQ(Window->IsWordWrapMode(ask.Params), ask.Answer);
    }
}

TEST_F(TextWindowCommands, TransferText)
{
    SetText("first\nsecond\n");
    // The size counts two bytes for a break after every line, the empty last one included: 5+2,
    // 6+2 and 0+2 make 17. A line's text replaces the parameters, while a size or an end mark is
    // added to them. Given both requests, the size is answered and the line is not.
    const struct {
        const char* Pins;
        const char* Params;
        const char* Answer;
    } cases[] = {
        {"size with CR LF after every line", "GetSize=1|Keep=me", "GetSize=1|Keep=me|Size=17"},
        {"line 0 alone", "LineNumber=0", "first"},
        {"the last line", "LineNumber=2", ""},
        {"past the end", "LineNumber=3", "LineNumber=3|EOF=TRUE"},
        {"before the start", "LineNumber=-1", "LineNumber=-1|EOF=TRUE"},
        {"not a number", "LineNumber=two", "LineNumber=two"},
        {"size comes first", "LineNumber=0|GetSize=", "LineNumber=0|GetSize=|Size=17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pins);
        TParams params(c.Params);
        Window->TransferText(params.Data(), params.Size());
        EXPECT_EQ(params.Text(), c.Answer);
    }

    // The whole text goes to a file instead of the buffer, and the file's name replaces all the
    // parameters, unrelated ones too.
    TParams all("GetAll=1|Other=1");
    Window->TransferText(all.Data(), all.Size());
    std::string fileName;
    ASSERT_TRUE(rt::GetParameterValue(all.Data(), "FileName", fileName));
    EXPECT_EQ(all.Text(), "FileName=" + fileName);
    QFile file(QString::fromStdString(fileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "first\nsecond\n");
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith("Pro"));
    // The file is still there after the call, so whoever asked for it has to remove it.
    file.remove();
}

TEST_F(TextWindowCommands, LinesFromParameters)
{
    SetText("a\nb\nc");
    Window->SetLineFromParams("LineNumber=1|Text=bee");
    // Lines count from 0, so 3 is past the end of three lines. This call, the one without a number
    // and the one without a text must all change nothing.
    Window->SetLineFromParams("LineNumber=3|Text=no");
    Window->SetLineFromParams("LineNumber=x|Text=no");
    Window->SetLineFromParams("LineNumber=0");
    EXPECT_EQ(Source().SaveToBytes(), "a\nbee\nc");

    Source().SetCaretPos({1, 0});
    // Only the line changes: the caret keeps column 1. A line past the end or no number leaves it
    // where it is.
    Window->GotoLineFromParams("NewLineNumber=2");
    EXPECT_EQ(Source().CaretPos(), (memo::TPoint{1, 2}));
    Window->GotoLineFromParams("NewLineNumber=7");
    Window->GotoLineFromParams("NewLineNumber=seven");
    EXPECT_EQ(Source().CaretPos(), (memo::TPoint{1, 2}));

    // The whole line is selected, break included, whatever the column and length say.
    Window->GotoPosition("LineNumber=1|ColumnNumber=2|SelectionLength=9");
    EXPECT_EQ(Source().SelectedText(), "bee\n");
    // A negative line is refused and the earlier selection stays.
    Window->GotoPosition("LineNumber=-1|ColumnNumber=0");
    EXPECT_EQ(Source().SelectedText(), "bee\n");
}

TEST_F(TextWindowCommands, CrossProbeTargetFromTheSelection)
{
    SetText("U1-5 R3,7 plain a|b\n");
    // "U1-5" splits at the dash and is answered in reverse as 5:U1, while "R3,7" keeps its order
    // as R3:7. Text that fits neither form is TEXT, and a target kind of Net takes the selection
    // whole, dash included. An empty selection answers Result=False.
    const struct {
        const char* Params;
        int32_t From, To;  // the selected columns
        const char* Answer;
    } cases[] = {
        {"", 0, 4, "Kind=PIN|Id=5:U1"},
        {"TargetKind=location", 5, 9, "TargetKind=location|Kind=LOCATION|Id=R3:7"},
        {"TargetKind1=Pin", 10, 15, "TargetKind1=Pin|Kind=TEXT|Id=plain"},
        {"TargetKind=Net", 0, 4, "TargetKind=Net|Kind=NET|Id=U1-5"},
        {"TargetKind=Net", 3, 3, "TargetKind=Net|Result=False"},
        {"", 16, 19, ""},  // an Id holding "|" is not written
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer);
        Source().SetSelection({c.From, 0}, {c.To, 0});
        TParams params(c.Params);
        Window->GetCrossProbeTarget(params.Data(), params.Size());
        EXPECT_EQ(params.Text(), c.Answer);
    }
    Source().SetSelection({0, 0}, {4, 0});
    // The answer "Kind=PIN|Id=5:U1" needs 16 characters and a closing zero, so 10 bytes cannot
    // hold it and the buffer keeps its empty text.
    TParams tooSmall("", 10);
    Window->GetCrossProbeTarget(tooSmall.Data(), tooSmall.Size());
    EXPECT_EQ(tooSmall.Text(), "") << "an answer that does not fit is not written";
}

TEST_F(TextWindowCommands, ReceivedCrossProbePreparesTheSearch)
{
    SetText("alpha\nbeta\ngamma\n");
    // The first field that is not empty is taken in the order first, third, second: ":5:7" gives 7
    // and not 5, and ":B:" gets to B only because both others are empty.
    const struct {
        const char* Params;
        const char* Found;
    } cases[] = {
        {"Id=U1:5:7", "U1"},
        {"Id=:5:7", "7"},
        {"Id=::7", "7"},
        {"Id=:B:", "B"},
        {"Id=Single", "Single"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Params);
        Window->ReceiveCrossProbe(c.Params);
        const memo::TSearchOptions& options = Source().SearchOptions();
        EXPECT_EQ(options.TextToFind, c.Found);
        EXPECT_FALSE(options.CaseSensitive);
        EXPECT_TRUE(options.WholeWordsOnly);
        EXPECT_FALSE(options.ShowNotFound);
    }
    // The last row above left "Single" as the text to find.
    Window->ReceiveCrossProbe("Id=::");
    EXPECT_EQ(Source().SearchOptions().TextToFind, "Single") << "unchanged when every field is empty";

    Window->ReceiveCrossProbe("Kind= position |LineNumber=2|ColumnNumber=1");
    EXPECT_EQ(Source().SelectedText(), "gamma\n");
}

TEST_F(TextWindowCommands, HelpOnTheWordAtTheCursor)
{
    SetText("call printf(x);\n\n");
    // The host's list may already hold topics, so the test compares with the count before.
    const std::size_t before = window_test::Host().HelpTopicsShown().size();
    // Column 7 is inside "printf", which starts at column 5; the whole word must be taken, not
    // just the part after the caret.
    Source().SetCaretPos({7, 0});
    Window->ShowHelpOnWord();
    ASSERT_EQ(window_test::Host().HelpTopicsShown().size(), before + 1);
    EXPECT_EQ(window_test::Host().HelpTopicsShown().back(), "printf");
    Source().SetCaretPos({0, 1});
    Window->ShowHelpOnWord();  // on an empty line there is no word
    EXPECT_EQ(window_test::Host().HelpTopicsShown().size(), before + 1);
}

TEST(TextFields, FieldsAtASeparator)
{
    // Fields count from 1, and a number past the last field gives the last one: field 3 of "U1:5"
    // is "5", and a text without a separator answers itself each time. A leading separator makes
    // the first field empty.
    const struct {
        const char* Text;
        const char* Fields[3];
    } cases[] = {
        {"A:B:C", {"A", "B", "C"}},
        {"U1:5", {"U1", "5", "5"}},
        {"Single", {"Single", "Single", "Single"}},
        {":x", {"", "x", "x"}},
    };
    for (const auto& c : cases)
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(TextField(c.Text, ':', n), c.Fields[n - 1]) << c.Text << " field " << n;
}

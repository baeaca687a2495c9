// Tests of the search panel: the found-instance entries, the panel's form, history and
// found list, its search and progress on its own, and then on a real window.
#include "RecordingProcessHost.h"
#include "editor_window/Editor1.h"
#include "editor_window/Panel1.h"
#include "preferences/EditorPreferences.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>

namespace {

// An entry is the line number, the label and the text joined by colons. The number is padded with
// zeros to four digits and grows beyond that: 7 gives "0007", 12345 stays whole. Colons inside the
// label or the text are not escaped.
TEST(FoundInstanceEntries, LineNumberLabelAndTextMakeAShortText)
{
    // Longer than an entry may be. "0001:Doc1:" takes 10 of the 255 characters, so 245 of these
    // 300 are left in the last row.
    const std::string longLine(300, 'x');
    const struct {
        int32_t Line;
        const char* Label;
        std::string Text;
        std::string Entry;
    } rows[] = {
        {7, "Doc1", "", "0007:Doc1:"},
        {26, "WordCount.c", "    if (in_word)", "0026:WordCount.c:    if (in_word)"},
        {9999, "Doc1", "a|b=c", "9999:Doc1:a|b=c"},  // a line's text is only text
        {12345, "a:b.c", "x", "12345:a:b.c:x"},
        {1, "Doc1", longLine, "0001:Doc1:" + longLine.substr(0, 255 - 10)},  // cut to 255 characters
    };
    for (const auto& row : rows)
        EXPECT_EQ(FoundInstanceEntry(row.Line, row.Label, row.Text), row.Entry) << row.Line;
}

// A line search over given line numbers; Step runs before each further line is answered.
class TListedLines : public TFoundLineSearch {
public:
    // Takes the list by value and moves it in, so a caller can hand over a temporary.
    explicit TListedLines(std::vector<int32_t> lines) : FLines(std::move(lines)) {}

    // Writes down what the panel asked for, with the options in a fixed order, then rewinds. An
    // object searched a second time therefore answers from its first line again.
    int32_t FindFirstLine(const std::string& text, bool caseSensitive, bool wholeWords,
                          bool regularExpression) override
    {
        Asked = text + (caseSensitive ? " case" : "") + (wholeWords ? " word" : "") + (regularExpression ? " regex" : "");
        FNext = 0;
        return Next();
    }
    // Step gets the number of lines answered so far, which is 1 on the first call. The first line
    // comes from FindFirstLine, so no Step runs before it.
    int32_t FindNextLine() override
    {
        if (Step)
            Step(FNext);
        return Next();
    }
    // Larger than any line number the tests list, so the listed lines all lie inside the text.
    int32_t LineCount() const override { return 1000; }
    std::string LineText(int32_t lineNumber) const override { return "line " + std::to_string(lineNumber); }

    std::string Asked;
    std::function<void(std::size_t found)> Step;

private:
    // At the end of the list FNext stays where it is, so further calls go on answering -1. An
    // empty list answers -1 at once.
    int32_t Next() { return FNext < FLines.size() ? FLines[FNext++] : -1; }

    std::vector<int32_t> FLines;
    // Index of the next line to answer, and so also the count of those already answered.
    std::size_t FNext = 0;
};

// The panel alone, shown, with a recording host as the current client. It starts without an editor
// view: tests that need processes to be sent call Attach first, the others drive the panel
// directly.
class TextPanel : public ::testing::Test {
protected:
    TextPanel()
    {
        Panel.show();
        // The selection is read while the process runs, because the panel may move it right
        // afterwards. A check made after the event would see the later one.
        Host->OnProcess = [this](const TRecordingProcessHost::TCall&) { SelectedWhenRun.push_back(Panel.SelectedFoundInstance()); };
    }

    // Answers null when no child has both this name and this type. A base class such as QWidget
    // finds a control whatever its exact kind.
    template <typename T>
    T* Control(const char* name) { return Panel.findChild<T*>(name); }

    // Goes through the button like a user, so the history, the box and the process call are all
    // exercised together.
    void Search(const QString& text)
    {
        Control<QLineEdit>("ebSearchText")->setText(text);
        Control<QPushButton>("butSearch")->click();
    }
    QStringList History()
    {
        QStringList entries;
        QListWidget* list = Control<QListWidget>("lbSearchHistoryList");
        for (int row = 0; row < list->count(); ++row)
            entries << list->item(row)->text();
        return entries;
    }
    QString SelectedHistory()
    {
        // In Qt an item can stay current after its selection is cleared, so being current is not
        // enough to count as selected.
        const QListWidgetItem* item = Control<QListWidget>("lbSearchHistoryList")->currentItem();
        return item && item->isSelected() ? item->text() : QStringLiteral("(none)");
    }
    std::vector<std::string> Found()
    {
        std::vector<std::string> entries;
        for (int32_t row = 0; row < Panel.FoundInstances().Count(); ++row)
            entries.push_back(Panel.FoundInstances().Entry(row));
        return entries;
    }
    // The event is delivered straight to the target before the call returns, so neither the focus
    // nor the event loop plays a part in it.
    static void Key(QWidget* target, int key, QEvent::Type type = QEvent::KeyPress)
    {
        QKeyEvent event(type, key, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // Sends a press and a release at the middle of the row. They go to the viewport, since that is
    // the widget of an item view that receives the mouse, and the positions of visualRect are
    // relative to it.
    static void Click(QAbstractItemView* list, int row)
    {
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &event);
        }
    }
    // Setting a view makes the panel run processes of its own. Both records are emptied after it,
    // so that a test sees what its own steps cause.
    void Attach()
    {
        Panel.SetEditorView(View.get());
        Host->Calls.clear();
        SelectedWhenRun.clear();
    }
    void FillWith(std::vector<int32_t> lines)
    {
        // The search ends with this function, while the entries made from it are read by the tests
        // afterwards.
        TListedLines search(std::move(lines));
        Panel.RefreshFoundInstances(search);
    }

    // Members are built in this order and destroyed in reverse. Being first, the host is the
    // current client before the view and the panel exist and stays so until both are gone.
    TRef<TRecordingProcessHost> Host{new TRecordingProcessHost};
    TRef<rt::TServerDocumentView> View{new rt::TServerDocumentView(0, "Main", nullptr, new QWidget)};
    TTextPanel Panel;
    // The selected entry at the time of each process, in the order of the calls. PanelOnWindow
    // replaces the handler that fills it, so it stays empty there.
    std::vector<std::string> SelectedWhenRun;
};

TEST_F(TextPanel, FormHoldsEveryControlWithItsCaptionAndTag)
{
    EXPECT_EQ(Panel.windowTitle(), "Search");
    EXPECT_EQ(Panel.size(), QSize(288, 564));
    EXPECT_EQ(Panel.sizeHint(), QSize(288, 564)) << "beside the editor it asks for its own size";
    const struct {
        const char* Name;
        const char* Caption;
    } captions[] = {
        {"Label1", "Search for"}, {"Label2", "Search text"}, {"Label3", "Search Results"},
        {"Label4", "Search Options"}, {"chkDoAllTextDocument", "All Text Docs"},
        {"chkCaseSensitive", "&Case sensitive"}, {"chkWholeWord", "&Whole Word"},
        {"chkRegularExpression", "Regular Expression"}, {"butSearch", "Search"}, {"butClear", "Clear"},
        {"butGoto", "Goto"},
    };
    for (const auto& c : captions) {
        // Looked up as a plain QWidget because the table mixes labels, check boxes and buttons.
        // All three have a "text" property, which keeps the "&" of a shortcut.
        const QWidget* control = Control<QWidget>(c.Name);
        // Stops the test here, as the next line would use the null pointer.
        ASSERT_NE(control, nullptr) << c.Name;
        const QVariant text = control->property("text");
        EXPECT_EQ(text.toString(), c.Caption) << c.Name;
    }
    for (const char* name : {"SearchForBevel", "SearchResultsBevel", "SearchOptionsBevel", "Image1", "ebSearchText"})
        EXPECT_NE(Control<QWidget>(name), nullptr) << name;
    EXPECT_EQ(Control<QWidget>("Image1")->size(), QSize(41, 41));
    EXPECT_EQ(Control<QWidget>("lbFoundInstanceList")->property("tag").toInt(), 110);
    EXPECT_EQ(Control<QWidget>("lbSearchHistoryList")->property("tag").toInt(), 105);
    for (const char* list : {"lbFoundInstanceList", "lbSearchHistoryList"}) {
        // Focus by click alone keeps both lists out of the Tab order.
        EXPECT_EQ(Control<QWidget>(list)->focusPolicy(), Qt::ClickFocus) << list;
        EXPECT_EQ(Control<QAbstractItemView>(list)->selectionMode(), QAbstractItemView::SingleSelection) << list;
        EXPECT_EQ(Control<QAbstractItemView>(list)->model()->rowCount(), 0) << list;
    }
    // Top to bottom: search box, the history above the found list, then the options in order.
    const auto top = [this](const char* name) { return Control<QWidget>(name)->y(); };
    EXPECT_LT(top("ebSearchText"), top("lbSearchHistoryList"));
    EXPECT_LT(top("lbSearchHistoryList"), top("lbFoundInstanceList"));
    EXPECT_LT(top("lbFoundInstanceList"), top("butGoto"));
    EXPECT_LT(top("chkCaseSensitive"), top("chkWholeWord"));
    EXPECT_LT(top("chkWholeWord"), top("chkRegularExpression"));
    EXPECT_LT(top("chkRegularExpression"), top("chkDoAllTextDocument"));
}

TEST_F(TextPanel, BothListsShowRowsOfTheDesignedHeightOnWhite)
{
    Attach();
    Search("one");
    Search("two");
    // Two searches gave the history two rows; this gives the found list two as well, so one loop
    // can check both.
    FillWith({2, 10});
    for (const char* name : {"lbFoundInstanceList", "lbSearchHistoryList"}) {
        QAbstractItemView* list = Control<QAbstractItemView>(name);
        ASSERT_EQ(list->model()->rowCount(), 2) << name;
        EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).height(), 16) << name;
        EXPECT_EQ(list->visualRect(list->model()->index(1, 0)).top(), 16) << name;
        // Two rows of 16 pixels end at 32, so a point at height 40 lies on the empty background
        // below them. Being 2 pixels from the right edge, it also stays clear of the left side.
        EXPECT_EQ(list->viewport()->grab().toImage().pixelColor(list->viewport()->width() - 2, 40), QColor(Qt::white))
            << name;
    }
}

TEST_F(TextPanel, SearchKeepsOneHistoryEntryPerTextWrittenAsFirstTyped)
{
    Attach();
    // The history trims this to "Foo". "bar" then goes above it, and "foo" matches "Foo" without
    // regard to case: the old entry is selected but keeps its spelling and its place. All three
    // searches still reach the host, including the repeated one.
    Search("  Foo ");
    Search("bar");
    Search("foo");
    EXPECT_EQ(History(), QStringList({"bar", "Foo"}));
    EXPECT_EQ(SelectedHistory(), "Foo");
    ASSERT_EQ(Host->Calls.size(), 3u);
    for (const auto& call : Host->Calls) {
        EXPECT_EQ(call.Name, "TextEdit:UpdateFoundInstanceList");
        EXPECT_EQ(call.Parameters, "(none)");
        EXPECT_EQ(call.Size, 0);
        // The process runs in the context of the attached view. The cast gives both sides the same
        // pointer type.
        EXPECT_EQ(call.Context, static_cast<IUnknown*>(View.get()));
    }
}

TEST_F(TextPanel, EnterReleasedInTheBoxSearchesAndAnEmptyTextIsAnEntryToo)
{
    Attach();
    Key(Control<QLineEdit>("ebSearchText"), Qt::Key_Return, QEvent::KeyRelease);
    EXPECT_EQ(History(), QStringList({""}));
    EXPECT_EQ(Host->Names(), std::vector<std::string>({"TextEdit:UpdateFoundInstanceList"}));
    // The release of an ordinary key must not search, so the count stays at the one call made by
    // Return.
    Key(Control<QLineEdit>("ebSearchText"), Qt::Key_A, QEvent::KeyRelease);
    EXPECT_EQ(Host->Calls.size(), 1u);
}

// The host gives the panel's view the focus (its menu's search panel item): the user types
// the text to search at once.
TEST_F(TextPanel, TheFocusGivenToThePanelGoesIntoTheSearchBox)
{
    // Qt reports a focus widget only for the active window, so the panel has to be made active
    // first.
    QApplication::setActiveWindow(&Panel);
    // Puts the focus on another control beforehand, so that finding it in the box proves that it
    // moved.
    Control<QPushButton>("butClear")->setFocus();
    Panel.setFocus();
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>("ebSearchText"));
}

TEST_F(TextPanel, ClearEmptiesBothListsAndTheBoxAndSendsNothing)
{
    Attach();
    Search("one");
    FillWith({2, 10});
    // Drops the calls made by the search above, so the check for an empty record speaks of Clear
    // alone.
    Host->Calls.clear();
    Control<QPushButton>("butClear")->click();
    EXPECT_TRUE(History().isEmpty());
    EXPECT_TRUE(Found().empty());
    EXPECT_TRUE(Control<QLineEdit>("ebSearchText")->text().isEmpty());
    EXPECT_TRUE(Host->Calls.empty());
    // A new search brings back nothing of "one", so the history itself was emptied along with what
    // the list displays.
    Search("two");
    EXPECT_EQ(History(), QStringList({"two"}));
}

TEST_F(TextPanel, WithoutAViewTheControlsChangeOnlyThePanel)
{
    // Attach is not called here. The search still enters the history, but neither it nor Goto nor
    // the key in the found list has a view to run a process for.
    Search("alone");
    FillWith({3});
    Panel.SelectFoundInstance(0);
    Control<QPushButton>("butGoto")->click();
    Key(Control<QListView>("lbFoundInstanceList"), Qt::Key_Down);
    EXPECT_EQ(History(), QStringList({"alone"}));
    EXPECT_TRUE(Host->Calls.empty());
}

TEST_F(TextPanel, AttachingCopiesTheSelectedHistoryEntryAndRefreshesOnce)
{
    Search("needle");
    // Differs from the selected entry, so the box shows whether attaching copied "needle" over it.
    Control<QLineEdit>("ebSearchText")->setText("other");
    Panel.SetEditorView(View.get());
    EXPECT_EQ(Control<QLineEdit>("ebSearchText")->text(), "needle");
    // The order matters to this check: the found list is refreshed first, the location marks
    // second.
    EXPECT_EQ(Host->Names(), std::vector<std::string>({"TextEdit:UpdateFoundInstanceList", "TextEdit:UpdateLocationMarks"}));
    Panel.SetEditorView(View.get());
    EXPECT_EQ(Host->Calls.size(), 2u) << "the same view again changes nothing";
    // Detaching clears the view without running a process, so the count is still the two of the
    // first attach.
    Panel.SetEditorView(nullptr);
    EXPECT_EQ(Host->Calls.size(), 2u);
    EXPECT_EQ(Panel.EditorView(), nullptr);

    // Without a selected history entry only the marks are asked for.
    Control<QListWidget>("lbSearchHistoryList")->clearSelection();
    Host->Calls.clear();
    Panel.SetEditorView(View.get());
    EXPECT_EQ(Host->Names(), std::vector<std::string>({"TextEdit:UpdateLocationMarks"}));
}

TEST_F(TextPanel, HistoryClickSearchesAgainAndAKeyCopiesTheEntrySelectedBeforeIt)
{
    Attach();
    Search("first");
    Search("second");
    QListWidget* history = Control<QListWidget>("lbSearchHistoryList");
    Host->Calls.clear();
    // The newest entry is on top, so row 1 is "first".
    Click(history, 1);
    EXPECT_EQ(Control<QLineEdit>("ebSearchText")->text(), "first");
    EXPECT_EQ(Host->Names(), std::vector<std::string>({"TextEdit:UpdateFoundInstanceList"}));

    Host->Calls.clear();
    // The panel copies the entry before the list handles the key. "first" goes into the box, then
    // the selection moves up to "second", so box and list differ after the key, and no search
    // runs.
    Key(history, Qt::Key_Up);
    EXPECT_EQ(Control<QLineEdit>("ebSearchText")->text(), "first") << "the entry before the key moved";
    EXPECT_EQ(SelectedHistory(), "second");
    EXPECT_TRUE(Host->Calls.empty());
    // With nothing selected before the key there is nothing to copy, and the box becomes empty.
    history->clearSelection();
    Key(history, Qt::Key_Down);
    EXPECT_TRUE(Control<QLineEdit>("ebSearchText")->text().isEmpty());
}

TEST_F(TextPanel, FoundListJumpsWithTheEntrySelectedWhenTheProcessRuns)
{
    Attach();
    FillWith({2, 10, 31});
    QListView* found = Control<QListView>("lbFoundInstanceList");
    Click(found, 1);
    // Selecting from code runs no process. The four jumps counted below come from the click, the
    // button and the two keys.
    Panel.SelectFoundInstance(2);
    Control<QPushButton>("butGoto")->click();
    Key(found, Qt::Key_Up);  // arrives before the selection moves to the middle entry
    Key(found, Qt::Key_Return);
    EXPECT_EQ(Host->Names(), std::vector<std::string>(4, "TextEdit:JumpToLineFromPanel"));
    EXPECT_EQ(SelectedWhenRun, std::vector<std::string>({"0010:Doc1:line 10", "0031:Doc1:line 31", "0031:Doc1:line 31", "0010:Doc1:line 10"}));
}

TEST_F(TextPanel, RefreshReadsTheOptionsAndKeepsTheSelectedEntryWhenItIsFoundAgain)
{
    // The leading space is there to show that the search gets the text as typed, unlike the
    // history, which trims it.
    Control<QLineEdit>("ebSearchText")->setText(" pParse");
    Control<QCheckBox>("chkCaseSensitive")->setChecked(true);
    Control<QCheckBox>("chkRegularExpression")->setChecked(true);
    TListedLines search({2, 10});
    Panel.RefreshFoundInstances(search);
    EXPECT_EQ(search.Asked, " pParse case regex") << "the text is not trimmed";
    EXPECT_EQ(Found(), std::vector<std::string>({"0002:Doc1:line 2", "0010:Doc1:line 10"}));

    Panel.SelectFoundInstance(1);
    FillWith({4, 10, 12});
    EXPECT_EQ(Panel.SelectedFoundInstance(), "0010:Doc1:line 10");
    EXPECT_TRUE(Control<QListView>("lbFoundInstanceList")->isEnabled());
    FillWith({4, 12});
    EXPECT_EQ(Panel.SelectedFoundInstance(), "") << "gone: nothing selected";
    FillWith({});
    EXPECT_TRUE(Found().empty());
}

TEST_F(TextPanel, ALongSearchShowsTheFirstLinesAndItsProgressAndCanBeCancelled)
{
    // With both times at zero the feedback starts at once, so the test need not wait for a slow
    // search.
    Panel.SetSearchFeedbackTimes(0, 0);
    TListedLines search({5, 8, 13, 21, 34, 55});
    std::vector<int32_t> shownWhileSearching;
    bool listDisabled = false;
    // Runs between two found lines, while RefreshFoundInstances is still at work, and so sees the
    // half-filled list and the open progress dialog.
    search.Step = [&](std::size_t found) {
        shownWhileSearching.push_back(Panel.FoundInstances().Count());
        listDisabled = !Control<QListView>("lbFoundInstanceList")->isEnabled();
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        // A failure here leaves only this lambda; the search and the rest of the test go on.
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->value(), std::vector<int32_t>({5, 8, 13, 21, 34, 55})[found - 1]);
        if (found == 3)
            progress->cancel();
    };
    Panel.RefreshFoundInstances(search);
    EXPECT_EQ(shownWhileSearching, std::vector<int32_t>({1, 2, 3}));
    EXPECT_TRUE(listDisabled);
    EXPECT_EQ(Found(), std::vector<std::string>({"0005:Doc1:line 5", "0008:Doc1:line 8", "0013:Doc1:line 13", "0021:Doc1:line 21"}))
        << "the line found as Cancel was pressed is kept";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TextPanel, NarrowingBelowThePicturesEdgeHidesIt)
{
    QWidget* image = Control<QWidget>("Image1");
    const int edge = image->x() + image->width();
    // At exactly this width the picture's right edge meets the panel's, and it is already hidden.
    // One more pixel shows it again.
    Panel.resize(edge, 564);
    EXPECT_FALSE(image->isVisible());
    Panel.resize(edge + 1, 564);
    EXPECT_TRUE(image->isVisible());
    for (const char* name : {"SearchForBevel", "ebSearchText", "lbSearchHistoryList", "lbFoundInstanceList",
                             "SearchResultsBevel", "SearchOptionsBevel"}) {
        const QWidget* control = Control<QWidget>(name);
        // These controls stretch with the panel and keep 8 pixels free at its right side.
        EXPECT_EQ(control->x() + control->width(), edge + 1 - 8) << name;
    }
}

// The panel on its document's window: the host runs the panel's processes on the window,
// as it does for the document's editor view.
class PanelOnWindow : public TextPanel {
protected:
    PanelOnWindow()
    {
        // The shared preferences are created before the window and outlive it; the destructor
        // undoes the steps in reverse.
        preferences::CreateSharedPreferences();
        Window = TTextWindow::Create(nullptr, &Panel);
        // Takes the place of the fixture's handler. UpdateLocationMarks is recorded by the host as
        // well but does nothing to the window.
        Host->OnProcess = [this](const TRecordingProcessHost::TCall& call) {
            if (call.Name == "TextEdit:UpdateFoundInstanceList")
                Window->RefreshFoundInstances();
            else if (call.Name == "TextEdit:JumpToLineFromPanel")
                Window->JumpToFoundInstance();
        };
        Window->Source().LoadFromBytes("one\nFoo foo FOO\nthree\n4\n5\n6\n7\n8\n9\nten Foo\n");
        Attach();
    }
    ~PanelOnWindow() override
    {
        // Without this the window would live on until the members are destroyed, after the
        // preferences have been freed below. The panel belongs to the base class and so outlasts
        // the window.
        Window.reset();
        preferences::FreeSharedPreferences();
    }

    std::unique_ptr<TTextWindow> Window;
};

// The panel and its window are drawn in the desktop's family, the panel at the 8 points its
// layout is measured for, and the section titles in bold: no control names a family that
// the system would have to replace.
TEST_F(PanelOnWindow, TheFormsUseTheDesktopsFamily)
{
    const QString desktop = QApplication::font().family();
    // findChildren leaves out the form it is called on, so the two forms are put in by hand.
    std::vector<QWidget*> widgets{&Panel, Window.get()};
    for (QWidget* form : {static_cast<QWidget*>(&Panel), static_cast<QWidget*>(Window.get())})
        for (QWidget* child : form->findChildren<QWidget*>())
            widgets.push_back(child);
    for (const QWidget* widget : widgets) {
        const QString family = widget->font().family();
        // A control may name another family as long as the system has it installed.
        EXPECT_TRUE(family == desktop || QFontDatabase::hasFamily(family))
            << widget->objectName().toStdString() << ": " << family.toStdString();
    }
    EXPECT_EQ(Panel.font().pointSize(), 8);
    EXPECT_EQ(Window->font(), QApplication::font(Window.get()));
    for (const char* title : {"Label1", "Label3", "Label4"}) {
        EXPECT_TRUE(Control<QLabel>(title)->font().bold()) << title;
        EXPECT_EQ(Control<QLabel>(title)->font().pointSize(), 8) << title;
    }
}

TEST_F(PanelOnWindow, SearchListsEachLineOnceAndAnEmptyTextNone)
{
    Search("Foo");
    EXPECT_EQ(Found(), std::vector<std::string>({"0002:Doc1:Foo foo FOO", "0010:Doc1:ten Foo"}));
    Control<QCheckBox>("chkCaseSensitive")->setChecked(true);
    Control<QCheckBox>("chkWholeWord")->setChecked(true);
    Search("FOO");
    EXPECT_EQ(Found(), std::vector<std::string>({"0002:Doc1:Foo foo FOO"}));
    Search("");
    EXPECT_TRUE(Found().empty());
}

TEST_F(PanelOnWindow, AFoundEntrySelectsItsLineAndARefreshAfterAnEditKeepsIt)
{
    Search("foo");
    Panel.SelectFoundInstance(1);
    Control<QPushButton>("butGoto")->click();
    EXPECT_EQ(Window->Source().CaretPos(), (memo::TPoint{0, 9}));
    // The jump selects the whole line together with its line break.
    EXPECT_EQ(Window->Source().SelectedText(), "ten Foo\n");

    // The changed first line now matches as well and comes in above, which moves the selected
    // entry from row 1 to row 2. It has to stay selected all the same.
    Window->Source().SetLineText(0, "foo first");
    Window->RefreshFoundInstancesWithHistory();
    EXPECT_EQ(Found(), std::vector<std::string>({"0001:Doc1:foo first", "0002:Doc1:Foo foo FOO", "0010:Doc1:ten Foo"}));
    EXPECT_EQ(Panel.SelectedFoundInstance(), "0010:Doc1:ten Foo");
}

} // namespace

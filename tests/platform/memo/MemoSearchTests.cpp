/*
 * Drives searching and replacing in a memo source and checks the selection, the text and the
 * reports that result. A recording source stands in for the user: its dialogs accept themselves,
 * its prompts take answers from a queue, and its not-found reports go into a list. The fixture
 * resets the shared search settings before a test and puts them back afterwards, and the tests
 * mostly steer the source through those settings. FirstSearch and InReplace carry state from one
 * call to the next, so the order of calls within a test matters. Points are {column, line}, both
 * counted from zero.
 */
#include "MemoTestSupport.h"

#include "platform/memo/SearchOptions.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace memo;
using memo_test::MemoFixture;

namespace {

// A source whose dialogs confirm at once and that records its reports instead of showing
// message boxes.
class TRecordingSource : public TMemoSource {
public:
    std::vector<std::string> NotFound;
    std::vector<TReplaceAnswer> Answers;  // answers to give, in order
    int DialogsCreated = 0;

    std::unique_ptr<QDialog> CreateSearchDialog() override { return ConfirmingDialog(); }
    std::unique_ptr<QDialog> CreateReplaceDialog() override { return ConfirmingDialog(); }

protected:
    void ShowNotFound(const std::string& text) override { NotFound.push_back(text); }
    TReplaceAnswer PromptReplace(const std::string&) override
    {
        // An empty queue answers Cancel, so a test that gives too few answers ends its replace run
        // at that match instead of changing more text.
        if (Answers.empty())
            return TReplaceAnswer::Cancel;
        const TReplaceAnswer answer = Answers.front();
        Answers.erase(Answers.begin());
        return answer;
    }

private:
    std::unique_ptr<QDialog> ConfirmingDialog()
    {
        // Both kinds of dialog are counted here, so a test can tell that a command opened none.
        ++DialogsCreated;
        auto dialog = std::make_unique<QDialog>();
        // The zero timer fires only once an event loop runs, so the dialog is accepted after it
        // has been opened and not while it is being built. With the dialog as context object, the
        // timer is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, dialog.get(), &QDialog::accept);
        return dialog;
    }
};

// Source is declared before View, so View is destroyed first and its source outlives it.
class MemoSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are one object for the whole process; without this copy and the restore in
        // TearDown, one test's options would leak into the next.
        Saved = SharedSearchOptions();
        SharedSearchOptions() = TSearchOptions();
        View.SetMemoSource(&Source);
    }
    void TearDown() override { SharedSearchOptions() = Saved; }
    void Search(const std::string& text)
    {
        TSearchOptions& options = SharedSearchOptions();
        options.TextToFind = text;
        // Marks the search as not yet begun. FindNext runs all the same, but SearchAgain does
        // nothing while this is set.
        options.FirstSearch = true;
    }

    TSearchOptions Saved;
    TRecordingSource Source;
    TDCMemo View;
};

TEST_F(MemoSearch, FindsForwardBackwardAndReportsNotFound)
{
    Source.LoadFromBytes("Foo foo\r\nfood foo");
    Search("foo");
    SharedSearchOptions().WholeWordsOnly = true;
    ASSERT_TRUE(Source.FindNext());
    EXPECT_EQ(Source.SelStart(), (TPoint{0, 0}));
    ASSERT_TRUE(Source.FindNext());
    EXPECT_EQ(Source.SelStart(), (TPoint{4, 0}));
    ASSERT_TRUE(Source.FindNext());
    EXPECT_EQ(Source.SelStart(), (TPoint{5, 1}));
    EXPECT_FALSE(Source.FindNext());
    EXPECT_EQ(Source.NotFound, std::vector<std::string>{"foo"});
    // Turning round after the failed search goes on from the last match at {5, 1}, so the next hit
    // is {4, 0}, again passing over "food".
    SharedSearchOptions().Direction = TSearchDirection::sdBackward;
    ASSERT_TRUE(Source.FindNext());
    EXPECT_EQ(Source.SelStart(), (TPoint{4, 0}));
    // The only text left before {4, 0} is "Foo", which no longer matches once case counts.
    SharedSearchOptions().CaseSensitive = true;
    EXPECT_FALSE(Source.FindNext());
}

TEST_F(MemoSearch, SettingsAreSharedByEveryView)
{
    TRecordingSource other;
    TDCMemo otherView;
    otherView.SetMemoSource(&other);
    EXPECT_EQ(&Source.SearchOptions(), &other.SearchOptions());
    // The settings are written through one source and the search runs on the other, so it can
    // succeed only if both use the same object.
    Source.SearchOptions().TextToFind = "two";
    Source.SearchOptions().FirstSearch = false;
    Source.SearchOptions().InReplace = false;
    other.LoadFromBytes("one two three two");
    // "two" stands at columns 4 and 14. From column 5 the first one is already behind the caret,
    // so 14 proves that the search continues from the caret.
    other.SetCaretPos({5, 0});
    other.SearchAgain();
    EXPECT_EQ(other.SelStart(), (TPoint{14, 0}));
}

TEST_F(MemoSearch, ASourceWithSettingsOfItsOwnSearchesAndShowsThem)
{
    TSearchOptions own;
    own.TextToFind = "three";
    own.FirstSearch = false;
    Source.SetSearchOptions(own);
    // The shared settings ask for a different word, so a hit at column 8 ("three") can come only
    // from the source's own settings; "two" would have given column 4.
    SharedSearchOptions().TextToFind = "two";
    EXPECT_NE(&Source.SearchOptions(), &SharedSearchOptions());
    Source.LoadFromBytes("one two three two");
    Source.SearchAgain();
    EXPECT_EQ(Source.SelStart(), (TPoint{8, 0}));
    EXPECT_EQ(SharedSearchOptions().TextToFind, "two");

    TMemoSource plain;  // the pack's own dialog edits the settings of its source
    plain.SetSearchOptions(own);
    std::unique_ptr<QDialog> dialog = plain.CreateSearchDialog();
    auto* text = dialog->findChild<QLineEdit*>("TextToFind");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "three");
    text->setText("four");
    // Clicking Ok writes the edited field back. The two checks that follow show that it reaches
    // this source's own settings and leaves the shared ones alone.
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(plain.SearchOptions().TextToFind, "four");
    EXPECT_EQ(SharedSearchOptions().TextToFind, "two");
    plain.UseSharedSearchOptions();
    EXPECT_EQ(&plain.SearchOptions(), &SharedSearchOptions());
}

TEST_F(MemoSearch, SearchAgainDoesNothingBeforeAFirstSearch)
{
    Source.LoadFromBytes("abc abc");
    // Search leaves FirstSearch set, which is the condition under test: SearchAgain must neither
    // select the match that is there nor report a failure.
    Search("abc");
    Source.SearchAgain();
    EXPECT_FALSE(Source.HasSelection());
    EXPECT_TRUE(Source.NotFound.empty());
}

TEST_F(MemoSearch, FindRunsTheSourcesDialog)
{
    Source.LoadFromBytes("one two two");
    SharedSearchOptions().TextToFind = "two";
    SharedSearchOptions().FirstSearch = false;
    // Past the start of both matches (columns 4 and 8), so a search that went on from the caret
    // would find nothing. The hit at 4 shows that Find starts over.
    Source.SetCaretPos({9, 0});
    Source.Find();  // a confirmed dialog starts a first search of the entire scope
    EXPECT_EQ(Source.DialogsCreated, 1);
    EXPECT_EQ(Source.SelStart(), (TPoint{4, 0}));
    EXPECT_FALSE(SharedSearchOptions().InReplace);
    Source.SearchAgain();
    EXPECT_EQ(Source.SelStart(), (TPoint{8, 0}));
}

TEST_F(MemoSearch, ReplaceAllAndReplaceWithPrompt)
{
    TSearchOptions& options = SharedSearchOptions();
    options.TextToFind = "cat";
    options.ReplaceWith = "dog";
    options.PromptOnReplace = false;
    options.ReplaceAll = true;
    Source.LoadFromBytes("cat cat cat\r\ncat");
    Source.Replace();
    EXPECT_EQ(Source.SaveToBytes(), "dog dog dog\r\ndog");
    // Replace leaves InReplace set in the shared settings that this reference names. SearchAgain
    // further down relies on it to go on replacing instead of only finding.
    EXPECT_TRUE(options.InReplace);
    // Running out of matches after some were replaced is the normal end of the run and is not
    // reported.
    EXPECT_TRUE(Source.NotFound.empty());

    Source.LoadFromBytes("cat cat cat\r\ncat");
    options.PromptOnReplace = true;
    Source.Answers = {TMemoSource::TReplaceAnswer::No, TMemoSource::TReplaceAnswer::Yes,
                      TMemoSource::TReplaceAnswer::Cancel};
    Source.Replace();
    EXPECT_EQ(Source.SaveToBytes(), "cat dog cat\r\ncat");
    Source.Answers = {TMemoSource::TReplaceAnswer::All};
    Source.SearchAgain();  // the rest, after the match the user cancelled at
    EXPECT_EQ(Source.SaveToBytes(), "cat dog cat\r\ndog");

    // Without ReplaceAll a single Replace changes the first match only.
    options.ReplaceAll = false;
    options.PromptOnReplace = false;
    Source.LoadFromBytes("cat cat");
    Source.Replace();
    EXPECT_EQ(Source.SaveToBytes(), "dog cat");
    Source.SetReadOnly(true);
    Source.Replace();
    // The three earlier Replace calls opened one dialog each; SearchAgain opened none, and neither
    // did the call on the read-only text.
    EXPECT_EQ(Source.DialogsCreated, 3) << "no dialog for a read-only text";
}

TEST_F(MemoSearch, RegularExpressionReplacementUsesGroups)
{
    Source.LoadFromBytes("a1 b22 c333");
    TSearchOptions& options = SharedSearchOptions();
    options.TextToFind = "([a-z])([0-9]+)";
    options.RegularExpr = true;
    // Swaps the two groups: "b22" is letter "b" and digits "22", and becomes "22b".
    options.ReplaceWith = "\\2\\1";
    options.ReplaceAll = true;
    options.PromptOnReplace = false;
    Source.Replace();
    EXPECT_EQ(Source.SaveToBytes(), "1a 22b 333c");
    // "^" matches without consuming a character, so the run has to step past each match itself;
    // otherwise it would insert at the same place for ever.
    options.TextToFind = "^";  // empty matches end
    options.ReplaceWith = "> ";
    Source.LoadFromBytes("x\r\ny");
    Source.Replace();
    EXPECT_EQ(Source.SaveToBytes(), "> x\r\n> y");
}

TEST_F(MemoSearch, LineSearchFindsEveryLineWithAMatch)
{
    Source.LoadFromBytes("x\r\n\r\nabc Abc abc\r\nabcd\r\nxx\r\nx\r\n\r\nzabc abc\r\n\xc3\xa9t\xc3\xa9");
    const struct {
        bool CaseSensitive, WholeWords, Regex;
        std::string Text;
        std::vector<int32_t> Lines;
    } cases[] = {
        {false, false, false, "abc", {2, 3, 7}},
        {true, false, false, "Abc", {2}},
        {false, true, false, "abc", {2, 7}},
        {false, false, true, "^x+$", {0, 4, 5}},
        {false, false, false, "", {}},
        {false, false, false, "none", {}},
        {false, false, false, "\xc3\x89t\xc3\xa9", {8}},  // letters beyond ASCII fold too
    };
    for (const auto& c : cases) {
        TSearchOptions options;
        options.TextToFind = c.Text;
        options.CaseSensitive = c.CaseSensitive;
        options.WholeWordsOnly = c.WholeWords;
        options.RegularExpr = c.Regex;
        std::vector<int32_t> lines;
        TPoint position{0, 0};
        // FindFrom takes the start in position and leaves the match there. The options are local,
        // so the shared settings play no part.
        while (Source.FindFrom(options, position)) {
            lines.push_back(position.Y);
            position = {0, position.Y + 1};
        }
        EXPECT_EQ(lines, c.Lines) << c.Text;
    }
}

TEST_F(MemoSearch, ScopeOfTheSelectedText)
{
    Source.LoadFromBytes("ab ab ab ab");
    // Columns 2 to 8 hold the matches at 3 and 6 in full, the second ending exactly at the
    // selection's end. Those at 0 and 9 lie outside and must stay.
    Source.SetSelection({2, 0}, {8, 0});
    TSearchOptions& options = SharedSearchOptions();
    options.TextToFind = "ab";
    options.Scope = TSearchScope::ssSelectedText;
    options.ReplaceWith = "X";
    options.ReplaceAll = true;
    options.PromptOnReplace = false;
    Source.Replace();
    EXPECT_EQ(Source.SaveToBytes(), "ab X X ab");
}

} // namespace

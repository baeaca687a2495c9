/*
 * Checks code templates from their text form to their expansion in the editor, and printing by
 * what ends up in a PDF file. The template tests fill the source's templates, load a text, place
 * the caret or a selection and ask the view to expand; where the list comes up, key events sent to
 * the editor drive it. The printing tests share a fixture that makes the file printer current and
 * points it into a temporary folder. They set the print options, print, and then read the file
 * back with the external programs pdftotext and pdftoppm.
 */
#include "MemoTestSupport.h"

#include "platform/memo/CodeTemplates.h"
#include "platform/memo/Printers.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

using namespace memo;
using memo_test::MemoFixture;

namespace {

// The bar in the first template marks where the caret goes. The second has lines starting with the
// characters that open a header, a comment or an escape in the text form, and it ends in a blank
// line, so it returns intact only if saving escapes them.
TMemoCodeTemplates SampleTemplates()
{
    TMemoCodeTemplates templates;
    templates.Add({"forb", "for statement", {"for | :=  to  do", "begin", "", "end;"}});
    templates.Add({"odd", "lines that need escapes", {"[x]", "; not a comment", "\\back", ""}});
    templates.Add({"empty", "", {}});
    return templates;
}

TEST(MemoCodeTemplates, TextFormatRoundTrips)
{
    const TMemoCodeTemplates templates = SampleTemplates();
    TMemoCodeTemplates read;
    read.LoadFromText(templates.SaveToText());
    EXPECT_EQ(read, templates);
    // Names are found in any letter case, and -1 stands for a name that is not there.
    EXPECT_EQ(read.IndexOf("FORB"), 0);
    EXPECT_EQ(read.IndexOf("none"), -1);
    // Loading replaces the three templates held before. The comment ahead of the first header is
    // dropped, the spaces around "first" are trimmed and the blank lines after "x" are not taken
    // as code; a header with nothing behind it still makes a template.
    read.LoadFromText("; header comment\n[a]  first \nx\n\n\n[b]\n");
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read[0].Description, "first");
    EXPECT_EQ(read[0].Code, std::vector<std::string>{"x"});
    EXPECT_TRUE(read[1].Code.empty());
}

TEST(MemoCodeTemplates, FilesAreWrittenAndReadBack)
{
    QTemporaryDir folder;
    const std::string file = folder.filePath("C.tpl").toStdString();
    SampleTemplates().SaveToFile(file);
    TMemoCodeTemplates read;
    read.LoadFromFile(file);
    EXPECT_EQ(read, SampleTemplates());
    EXPECT_THROW(read.LoadFromFile(folder.filePath("missing.tpl").toStdString()), std::runtime_error);
    // No folder can be made under /proc, so the write fails whatever rights the test runs with.
    EXPECT_THROW(read.SaveToFile("/proc/no/such/folder/x.tpl"), std::runtime_error);
}

TEST(MemoCodeTemplates, ShippedTemplateFilesLoad)
{
    for (const char* language : {"C", "C++", "Pascal", "Python", "VHDL", "Verilog"}) {
        TMemoCodeTemplates templates;
        templates.LoadFromFile(std::string(NORVIK_SOURCE_DIR) + "/data/System/Languages/" + language + ".tpl");
        EXPECT_GE(templates.Count(), 5) << language;
        for (const TMemoCodeTemplate& item : templates.Items()) {
            EXPECT_FALSE(item.Name.empty()) << language;
            EXPECT_FALSE(item.Code.empty()) << language << " " << item.Name;
        }
    }
}

class MemoTemplates : public MemoFixture {
protected:
    // The entry chosen in the template list; none while the list is not shown.
    std::optional<std::string> ListEntry() const
    {
        // Asked first, because the editor has a current entry only while its list is up.
        if (!View->Editor()->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE))
            return std::nullopt;
        // The editor writes the entry into this buffer without being told its size, so the entries
        // used in these tests must stay shorter than 256 bytes.
        char current[256] = {};
        View->Editor()->SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENTTEXT, 0ul, current);
        return std::string(current);
    }
};

TEST_F(MemoTemplates, TheSelectedNameExpandsWithTheCaretAtTheBar)
{
    Source.CodeTemplates() = SampleTemplates();
    Load("  forb");
    // Columns 2 to 6 cover just the name. The two spaces before it are repeated on each further
    // line of the template, the blank one too, and the caret ends at column 6: two of indent and
    // the four of "for ".
    Source.SetSelection({2, 0}, {6, 0});
    View->ExpandCodeTemplate();
    EXPECT_EQ(Text(), "  for  :=  to  do\n  begin\n  \n  end;");
    EXPECT_EQ(Source.CaretPos(), (TPoint{6, 0}));
}

TEST_F(MemoTemplates, AnUnknownNameShowsTheList)
{
    Source.CodeTemplates() = SampleTemplates();
    Load("zzz");
    // A selected name that matches nothing brings up the list and leaves the text alone, unlike an
    // unselected word that begins no name, for which no list is shown.
    Source.SetSelection({0, 0}, {3, 0});
    View->ExpandCodeTemplate();
    EXPECT_EQ(Text(), "zzz");
    EXPECT_TRUE(View->Editor()->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
}

TEST_F(MemoTemplates, TheListIsChosenFromWithTheKeys)
{
    Source.CodeTemplates() = SampleTemplates();
    Load("");
    View->ExpandCodeTemplate();
    // sendEvent delivers the key before it returns, so the text can be checked right after without
    // running the event loop.
    auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(View->Editor(), &event);
    };
    press(Qt::Key_Down);  // the sorted list: empty, forb, odd
    press(Qt::Key_Return);
    EXPECT_EQ(Text(), "for  :=  to  do\nbegin\n\nend;");
    EXPECT_FALSE(View->Editor()->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
}

// The word before the caret begins the names the list offers; a word that begins one name
// only expands that template at once, in the word's place.
TEST_F(MemoTemplates, TheWordAtTheCaretNarrowsTheListOrExpandsItsOnlyTemplate)
{
    const struct {
        const char* Pins;
        std::string Before;
        std::string Text;
        bool ListShown;
        std::string Current;
    } rows[] = {
        {"one name begins with it", "  x = fo", "  x = for  :=  to  do\n  begin\n  \n  end;", false, ""},
        {"any letter case", "FORB", "for  :=  to  do\nbegin\n\nend;", false, ""},
        {"two names begin with it", "e", "e", true, "else - else branch"},
        {"no name begins with it", "zz", "zz", false, ""},
        {"no word: every name", "a; ", "a; ", true, "else - else branch"},
    };
    // In the first row the word starts at column 6, but the further lines are indented by 2, as
    // the line is and not as the word. Current is compared only in rows that show the list.
    for (const auto& row : rows) {
        Source.CodeTemplates() = SampleTemplates();
        // Gives "e" a second name beside "empty"; with one match the word would expand at once and
        // no list would come up.
        Source.CodeTemplates().Add({"else", "else branch", {"else"}});
        Load(row.Before);
        Source.SetCaretPos({int32_t(row.Before.size()), 0});
        View->ExpandCodeTemplate();
        EXPECT_EQ(Text(), row.Text) << row.Pins;
        const std::optional<std::string> entry = ListEntry();
        EXPECT_EQ(entry.has_value(), row.ListShown) << row.Pins;
        if (entry) {
            EXPECT_EQ(*entry, row.Current) << row.Pins;
        }
        // Closes a list the row left open, so the next row starts without one.
        View->Editor()->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
    }
}

// Chosen from the list, a template takes the place of the word the list began with.
TEST_F(MemoTemplates, AChosenTemplateReplacesTheWordAtTheCaret)
{
    Source.CodeTemplates() = SampleTemplates();
    Source.CodeTemplates().Add({"else", "else branch", {"else"}});
    Load("x e");
    Source.SetCaretPos({3, 0});
    // Both "else" and "empty" begin with the word, so the list opens on "else", the first in
    // order. Enter takes it in place of the "e" alone, and the "x " before it stays.
    View->ExpandCodeTemplate();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(View->Editor(), &enter);
    EXPECT_EQ(Text(), "x else");
}

// Keys typed while the template list is up narrow it, Enter and Tab choose, Escape closes.
TEST_F(MemoTemplates, TypingNarrowsTheList)
{
    const struct {
        std::string Before;  // the text before the caret when the list comes up
        std::string Keys;    // "\b" deletes back, "\r" is Enter, "\t" Tab, "\x1b" Escape
        std::string Text;
        TPoint Caret;
        bool ListShown;
        std::string Current;  // the chosen entry while the list is shown
    } cases[] = {
        {"", "", "", {0, 0}, true, "empty - "},
        {"", "fo", "fo", {2, 0}, true, "forb - for statement"},
        {"", "FORI", "FORI", {4, 0}, true, "fori - counting loop"},
        {"  ", "fori\r", "  for (int i = 0; i < ; ++i)", {22, 0}, false, ""},
        {"", "od\t", "[x]\n; not a comment\n\\back\n", {0, 3}, false, ""},
        {"", "fx", "fx", {2, 0}, false, ""},       // nothing matches: the list closes
        {"", "fo\x1b", "fo", {2, 0}, false, ""},  // Escape keeps what was typed
        {"", "fo\b\bf", "f", {1, 0}, true, "forb - for statement"},  // deleting back widens it
        {"ab", "f\b\bo", "ao", {2, 0}, false, ""},  // deleting before its place closes it
    };
    for (const auto& c : cases) {
        Source.CodeTemplates() = SampleTemplates();
        // Shares its first three letters with "forb", so "fo" leaves two entries and the list has
        // to choose between them; "forb" comes first, and only the fourth letter leads to this
        // one.
        Source.CodeTemplates().Add({"fori", "counting loop", {"for (int i = 0; i < |; ++i)"}});
        Load(c.Before);
        Source.SetCaretPos({int32_t(c.Before.size()), 0});
        View->ExpandCodeTemplate();
        for (char key : c.Keys) {
            // Control characters are mapped to their Qt keys. Qt's codes for letters are those of
            // the capitals, so 'f' is sent as the code of 'F'.
            const int code = key == '\b' ? int(Qt::Key_Backspace) : key == '\r' ? int(Qt::Key_Return)
                : key == '\t' ? int(Qt::Key_Tab) : key == '\x1b' ? int(Qt::Key_Escape) : int(QChar(key).toUpper().unicode());
            // Only characters that type something carry text: Backspace, Enter, Tab and Escape
            // have key codes unlike their characters and so get none. The text keeps the letter's
            // own case, which the capital code has lost.
            const QString text = code == QChar(key).toUpper().unicode() ? QString(QChar(key)) : QString();
            QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, text);
            QCoreApplication::sendEvent(View->Editor(), &event);
        }
        EXPECT_EQ(Text(), c.Text) << c.Before << c.Keys;
        EXPECT_EQ(Source.CaretPos(), c.Caret) << c.Before << c.Keys;
        const std::optional<std::string> entry = ListEntry();
        EXPECT_EQ(entry.has_value(), c.ListShown) << c.Keys;
        if (entry) {
            EXPECT_EQ(*entry, c.Current) << c.Keys;
        }
        View->Editor()->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
    }
}

class MemoPrint : public MemoFixture {
protected:
    void SetUp() override
    {
        // The base runs first because the lines below already use View and Source.
        MemoFixture::SetUp();
        SetCurrentPrinterName(PdfPrinterName);
        Pdf = Folder.filePath("out.pdf").toStdString();
        SetPdfFileName(Pdf);
        View->SetPrintOptions(poPrintHeader | poLineNumbers);
        Source.SetDocumentName("Report.c");
    }
    void TearDown() override
    {
        // The file name is set by a free function and not on the view, so it would outlast this
        // test and point into a folder that is removed with the fixture.
        SetPdfFileName("");
        MemoFixture::TearDown();
    }
    int Pages() const
    {
        // One picture is written per page and the files are counted, so ten dots per inch are
        // enough. Pictures stay in the folder, so the count fits a test that prints once.
        QProcess::execute("pdftoppm", {"-r", "10", "-png", QString::fromStdString(Pdf), Folder.filePath("page")});
        return int(QDir(Folder.path()).entryList({"page*.png"}).size());
    }
    QString PdfText() const
    {
        QProcess process;
        // The layout option keeps a line number and its text on one line, as they stand on the
        // page, and the dash sends the text to standard output.
        process.start("pdftotext", {"-layout", QString::fromStdString(Pdf), "-"});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir Folder;
    std::string Pdf;
};

TEST_F(MemoPrint, PrintersIncludeTheFilePrinter)
{
    const std::vector<std::string> names = PrinterNames();
    EXPECT_EQ(names.back(), PdfPrinterName);
    EXPECT_TRUE(HasPrinters());
    EXPECT_EQ(CurrentPrinterName(), PdfPrinterName);
    // An unknown name is ignored and the printer chosen before stays current.
    SetCurrentPrinterName("no such printer");
    EXPECT_EQ(CurrentPrinterName(), PdfPrinterName);
}

TEST_F(MemoPrint, PagesCarryHeaderLineNumbersAndText)
{
    std::string text;
    for (int i = 1; i <= 150; ++i)
        text += "printed line " + std::to_string(i) + "\r\n";
    Load(text);
    ASSERT_TRUE(View->Print());
    EXPECT_GE(Pages(), 2);
    const QString printed = PdfText();
    EXPECT_TRUE(printed.contains("Report.c"));
    EXPECT_TRUE(printed.contains("Page 1"));
    EXPECT_TRUE(printed.contains("Page 2"));
    // The number must stand directly before its own line's text, which shows that numbering runs
    // on to the last page.
    EXPECT_TRUE(printed.contains(QRegularExpression("\\b150\\s+printed line 150\\b")));
}

TEST_F(MemoPrint, SelectionOnlyAndWrappedLines)
{
    Load("first\r\nsecond " + std::string(300, 'w') + " tail\r\nthird\r\n");
    Source.SetSelection({0, 1}, {0, 2});
    // Replaces the options from SetUp, so neither a header nor line numbers are printed; the
    // missing "Page 1" below depends on it.
    View->SetPrintOptions(poPrintSel | poWrapLines);
    ASSERT_TRUE(View->Print());
    EXPECT_EQ(Pages(), 1);
    const QString printed = PdfText();
    EXPECT_FALSE(printed.contains("first"));
    EXPECT_FALSE(printed.contains("third"));
    EXPECT_TRUE(printed.contains("second"));
    EXPECT_TRUE(printed.contains("tail")) << "the long line wraps instead of being cut";
    EXPECT_FALSE(printed.contains("Page 1"));
}

TEST_F(MemoPrint, AStyledLineIsPrintedInItsStyle)
{
    Load("plain line\r\nmarked line\r\n");
    const int32_t style = View->SetTextStyle({"Marked", graphics::clWhite, graphics::RGB(0, 0, 255), graphics::fsBold, false, false});
    // Prints anew at each call and counts the pixels of the first page that are exactly the
    // style's background blue; blended edge pixels do not count.
    auto bluePixels = [&] {
        EXPECT_TRUE(View->Print());
        QProcess::execute("pdftoppm", {"-r", "30", "-png", QString::fromStdString(Pdf), Folder.filePath("page")});
        const QImage page(Folder.filePath(QDir(Folder.path()).entryList({"page*.png"}).value(0)));
        int count = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                count += page.pixelColor(x, y) == QColor(0, 0, 255);
        return count;
    };
    View->SetPrintOptions(poPrintSyntax | poInColor);
    EXPECT_EQ(bluePixels(), 0);
    // A line holds the style's index plus one, because 0 means that it has no style.
    Source.SetLineStyle(1, style + 1);
    EXPECT_GT(bluePixels(), 20);
    View->SetPrintOptions(poPrintSyntax);  // black and white
    EXPECT_EQ(bluePixels(), 0);
}

} // namespace

/*
 * Shows the language dialogs one by one, takes a picture of each and saves it as a PNG. Tests fill
 * a dialog and pass it to Grab, which makes the general checks and returns the image; Shows can
 * then search part of that image for a colour. The setup form works on the fixture's folder and
 * manager, while the scheme and template editors read the shipped files directly, so
 * System/Languages has to lie beside the test program. The forms are shown, not executed, so no
 * dialog waits for an answer.
 */
#include "LanguageDialogFixtures.h"
#include "languages/AssociationsDialog.h"
#include "languages/CodeTemplateEditorDialog.h"
#include "languages/CommentDialog.h"
#include "languages/DualLineDialog.h"
#include "languages/LanguageDialog.h"
#include "languages/NumbersDialog.h"
#include "languages/SingleLineDialog.h"
#include "languages/StringDialog.h"
#include "languages/SyntaxEditorDialog.h"
#include "languages/SyntaxStyleDialog.h"
#include "languages/dcSyntaxFile.h"

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>

using namespace languages;
using namespace dialogfixtures;

// Every language dialog drawn on a real display, filled with a shipped language: the picture
// has the window's size and more than one colour, and a row drawn in a style shows the
// style's colour. With NORVIK_SCREENSHOTS set to a folder the pictures are kept there.
namespace {

class LanguageScreenshots : public TLanguageFolder {
protected:
    QImage Grab(QWidget& window, const QString& name)
    {
        window.show();
        // Lets the events pending after show() run, layout and painting among them, before the
        // picture is taken.
        QCoreApplication::processEvents();
        const QImage image = window.grab().toImage();
        // The image is counted in device pixels and the window in logical ones: at a ratio of 2, a
        // window of 400 by 300 gives 800 by 600.
        EXPECT_EQ(image.size() / image.devicePixelRatio(), window.size()) << name.toStdString();
        bool varied = false;
        // Compares every third pixel of every third row with the top left one and stops at the
        // first that differs, so only a picture of one flat colour, such as an unpainted window,
        // goes through to the end.
        for (int y = 0; y < image.height() && !varied; y += 3)
            for (int x = 0; x < image.width() && !varied; x += 3)
                varied = image.pixel(x, y) != image.pixel(0, 0);
        EXPECT_TRUE(varied) << name.toStdString();
        const QString kept = qEnvironmentVariable("NORVIK_SCREENSHOTS");
        // An unset variable and an empty one read the same here; both put the pictures into the
        // test's own folder.
        const QString folder = kept.isEmpty() ? FilePath("shots") : kept;
        // Creates missing parent folders as well and succeeds if the folder is already there, so
        // it can run for each picture.
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(folder + '/' + name + ".png")) << name.toStdString();
        return image;
    }
    // Reads from the folder beside the test program, not from the fixture's, so no PutShipped is
    // needed first.
    static std::unique_ptr<dcsyntax::TSyntaxScheme> Shipped(const char* name)
    {
        std::unique_ptr<dcsyntax::TSyntaxScheme> scheme = dcsyntax::CreateEmptyScheme();
        dcsyntax::LoadSchemeFile(*scheme, (QCoreApplication::applicationDirPath() + "/System/Languages/" + name + ".syn").toStdString());
        return scheme;
    }
    // Whether some pixel of the widget's area in the picture has the colour.
    static bool Shows(const QImage& image, QWidget* window, QWidget* part, QColor colour)
    {
        // Moves the part's rectangle into window coordinates and scales it to device pixels. At a
        // ratio of 2, a part at (10, 20) of size 100 by 50 covers x 20 to 219 and y 40 to 139;
        // QRect's right and bottom are the last pixels inside, hence the "<=" in the loops.
        const QRect area(part->mapTo(window, QPoint(0, 0)) * image.devicePixelRatio(), part->size() * image.devicePixelRatio());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (QColor(image.pixel(x, y)) == colour)
                    return true;
        return false;
    }
};

} // namespace

TEST_F(LanguageScreenshots, LanguageSetupWithHtmlSelected)
{
    for (const char* name : {"C", "C++", "HTML", "Pascal", "Python"})
        PutShipped(name);
    Put("Languages.ini", "[FileAssociations]\r\nhtm=HTML\r\nhtml=HTML\r\nshtml=HTML\r\nc=C\r\n");
    FManager.RefreshLanguages();
    TLanguageForm form(nullptr, graphics::clBlack, graphics::clWhite, FManager, "html");
    Grab(form, "LanguageSetup");
    // Takes its extensions as a plain list and does not depend on the setup form above.
    TAssociationsForm associations(nullptr, {"htm", "html", "shtml"});
    Grab(associations, "EditAssociations");
}

// With every shipped language, the list scrolled to its end shows its last rows whole, above
// the associations, on a real display.
TEST_F(LanguageScreenshots, LanguageSetupShowsTheLastRowsOfAllShippedLanguages)
{
    const QStringList shipped = QDir(QCoreApplication::applicationDirPath() + "/System/Languages")
                                    .entryList({"*.syn"}, QDir::Files, QDir::Name);
    for (const QString& file : shipped)
        PutShipped(file.chopped(4));
    Put("Languages.ini", "[FileAssociations]\r\nxml=XML\r\n");
    FManager.RefreshLanguages();
    TLanguageForm form(nullptr, graphics::clBlack, graphics::clWhite, FManager, "xml");
    auto* list = Control<QListWidget>(&form, "LanguagesListBox");
    // One row for each shipped scheme file, so a scheme that the manager failed to list shows up
    // here.
    ASSERT_EQ(list->count(), shipped.size());
    // The scroll bar gets its range from the laid-out list, so the form has to be shown before the
    // maximum is read.
    form.show();
    // Scrolled to its end as a person scrolls it, with the scroll bar.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    Grab(form, "LanguageSetupAtItsEnd");
    for (const char* name : {"VHDL", "XML"}) {
        const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
        // Asserted because first() below needs an item.
        ASSERT_EQ(items.size(), 1) << name;
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(items.first()))) << name << " is shown whole";
    }
    // Eight rows at the least: with rows 20 pixels high the list has to be 160 or more.
    EXPECT_GE(list->height(), 8 * list->sizeHintForRow(0)) << "the list shows a good part of the languages";
}

TEST_F(LanguageScreenshots, SchemeEditorOnCppWithItsGridsAndKeywordsInTheirStyles)
{
    TSyntaxSchemeEditForm form(nullptr, graphics::clBlack, graphics::clWhite);
    // The loaded scheme is a temporary that is destroyed at the end of this statement, so the form
    // cannot rely on it later.
    form.LoadScheme(*Shipped("C++"));
    auto* pages = Control<QTabWidget>(&form, "SyntaxPageControl");
    const char* names[] = {"SchemeOptions", "SchemeComments", "SchemeStrings", "SchemeNumbers", "SchemeKeywords"};
    // The page index also picks the picture's name, so the names have to stand in the order of the
    // tabs.
    for (int page = 0; page < 5; ++page) {
        pages->setCurrentIndex(page);
        Grab(form, names[page]);
        if (page == 1) {
            auto* grid = Control<QTableWidget>(&form, "CommentStringGrid");
            // A selected row is drawn in the selection's colours, which would hide the style's
            // own, so the selection goes before the second picture.
            grid->clearSelection();
            const QImage unselected = Grab(form, "SchemeCommentsUnselected");
            // The expected colour is taken from the cell itself, so the check holds whatever
            // colour the shipped scheme gives to comments.
            EXPECT_TRUE(Shows(unselected, &form, grid->viewport(), grid->item(0, 0)->foreground().color()))
                << "the comment rows in the comment colour";
        }
    }
}

TEST_F(LanguageScreenshots, TemplateEditorOnCWithHighlightedCode)
{
    memo::TMemoCodeTemplates templates;
    const QString folder = QCoreApplication::applicationDirPath() + "/System/Languages/";
    templates.LoadFromFile((folder + "C.tpl").toStdString());
    // The path of the scheme goes in beside the templates, as the editor needs it to highlight
    // their code.
    TCodeTemplateEditorForm form(nullptr, graphics::clBlack, graphics::clWhite, templates, "C",
                                 (folder + "C.syn").toStdString());
    Grab(form, "CodeTemplates");
}

TEST_F(LanguageScreenshots, TheSmallDialogs)
{
    // The forms are built directly, not through functions such as AskLine, which would run them
    // modally and not return until they were closed.
    TSingleLineForm line(nullptr, "New Language Name", "Name :", "Copy of HTML");
    Grab(line, "AskLine");
    TDualLineForm two(nullptr, "Edit Code Template", "Name :", "forb", "Description :", "for statement");
    Grab(two, "AskTwoLines");
    TCommentForm comment(nullptr, "/*", "*/", ckMultiLine);
    Grab(comment, "EditComment");
    TStringForm text(nullptr, "\"", "\"", skSingleLine);
    Grab(text, "EditString");
    TNumbersForm number(nullptr, true, "0x", "", nkPrefixAndSuffix);
    Grab(number, "EditNumber");
    dcsyntax::TAttrItem style;
    style.Font.Color = graphics::clNavy;
    style.BackColor = graphics::clYellow;
    // Cleared together with setting BackColor, so the style carries a background of its own.
    style.UseDefBack = false;
    style.Font.Style = graphics::fsBold;
    TSyntaxStyleForm styleForm(nullptr, graphics::clWhite, style);
    Grab(styleForm, "EditStyle");
}

// Tests of the language setup dialog on a language folder of its own: the list, new,
// duplicate, remove and rename, the associations dialog, and the scheme and template editors.
#include "LanguageDialogFixtures.h"
#include "languages/AssociationsDialog.h"
#include "languages/LanguageDialog.h"
#include "languages/SingleLineDialog.h"
#include "languages/dcSyntaxFile.h"
#include "platform/memo/CodeTemplates.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace languages;
using namespace dialogfixtures;

namespace {

// Adds to the folder fixture a fixed set of languages, an open form, and handles on its menu, list
// and field. The manager is shared between the test and the form, so tests read results from
// FManager while the form is still up. Answers to modal dialogs are arranged before the click or
// trigger that opens them, because that call returns only once the dialog has closed.
class LanguageSetup : public TLanguageFolder {
protected:
    // The usual folder: C with templates, HTML without, and the associations of both.
    void PutUsual()
    {
        PutShipped("C", true);
        PutShipped("HTML");
        Put("Languages.ini", "[FileAssociations]\r\nc=C\r\nh=C\r\nhtm=HTML\r\nhtml=HTML\r\n");
        // The files went to disk directly, so the manager has to read the folder again before it
        // knows the two languages and their four extensions.
        FManager.RefreshLanguages();
    }
    // The extension decides which language is selected at first: "htm" gives HTML and "c" gives C.
    std::unique_ptr<TLanguageForm> Open(const std::string& extension = "htm")
    {
        auto form = std::make_unique<TLanguageForm>(nullptr, graphics::clWindowText, graphics::clWindow,
                                                    FManager, extension);
        // show() returns at once, unlike exec(), which leaves the test free to drive the form
        // itself.
        form->show();
        return form;
    }
    // Looks the action up by its object name, not by its caption, so a reworded menu text does not
    // break the callers.
    static QAction* Item(QWidget* form, const char* name)
    {
        QAction* action = form->findChild<QMenu*>("PopupMenu")->findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    static QListWidget* List(QWidget* form) { return Control<QListWidget>(form, "LanguagesListBox"); }
    // The names come in row order, so comparing the result with a list checks the order as well as
    // the content.
    static QStringList Names(QWidget* form)
    {
        QStringList names;
        for (int i = 0; i < List(form)->count(); ++i)
            names << List(form)->item(i)->text();
        return names;
    }
    // The field joins the extensions of the selected language with commas and no blanks, for
    // example "htm,html".
    static QString Associations(QWidget* form) { return Control<QLineEdit>(form, "AssociationsEdit")->text(); }
};

} // namespace

TEST_F(LanguageSetup, FormShowsTheLanguagesWithTheExtensionsLanguageSelected)
{
    PutUsual();
    // The ini file has "htm" in small letters, so this also checks that the extension is looked up
    // without regard to case.
    auto form = Open("HTM");
    EXPECT_EQ(form->windowTitle(), " Language Setup");
    EXPECT_EQ(Names(form.get()), QStringList({"C", "HTML"}));
    EXPECT_EQ(form->SelectedName(), "HTML");
    EXPECT_EQ(Associations(form.get()), "htm,html");
    EXPECT_EQ(Control<QToolButton>(form.get(), "MenuButton")->text(), "&Menu");
    EXPECT_EQ(Control<QPushButton>(form.get(), "OKButton")->text(), "Exit");
    // Separators have no caption to compare, so they are written as "-"; the list then pins the
    // grouping of the menu too.
    QStringList captions;
    for (QAction* action : form->findChild<QMenu*>("PopupMenu")->actions())
        captions << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(captions, QStringList({"&New...", "&Remove", "&Duplicate...", "Rename...", "-", "&Syntax...",
                                     "Templates...", "-", "Associations..."}));

    auto other = Open("pas");
    EXPECT_EQ(other->SelectedName(), "C");  // no language of its own: the first
    QWidget* viewport = List(other.get())->viewport();
    // Row 1 is HTML while row 0 is selected, so a changed selection can only come from the click.
    // The rectangle is in viewport coordinates, which is why the event is sent to the viewport and
    // not to the list.
    const QPoint onHtml = List(other.get())->visualItemRect(List(other.get())->item(1)).center();
    QMouseEvent right(QEvent::MouseButtonPress, onHtml, viewport->mapToGlobal(onHtml), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &right);
    EXPECT_EQ(other->SelectedName(), "HTML");  // a right click selects
}

// The call runs the dialog modally, so the click on its button is arranged first. The button reads
// "Exit" but has the name OKButton and counts as accepting.
TEST_F(LanguageSetup, ShowLanguageSetupAnswersTrueForExit)
{
    PutUsual();
    WhenNextModal([](QWidget* form) { Control<QPushButton>(form, "OKButton")->click(); });
    EXPECT_TRUE(ShowLanguageSetup(nullptr, graphics::clBlack, graphics::clWhite, FManager, "c"));
}

TEST_F(LanguageSetup, NewWritesTheEmptySchemeFileThatTheReaderFinds)
{
    PutUsual();
    auto form = Open();
    // Filled when the line dialog opens, with its caption, label and the text it offered, so these
    // can be checked after the dialog has gone.
    TLineAnswer seen;
    AnswerLine("Lisp", &seen);
    Item(form.get(), "NewPopup")->trigger();
    EXPECT_EQ(seen.Caption, "New Language Name");
    EXPECT_EQ(seen.Label, "Name :");
    EXPECT_EQ(seen.Shown, "");
    EXPECT_EQ(form->SelectedName(), "Lisp");

    // An empty scheme given only the new name must turn into the same text as the file, byte for
    // byte, so nothing else may slip into a new language.
    std::unique_ptr<dcsyntax::TSyntaxScheme> expected = dcsyntax::CreateEmptyScheme();
    expected->Name = "Lisp";
    const QByteArray written = Bytes("Lisp.syn");
    EXPECT_EQ(written.toStdString(), dcsyntax::SchemeToText(*expected));
    EXPECT_EQ(written.count('\n'), 10);

    ASSERT_TRUE(FManager.SaveLanguages());
    // A second manager has nothing in memory, so it can know Lisp only from what was saved to the
    // folder.
    TLanguageManager reloaded;
    Configure(reloaded);
    reloaded.RefreshLanguages();
    EXPECT_TRUE(reloaded.LanguageExists("Lisp"));
    EXPECT_EQ(reloaded.SchemeFileOf("Lisp"), Path("Lisp.syn"));
}

TEST_F(LanguageSetup, IllegalNamesAreRefusedAndCreateNothing)
{
    PutUsual();
    EXPECT_EQ(IllegalNameMessage("a/b"),
              "Illegal character in language name: a/b\n"
              "Language names cannot contain any of the following characters:\n"
              ". \\ / : * ? \" > < | ");
    // Each name holds at least one character of the message's list; "C.new" is refused for its dot
    // alone.
    for (const char* name : {"a/b", "C.new", "x|y", "q?", "<p>", "c:\\d", "\"q\"", "*"})
        EXPECT_FALSE(IsLegalLanguageName(name)) << name;
    // Blanks around or inside a name are allowed, and so are "+" and "#", which language names
    // need.
    for (const char* name : {"Lisp", " Lisp ", "C++", "C#", "Copy of C"})
        EXPECT_TRUE(IsLegalLanguageName(name)) << name;
    // Blanks alone are refused even though none of the listed characters occurs.
    EXPECT_FALSE(IsLegalLanguageName(" \t "));

    auto form = Open();
    // Taken after the form is open and before the action, so a difference later can only come from
    // the action.
    const auto before = Snapshot();
    QString message;
    // Two dialogs follow each other, first the line and then the message, so both answers have to
    // be ready before the trigger.
    AnswerLine("a/b");
    AnswerMessage("OK", &message);
    Item(form.get(), "NewPopup")->trigger();
    EXPECT_EQ(message.toStdString(), IllegalNameMessage("a/b"));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(FManager.LanguageCount(), 2);
}

TEST_F(LanguageSetup, AskLineStaysOpenOnBlanksAndCutsToAShortText)
{
    TSingleLineForm form(nullptr, "New Language Name", "Name :", "");
    form.show();
    // OK on blanks must not close the form. The result is then still Rejected, the value a QDialog
    // starts with.
    Control<QLineEdit>(&form, "DelimiterEdit")->setText("   ");
    Control<QPushButton>(&form, "OkButton")->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);

    // The text goes in as the proposal and comes out as the answer, so each call below starts from
    // what the one before left in it.
    std::string text = "old";
    // 301 characters go in, 300 "x" and a blank, and the first 255 come out.
    AnswerLine(QString(300, 'x') + " ");
    EXPECT_TRUE(AskLine(nullptr, "Add Association", "Association", text));
    EXPECT_EQ(text, std::string(255, 'x'));
    // Blanks count only in the test for an empty answer; around other text they are handed back.
    AnswerLine(" .cpp ");
    EXPECT_TRUE(AskLine(nullptr, "Add Association", "Association", text));
    EXPECT_EQ(text, " .cpp ");  // as typed
    // The third argument names the button to press. After Cancel the typed "other" must not reach
    // the caller's string.
    AnswerLine("other", nullptr, "CancelButton");
    EXPECT_FALSE(AskLine(nullptr, "Add Association", "Association", text));
    EXPECT_EQ(text, " .cpp ");
}

TEST_F(LanguageSetup, DuplicateCopiesSchemeAndTemplatesUnderTheNewName)
{
    PutUsual();
    auto form = Open("c");
    TLineAnswer seen;
    // The answer equals the name the dialog is expected to propose, "Copy of " and the source
    // name; seen.Shown is what proves that the proposal was really there.
    AnswerLine("Copy of C", &seen);
    Item(form.get(), "DuplicatePopup")->trigger();
    EXPECT_EQ(seen.Shown, "Copy of C");
    EXPECT_EQ(form->SelectedName(), "Copy of C");

    // Both files are read back and compared as schemes, so the check is on their meaning: the name
    // differs, while the blocks and the font table are equal.
    std::unique_ptr<dcsyntax::TSyntaxScheme> original = dcsyntax::CreateEmptyScheme(), copy = dcsyntax::CreateEmptyScheme();
    dcsyntax::LoadSchemeFile(*original, Path("C.syn"));
    dcsyntax::LoadSchemeFile(*copy, Path("Copy of C.syn"));
    EXPECT_EQ(copy->Name, "Copy of C");
    EXPECT_EQ(copy->SyntaxBlocks, original->SyntaxBlocks);
    EXPECT_EQ(copy->FontTable, original->FontTable);
    memo::TMemoCodeTemplates originalTemplates, copiedTemplates;
    originalTemplates.LoadFromFile(Path("C.tpl"));
    copiedTemplates.LoadFromFile(Path("Copy of C.tpl"));
    EXPECT_EQ(copiedTemplates, originalTemplates);
    EXPECT_EQ(FManager.TemplateFileOf("Copy of C"), Path("Copy of C.tpl"));

    SCOPED_TRACE("a language without templates gives a copy without them");
    // The row is looked up by name because the new copy has joined the list and may have moved
    // HTML from row 1.
    List(form.get())->setCurrentRow(Names(form.get()).indexOf("HTML"));
    AnswerLine("Web");
    Item(form.get(), "DuplicatePopup")->trigger();
    EXPECT_TRUE(Exists("Web.syn"));
    EXPECT_FALSE(Exists("Web.tpl"));
    // An empty path is how the manager says that a language has no templates; it must not name a
    // file that was never written.
    EXPECT_EQ(FManager.TemplateFileOf("Web"), "");
}

TEST_F(LanguageSetup, DuplicateOntoAnExistingLanguageAsksAndNoOrAnIllegalNameChangesNothing)
{
    PutUsual();
    auto form = Open("c");
    const auto before = Snapshot();
    QString question;
    AnswerLine("HTML");
    // The name is legal but taken, so the second dialog is the overwrite question, and No has to
    // stop before any file is touched.
    AnswerMessage("No", &question);
    Item(form.get(), "DuplicatePopup")->trigger();
    EXPECT_EQ(question, "Language HTML already exists, do you wish to overwrite it?");
    EXPECT_EQ(Snapshot(), before);

    QString message;
    // The slash makes the name illegal, so the refusal comes and not the question about
    // overwriting HTML.
    AnswerLine("HTML/");
    AnswerMessage("OK", &message);
    Item(form.get(), "DuplicatePopup")->trigger();
    EXPECT_TRUE(message.startsWith("Illegal character in language name: HTML/"));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Names(form.get()), QStringList({"C", "HTML"}));
}

TEST_F(LanguageSetup, DuplicateOntoItselfKeepsTheLanguage)
{
    PutUsual();
    auto form = Open("c");
    // The templates are read before the duplicate, because the action overwrites the very language
    // they come from.
    memo::TMemoCodeTemplates templates, kept;
    templates.LoadFromFile(Path("C.tpl"));
    QString question;
    // "c" and "C" are the same language to the manager, so source and target coincide. The source
    // has to be read in full before the old language is replaced, or the copy would have nothing
    // left to copy.
    AnswerLine("c");
    AnswerMessage("Yes", &question);
    Item(form.get(), "DuplicatePopup")->trigger();
    // One entry is left for the language, spelled as it was typed.
    EXPECT_EQ(Names(form.get()), QStringList({"HTML", "c"}));
    std::unique_ptr<dcsyntax::TSyntaxScheme> scheme = dcsyntax::CreateEmptyScheme();
    // The path is asked of the manager, so the test does not depend on the letter case the file
    // name ends up with.
    dcsyntax::LoadSchemeFile(*scheme, FManager.SchemeFileOf("c"));
    EXPECT_EQ(scheme->Name, "c");
    kept.LoadFromFile(FManager.TemplateFileOf("c"));
    EXPECT_EQ(kept, templates);
}

TEST_F(LanguageSetup, RemoveAsksThenDeletesAndSelectsTheNeighbour)
{
    PutUsual();
    auto form = Open("htm");
    QString question;
    // The first round answers No and must leave the file; the second answers Yes to the same
    // question.
    AnswerMessage("No", &question);
    Item(form.get(), "RemovePopup")->trigger();
    EXPECT_EQ(question, "Are you sure you want to delete language HTML");
    EXPECT_TRUE(Exists("HTML.syn"));

    AnswerMessage("Yes", &question);
    Item(form.get(), "RemovePopup")->trigger();
    EXPECT_FALSE(Exists("HTML.syn"));
    EXPECT_EQ(form->SelectedName(), "C");  // the last went: the one before

    AnswerMessage("Yes", &question);
    // The Delete key in the list has to do the same as the menu item, question included. C is the
    // last language, so this step also leads to the empty list.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(List(form.get()), &del);
    EXPECT_EQ(List(form.get())->count(), 0);
    EXPECT_FALSE(Exists("C.syn") || Exists("C.tpl"));
    EXPECT_FALSE(List(form.get())->isEnabled());
    // With no language selected, the actions that work on one are switched off. New stays on, as
    // the way out of the empty list, and so does Rename.
    for (const char* name : {"DuplicatePopup", "RemovePopup", "SyntaxPopup", "TemplatePopup", "AssociationsPopup"})
        EXPECT_FALSE(Item(form.get(), name)->isEnabled()) << name;
    EXPECT_TRUE(Item(form.get(), "NewPopup")->isEnabled());
    EXPECT_TRUE(Item(form.get(), "RenamePopup")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(form.get(), "AssociationsButton")->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(form.get(), "AssociationsEdit")->isEnabled());
    EXPECT_EQ(Associations(form.get()), "");
    QApplication::sendEvent(List(form.get()), &del);  // nothing to remove, nothing asked
}

TEST_F(LanguageSetup, RenameMovesTheFilesAndRenamesTheScheme)
{
    PutUsual();
    auto form = Open("c");
    TLineAnswer seen;
    AnswerLine("Plain C", &seen);
    Item(form.get(), "RenamePopup")->trigger();
    EXPECT_EQ(seen.Caption, "Edit Language Name");
    EXPECT_EQ(seen.Shown, "C");
    EXPECT_EQ(form->SelectedName(), "Plain C");
    EXPECT_FALSE(Exists("C.syn") || Exists("C.tpl"));
    EXPECT_TRUE(Exists("Plain C.tpl"));
    std::unique_ptr<dcsyntax::TSyntaxScheme> scheme = dcsyntax::CreateEmptyScheme();
    dcsyntax::LoadSchemeFile(*scheme, Path("Plain C.syn"));
    EXPECT_EQ(scheme->Name, "Plain C");
    // The extensions follow the language to its new name; "h" belonged to C before.
    EXPECT_EQ(FManager.LanguageOfExtension("h"), "Plain C");

    SCOPED_TRACE("a change of letter case alone changes nothing on disk");
    const auto before = Snapshot();
    // "PLAIN C" and "Plain C" are the same name without regard to case, so no file may be moved or
    // rewritten.
    AnswerLine("PLAIN C");
    Item(form.get(), "RenamePopup")->trigger();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(LanguageSetup, RenameOntoAnExistingLanguageAnsweredNoAndAMissingSchemeChangeNothing)
{
    PutUsual();
    auto form = Open("c");
    const auto before = Snapshot();
    QString question;
    // The name is found taken in spite of its small letters, and the question quotes it as typed,
    // not as the list spells it.
    AnswerLine("html");
    AnswerMessage("No", &question);
    Item(form.get(), "RenamePopup")->trigger();
    EXPECT_EQ(question, "Language html already exists, do you wish to overwrite it?");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Names(form.get()), QStringList({"C", "HTML"}));

    // Asserted, since the rest means nothing while the file is still there.
    ASSERT_TRUE(QFile::remove(FilePath("HTML.syn")));
    // Keeps the manager pointing at the deleted file, so the language is in the list but its
    // scheme cannot be read.
    FManager.SetSchemeFile("HTML", Path("HTML.syn"));
    List(form.get())->setCurrentRow(1);
    QString message;
    // Only a message is answered here and no line: the missing scheme has to be noticed before a
    // new name is asked for.
    AnswerMessage("OK", &message);
    Item(form.get(), "RenamePopup")->trigger();
    EXPECT_EQ(message.toStdString(), "Unable to find " + Path("HTML.syn"));
}

TEST_F(LanguageSetup, RenameOfASchemeNamedForNoLanguageRenamesNothingAndSaysSo)
{
    PutUsual();
    std::unique_ptr<dcsyntax::TSyntaxScheme> scheme = dcsyntax::CreateEmptyScheme();
    dcsyntax::LoadSchemeFile(*scheme, Path("C.syn"));
    // The name inside the scheme file now differs from the language it is listed under, and no
    // language is called "Elsewhere".
    scheme->Name = "Elsewhere";
    dcsyntax::SaveSchemeFile(*scheme, Path("C.syn"));
    auto form = Open("c");
    // Taken after the altered scheme was saved, so that change is part of the state to be kept.
    const auto before = Snapshot();
    TLineAnswer seen;
    QString message;
    AnswerLine("Plain C", &seen);
    AnswerMessage("OK", &message);
    Item(form.get(), "RenamePopup")->trigger();
    // The rename dialog offers the name found inside the scheme file, not the one shown in the
    // list.
    EXPECT_EQ(seen.Shown, "Elsewhere");
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Names(form.get()), QStringList({"C", "HTML"}));
}

TEST_F(LanguageSetup, AssociationsEditedInTheirDialogReplaceTheLanguages)
{
    PutUsual();
    auto form = Open("c");
    EXPECT_EQ(Associations(form.get()), "c,h");
    // Starts from "c", "h". Adding "H" only selects "h"; ".inc" sorts to the front and gives
    // ".inc", "c", "h"; editing row 1 turns "c" into "cc"; removing row 2 leaves ".inc", "cc". The
    // answers for the inner dialogs are arranged in here, each just before the button or key that
    // opens one.
    WhenNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), " Edit Associations");
        auto* list = Control<QListWidget>(dialog, "AssociationsListBox");
        EXPECT_EQ(list->count(), 2);
        TLineAnswer seen;
        AnswerLine("H", &seen);  // the same extension in other letter case
        Control<QPushButton>(dialog, "AddButton")->click();
        EXPECT_EQ(seen.Caption, "Add Association");
        EXPECT_EQ(seen.Label, "Association");
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentItem()->text(), "h");
        AnswerLine(".inc");
        QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
        QApplication::sendEvent(list, &insert);
        EXPECT_EQ(list->currentItem()->text(), ".inc");
        list->setCurrentRow(1);  // "c"
        AnswerLine("cc", &seen);
        Control<QPushButton>(dialog, "EditButton")->click();
        EXPECT_EQ(seen.Caption, "Edit Association");
        EXPECT_EQ(seen.Shown, "c");
        EXPECT_EQ(list->currentItem()->text(), "cc");
        list->setCurrentRow(2);  // "h", the last
        Control<QPushButton>(dialog, "RemoveButton")->click();
        // The last row went, so the selection moves up to row 1, as in the language list.
        EXPECT_EQ(list->currentRow(), 1);
        Control<QPushButton>(dialog, "OkButton")->click();
    });
    Control<QPushButton>(form.get(), "AssociationsButton")->click();
    EXPECT_EQ(Associations(form.get()), ".inc,cc");
    EXPECT_EQ(FManager.LanguageOfExtension("cc"), "C");
    EXPECT_EQ(FManager.LanguageOfExtension(".inc"), "C");
    // The dialog's list replaces the old one as a whole, so an extension missing from it belongs
    // to no language afterwards.
    EXPECT_EQ(FManager.LanguageOfExtension("h"), "");
    EXPECT_EQ(FManager.LanguageOfExtension("htm"), "HTML");
}

// Extensions and file names typed into the field, without its "..." button, are the
// language's associations once the field is left: for another language, Enter, an action of
// the menu, or the end of the dialog.
TEST_F(LanguageSetup, AssociationsTypedIntoTheFieldAreKept)
{
    // Each row is one way of leaving the field, run after the same typing. Pins names the row in a
    // failure, as all of them share the checks below.
    const struct {
        const char* Pins;
        std::function<void(TLanguageForm&, QLineEdit*)> Leave;
    } rows[] = {
        {"another language selected", [](TLanguageForm& form, QLineEdit*) { List(&form)->setCurrentRow(1); }},
        {"Enter", [](TLanguageForm&, QLineEdit* field) { QTest::keyClick(field, Qt::Key_Return); }},
        {"Exit", [](TLanguageForm& form, QLineEdit*) { Control<QPushButton>(&form, "OKButton")->click(); }},
        {"the window closed", [](TLanguageForm& form, QLineEdit*) { form.reject(); }},
    };
    PutUsual();
    for (const auto& row : rows) {
        // The manager outlives the form of each row, so C is set back to "c" and "h"; otherwise a
        // row could pass on what the row before had stored.
        FManager.RemoveAssociations("C");
        FManager.SetAssociation("c", "C");
        FManager.SetAssociation("h", "C");
        auto form = Open("c");
        QLineEdit* field = Control<QLineEdit>(form.get(), "AssociationsEdit");
        // With everything selected, the typing replaces "c,h" and is not added to it.
        field->selectAll();
        // Typed key by key because setText would not mark a QLineEdit as modified. The text also
        // has a blank after a comma and one at the end; both have to go, giving "c", "Jenkinsfile"
        // and "CMakeLists.txt".
        QTest::keyClicks(field, "c, Jenkinsfile,CMakeLists.txt ");
        row.Leave(*form, field);
        EXPECT_EQ(FManager.LanguageOfExtension("Jenkinsfile"), "C") << row.Pins;
        EXPECT_EQ(FManager.LanguageOfExtension("CMakeLists.txt"), "C") << row.Pins;
        EXPECT_EQ(FManager.LanguageOfExtension("c"), "C") << row.Pins;
        EXPECT_EQ(FManager.LanguageOfExtension("h"), "") << row.Pins << ": no longer typed";
        EXPECT_EQ(FManager.LanguageOfExtension("htm"), "HTML") << row.Pins;
    }
}

TEST_F(LanguageSetup, AssociationsShownButNotTypedAreLeftAsTheyAre)
{
    PutUsual();
    // An extension belongs to one language at a time, so giving "H" to HTML takes "h" away from C.
    FManager.SetAssociation("H", "HTML");  // another language's now, as the field shows them
    auto form = Open("c");
    EXPECT_EQ(Associations(form.get()), "c");
    // Changing the language and then leaving the dialog are two of the ways that store a typed
    // field. Nothing was typed, so neither may write anything back.
    List(form.get())->setCurrentRow(1);
    Control<QPushButton>(form.get(), "OKButton")->click();
    EXPECT_EQ(FManager.LanguageOfExtension("c"), "C");
    EXPECT_EQ(FManager.LanguageOfExtension("h"), "HTML");
}

TEST_F(LanguageSetup, AssociationsDialogOnAnEmptyListAndCancel)
{
    std::vector<std::string> extensions;
    WhenNextModal([](QWidget* dialog) {
        EXPECT_FALSE(Control<QListWidget>(dialog, "AssociationsListBox")->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(dialog, "EditButton")->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(dialog, "RemoveButton")->isEnabled());
        // "b" is added before "A", yet the result below is "A", "b": the list keeps itself sorted
        // whatever the order of adding.
        AnswerLine("b");
        Control<QPushButton>(dialog, "AddButton")->click();
        AnswerLine("A");
        Control<QPushButton>(dialog, "AddButton")->click();
        EXPECT_TRUE(Control<QPushButton>(dialog, "RemoveButton")->isEnabled());
        Control<QPushButton>(dialog, "OkButton")->click();
    });
    // The vector is both the starting list and the result, and the second call goes on with the
    // two entries of the first.
    EXPECT_TRUE(EditAssociations(nullptr, extensions));
    EXPECT_EQ(extensions, std::vector<std::string>({"A", "b"}));
    WhenNextModal([](QWidget* dialog) {
        // Removes an entry and then cancels, so the dialog has to work on a list of its own and
        // leave the caller's as it was.
        Control<QPushButton>(dialog, "RemoveButton")->click();
        Control<QPushButton>(dialog, "CancelButton")->click();
    });
    EXPECT_FALSE(EditAssociations(nullptr, extensions));
    EXPECT_EQ(extensions, std::vector<std::string>({"A", "b"}));
}

TEST_F(LanguageSetup, CancelInTheSchemeAndTemplateEditorsLeavesTheFilesAsTheyWere)
{
    PutUsual();
    auto form = Open("c");
    const auto before = Snapshot();
    WhenNextModal([](QWidget* editor) {
        EXPECT_EQ(editor->windowTitle(), "Syntax Editor");
        // Two real changes are made first; without them Cancel would have nothing to throw away.
        Control<QCheckBox>(editor, "CaseSensitiveCheck")->click();
        Control<QCheckBox>(editor, "CommentCheck")->click();
        Control<QPushButton>(editor, "CancelButton")->click();
    });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(List(form.get()), &enter);  // Enter runs Syntax
    WhenNextModal([](QWidget* editor) {
        EXPECT_EQ(editor->windowTitle(), "C Code Templates Editor");
        // Armed inside the editor's handler, since the two-line dialog is opened by the editor's
        // Add button while the editor is still running.
        WhenNextModal([](QWidget* dual) {
            Control<QLineEdit>(dual, "LeftDelimiterEdit")->setText("zz");
            Control<QLineEdit>(dual, "RightDelimiterEdit")->setText("sleep");
            Control<QPushButton>(dual, "OkButton")->click();
        });
        // The new template "zz" exists only in the editor at this point and must vanish with
        // Cancel.
        Control<QPushButton>(editor, "AddButton")->click();
        Control<QPushButton>(editor, "CancelButton")->click();
    });
    Item(form.get(), "TemplatePopup")->trigger();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(LanguageSetup, TemplatesOfALanguageWithoutAFileAreWrittenOnOk)
{
    PutUsual();
    auto form = Open("htm");
    WhenNextModal([](QWidget* editor) {
        WhenNextModal([](QWidget* dual) {
            Control<QLineEdit>(dual, "LeftDelimiterEdit")->setText("table");
            Control<QLineEdit>(dual, "RightDelimiterEdit")->setText("a table");
            Control<QPushButton>(dual, "OkButton")->click();
        });
        Control<QPushButton>(editor, "AddButton")->click();
        Control<QPushButton>(editor, "OkButton")->click();
    });
    Item(form.get(), "TemplatePopup")->trigger();
    // OK both creates the file, named after the language, and tells the manager of it; before this
    // HTML had no template file.
    EXPECT_EQ(FManager.TemplateFileOf("HTML"), Path("HTML.tpl"));
    memo::TMemoCodeTemplates written;
    written.LoadFromFile(Path("HTML.tpl"));
    // Asserted, because the lines below index the first template.
    ASSERT_EQ(written.Count(), 1);
    EXPECT_EQ(written[0].Name, "table");
    EXPECT_EQ(written[0].Description, "a table");
}

TEST_F(LanguageSetup, ADamagedTemplateFileOpensWithWhatCanBeReadAndStaysUntilOk)
{
    PutUsual();
    // Holds a name used twice and a last entry that breaks off in bytes that are not text. The
    // length 3 is given because the first of them is a zero, which would otherwise end the string.
    const QByteArray damaged = QByteArray("[a] first\r\nx|\r\n[a] again\r\ny\r\n[b] cut") + QByteArray("\0\xff\x01", 3);
    Put("C.tpl", damaged);
    auto form = Open("c");
    // Starts at -1, so the check below fails too if the editor never opened and the handler did
    // not run.
    int rows = -1;
    // Captures by reference to hand the row count out; the handler runs inside trigger(), while
    // the variable is still alive.
    WhenNextModal([&](QWidget* editor) {
        rows = Control<QTableWidget>(editor, "CodeStringGrid")->rowCount();
        Control<QPushButton>(editor, "CancelButton")->click();
    });
    Item(form.get(), "TemplatePopup")->trigger();
    // A lower bound only: the entries that can be read must show, but how the repeated name and
    // the cut entry are treated is left open.
    EXPECT_GE(rows, 2);
    EXPECT_EQ(Bytes("C.tpl"), damaged);
}

TEST_F(LanguageSetup, FoldRulesAreEditedBesideTheSchemeAndTakenOnlyWhenTheyRead)
{
    PutUsual();
    auto form = Open("c");
    WhenNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), " Fold Rules");
        auto* edit = Control<QPlainTextEdit>(dialog, "RulesEdit");
        EXPECT_TRUE(edit->toPlainText().contains("brackets = {} ()")) << "a language without rules starts from brackets";
        edit->setPlainText("brackets = {}\nopen begin\n");
        Control<QPushButton>(dialog, "OkButton")->click();
        EXPECT_TRUE(dialog->isVisible()) << "a bad line keeps the dialog open";
        EXPECT_TRUE(Control<QLabel>(dialog, "MessageLabel")->text().contains("line 2"));
        edit->setPlainText("brackets = {}\nopen = begin\n");
        Control<QPushButton>(dialog, "OkButton")->click();
    });
    Control<QPushButton>(form.get(), "FoldingButton")->click();
    // The file holds the text exactly as typed, with nothing left of the refused version.
    EXPECT_EQ(Bytes("C.fold"), "brackets = {}\nopen = begin\n");

    WhenNextModal([](QWidget* dialog) {
        // The second opening has to show the saved rules, not the starting text for a language
        // without any.
        EXPECT_EQ(Control<QPlainTextEdit>(dialog, "RulesEdit")->toPlainText(), "brackets = {}\nopen = begin\n");
        Control<QPlainTextEdit>(dialog, "RulesEdit")->setPlainText("brackets = ()\n");
        Control<QPushButton>(dialog, "CancelButton")->click();
    });
    Control<QPushButton>(form.get(), "FoldingButton")->click();
    EXPECT_EQ(Bytes("C.fold"), "brackets = {}\nopen = begin\n") << "cancelled: the file is as it was";
}

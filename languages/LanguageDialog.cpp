// The language setup: the name rule, the form with its list, menu and enabling rules, the
// seven actions, and the entry function.
#include "languages/LanguageDialog.h"

#include "host_runtime/EDAClientMessageBox.h"
#include "platform/os/FileExistence.h"
#include "platform/text/TextHelpers.h"
#include "languages/AssociationsDialog.h"
#include "languages/CodeTemplateEditorDialog.h"
#include "languages/DialogControls.h"
#include "languages/FoldRulesDialog.h"
#include "languages/FoldRulesFile.h"
#include "languages/SingleLineDialog.h"
#include "languages/SyntaxEditorDialog.h"
#include "languages/WordLists.h"
#include "languages/dcSyntaxFile.h"
#include "platform/streaming/ObjectTree.h"
#include "ui_LanguageDialog.h"

#include <QFile>

#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>

#include <optional>

namespace languages {

namespace {

// Both the name test and the message read this list, so a character added here is refused and
// shown alike.
constexpr char IllegalCharacters[] = ".\\/:*?\"><|";

// Selects the item under a right click on the list.
class TRightClickSelects : public QObject {
public:
    explicit TRightClickSelects(QListWidget* list) : QObject(list), FList(list)
    {
        // Mouse events of an item view arrive at its viewport, and itemAt expects viewport
        // coordinates, so the position needs no mapping.
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A right click beside the items keeps the current one. The event always passes on, so
            // the list still handles the click itself.
            if (mouse->button() == Qt::RightButton)
                if (QListWidgetItem* item = FList->itemAt(mouse->position().toPoint()))
                    FList->setCurrentItem(item);
        }
        return false;
    }

private:
    QListWidget* FList;
};

} // namespace

// The name is only tested, not changed: blanks around other characters are accepted and stay in
// it.
bool IsLegalLanguageName(const std::string& name)
{
    return !text::TrimControlOrSpace(name).empty() && name.find_first_of(IllegalCharacters) == std::string::npos;
}

std::string IllegalNameMessage(const std::string& name)
{
    std::string characters;
    for (const char* c = IllegalCharacters; *c; ++c)
        characters += std::string(1, *c) + ' ';
    return "Illegal character in language name: " + name +
           "\nLanguage names cannot contain any of the following characters:\n" + characters;
}

TLanguageForm::TLanguageForm(QObject* owner, graphics::TColor fontColor, graphics::TColor backColor,
                             TLanguageManager& languages, const std::string& extension)
    : TServerDialog(owner), ui(std::make_unique<Ui::LanguageForm>()), FLanguages(languages),
      FFontColor(fontColor), FBackColor(backColor)
{
    ui->setupUi(this);
    // The menu is built before the list is filled, because UpdateControls looks its actions up by
    // object name and uses them without a null test. A renamed entry must be renamed there and in
    // the key bindings too.
    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName("PopupMenu");
    const struct {
        const char* Name;
        const char* Caption;
        void (TLanguageForm::*Action)();
    } items[] = {
        {"NewPopup", "&New...", &TLanguageForm::NewPopupClick},
        {"RemovePopup", "&Remove", &TLanguageForm::RemovePopupClick},
        {"DuplicatePopup", "&Duplicate...", &TLanguageForm::DuplicatePopupClick},
        {"RenamePopup", "Rename...", &TLanguageForm::RenamePopupClick},
        {nullptr, nullptr, nullptr},
        {"SyntaxPopup", "&Syntax...", &TLanguageForm::SyntaxPopupClick},
        {"TemplatePopup", "Templates...", &TLanguageForm::TemplatePopupClick},
        {nullptr, nullptr, nullptr},
        {"AssociationsPopup", "Associations...", &TLanguageForm::AssociationsPopupClick},
    };
    for (const auto& item : items) {
        if (!item.Name) {
            FPopupMenu->addSeparator();
            continue;
        }
        QAction* action = FPopupMenu->addAction(item.Caption);
        action->setObjectName(item.Name);
        // The member pointer is copied into the lambda, since the table of items is gone once the
        // constructor returns.
        connect(action, &QAction::triggered, this, [this, run = item.Action] { Guarded(run); });
    }
    ui->MenuButton->setMenu(FPopupMenu);
    connect(ui->AssociationsButton, &QPushButton::clicked, this,
            [this] { Guarded(&TLanguageForm::AssociationsPopupClick); });
    connect(ui->FoldingButton, &QPushButton::clicked, this, [this] { Guarded(&TLanguageForm::FoldingClick); });
    connect(ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->LanguagesListBox, &QListWidget::currentRowChanged, this, &TLanguageForm::UpdateControls);
    connect(ui->AssociationsEdit, &QLineEdit::editingFinished, this, &TLanguageForm::KeepTypedAssociations);
    const auto action = [this](const char* name) { return FPopupMenu->findChild<QAction*>(name); };
    // The keys trigger the menu's actions instead of calling the methods, so they follow the same
    // enabling and pass through Guarded. The lambdas hold copies of the local lookup, which itself
    // holds only the form.
    BindListKeys(ui->LanguagesListBox,
                 {[=] { return action("SyntaxPopup")->isEnabled(); }, [=] { action("SyntaxPopup")->trigger(); },
                  [=] { action("NewPopup")->trigger(); }, [=] { return action("RemovePopup")->isEnabled(); },
                  [=] { action("RemovePopup")->trigger(); }});
    new TRightClickSelects(ui->LanguagesListBox);

    // Fills the list with no row selected. The language of the given extension is then selected,
    // and without one the first row, if there is any.
    Fill(-1);
    const std::string language = FLanguages.LanguageOfExtension(extension);
    if (!language.empty())
        SelectName(language);
    else if (ui->LanguagesListBox->count() > 0)
        ui->LanguagesListBox->setCurrentRow(0);
    UpdateControls();
    Loaded();
}

TLanguageForm::~TLanguageForm() = default;

// Rows of the list box and indexes of the manager must agree, which Fill sees to. A null language
// gives an empty name, and the actions take that as nothing to do.
std::string TLanguageForm::SelectedName() const
{
    const TLanguage* language = FLanguages.Language(ui->LanguagesListBox->currentRow());
    return language ? language->Name : std::string();
}

void TLanguageForm::Fill(int selected)
{
    // Clearing and adding rows would report row changes while the list is half built and call
    // UpdateControls each time. The signals are therefore held back, and UpdateControls is called
    // once at the end.
    const QSignalBlocker quiet(ui->LanguagesListBox);
    ui->LanguagesListBox->clear();
    for (int32_t i = 0; i < FLanguages.LanguageCount(); ++i)
        ui->LanguagesListBox->addItem(ToQ(FLanguages.Language(i)->Name));
    // A row past the end selects nothing: row 3 of a list of 3 becomes -1.
    ui->LanguagesListBox->setCurrentRow(selected < ui->LanguagesListBox->count() ? selected : -1);
    UpdateControls();
}

// The list is filled again even when the name is already in it, so this also shows languages just
// added or renamed. The first name equal but for ASCII case wins; an unknown name leaves no row
// selected.
void TLanguageForm::SelectName(const std::string& name)
{
    int row = -1;
    for (int32_t i = 0; i < FLanguages.LanguageCount() && row < 0; ++i)
        if (text::SameIgnoringAsciiCase(FLanguages.Language(i)->Name, name))
            row = i;
    Fill(row);
}

void TLanguageForm::UpdateControls()
{
    // Must come before the edit gets its new text: what was typed still belongs to the language
    // shown so far, and setText would overwrite it and clear its modified mark.
    KeepTypedAssociations();
    const bool any = ui->LanguagesListBox->count() > 0;
    ui->LanguagesListBox->setEnabled(any);
    // These follow whether the list has rows, not whether one is selected, so the actions still
    // test for an empty name themselves.
    for (const char* name : {"DuplicatePopup", "RemovePopup", "SyntaxPopup", "TemplatePopup",
                             "AssociationsPopup"})
        FPopupMenu->findChild<QAction*>(name)->setEnabled(any);
    ui->AssociationsButton->setEnabled(any);
    ui->FoldingButton->setEnabled(any);
    const std::string selected = SelectedName();
    std::vector<std::string> extensions;
    if (!selected.empty())
        FLanguages.GetAssociations(selected, extensions);
    ui->AssociationsEdit->setText(ToQ(JoinCommaText(extensions)));
    ui->AssociationsEdit->setEnabled(!selected.empty());
    // Remembers whose associations the edit shows. By the time typed text is stored the current
    // row may already be another one, so the selection cannot tell.
    FAssociationsLanguage = selected;
}

void TLanguageForm::KeepTypedAssociations()
{
    QLineEdit* edit = ui->AssociationsEdit;
    if (!edit->isModified())
        return;
    // The mark is cleared first, so the next of the several callers finds nothing to do and the
    // text is stored once.
    edit->setModified(false);
    // A language deleted in the meantime must not get associations again.
    if (!FLanguages.LanguageExists(FAssociationsLanguage))
        return;
    // The old associations go first so that extensions deleted from the text disappear: with "c,h"
    // changed to "c,cpp", h is dropped and cpp added.
    FLanguages.RemoveAssociations(FAssociationsLanguage);
    for (const std::string& extension : SortedWords(dcsyntax::SplitCommaText(edit->text().toStdString())))
        FLanguages.SetAssociation(extension, FAssociationsLanguage);
}

// Accepting and rejecting both end here, so text typed without leaving the edit is stored either
// way.
void TLanguageForm::done(int result)
{
    KeepTypedAssociations();
    TServerDialog::done(result);
}

// Runs an action of the menu, a button or a key. Typed associations are stored beforehand so the
// action sees them, and the controls are refreshed afterwards even when it failed. No standard
// exception gets out into Qt's event handling; steps taken before it stay done.
void TLanguageForm::Guarded(void (TLanguageForm::*action)())
{
    KeepTypedAssociations();
    try {
        (this->*action)();
    } catch (const streaming::EReadError&) {
        // the scheme file reader has shown its message
    } catch (const std::exception& error) {
        rt::ShowErrorMessage(error.what());
    }
    UpdateControls();
}

// The name goes in as the preset and comes back as typed, possibly changed even when the answer is
// false. An illegal name ends the action with a message; the question is not asked again.
bool TLanguageForm::AskNewName(const char* caption, std::string& name)
{
    if (!AskLine(this, caption, "Name :", name))
        return false;
    if (IsLegalLanguageName(name))
        return true;
    rt::ShowErrorMessage(ToQ(IllegalNameMessage(name)));
    return false;
}

bool TLanguageForm::MayOverwrite(const std::string& name)
{
    if (!FLanguages.LanguageExists(name))
        return true;
    if (!rt::AskConfirmation(ToQ("Language " + name + " already exists, do you wish to overwrite it?")))
        return false;
    // Consent deletes the old language at once, so callers ask only when they have read all they
    // need from it and nothing is left to cancel.
    FLanguages.DeleteLanguage(name);
    return true;
}

// Null means no language or no file, the latter already reported; callers just return. A file that
// fails to load throws, which ends the action in Guarded.
std::unique_ptr<dcsyntax::TSyntaxScheme> TLanguageForm::ReadScheme(const std::string& language,
                                                                 std::string& path)
{
    if (language.empty())
        return nullptr;
    path = FLanguages.SchemeFileOf(language);
    if (!os::FileExists(path)) {
        rt::ShowErrorMessage(ToQ("Unable to find " + path));
        return nullptr;
    }
    std::unique_ptr<dcsyntax::TSyntaxScheme> scheme = dcsyntax::CreateEmptyScheme();
    dcsyntax::LoadSchemeFile(*scheme, path);
    return scheme;
}

void TLanguageForm::AddLanguageWith(const std::string& name, dcsyntax::TSyntaxScheme& scheme)
{
    scheme.Name = name;
    const std::string path = FLanguages.SchemeFileNameFor(name);
    // The file is written before the language is entered, so a failed save leaves no entry that
    // points to a missing file.
    dcsyntax::SaveSchemeFile(scheme, path);
    FLanguages.AddLanguage(name);
    FLanguages.SetSchemeFile(name, path);
}

void TLanguageForm::NewPopupClick()
{
    std::string name;
    // The order matters: overwriting is asked about, and the old language deleted, only after a
    // legal name was given.
    if (!AskNewName("New Language Name", name) || !MayOverwrite(name))
        return;
    AddLanguageWith(name, *dcsyntax::CreateEmptyScheme());
    SelectName(name);
}

void TLanguageForm::RemovePopupClick()
{
    // The row is taken before the deletion, as the refill needs it: removing row 4 of 5 leaves 4
    // languages and selects row 3.
    const int row = ui->LanguagesListBox->currentRow();
    const std::string name = SelectedName();
    if (name.empty() || !rt::AskConfirmation(ToQ("Are you sure you want to delete language " + name)))
        return;
    FLanguages.DeleteLanguage(name);
    Fill(RowAfterRemoval(row, FLanguages.LanguageCount()));
}

void TLanguageForm::DuplicatePopupClick()
{
    const std::string source = SelectedName();
    if (source.empty())
        return;
    std::string name = "Copy of " + source;
    if (!AskNewName("New Language Name", name))
        return;
    // Both files are read before anything is deleted: the copy may take the source's own name.
    std::string schemeFile;
    std::unique_ptr<dcsyntax::TSyntaxScheme> scheme = ReadScheme(source, schemeFile);
    if (!scheme)
        return;
    const std::string templateFile = FLanguages.TemplateFileOf(source);
    // Stays empty when the source has no template file; the copy then gets none either, rather
    // than an empty one.
    std::optional<memo::TMemoCodeTemplates> templates;
    if (os::FileExists(templateFile)) {
        templates.emplace();
        templates->LoadFromFile(templateFile);
    }
    if (!MayOverwrite(name))
        return;
    AddLanguageWith(name, *scheme);
    // Runs after AddLanguageWith, because the template file is set on a language that must be
    // entered by then. The templates come from memory, so it does not matter if the source was
    // just overwritten.
    if (templates) {
        const std::string copy = FLanguages.TemplateFileNameFor(name);
        templates->SaveToFile(copy);
        FLanguages.SetTemplateFile(name, copy);
    }
    SelectName(name);
}

void TLanguageForm::RenamePopupClick()
{
    std::string schemeFile;
    std::unique_ptr<dcsyntax::TSyntaxScheme> scheme = ReadScheme(SelectedName(), schemeFile);
    if (!scheme)
        return;
    // The old name is the one held by the loaded scheme, not the text of the list row.
    const std::string oldName = scheme->Name;
    std::string name = oldName;
    if (!AskNewName("Edit Language Name", name))
        return;
    // A name that differs only in ASCII case counts as the same: nothing is renamed or written.
    if (!text::SameIgnoringAsciiCase(name, oldName)) {
        if (!MayOverwrite(name))
            return;
        FLanguages.RenameLanguage(oldName, name);
        scheme->Name = name;
        // The path is asked for again under the new name, which the manager knows only after
        // RenameLanguage.
        dcsyntax::SaveSchemeFile(*scheme, FLanguages.SchemeFileOf(name));
    }
    SelectName(name);
}

void TLanguageForm::SyntaxPopupClick()
{
    std::string schemeFile;
    std::unique_ptr<dcsyntax::TSyntaxScheme> scheme = ReadScheme(SelectedName(), schemeFile);
    if (!scheme)
        return;
    // The editor works on the scheme in memory; leaving it without OK drops that object and the
    // file stays as it was.
    if (!RunSchemeEditor(this, FFontColor, FBackColor, *scheme))
        return;
    dcsyntax::SaveSchemeFile(*scheme, schemeFile);
    SelectName(scheme->Name);
}

void TLanguageForm::TemplatePopupClick()
{
    const std::string language = SelectedName();
    if (language.empty())
        return;
    // Without a template file the editor starts empty and a new file name is prepared, but nothing
    // is written or entered until the editor is accepted.
    std::string file = FLanguages.TemplateFileOf(language);
    memo::TMemoCodeTemplates templates;
    if (os::FileExists(file))
        templates.LoadFromFile(file);
    else
        file = FLanguages.TemplateFileNameFor(language);
    if (!RunCodeTemplateEditor(this, FFontColor, FBackColor, templates, language,
                               FLanguages.SchemeFileOf(language)))
        return;
    templates.SaveToFile(file);
    FLanguages.SetTemplateFile(language, file);
}

void TLanguageForm::AssociationsPopupClick()
{
    const std::string language = SelectedName();
    if (language.empty())
        return;
    // The edit's text can serve as the starting list because Guarded has just stored it. It is no
    // longer marked as modified, so the refresh afterwards shows the new list and does not write
    // the old one back.
    std::vector<std::string> extensions = dcsyntax::SplitCommaText(ui->AssociationsEdit->text().toStdString());
    if (!EditAssociations(this, extensions))
        return;
    FLanguages.RemoveAssociations(language);
    for (const std::string& extension : extensions)
        FLanguages.SetAssociation(extension, language);
}

void TLanguageForm::FoldingClick()
{
    const std::string language = SelectedName();
    // The rules lie beside the scheme, "C.fold" for "C.syn". The answer is not needed, as the form
    // shows nothing of the rules.
    if (!language.empty())
        EditFoldRulesFile(this, language, FoldRulesFileOf(FLanguages.SchemeFileOf(language)));
}

// The form's actions change Languages and the files as they run, so false tells only that the form
// was not closed with OK, not that nothing changed.
bool ShowLanguageSetup(QObject* TextSource, graphics::TColor FontColor, graphics::TColor BackColor,
                       TLanguageManager& Languages, const std::string& Extension)
{
    TLanguageForm form(TextSource, FontColor, BackColor, Languages, Extension);
    return form.exec() == QDialog::Accepted;
}

} // namespace languages

/*
 * Moves search settings between a memo::TSearchOptions and the widgets of a dialog, and runs the
 * find dialog on top of that. TSearchControls finds the widgets by object name, so the dialog's
 * setupUi has to come first. The find dialog loads a copy of the settings, empties the text when
 * shown, and on OK stores the widgets into the copy and the copy into the caller's settings.
 */
#include "dialogs/SearchForm.h"

#include "ui_SearchForm.h"

// findChild gives null for a name it does not find, and the other methods use the pointers
// untested, so a dialog that uses this class needs all ten names with these widget types.
TSearchControls::TSearchControls(QWidget* dialog)
    : SearText(dialog->findChild<QLineEdit*>("SearText")),
      CaseSens(dialog->findChild<QCheckBox*>("CaseSens")),
      WholeWord(dialog->findChild<QCheckBox*>("WholeWord")),
      RegExpr(dialog->findChild<QCheckBox*>("RegExpr")),
      dirForward(dialog->findChild<QRadioButton*>("dirForward")),
      dirBackward(dialog->findChild<QRadioButton*>("dirBackward")),
      ScopeGlobal(dialog->findChild<QRadioButton*>("ScopeGlobal")),
      ScopeSelectedText(dialog->findChild<QRadioButton*>("ScopeSelectedText")),
      OriginFromCursor(dialog->findChild<QRadioButton*>("OriginFromCursor")),
      OriginEntireScope(dialog->findChild<QRadioButton*>("OriginEntireScope"))
{
}

void TSearchControls::Load(const memo::TSearchOptions& options)
{
    SearText->setText(QString::fromStdString(options.TextToFind));
    CaseSens->setChecked(options.CaseSensitive);
    WholeWord->setChecked(options.WholeWordsOnly);
    RegExpr->setChecked(options.RegularExpr);
    // One button of each pair is checked here; a value other than the one tested for falls to
    // forward, global or from the cursor.
    const bool backward = options.Direction == memo::TSearchDirection::sdBackward;
    (backward ? dirBackward : dirForward)->setChecked(true);
    (options.Scope == memo::TSearchScope::ssSelectedText ? ScopeSelectedText : ScopeGlobal)
        ->setChecked(true);
    (options.Origin == memo::TSearchOrigin::soEntireScope ? OriginEntireScope : OriginFromCursor)
        ->setChecked(true);
}

void TSearchControls::Store(memo::TSearchOptions& options) const
{
    options.TextToFind = SearText->text().toStdString();
    options.CaseSensitive = CaseSens->isChecked();
    options.WholeWordsOnly = WholeWord->isChecked();
    options.RegularExpr = RegExpr->isChecked();
    // Reads one button of each pair, so with neither checked the result is forward, and likewise
    // global and from the cursor below.
    options.Direction = dirBackward->isChecked() ? memo::TSearchDirection::sdBackward
                                                 : memo::TSearchDirection::sdForward;
    options.Scope = ScopeSelectedText->isChecked() ? memo::TSearchScope::ssSelectedText
                                                   : memo::TSearchScope::ssGlobal;
    options.Origin = OriginEntireScope->isChecked() ? memo::TSearchOrigin::soEntireScope
                                                    : memo::TSearchOrigin::soFromCursor;
}

void TSearchControls::StartWithEmptyText()
{
    SearText->clear();
    SearText->setFocus();
}

bool TSearchControls::HasTextToFind()
{
    if (!SearText->text().isEmpty())
        return true;
    SearText->setFocus();
    return false;
}

TSearchDialog::TSearchDialog(QObject* owner, memo::TSearchOptions& settings)
    : TServerDialog(owner), ui(std::make_unique<Ui::SearchDialog>()), FSettings(settings),
      FOptions(settings), FControls((ui->setupUi(this), this))  // the controls exist once set up
{
    connect(ui->OkButton, &QPushButton::clicked, this, &TSearchDialog::OkButtonClick);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    FControls.Load(FOptions);
    Loaded();
}

// The unique_ptr needs the complete Ui::SearchDialog here to delete it.
TSearchDialog::~TSearchDialog() = default;

void TSearchDialog::showEvent(QShowEvent* event)
{
    TServerDialog::showEvent(event);
    FControls.StartWithEmptyText();
}

void TSearchDialog::OkButtonClick()
{
    if (!FControls.HasTextToFind())
        return;
    // Settings without a control here, such as ReplaceWith, go back with the values they had when
    // the dialog was constructed.
    FControls.Store(FOptions);
    FSettings = FOptions;
    accept();
}

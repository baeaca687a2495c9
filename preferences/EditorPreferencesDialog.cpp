/*
 * Runs the modal dialog that edits a set of editor preferences. LoadControls copies the
 * preferences into the controls, the font and background colour going through working copies in
 * the dialog, and StoreControls copies everything back once the dialog is accepted. OK accepts
 * only after Validate finds no complaint, so cancelling leaves the preferences as they were.
 * CommaTextItems splits the tab stop text for that validation.
 */
#include "preferences/EditorPreferencesDialog.h"

#include "host_runtime/EDAClientMessageBox.h"
#include "host_runtime/HostProcesses.h"
#include "host_runtime/TextUtils.h"
#include "platform/memo/MemoFonts.h"
#include "platform/memo/MemoKeys.h"
#include "platform/graphics/QtGraphics.h"
#include "platform/text/TextEncoding.h"
#include "platform/text/TextHelpers.h"
#include "preferences/EditorPreferences.h"
#include "preferences/PreferenceFields.h"
#include "preferences/PreferencesStorage.h"
#include "ui_EditorPreferencesDialog.h"

#include <QFontDatabase>
#include <QFontDialog>

#include <algorithm>
#include <cstdlib>

namespace preferences {

namespace {

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

bool ToInteger(const QString& text, int32_t& value)
{
    const std::string bytes = Utf8(text);
    return rt::TextToInteger(bytes, value);
}

} // namespace

// Splits at commas and also at blanks, so "4,7", "4 7" and "4 , 7" all give "4" and "7". An item
// in double quotes may contain both separators. A NUL outside quotes ends the reading.
std::vector<std::string> CommaTextItems(std::string_view text)
{
    std::vector<std::string> items;
    size_t p = 0;
    const auto skipBlanks = [&] {
        while (p < text.size() && text::IsControlOrSpaceExceptNul(text[p]))
            ++p;
    };
    skipBlanks();
    while (p < text.size() && text[p] != '\0') {
        std::string item;
        if (text[p] == '"') {
            for (++p; p < text.size(); ++p) {
                if (text[p] == '"') {
                    // A doubled quote stands for one quote in the item, so "a""b" gives a"b; a
                    // single one closes the item. Without a closing quote the item runs to the end
                    // of the text.
                    if (p + 1 < text.size() && text[p + 1] == '"') {
                        item += '"';
                        ++p;
                    } else {
                        ++p;
                        break;
                    }
                } else {
                    item += text[p];
                }
            }
        } else {
            const size_t start = p;
            // The cast keeps bytes from 0x80 up in the item. The item may be empty when p is
            // already at a comma: "4,,7" gives "4", "" and "7". The comma is then consumed below,
            // so the outer loop still advances.
            while (p < text.size() && uint8_t(text[p]) > ' ' && text[p] != ',')
                ++p;
            item.assign(text.substr(start, p - start));
        }
        items.push_back(std::move(item));
        skipBlanks();
        if (p < text.size() && text[p] == ',') {
            // A comma as the very last byte stands before one more, empty item, which the outer
            // loop would not reach: "4," gives "4" and "".
            if (p + 1 == text.size())
                items.emplace_back();
            ++p;
            skipBlanks();
        }
    }
    return items;
}

TPreferencesDialog::TPreferencesDialog(QObject* owner, TTextEditorPreferences& preferences)
    : TServerDialog(owner), ui(std::make_unique<Ui::PreferencesDialog>()), FPreferences(preferences)
{
    ui->setupUi(this);
    // The order counts: LoadControls falls back to index 0, which is Windows-1252.
    for (const text::TEncodingKind kind : {text::TEncodingKind::Windows1252, text::TEncodingKind::Latin1})
        ui->FallbackEncodingCombo->addItem(QString::fromStdString(text::EncodingName({kind, false})));
    connect(ui->OK, &QPushButton::clicked, this, &TPreferencesDialog::OKClick);
    connect(ui->Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->Default, &QPushButton::clicked, this, &TPreferencesDialog::DefaultClick);
    connect(ui->ChangeFont, &QPushButton::clicked, this, &TPreferencesDialog::ChangeFontClick);
    connect(ui->ChangeBackButton, &QPushButton::clicked, this,
            &TPreferencesDialog::ChangeBackButtonClick);
    connect(ui->WrapCheck, &QCheckBox::toggled, this, &TPreferencesDialog::UpdateWrapRadios);
    Loaded();
    ui->Default->setFocus();
}

// Defined here, where the generated form class is complete, as the unique_ptr needs that to delete
// it.
TPreferencesDialog::~TPreferencesDialog() = default;

void TPreferencesDialog::LoadControls()
{
    // The table pairs a check box's object name with a bool member. The result of findChild is
    // used unchecked, so each name in Check must be that of a QCheckBox in the form, and its Field
    // must point to a bool. StoreControls walks the same table the other way.
    for (const TPreferenceEntry& entry : PreferenceFields)
        if (entry.Check)
            findChild<QCheckBox*>(entry.Check)->setChecked(FPreferences.*std::get<bool TTextEditorPreferences::*>(entry.Field));
    ui->MarginWrapRadio->setChecked(FPreferences.WrapAtMargin);
    ui->WindowWrapRadio->setChecked(!FPreferences.WrapAtMargin);
    ui->MarginEdit->setText(QString::number(FPreferences.MarginWidth));
    ui->BlockIndentEdit->setText(QString::number(FPreferences.BlockIndent));
    ui->TabStopEdit->setText(QString::fromStdString(FPreferences.TabStops));
    // A copy, so that ChangeFontClick can alter it without touching the preferences before OK.
    FWorkingFont = FPreferences.Font;
    SetBackgroundColor(FPreferences.WindowColor);
    ShowWorkingFont();
    ShowKeyMapping();
    // Called outright because toggled fires just on a change: a check box that already had the
    // loaded state sends no signal.
    UpdateWrapRadios();
    // Another stored name reads files as the first one does.
    const int fallback = ui->FallbackEncodingCombo->findText(QString::fromStdString(FPreferences.FallbackEncoding),
                                                             Qt::MatchFixedString);
    // findText gives -1 for an unknown name. Passing that on would leave nothing selected, and
    // StoreControls would then write an empty name.
    ui->FallbackEncodingCombo->setCurrentIndex(std::max(fallback, 0));
}

void TPreferencesDialog::StoreControls()
{
    for (const TPreferenceEntry& entry : PreferenceFields)
        if (entry.Check)
            FPreferences.*std::get<bool TTextEditorPreferences::*>(entry.Field) = findChild<QCheckBox*>(entry.Check)->isChecked();
    FPreferences.WrapAtMargin = ui->MarginWrapRadio->isChecked();
    // A blank or unreadable box leaves the field at its earlier value instead of setting it to 0.
    const auto storeInteger = [](const QLineEdit* edit, int32_t& field) {
        int32_t value = 0;
        if (!edit->text().trimmed().isEmpty() && ToInteger(edit->text(), value))
            field = value;
    };
    storeInteger(ui->MarginEdit, FPreferences.MarginWidth);
    storeInteger(ui->BlockIndentEdit, FPreferences.BlockIndent);
    const QString tabStops = ui->TabStopEdit->text().trimmed();
    // An empty box passes Validate, since it yields no items to check; the earlier tab stops then
    // stay.
    if (!tabStops.isEmpty())
        FPreferences.TabStops = text::ShortText(Utf8(tabStops));
    FPreferences.Font = FWorkingFont;
    FPreferences.WindowColor = FBackgroundColor;
    if (const QString mapping = ui->cbKeyMapping->currentText(); !mapping.trimmed().isEmpty())
        FPreferences.KeyMapping = text::ShortText(Utf8(mapping));
    FPreferences.FallbackEncoding = Utf8(ui->FallbackEncodingCombo->currentText());
}

// Returns the first complaint, or an empty text when the input is acceptable. Whenever there is a
// complaint, box is the edit it concerns, which OKClick relies on to set the focus.
QString TPreferencesDialog::Validate(QLineEdit*& box)
{
    int32_t value = 0;
    if (!ToInteger(ui->BlockIndentEdit->text(), value)) {
        box = ui->BlockIndentEdit;
        return "Please enter an integer block indent.";
    }
    if (!ToInteger(ui->MarginEdit->text(), value) || value <= 1) {
        box = ui->MarginEdit;
        return "Please enter an integer margin greater than or equal to 2.";
    }
    // Set ahead of the loop so that both complaints inside it name this box; on success the caller
    // ignores it.
    box = ui->TabStopEdit;
    int32_t previous = 0;
    bool first = true;
    for (const std::string& item : CommaTextItems(Utf8(ui->TabStopEdit->text()))) {
        if (!rt::TextToInteger(item, value))
            return "Please enter some integer tab stops seperated by commas.";
        // Strictly ascending: "4,7" passes, "4,4" and "7,4" do not. The first item has no
        // predecessor to be compared with.
        if (!first && value <= previous)
            return "Tab stops must be in ascending order.";
        previous = value;
        first = false;
    }
    return {};
}

void TPreferencesDialog::OKClick()
{
    QLineEdit* box = nullptr;
    const QString message = Validate(box);
    if (message.isEmpty()) {
        // Closes the dialog with Accepted, which lets RunPreferencesDialog go on to StoreControls.
        // After a complaint the dialog stays open with the user's input intact.
        accept();
        return;
    }
    rt::ShowErrorMessage(message);
    // The box may lie on the page that is not shown.
    ui->PageControl1->setCurrentWidget(ui->GeneralPage);
    box->setFocus();
}

void TPreferencesDialog::DefaultClick()
{
    // LoadControls reads from FPreferences, so the defaults are put there just long enough to be
    // shown and the real values then return. The defaults thus take effect on OK alone, and Cancel
    // still keeps the old settings. Assign leaves out the font's charset, which does no harm here
    // because SetDefaults does not change it.
    TTextEditorPreferences kept;
    kept.Assign(FPreferences);
    FPreferences.SetDefaults();
    LoadControls();
    FPreferences.Assign(kept);
}

namespace {

// The family's face of the font's slant with the weight nearest to the font's: the chooser
// matches a face by its name, and a family without a "Regular" one ("Book", "Oblique")
// would otherwise open on a face the font does not have.
QString FaceOf(const QFont& font)
{
    QString face;
    int distance = 0;
    for (const QString& style : QFontDatabase::styles(font.family())) {
        // The face's own font: the database's italic test knows no oblique faces.
        const QFont faceFont = QFontDatabase::font(font.family(), style, font.pointSize());
        // Slant is a condition, weight a matter of nearness: an upright font never gets an italic
        // face, however close its weight. If no face has the right slant, the answer is empty.
        if (faceFont.italic() != font.italic())
            continue;
        const int apart = std::abs(int(faceFont.weight()) - int(font.weight()));
        // The strict comparison keeps the earlier face on a tie: for weight 400 with faces of 300
        // and then 500, both 100 apart, the one of 300 stays.
        if (face.isEmpty() || apart < distance) {
            face = style;
            distance = apart;
        }
    }
    return face;
}

} // namespace

void TPreferencesDialog::ChangeFontClick()
{
    // The chooser opens on the family the editor draws, which a stored name missing here
    // is not, and on the font's own face, so that confirming a new size alone keeps both.
    QFont initial = graphics::ToQFont(FWorkingFont);
    // The family has to be set before FaceOf is called, which looks up the faces of the family it
    // finds in the font.
    initial.setFamily(QString::fromStdString(memo::DrawnFontFamily(FWorkingFont.Name)));
    initial.setStyleName(FaceOf(initial));
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, initial, this);
    if (!chosen)
        return;
    graphics::AssignQFont(FWorkingFont, font);
    ShowWorkingFont();
}

void TPreferencesDialog::ChangeBackButtonClick()
{
    // Blocks input to this dialog while the colour dialog runs. It must be enabled again before
    // setFocus, as a disabled widget does not take the focus.
    setEnabled(false);
    graphics::TColor color = FBackgroundColor;
    if (rt::RunColorDialog(color))
        SetBackgroundColor(color);
    setEnabled(true);
    activateWindow();
    setFocus();
}

void TPreferencesDialog::ShowKeyMapping()
{
    // The editor's own mappings, the current one selected; a name typed earlier that the
    // editor does not know stays in the box.
    const QString current = QString::fromStdString(FPreferences.KeyMapping);
    ui->cbKeyMapping->clear();
    for (const std::string& name : memo::KeyMappingNames())
        ui->cbKeyMapping->addItem(QString::fromStdString(name));
    const int index = ui->cbKeyMapping->findText(current);
    // For an unknown name the index is -1, which undoes the selection of the first item that
    // filling the box caused and empties the edit text. The typed name must therefore be put in
    // afterwards.
    ui->cbKeyMapping->setCurrentIndex(index);
    if (index < 0)
        ui->cbKeyMapping->setEditText(current);
}

void TPreferencesDialog::UpdateWrapRadios()
{
    // The radios are disabled but keep their choice, so StoreControls saves WrapAtMargin even
    // while wrapping is off.
    const bool wrap = ui->WrapCheck->isChecked();
    ui->MarginWrapRadio->setEnabled(wrap);
    ui->WindowWrapRadio->setEnabled(wrap);
}

void TPreferencesDialog::ShowWorkingFont()
{
    ui->txtCurrentFont->setText(QString::fromStdString(FWorkingFont.Name) + ", "
                                + QString::number(FWorkingFont.Size()) + " pt");
}

void TPreferencesDialog::SetBackgroundColor(graphics::TColor color)
{
    // This member is what StoreControls saves; the palette below merely displays it.
    FBackgroundColor = color;
    QPalette palette = ui->BackgroundPaintBox->palette();
    palette.setColor(QPalette::Window, graphics::ToQColor(color));
    ui->BackgroundPaintBox->setPalette(palette);
    ui->BackgroundPaintBox->update();
}

// Returns true when the user confirmed and Preferences has been updated, false with Preferences
// unchanged. LoadControls has to come before exec because the constructor does not fill in the
// current values.
bool RunPreferencesDialog(QObject* Owner, TTextEditorPreferences& Preferences)
{
    TPreferencesDialog dialog(Owner, Preferences);
    dialog.LoadControls();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreControls();
    return true;
}

} // namespace preferences

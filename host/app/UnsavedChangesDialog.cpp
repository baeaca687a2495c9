/*
 * Builds a modal dialog for one or several documents and turns its outcome into the indexes to
 * save. Ask runs it: Save leads to Chosen, Discard to an empty list, and anything else to no
 * value. With several names each gets a check box, and every toggle goes through UpdateSaveButton,
 * which keeps the Save button in step with the boxes.
 */
#include "UnsavedChangesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace host {

namespace {

// The dialog's answers besides rejection.
enum TAnswer { Save = 1, Discard = 2 };

} // namespace

TUnsavedChangesDialog::TUnsavedChangesDialog(const QString& Title, const QStringList& Names, QWidget* Parent)
    : QDialog(Parent)
{
    setObjectName("UnsavedChangesDialog");
    setWindowTitle(Title);
    const bool several = Names.size() > 1;

    auto* icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
    auto* text = new QLabel(several ? QString("Save the changes to these %1 documents?").arg(Names.size())
                                    : "Save the changes to " + Names.value(0) + "?",
                            this);
    text->setObjectName("Question");
    // Plain text, so that a name such as "<b>.txt" is shown as it is and not read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    grid->addWidget(text, 0, 1);
    if (several) {
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        for (const QString& name : Names) {
            auto* check = new QCheckBox(name, list);
            check->setChecked(true);
            // Connected after the box is checked: the first setChecked would otherwise call
            // UpdateSaveButton while FSave is still null.
            connect(check, &QCheckBox::toggled, this, &TUnsavedChangesDialog::UpdateSaveButton);
            rows->addWidget(check);
            FChecks.push_back(check);
        }
        rows->addStretch();
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName("Documents");
        scroll->setWidget(list);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // Short lists show whole and long ones scroll: with a font height of 16, a list 70 high
        // gets a minimum of 72, one 400 high gets 12 * 16 + 2 = 194.
        scroll->setMinimumHeight(std::min(list->sizeHint().height(), 12 * fontMetrics().height()) + 2);
        grid->addWidget(scroll, 1, 1);
    }

    auto* buttons = new QDialogButtonBox(this);
    FSave = buttons->addButton(QDialogButtonBox::Save);
    QPushButton* discard = buttons->addButton(QDialogButtonBox::Discard);
    buttons->addButton(QDialogButtonBox::Cancel);
    FSave->setText(several ? "Save &All" : "&Save");
    discard->setText(several ? "&Discard All" : "&Discard");
    FSave->setDefault(true);
    // done() ends exec() with the given answer. Both answers differ from 0, which is the result of
    // reject().
    connect(FSave, &QPushButton::clicked, this, [this] { done(Save); });
    connect(discard, &QPushButton::clicked, this, [this] { done(Discard); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
}

std::optional<std::vector<int>> TUnsavedChangesDialog::Ask(const QString& Title, const QStringList& Names,
                                                           QWidget* Parent)
{
    TUnsavedChangesDialog dialog(Title, Names, Parent);
    switch (dialog.exec()) {
    case Save:
        return dialog.Chosen();
    case Discard:
        return std::vector<int>();
    default:
        return std::nullopt;
    }
}

std::vector<int> TUnsavedChangesDialog::Chosen() const
{
    // Without check boxes the question was about a single document, so Save means index 0.
    if (FChecks.empty())
        return {0};
    std::vector<int> chosen;
    // The boxes were made in the order of Names, so positions match: three names with the middle
    // one unchecked give 0 and 2.
    for (std::size_t i = 0; i < FChecks.size(); ++i)
        if (FChecks[i]->isChecked())
            chosen.push_back(int(i));
    return chosen;
}

void TUnsavedChangesDialog::UpdateSaveButton()
{
    const std::size_t checked = Chosen().size();
    FSave->setText(checked == FChecks.size() ? "Save &All" : "&Save Selected");
    // Saving with nothing checked would return the same empty list as Discard, so the button is
    // disabled then.
    FSave->setEnabled(checked > 0);
}

} // namespace host

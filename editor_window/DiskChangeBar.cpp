/*
 * Words and shows a strip that tells what happened to a document's file on disk. ShowNotice stores
 * the notice and the file name, then Tell derives the text and the icon from them and the modified
 * state; Retell goes through Tell again when only that state has changed. Keep hides the strip
 * here, while Reload is just passed on as a signal, so hiding it after a reload is left to the
 * receiver.
 */
#include "editor_window/DiskChangeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

QString DiskNoticeText(TDiskNotice notice, const QString& fileName, bool modified)
{
    switch (notice) {
    case TDiskNotice::Changed:
        return modified ? QString("%1 was changed on disk by another program. Saving replaces that version with "
                                  "your changes.").arg(fileName)
                        : QString("%1 was changed on disk by another program.").arg(fileName);
    case TDiskNotice::Deleted:
        return QString("%1 was deleted on disk. Save writes it again.").arg(fileName);
    case TDiskNotice::ReadOnly:
        return QString("%1 is read-only for you: changes cannot be saved to it.").arg(fileName);
    case TDiskNotice::NoRecovery:
        return QString("Unsaved changes to %1 cannot be kept for recovery after a crash: the recovery folder "
                       "cannot be written.")
            .arg(fileName);
    }
    // Reached only by a value that matches none of the cases.
    return {};
}

TDiskChangeBar::TDiskChangeBar(QWidget* parent)
    : QFrame(parent), FIcon(new QLabel(this)), FText(new QLabel(this)), FReload(new QPushButton("&Reload", this)),
      FKeep(new QPushButton("&Keep", this))
{
    setObjectName("DiskChangeBar");
    FText->setObjectName("DiskChangeText");
    FReload->setObjectName("ReloadButton");
    FKeep->setObjectName("KeepButton");
    FText->setWordWrap(true);
    // A label left to detect the format itself could take a file name such as "<b>x</b>" for
    // markup and show it altered.
    FText->setTextFormat(Qt::PlainText);
    // A tinted strip with a frame, so that it reads as a notice and not as a part of the text.
    setFrameShape(QFrame::StyledPanel);
    // Without this the widget would not fill its background with the palette's Window colour, and
    // the tint set below could be lost.
    setAutoFillBackground(true);
    QPalette tinted = palette();
    tinted.setColor(QPalette::Window, QColor(255, 244, 206));
    // Set together with the background, so that the text stays dark on the pale strip under a dark
    // desktop theme as well.
    tinted.setColor(QPalette::WindowText, QColor(51, 38, 0));
    setPalette(tinted);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(FIcon);
    // The stretch gives the spare width to the text and keeps the buttons at the right edge.
    layout->addWidget(FText, 1);
    layout->addWidget(FReload);
    layout->addWidget(FKeep);
    // The buttons never take the focus from the text on their own.
    FReload->setFocusPolicy(Qt::NoFocus);
    FKeep->setFocusPolicy(Qt::NoFocus);
    connect(FReload, &QPushButton::clicked, this, &TDiskChangeBar::ReloadClicked);
    connect(FKeep, &QPushButton::clicked, this, &QWidget::hide);
    // A child hidden explicitly stays hidden when its parent is shown, so the strip first appears
    // with ShowNotice.
    hide();
}

void TDiskChangeBar::ShowNotice(TDiskNotice notice, const QString& fileName, bool modified)
{
    FNotice = notice;
    FFileName = fileName;
    FReload->setVisible(notice == TDiskNotice::Changed);
    FKeep->setText(notice == TDiskNotice::ReadOnly || notice == TDiskNotice::NoRecovery ? "OK" : "&Keep");
    // Comes after the notice and the name are stored, since Tell reads both fields.
    Tell(modified);
    show();
}

void TDiskChangeBar::Retell(bool modified)
{
    // Repeated reports of the same state cost nothing, and a strip that was hidden is not brought
    // back.
    if (modified != FModified)
        Tell(modified);
}

void TDiskChangeBar::Tell(bool modified)
{
    FModified = modified;
    FText->setText(DiskNoticeText(FNotice, FFileName, modified));
    // A warning where saving would write over a version of the file or bring it back.
    const bool warning = FNotice == TDiskNotice::Deleted || FNotice == TDiskNotice::NoRecovery
        || (FNotice == TDiskNotice::Changed && modified);
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    FIcon->setPixmap(style()
                         ->standardIcon(warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation, nullptr, this)
                         .pixmap(size, size));
}

#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;

// What the bar above the text tells of the document's file.
enum class TDiskNotice {
    Changed,   // another program wrote the file
    Deleted,   // the file is gone from disk
    ReadOnly,  // the user may not write the file
    NoRecovery,  // the recovery journal cannot be written
};

// The text of a notice about the file (its name without a folder); a change is told
// differently while the text has edits of its own that saving would write over it.
QString DiskNoticeText(TDiskNotice notice, const QString& fileName, bool modified);

// The bar above the text of a window that tells of its file on disk: a line of text with
// Reload (offered when there is a file to read) and Keep, which hides the bar. It is a
// part of the window, not a box: typing goes on while it shows.
class TDiskChangeBar : public QFrame {
    Q_OBJECT
public:
    explicit TDiskChangeBar(QWidget* parent = nullptr);

    void ShowNotice(TDiskNotice notice, const QString& fileName, bool modified);
    // The text again when the text's modified state changed; the notice stays.
    void Retell(bool modified);
    TDiskNotice Notice() const { return FNotice; }

signals:
    void ReloadClicked();

private:
    QLabel* FIcon;
    QLabel* FText;
    QPushButton* FReload;
    QPushButton* FKeep;
    void Tell(bool modified);

    TDiskNotice FNotice = TDiskNotice::Changed;
    QString FFileName;
    bool FModified = false;
};

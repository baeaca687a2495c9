/*
 * Offers to bring back edits that a session which ended abruptly left in recovery journals. For a
 * document with a path, each orphaned journal is read and the user chooses its fate. Recovery
 * replays the journal into the open document when its text still matches the size and hash in the
 * journal's header, and otherwise into a new document beside it. The document's text must be
 * loaded before this runs, because both checks read it. A journal is deleted only after a discard
 * or a completed replay; on "Later" or an error it stays on disk.
 */
#include "editor_server/DocumentRecovery.h"

#include "editor_server/TextDocument.h"
#include "editor_window/DocumentJournal.h"
#include "editor_window/Editor1.h"
#include "host_runtime/EDAClientMessageBox.h"
#include "host_runtime/Rt_forms.h"
#include "host_runtime/VirtualFileSystem.h"
#include "platform/os/RecoveryJournal.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPushButton>

#include <memory>
#include <unistd.h>

namespace {

enum class TRecoveryChoice { Recover, Discard, Later };

std::string BaseName(const std::string& fileName) { return QFileInfo(QString::fromStdString(fileName)).fileName().toStdString(); }

TRecoveryChoice AskRecovery(const std::string& fileName, int64_t writtenMs)
{
    // Milliseconds since the epoch, shown in local time.
    const QString when = QDateTime::fromMSecsSinceEpoch(writtenMs).toString("yyyy-MM-dd HH:mm:ss");
    QString text = "The editor ended without closing " + QString::fromStdString(fileName)
                   + ", which had unsaved changes (last made " + when
                   + ").\n\nRecover them, discard them, or keep them to decide later?";
    // Doubles each ampersand of the whole message, file name included, so "a&b.c" is passed on as
    // "a&&b.c".
    text.replace('&', "&&");
    std::unique_ptr<rt::TEDAClientMessageForm> form(
        rt::BuildMessageForm(text, rt::TMsgDlgType::mtConfirmation, rt::Buttons({rt::mbYes, rt::mbNo, rt::mbCancel})));
    form->findChild<QPushButton*>("Yes")->setText("&Recover");
    form->findChild<QPushButton*>("No")->setText("&Discard");
    form->findChild<QPushButton*>("Cancel")->setText("&Later");
    form->setWindowTitle("Recover Unsaved Changes");
    rt::CenterOnActiveMonitor(form.get());
    const int answer = form->exec();
    // Any answer other than Yes or No counts as Later, so dismissing the dialog deletes nothing.
    return answer == rt::mrYes ? TRecoveryChoice::Recover : answer == rt::mrNo ? TRecoveryChoice::Discard
                                                                               : TRecoveryChoice::Later;
}

// A new unsaved document beside the file, holding its current text with the changes made;
// false when the host makes none.
bool OpenBeside(const std::string& fileName, std::string_view currentText, const os::TJournal& journal)
{
    const TRef<IClient> client = rt::GetCurrentClient();
    if (!client)
        return false;
    const std::string name = "Recovered " + BaseName(fileName);
    TRef<IServerDocument> opened;
    client->OpenDocument(rt::VFSGetFileEditorName(fileName).c_str(), name.c_str(), opened.Slot());
    // Also null when the host returned no document, so this one check covers both failures.
    auto* document = dynamic_cast<TTextDocument*>(opened.get());
    if (!document)
        return false;
    TTextSource& source = document->Window()->Source();
    // The text goes in first, since the journal's changes are replayed on top of it.
    source.ReplaceText(currentText);
    ReplayJournal(source, journal);
    document->Window()->Journal().Flush();
    client->ShowDocument(opened.get());
    return true;
}

void Recover(TTextDocument& document, const os::TJournal& journal)
{
    const std::string& fileName = journal.Header.Path;
    TTextSource& source = document.Window()->Source();
    // A view into the source, not a copy: it is not used again once the replay below has altered
    // that source.
    const std::string_view text = source.Bytes();
    if (!os::JournalFits(journal, int64_t(text.size()))) {
        rt::ShowErrorMessage(QString::fromStdString("The unsaved changes of " + fileName
                                                    + " do not fit its text; the journal stays in " + os::RecoveryFolder() + "."));
        return;
    }
    // Sizes are compared first, so the text is hashed only when they agree: 1,201 bytes against a
    // recorded 1,200 goes straight to a document beside.
    if (int64_t(text.size()) == journal.Header.Size && os::FastHash(text) == journal.Header.Hash) {
        ReplayJournal(source, journal);
        document.Window()->Journal().Flush();  // the changes in this session's journal before the old one goes
    } else if (OpenBeside(fileName, text, journal)) {
        rt::ShowInformationMessage(QString::fromStdString(
            fileName + " was changed since the unsaved changes were made. They were made in its current text "
            "and opened as a new document, \"Recovered " + BaseName(fileName)
            + "\", beside it; the file itself is as it is on disk."));
    } else {
        rt::ShowErrorMessage(QString::fromStdString("Could not open a document for the unsaved changes of " + fileName
                                                    + "; the journal stays in " + os::RecoveryFolder() + "."));
        return;
    }
    ::unlink(journal.JournalPath.c_str());
}

} // namespace

void OfferRecovery(TTextDocument& document)
{
    const std::string fileName = document.GetFileName();
    // A name without a slash is not a path, so no journals are looked up for it.
    if (fileName.find('/') == std::string::npos)
        return;
    // With several journals, recovering one into this document changes its text, so the next
    // normally fails the hash check and opens beside, on top of the changes already recovered.
    for (const std::string& path : os::OrphanedJournals(fileName)) {
        std::string error;
        const auto journal = os::ReadJournal(path, error);
        if (!journal) {
            rt::ShowErrorMessage(QString::fromStdString("Cannot recover the unsaved changes of " + fileName + ": " + error + "."));
            // An unreadable journal is reported and kept, and the remaining ones are still
            // offered.
            continue;
        }
        switch (AskRecovery(fileName, journal->WrittenMs)) {
        case TRecoveryChoice::Recover: Recover(document, *journal); break;
        case TRecoveryChoice::Discard: ::unlink(path.c_str()); break;
        case TRecoveryChoice::Later: break;
        }
    }
}

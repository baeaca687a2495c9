/*
 * Offers to bring back new documents whose recovery journals were left behind. It reads the
 * orphaned journals, asks one question for all of them, then replays each journal's edits into a
 * text and streams that text into a newly created document. A journal file is deleted only after
 * its document was opened again or the user chose to discard it; in other cases it stays on disk.
 */
#include "NewDocumentRecovery.h"

#include "host/core/Host.h"
#include "host/core/VfsApi.h"
#include "host_runtime/InterfacedObject.h"
#include "host_runtime/VirtualFileSystemApi.h"
#include "platform/os/RecoveryJournal.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cstring>
#include <unistd.h>

namespace host {

namespace {

// A stream that reads the bytes it holds.
class TBytesStream : public rt::TImplements<rt::TInterfacedObjectNoRef, IStream> {
public:
    explicit TBytesStream(std::string Bytes) : FBytes(std::move(Bytes)) {}
    int32_t Read(void* Buffer, uint32_t Count, uint32_t* Done) override
    {
        // Reads no further than the bytes that are left. Read and Seek keep FAt at or below the
        // size, so the subtraction cannot wrap. With 10 bytes and FAt at 8, a request for 4 copies
        // 2.
        const size_t count = std::min<size_t>(Count, FBytes.size() - FAt);
        std::memcpy(Buffer, FBytes.data() + FAt, count);
        FAt += count;
        if (Done)
            *Done = uint32_t(count);
        // A short read, even one of 0 bytes at the end, still returns 0, so a caller learns of the
        // end from Done.
        return 0;
    }
    int32_t Write(const void*, uint32_t, uint32_t* Done) override
    {
        if (Done)
            *Done = 0;
        // The stream is read-only: writing and resizing return a non-zero result and leave the
        // bytes alone.
        return 1;
    }
    int32_t Seek(int64_t Move, uint32_t Origin, uint64_t* NewPosition) override
    {
        // An origin other than SeekSet or SeekCurrent counts from the end.
        const int64_t from = Origin == SeekSet ? 0 : Origin == SeekCurrent ? int64_t(FAt) : int64_t(FBytes.size());
        // The position just past the last byte is allowed. In 10 bytes, a move of -3 from the end
        // gives 7, while +1 gives 11 and is refused, with FAt and NewPosition unchanged.
        if (from + Move < 0 || from + Move > int64_t(FBytes.size()))
            return 1;
        FAt = size_t(from + Move);
        if (NewPosition)
            *NewPosition = FAt;
        return 0;
    }
    int32_t SetSize(uint64_t) override { return 1; }

private:
    std::string FBytes;
    size_t FAt = 0;
};

// The journal's text: its edits made in the empty text; none when they do not fit it.
std::optional<std::string> RecoveredText(const os::TJournal& Journal)
{
    std::string text;
    // Each edit applies to the text left by the ones before it, so they must run in journal order,
    // and one that does not fit drops the whole text instead of giving back half of it.
    for (const os::TJournalEdit& edit : Journal.Edits)
        if (!os::ApplyJournalEdit(text, edit))
            return std::nullopt;
    return text;
}

bool OpenRecovered(THost& Host, const os::TJournal& Journal)
{
    // Worked out before a document is created, so a journal that does not replay leaves no empty
    // document behind.
    const std::optional<std::string> text = RecoveredText(Journal);
    if (!text)
        return false;
    // The journal's name for it, without any folder part: the document stays a new one.
    std::string name = QFileInfo(QString::fromStdString(Journal.Header.Path)).fileName().toStdString();
    // The prefix goes in front and leaves the extension as it was: "Untitled2.txt" becomes
    // "Recovered Untitled2.txt". A name that already has it is kept, so repeated recoveries do not
    // pile up prefixes.
    if (!name.starts_with("Recovered "))
        name = "Recovered " + (name.empty() ? std::string("Untitled.txt") : name);
    std::array<char, rt::VfsResultBufferSize> kind{};
    VFSAPI_VFS_GetFileEditorName(name.c_str(), kind.data());
    const TRef<IServerDocument> document = Host.CreateDocument(kind.data(), name);
    TRef<ITextDocumentAccess> access;
    if (!document || document->QueryInterface(ITextDocumentAccess::IID, reinterpret_cast<void**>(access.Slot())) != 0
        || !access)
        return false;
    document->LoadDocument();
    TBytesStream stream(*text);
    access->LoadFromStream(&stream);
    document->SetModified(ProtocolTrue);  // the module writes its journal here, before the old one goes
    Host.ShowDocument(document.get());
    return true;
}

enum class TChoice { Recover, Discard, Later };

// Shows the list and returns one answer for all journals. The answer travels in choice, not in the
// dialog's result, since each button accepts the dialog.
TChoice Ask(const std::vector<os::TJournal>& Journals, QWidget* Parent)
{
    QDialog dialog(Parent);
    dialog.setObjectName("NewDocumentRecovery");
    dialog.setWindowTitle("Recover Unsaved Documents");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("The editor ended without closing these new documents, which were never saved:", &dialog));
    auto* list = new QListWidget(&dialog);
    list->setObjectName("Documents");
    for (const os::TJournal& journal : Journals)
        list->addItem(QString::fromStdString(journal.Header.Path) + "  (last changed "
                      + QDateTime::fromMSecsSinceEpoch(journal.WrittenMs).toString("yyyy-MM-dd HH:mm:ss") + ")");
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(&dialog);
    // Stays Later when the dialog is closed without a button, so dismissing it deletes nothing.
    TChoice choice = TChoice::Later;
    const auto add = [&](const char* text, QDialogButtonBox::ButtonRole role, TChoice chosen) {
        QPushButton* button = buttons->addButton(text, role);
        // The handler runs after add has returned, so it copies chosen; dialog and choice are
        // locals of Ask and outlast exec.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &choice, chosen] {
            choice = chosen;
            dialog.accept();
        });
        return button;
    };
    add("&Recover", QDialogButtonBox::AcceptRole, TChoice::Recover)->setDefault(true);
    add("&Discard", QDialogButtonBox::DestructiveRole, TChoice::Discard);
    add("&Later", QDialogButtonBox::RejectRole, TChoice::Later);
    layout->addWidget(buttons);
    dialog.exec();
    return choice;
}

} // namespace

void OfferNewDocumentRecovery(THost& Host, QWidget* Parent)
{
    std::vector<os::TJournal> journals;
    QStringList refused;
    // Journals that cannot be read are gathered into a single warning. They never enter the list,
    // so the loop below does not delete their files.
    for (const std::string& path : os::OrphanedJournals("")) {
        std::string error;
        if (auto journal = os::ReadJournal(path, error))
            journals.push_back(std::move(*journal));
        else
            refused += QString::fromStdString(error);
    }
    if (!refused.isEmpty())
        QMessageBox::warning(Parent, "Recover Unsaved Documents", "These journals cannot be recovered:\n" + refused.join('\n'));
    if (journals.empty())
        return;
    const TChoice choice = Ask(journals, Parent);
    for (const os::TJournal& journal : journals) {
        if (choice == TChoice::Later)
            break;
        // A failed recovery skips the unlink below, so that journal is kept, and the loop goes on
        // with the next one.
        if (choice == TChoice::Recover && !OpenRecovered(Host, journal)) {
            QMessageBox::warning(Parent, "Recover Unsaved Documents",
                                 "The changes of " + QString::fromStdString(journal.Header.Path)
                                     + " do not make a text; the journal stays in "
                                     + QString::fromStdString(os::RecoveryFolder()) + ".");
            continue;
        }
        ::unlink(journal.JournalPath.c_str());
    }
}

} // namespace host

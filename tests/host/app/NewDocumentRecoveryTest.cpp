// The host's start-up offer of never-saved documents that an ended session left journals
// for, on the real module: recovered as new unsaved documents, discarded, or kept.
#include "host/app/MainWindow.h"
#include "host/app/NewDocumentRecovery.h"
#include "platform/os/RecoveryJournal.h"
#include "tests/support/EndedSession.h"
#include "tests/support/DialogDriving.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

class NewDocumentRecovery : public ::testing::Test {
protected:
    NewDocumentRecovery()
    {
        // a data folder of its own: the journals it finds are the ones it made
        qputenv("XDG_DATA_HOME", QFile::encodeName(Folder.filePath("data")));
        EXPECT_TRUE(Host.LoadModule(NORVIK_MODULE));
    }
    ~NewDocumentRecovery() override
    {
        // The copy keeps the loop valid while each close changes the host's list.
        for (const TRef<IServerDocument>& document : std::vector(Host.Documents()))
            Host.CloseDocument(document.get());
    }

    // The journal of a never-saved document of an ended session.
    static std::string LeaveJournal(const std::string& Name, const std::string& Typed)
    {
        os::TJournalHeader header;
        header.NeverSaved = true;
        header.Path = Name;
        // The journal is marked with a session that has ended, the kind the start-up offer is for.
        header.Session = EndedSession();
        std::string records;
        // Two records are written so that replay is tested in order: the text goes in at 0, then
        // one character is deleted at 0. "#first\n" therefore comes back as "first\n" and
        // "xsecond" as "second"; a first character still present would mean the deletion was not
        // replayed.
        os::AppendInsertRecord(records, 0, Typed);
        os::AppendDeleteRecord(records, 0, 1);
        os::TJournalWriter writer;
        const std::string journal = os::NewJournalPath(header);
        EXPECT_TRUE(writer.Create(journal, header));
        EXPECT_TRUE(writer.Append(records));
        return journal;
    }
    std::string Text(IServerDocument* Document)
    {
        // The text is read by way of a file, which each call writes anew under the same name.
        const std::string copy = Folder.filePath("copy").toStdString();
        QueryRef<ITextDocumentAccess>(Document)->SaveToFile(copy.c_str());
        std::ifstream in(copy, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static bool Exists(const std::string& File) { return QFileInfo::exists(QString::fromStdString(File)); }

    QTemporaryDir Folder;
    host::THost Host;
    host::TMainWindow Window{Host};
};

TEST_F(NewDocumentRecovery, RecoversEachAsANewUnsavedDocument)
{
    const std::string first = LeaveJournal("Untitled1.txt", "#first\n"), second = LeaveJournal("Untitled2.txt", "xsecond");
    QStringList listed;
    WhenModal([&listed](QWidget* dialog) {
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->findChild<QListWidget*>("Documents");
        for (int i = 0; i < list->count(); ++i)
            listed += list->item(i)->text();
        // The answer is arranged only after the names are gathered, since it closes the dialog
        // that owns the list.
        AnswerNextBox("Recover");
    });
    host::OfferNewDocumentRecovery(Host, &Window);
    ASSERT_EQ(listed.size(), 2);
    // Only the start is compared, as the time that follows differs from run to run.
    EXPECT_TRUE(listed[0].startsWith("Untitled1.txt  (last changed ")) << listed[0].toStdString();
    ASSERT_EQ(Host.Documents().size(), 2u);
    // Keyed by name, so the order in which documents are recovered does not matter.
    std::map<std::string, std::string> recovered;
    for (const TRef<IServerDocument>& document : Host.Documents()) {
        EXPECT_NE(document->GetModified(), 0);
        recovered[document->GetFileName()] = Text(document.get());
    }
    EXPECT_EQ(recovered, (std::map<std::string, std::string>{{"Recovered Untitled1.txt", "first\n"},
                                                             {"Recovered Untitled2.txt", "second"}}));
    EXPECT_FALSE(Exists(first));
    EXPECT_FALSE(Exists(second));
    // Two old journals and two recovered documents leave exactly two files: four would mean the
    // old ones stayed, none that the recovered text had no journal of its own.
    EXPECT_EQ(QDir(QString::fromStdString(os::RecoveryFolder())).entryList(QDir::Files).size(), 2)
        << "the recovered documents' own journals, written before the old ones went";
}

TEST_F(NewDocumentRecovery, DiscardRemovesTheJournalsAndLaterKeepsThem)
{
    for (const auto& [answer, kept] : {std::pair{"Discard", false}, std::pair{"Later", true}}) {
        // Each round makes its own journal and removes whatever is left of it at the end, so
        // "Later" starts with just one. After "Discard" the file is already gone and the removal
        // does nothing.
        const std::string journal = LeaveJournal("Untitled1.txt", "#text");
        AnswerNextBox(answer);
        host::OfferNewDocumentRecovery(Host, &Window);
        EXPECT_TRUE(Host.Documents().empty()) << answer;
        EXPECT_EQ(Exists(journal), kept) << answer;
        ::unlink(journal.c_str());
    }
}

TEST_F(NewDocumentRecovery, AsksNothingWithoutJournals)
{
    // No answer is arranged here, so a dialog would keep this call from returning; coming back at
    // all is part of the check.
    host::OfferNewDocumentRecovery(Host, &Window);
    EXPECT_TRUE(Host.Documents().empty());
}

} // namespace

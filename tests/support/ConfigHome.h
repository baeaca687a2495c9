#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The per-user settings folder (XDG_CONFIG_HOME) in a temporary folder for the life of the
// object, with the maker's folder in it; the folder set before comes back afterwards.
class TConfigHome {
public:
    TConfigHome() : FSaved(qgetenv("XDG_CONFIG_HOME")), FWasSet(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FFolder.path()));
        QDir(FFolder.path()).mkpath("Corvane");
    }
    ~TConfigHome()
    {
        if (FWasSet)
            qputenv("XDG_CONFIG_HOME", FSaved);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    TConfigHome(const TConfigHome&) = delete;
    TConfigHome& operator=(const TConfigHome&) = delete;

    QString Folder() const { return FFolder.path(); }
    // A file of the maker's folder.
    QString Path(const QString& name) const { return FFolder.filePath("Corvane/" + name); }
    void WriteFile(const QString& name, const QByteArray& content) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private:
    QTemporaryDir FFolder;
    QByteArray FSaved;
    bool FWasSet;
};

// Every shipped sample against the token kinds kept beside it (<sample>.kinds, written by
// tests/languages/samples/regenerate-kinds.sh): a change of any byte's kind fails here and
// shows in the reviewed difference of the reference.
#include "tools/norvik-highlight/TextHighlighter.h"

#include "languages/dcSyntaxFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString SamplesDir() { return sourceDir() + "/tests/languages/samples"; }
QString LanguagesDir() { return sourceDir() + "/data/System/Languages"; }

// Reads raw bytes, so line breaks stay as stored and offsets match the file. A file that cannot be
// opened fails the test and yields an empty text.
std::string ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

// The language that the shipped language table associates with a file's extension.
QString LanguageOf(const QString& fileName)
{
    // Takes what follows the last dot, in lower case, so the table's keys must be in lower case to
    // match.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    bool associations = false;
    for (const QString& line : QString::fromStdString(ReadAll(LanguagesDir() + "/Languages.ini")).split('\n')) {
        // Trimming also drops the \r of a table with \r\n breaks, which would otherwise end up in
        // the language name.
        const QString entry = line.trimmed();
        if (entry.startsWith('['))
            associations = entry == "[FileAssociations]";
        else if (associations && entry.section('=', 0, 0) == extension)
            return entry.section('=', 1);
    }
    return {};
}

// Does in-process what the program does for its kinds output, with a fresh scheme and parser for
// each sample, so no state passes from one sample to the next.
std::string Kinds(const QString& language, const std::string& text)
{
    dcsyntax::TSyntaxScheme scheme;
    dcsyntax::LoadSchemeFile(scheme, (LanguagesDir() + "/" + language + ".syn").toStdString());
    dcsyntax::TSyntaxParser parser;
    parser.SetColourByKind(true);
    parser.SetSyntaxScheme(scheme);
    const std::vector<highlight::TTextLine> lines = highlight::SplitLines(text);
    // One element per byte of the text, line breaks included, because the lines' offsets into the
    // text index this array as well.
    std::vector<uint8_t> colours(text.size());
    highlight::HighlightLines(parser, text, lines, colours.data());
    return highlight::KindsText(lines, colours.data());
}

// The first line in which two texts differ, numbered from 1, with both versions.
std::string FirstDifference(const std::string& actual, const std::string& expected)
{
    const QStringList a = QString::fromStdString(actual).split('\n');
    const QStringList e = QString::fromStdString(expected).split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QString got = i < a.size() ? a[i] : "(none)";
        const QString want = i < e.size() ? e[i] : "(none)";
        if (got != want)
            return "line " + std::to_string(i + 1) + ": " + got.toStdString() + " instead of " +
                want.toStdString();
    }
    return {};
}

} // namespace

TEST(SampleKinds, EverySampleMatchesItsReference)
{
    const QStringList samples = QDir(SamplesDir()).entryList(QDir::Files, QDir::Name);
    int compared = 0;
    for (const QString& sample : samples) {
        // References and scripts lie in the same folder as the samples and are not samples
        // themselves.
        if (sample.endsWith(".kinds") || sample.endsWith(".sh"))
            continue;
        const QString language = LanguageOf(sample);
        // A sample without a language or reference ends the whole test here, while a mismatch
        // below lets the remaining samples run.
        ASSERT_FALSE(language.isEmpty()) << sample.toStdString();
        const QString reference = SamplesDir() + "/" + sample + ".kinds";
        ASSERT_TRUE(QFile::exists(reference)) << sample.toStdString() << " has no reference";
        const std::string actual = Kinds(language, ReadAll(SamplesDir() + "/" + sample));
        const std::string expected = ReadAll(reference);
        // Compares inside EXPECT_TRUE so that a failure prints only the first differing line, not
        // both texts in full.
        EXPECT_TRUE(actual == expected) << sample.toStdString() << ", "
                                    << FirstDifference(actual, expected)
                                    << "; after a deliberate change run regenerate-kinds.sh";
        ++compared;
    }
    // An empty or missing folder gives an empty list, and the loop alone would then pass without
    // comparing anything.
    EXPECT_GT(compared, 0);
}

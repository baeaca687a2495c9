// The real module loaded by the host core: the language of a document from its whole file
// name, from its "#!" first line and, for a header, from its text; Save As to another
// extension picks the language at once; the host's ToggleComment process comments lines
// with the language's comment.
#include "E2eSupport.h"

#include "host/core/DocumentPage.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include <array>

namespace {

// Each test has a settings folder of its own (ConfigHomePerTest.cpp).
class DocumentLanguage : public ModuleInHost {
protected:
    // The document's editor control, its views placed in a host page as the host shows them.
    QsciScintillaBase* Editor(IServerDocument* Document)
    {
        Pages.push_back(std::make_unique<host::TDocumentPage>(Document));
        Pages.back()->resize(800, 400);
        return Pages.back()->MainSlot()->findChild<QsciScintillaBase*>();
    }
    // The style of the byte where the text `at` begins, as the editor draws it.
    static long StyleAt(QsciScintillaBase* Editor, const std::string& Text, const std::string& At)
    {
        const std::size_t skip = At[0] == ' ' ? 1 : 0;  // a blank before the word places it
        Editor->grab();  // drawing styles the text
        return Editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(Text.find(At) + skip));
    }

    std::vector<std::unique_ptr<host::TDocumentPage>> Pages;
};

TEST_F(DocumentLanguage, FileNamesFirstLinesAndHeadersPickTheirLanguage)
{
    // A keyword of the language expected and a plain word: styled alike without it.
    const std::string make = "ifeq ($(A),b)\nall: x\nendif\n";
    const std::string cmake = "project(demo)\n";
    const struct {
        const char* Name;
        std::string Text;
        const char* Keyword;
        const char* Plain;
        bool Highlighted;
    } rows[] = {
        {"Makefile", make, "ifeq", "all", true},
        {"GNUmakefile", make, "ifeq", "all", true},
        {"makefile", make, "ifeq", "all", true},
        {"rules.mk", make, "ifeq", "all", true},
        {"CMakeLists.txt", cmake, "project", "demo", true},
        {"cmakelists.txt", cmake, "project", "demo", true},
        {"tools.cmake", cmake, "project", "demo", true},
        {"other.txt", cmake, "project", "demo", false},
        {"build", "#!/bin/sh\nif true; then x; fi\n", "then", "x;", true},
        {"build-bash", "#!/bin/bash -e\nif true; then x; fi\n", "then", "x;", true},
        {"build-zsh", "#!/usr/bin/env zsh\nif true; then x; fi\n", "then", "x;", true},
        {"build.sh", "if true; then x; fi\n", "then", "x;", true},
        {"tool", "#!/usr/bin/env python3\ndef f(): pass\n", "def", "f()", true},
        {"gui", "#!/usr/bin/wish\nproc p {} {}\n", "proc", "p {", true},
        {"report", "#!/usr/bin/perl\nsub main { my $x; }\n", "sub", "main", false},  // no Perl is shipped
        {"notes", "if true; then x; fi\n", "then", "x;", false},
        {"shape.h", "// C++\nclass Shape {\npublic:\n    bool new_one;\n};\n", "class", "Shape", true},
        {"shape2.h", "/* not a class */\nint new_count, new;\n", " new;", "new_count", false},  // C: "new" is a name
        {"Shape.hpp", "int new_count, new;\n", " new;", "new_count", true},
    };
    for (const auto& row : rows) {
        const TRef<IServerDocument> document = Host.OpenDocument("Text", WriteFile(row.Name, row.Text));
        ASSERT_TRUE(document) << row.Name;
        QsciScintillaBase* editor = Editor(document.get());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(StyleAt(editor, row.Text, row.Keyword) != StyleAt(editor, row.Text, row.Plain), row.Highlighted)
            << row.Name << ": " << row.Keyword;
    }
}

TEST_F(DocumentLanguage, SaveAsToAnotherExtensionPicksTheLanguageAtOnce)
{
    const std::string text = "def f(): pass\n";
    const TRef<IServerDocument> document = Host.OpenDocument("Text", WriteFile("notes.txt", text));
    QsciScintillaBase* editor = Editor(document.get());
    EXPECT_EQ(StyleAt(editor, text, "def"), StyleAt(editor, text, "f()"));

    const std::string renamed = Folder.filePath("notes.py").toStdString();
    document->SetFileName(renamed.c_str());
    ASSERT_NE(document->SaveDocument(renamed.c_str()), 0);
    EXPECT_NE(StyleAt(editor, text, "def"), StyleAt(editor, text, "f()")) << "Python, without a reload";

    const std::string back = Folder.filePath("notes.txt").toStdString();
    document->SetFileName(back.c_str());
    ASSERT_NE(document->SaveDocument(back.c_str()), 0);
    EXPECT_EQ(StyleAt(editor, text, "def"), StyleAt(editor, text, "f()"));
}

TEST_F(DocumentLanguage, ToggleCommentUsesTheLanguagesCommentAndASecondToggleGivesTheBytesBack)
{
    const struct {
        const char* Name;
        std::string Text;
        bool WholeText;  // else the caret's line, the second
        std::string Toggled;
    } rows[] = {
        {"count.c", "int a;\r\n  int b;\r\n", true, "// int a;\r\n//   int b;\r\n"},
        {"count.c", "int a;\n    int b;\nint c;", false, "int a;\n    // int b;\nint c;"},
        {"Makefile", "all: x\n\tcc x.c\n", true, "# all: x\n# \tcc x.c\n"},
        {"CMakeLists.txt", "project(x)\n", true, "# project(x)\n"},
        {"run.sh", "echo a\n\necho b\n", true, "# echo a\n\n# echo b\n"},
        {"tool.py", "x = 1\n", true, "# x = 1\n"},
        {"page.html", "<p>\n</p>\n", true, "<!-- <p> -->\n<!-- </p> -->\n"},
        {"design.vhd", "end;\n", true, "-- end;\n"},
        {"plain.txt", "a\nb\n", true, "a\nb\n"},  // no language, no comment
    };
    for (const auto& row : rows) {
        const std::string path = WriteFile(row.Name, row.Text);
        const TRef<IServerDocument> document = Host.OpenDocument("Text", path);
        ASSERT_TRUE(document) << row.Name;
        const TRef<IServerDocumentView> view = host::MainViewOf(document.get());
        char parameters[256] = "NewLineNumber=1";
        Host.RunProcess(row.WholeText ? "TextEdit:SelectAll" : "TextEdit:GotoLineFromParams", parameters,
                        sizeof parameters, view.get());
        parameters[0] = '\0';
        EXPECT_NE(Host.RunProcess("TextEdit:ToggleComment", parameters, sizeof parameters, view.get()), 0);
        document->SaveDocument(path.c_str());
        EXPECT_EQ(FileBytes(path), row.Toggled) << row.Name;
        Host.RunProcess("TextEdit:ToggleComment", parameters, sizeof parameters, view.get());
        document->SaveDocument(path.c_str());
        EXPECT_EQ(FileBytes(path), row.Text) << row.Name << ": toggled back";
        QueryRef<ITextEditorCommands>(document)->Undo(nullptr, 0);
        document->SaveDocument(path.c_str());
        EXPECT_EQ(FileBytes(path), row.Toggled) << row.Name << ": one undo step";
        Host.CloseDocument(document.get());
    }
}

} // namespace

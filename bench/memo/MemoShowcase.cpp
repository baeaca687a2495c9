// Draws a view with the shipped C scheme, line numbers, a bookmark, the four mark styles
// on four lines (each in a font style of its own: bold, italic, underlined, struck out) and a
// column selection, and saves it: memo_showcase picture.png
#include "languages/dcSyntaxFile.h"
#include "languages/dcSyntaxParser.h"
#include "platform/memo/DCMemo.h"

#include <QApplication>

// Builds the parser, source and view, fills them, and exits with 0 only when the picture was
// saved. There is no exec() call, so queued events run only at the two processEvents() calls.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const std::string data = std::string(NORVIK_SOURCE_DIR) + "/data/System/";
    dcsyntax::TSyntaxScheme scheme;
    dcsyntax::LoadSchemeFile(scheme, data + "Languages/C.syn");
    dcsyntax::TSyntaxParser parser;
    parser.SetSyntaxScheme(scheme);
    graphics::TFont font;
    font.Name = "DejaVu Sans Mono";
    font.SetSize(10);
    parser.SetDefaultFont(font);
    parser.SetDefaultBackColor(graphics::RGB(255, 255, 232));

    // The source is handed the parser's address and the view the source's. Declared in this order,
    // they are destroyed in reverse: view, source, parser, so neither pointer outlives its target.
    memo::TMemoSource source;
    memo::TDCMemo view;
    view.SetMemoSource(&source);
    source.SetSyntaxParser(&parser);
    view.SetFont(font);
    view.SetColor(graphics::RGB(255, 255, 232));
    view.SetSelColor(graphics::clBlack);
    view.SetSelBackColor(graphics::clYellow);
    // This replaces the whole option set instead of adding to view.Options(), so an option not
    // listed here is off.
    view.SetOptions(memo::moDrawGutter | memo::moLineNumbers | memo::moLineNumbersOnGutter | memo::moColorSyntax);
    struct TMark {
        const char* Name;
        const char* Picture;
        graphics::TColor Fore, Back;
        graphics::TFontStyles FontStyle;
        int32_t Line;
    };
    // Lines count from 0 in the text loaded below: 5 is the main line, 8 the for, 10 the if and 12
    // the return. Changing that text moves what the marks fall on.
    const TMark marks[] = {
        {"BreakPoint", "TextBreakpoint.bmp", graphics::clWindow, graphics::RGB(255, 0, 0), graphics::fsBold, 5},
        {"ExecutionPoint", "TextExecution.bmp", graphics::clWindow, graphics::RGB(0, 0, 255), graphics::fsItalic, 8},
        {"Error line", "TextError.bmp", graphics::clWindow, graphics::RGB(128, 0, 0), graphics::fsUnderline, 10},
        {"Disabled breakpoint", "TextDisabledBreakpoint.bmp", graphics::RGB(255, 0, 0), graphics::RGB(0, 255, 0), graphics::fsStrikeOut, 12},
    };
    source.LoadFromBytes(
        "/* A small C file: https://example.org/memo */\r\n"
        "#include <stdio.h>\r\n"
        "\r\n"
        "static int count = 0x1F;\r\n"
        "\r\n"
        "int main(int argc, char *argv[])\r\n"
        "{\r\n"
        "    const char *name = \"world\";\r\n"
        "    for (int i = 0; i < argc; i++)\r\n"
        "        count += i * 2;\r\n"
        "    if (count > 100)\r\n"
        "        printf(\"hello, %s\\n\", name);  // greet\r\n"
        "    return count - 1.5e3;\r\n"
        "}\r\n");
    for (const TMark& mark : marks) {
        // A name the view already knows keeps its index and only gets the picture loaded; a new
        // name is added.
        int32_t image = view.IndexOfGutterImage(mark.Name);
        if (image < 0)
            image = view.AddGutterImage(mark.Name, data + "Buttons/" + mark.Picture);
        else
            view.LoadGutterPicture(image, data + "Buttons/" + mark.Picture);
        const int32_t style = view.SetTextStyle({mark.Name, mark.Fore, mark.Back, mark.FontStyle, false, false});
        // Line images are a 16-bit mask, one bit per image index, so index 2 adds 0x4. The index
        // must stay below 16, or the cast drops the bit. The OR keeps images already on the line.
        source.SetLineImages(mark.Line, source.LineImages(mark.Line) | uint16_t(1u << image));
        // Line styles are one above the style index, since 0 means no style: index 0 is stored as
        // 1.
        source.SetLineStyle(mark.Line, style + 1);
    }
    view.resize(640, 330);
    view.show();
    QApplication::processEvents();
    view.SetBookmark(3, {0, 3});
    source.SetSelection({4, 7}, {14, 9}, true);
    QApplication::processEvents();
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("memo_showcase.png");
    return view.grab().save(file) ? 0 : 1;
}

#include "MemoTestSupport.h"

#include <QCoreApplication>

using namespace memo;
using memo_test::MemoFixture;
using memo_test::TTinyParser;

namespace {

class MemoHighlight : public MemoFixture {
protected:
    void SetUp() override
    {
        MemoFixture::SetUp();
        Source.SetSyntaxParser(&Parser);
    }
    void TearDown() override
    {
        Source.SetSyntaxParser(nullptr);
        MemoFixture::TearDown();
    }
    std::vector<uint32_t> States()
    {
        std::vector<uint32_t> states;
        for (int32_t line = 0; line < Source.LineCount(); ++line)
            states.push_back(Source.LineState(line));
        return states;
    }
    void Insert(TPoint at, const std::string& text)
    {
        Source.SetCaretPos(at);
        Source.InsertText(text);
    }

    TTinyParser Parser;
};

TEST_F(MemoHighlight, StatesFollowAMultiLineCommentOpenedAndClosed)
{
    Load("int a;\r\nint b;\r\nint c;\r\nint d;\r\nint e;");
    EXPECT_EQ(States(), (std::vector<uint32_t>{0, 0, 0, 0, 0}));
    Insert({0, 1}, "/*");
    EXPECT_EQ(States(), (std::vector<uint32_t>{0, 1, 1, 1, 1}));
    EXPECT_EQ(Source.StyleIdAt(3, 0), TTinyParser::Comment);
    Insert({6, 3}, "*/");
    EXPECT_EQ(States(), (std::vector<uint32_t>{0, 1, 1, 0, 0}));
    EXPECT_EQ(Source.StyleIdAt(4, 0), TTinyParser::Keyword);
    EXPECT_EQ(Source.StyleIdAt(2, 0), TTinyParser::Comment);
    Source.Undo();
    EXPECT_EQ(States(), (std::vector<uint32_t>{0, 1, 1, 1, 1}));
    Source.Undo();
    EXPECT_EQ(States(), (std::vector<uint32_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Source.StyleIdAt(2, 0), TTinyParser::Keyword);
}

TEST_F(MemoHighlight, ChangesTheEngineMakesOfItsOwnAreFollowedAsTheSourcesAre)
{
    Load("int a;\r\n/* open\r\nb\r\nc */\r\nint d;");
    EXPECT_EQ(States(), (std::vector<uint32_t>{0, 1, 1, 0, 0}));
    // Straight on the view's engine, as its own typing, an input method or a drop changes the text.
    QsciScintillaBase* engine = View->Editor();
    engine->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0ul, "/*\r\nx\r\n");
    QCoreApplication::processEvents();
    EXPECT_EQ(States(), (std::vector<uint32_t>{1, 1, 1, 1, 1, 0, 0}));
    engine->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0ul, 7l);
    EXPECT_EQ(States(), (std::vector<uint32_t>{0, 1, 1, 0, 0}));
    EXPECT_EQ(Source.StyleIdAt(4, 0), TTinyParser::Keyword);
}

TEST_F(MemoHighlight, AnEmptyLastLineCarriesTheState)
{
    Load("/* open\r\n");
    EXPECT_EQ(States(), (std::vector<uint32_t>{1, 1}));
    Insert({7, 0}, " */");
    EXPECT_EQ(States(), (std::vector<uint32_t>{0, 0}));
}

TEST_F(MemoHighlight, AnEditThatKeepsTheStateParsesOneLine)
{
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "int v" + std::to_string(i) + "; # a\r\n";
    Load(text);
    Source.LineState(40);
    Parser.Parsed.clear();
    Insert({0, 10}, "x");
    Source.LineState(40);
    EXPECT_EQ(Parser.Parsed, (std::map<int32_t, int>{{10, 1}}));
    Parser.Parsed.clear();
    Insert({0, 10}, "/*");
    Source.LineState(12);
    EXPECT_EQ(Parser.Parsed.size(), 3u);  // lines 10 to 12 only: nothing past what was asked
    EXPECT_EQ(Parser.Parsed.begin()->first, 10);
    EXPECT_EQ(Source.LineState(40), 1u);
}

// Lines added and removed in turn far apart and close together, and undone: after each
// edit the states are those of the same text parsed anew.
TEST_F(MemoHighlight, StatesMoveWithTheirLinesThroughEditsAnywhere)
{
    auto statesParsedAnew = [](const std::string& text) {
        TTinyParser parser;
        TMemoSource source;
        source.SetSyntaxParser(&parser);
        source.LoadFromBytes(text);
        std::vector<uint32_t> states;
        for (int32_t line = 0; line < source.LineCount(); ++line)
            states.push_back(source.LineState(line));
        source.SetSyntaxParser(nullptr);
        return states;
    };
    struct TEdit {
        TPoint From, To;  // the text between them goes
        std::string Text;
    };
    const TEdit edits[] = {
        {{0, 150}, {0, 150}, "int x;\r\nint y;\r\n"},  // lines added behind the middle
        {{0, 2}, {0, 2}, "/* a\r\n"},                   // near the top, opening a comment
        {{0, 100}, {0, 104}, ""},                         // lines removed in the middle
        {{0, 3}, {0, 3}, "*/\r\n"},                     // closing it again near the top
        {{0, 190}, {0, 190}, "\r\n\r\n/*\r\n"},     // lines added near the end
        {{4, 40}, {0, 41}, ""},                           // two lines joined
        {{0, 0}, {0, 0}, "\r\n"},                       // a line added at the top
    };
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += i % 7 == 3 ? "int a; /* opens\r\n" : i % 7 == 5 ? "closes */\r\n" : "int b;\r\n";
    Load(text);
    States();
    for (const TEdit& edit : edits) {
        Source.SetSelection(edit.From, edit.To);
        if (edit.Text.empty())
            Source.DeleteSelection();
        else
            Source.InsertText(edit.Text);
        EXPECT_EQ(States(), statesParsedAnew(Text())) << edit.From.Y << " " << edit.Text;
    }
    for (size_t undo = 0; undo < std::size(edits); ++undo) {
        Source.Undo();
        EXPECT_EQ(States(), statesParsedAnew(Text())) << undo;
    }
    EXPECT_EQ(Text(), text);
}

TEST_F(MemoHighlight, ListenerCallsParseAgainFromTheFirstLine)
{
    Load("a\r\nb\r\nc");
    Source.LineState(2);
    Parser.Parsed.clear();
    Parser.StylesChanged();
    Source.LineState(2);
    EXPECT_EQ(Parser.Parsed, (std::map<int32_t, int>{{0, 1}, {1, 1}, {2, 1}}));
}

TEST_F(MemoHighlight, WebAddressesGetTheUrlStyle)
{
    Load("see https://example.org/x, or www.a.b. end");
    EXPECT_EQ(Source.StyleIdAt(0, 0), TTinyParser::Text);
    EXPECT_EQ(Source.StyleIdAt(0, 4), TMemoSource::UrlStyle);
    EXPECT_EQ(Source.StyleIdAt(0, 24), TMemoSource::UrlStyle);
    EXPECT_EQ(Source.StyleIdAt(0, 25), TTinyParser::Text);  // the comma ends it
    EXPECT_EQ(Source.StyleIdAt(0, 30), TMemoSource::UrlStyle);
    EXPECT_EQ(Source.StyleIdAt(0, 36), TMemoSource::UrlStyle);
    EXPECT_EQ(Source.StyleIdAt(0, 37), TTinyParser::Text);  // so does a final dot
}

TEST_F(MemoHighlight, LineBreaksAndAddressesAreFoundAtEveryOffset)
{
    // lines are scanned sixteen bytes at a time: a break, addresses and a tab at each offset
    for (const std::string lineBreak : {"\n", "\r", "\r\n"})
        for (int32_t k = 0; k < 40; ++k) {
            Load(std::string(size_t(k), ' ') + "WwW.a.b Http://c.d" + lineBreak + "int" + lineBreak +
                 std::string(size_t(k), '\t') + "int x" + lineBreak + "int");
            ASSERT_EQ(Source.LineCount(), 4);
            EXPECT_EQ(Source.StyleIdAt(0, k), TMemoSource::UrlStyle) << k;
            EXPECT_EQ(Source.StyleIdAt(0, k + 7), TTinyParser::Text) << k;
            EXPECT_EQ(Source.StyleIdAt(0, k + 8), TMemoSource::UrlStyle) << k;
            EXPECT_EQ(Source.StyleIdAt(1, 0), TTinyParser::Keyword) << k;
            EXPECT_EQ(Source.StyleIdAt(2, k), TTinyParser::Keyword) << k;
            EXPECT_EQ(Source.StyleIdAt(2, k + 3), TTinyParser::Text) << k;
            EXPECT_EQ(Source.StyleIdAt(3, 2), TTinyParser::Keyword) << k;
        }
}

TEST_F(MemoHighlight, TheParserIsToldWhichLinesHoldANul)
{
    // the line scan looks for NULs sixteen bytes at a time and then byte by byte: one at
    // each offset of the first and the last line
    class TNulWitness : public TTinyParser {
    public:
        uint32_t ParseLineToSlots(const char* text, int32_t length, uint32_t state,
                                  const std::array<uint8_t, 256>& slotOf, uint8_t* cells, uint8_t* ids,
                                  bool mayHoldNul) override
        {
            Told[LinePos()] = mayHoldNul;
            return TTinyParser::ParseLineToSlots(text, length, state, slotOf, cells, ids, mayHoldNul);
        }
        std::map<int32_t, bool> Told;
    } witness;
    Source.SetSyntaxParser(&witness);
    for (int32_t k = 0; k < 40; ++k) {
        witness.Told.clear();
        Load(std::string(size_t(k), 'a') + '\0' + "b\r\n" + std::string(size_t(k), 'c') + "\n" +
             std::string(size_t(k), 'd') + '\0');
        Source.LineState(2);
        ASSERT_EQ(witness.Told.size(), 3u) << k;
        EXPECT_TRUE(witness.Told[0]) << k;
        EXPECT_FALSE(witness.Told[1]) << k;
        EXPECT_TRUE(witness.Told[2]) << k;
    }
    Source.SetSyntaxParser(&Parser);
}

TEST_F(MemoHighlight, StyleIdentifiersAvoidScintillasOwnStyles)
{
    for (int id = 0; id < 256; ++id) {
        const int slot = Source.SlotOfStyle(id);
        EXPECT_FALSE(slot >= QsciScintillaBase::STYLE_DEFAULT && slot <= QsciScintillaBase::STYLE_LASTPREDEFINED) << id;
    }
    // alike looks share a slot, different looks do not
    EXPECT_EQ(Source.SlotOfStyle(TTinyParser::Text), Source.SlotOfStyle(200));
    EXPECT_NE(Source.SlotOfStyle(TTinyParser::Comment), Source.SlotOfStyle(TTinyParser::Keyword));
}

TEST_F(MemoHighlight, DestroyingTheParserDetachesIt)
{
    auto parser = std::make_unique<TTinyParser>();
    Source.SetSyntaxParser(parser.get());
    Load("/* x");
    EXPECT_EQ(Source.LineState(0), 1u);
    parser.reset();
    EXPECT_EQ(Source.SyntaxParser(), nullptr);
    Source.InsertText("y");
    EXPECT_EQ(Source.LineState(0), 0u);
}

} // namespace

TEST_F(MemoHighlight, ALongRunStylesAsLineByLine)
{
    // blocks of ten lines: a comment opened on the first, closed on the last, a keyword
    // after it; megabytes of them go through the pieces of a long run
    std::string text;
    while (text.size() < (3u << 20)) {
        text += "int a; /* opens\r\n";
        for (int i = 0; i < 8; ++i)
            text += "inside the comment\r\n";
        text += "closes */ int b;\r\n";
    }
    Load(text);
    const int32_t last = Source.LineCount() - 1;
    Source.SetLineStyle(last - 5, 1);  // a line style within the run
    Source.LineState(last);
    for (int32_t line = 0; line < last; ++line) {
        const int32_t inBlock = line % 10;
        ASSERT_EQ(Source.LineState(line), inBlock == 9 ? 0u : 1u) << line;
        if (line == last - 5)
            continue;
        ASSERT_EQ(Source.StyleIdAt(line, 0), inBlock == 0 ? TTinyParser::Keyword : TTinyParser::Comment) << line;
        if (inBlock == 9) {
            ASSERT_EQ(Source.StyleIdAt(line, 10), TTinyParser::Keyword) << line;
        }
    }
    EXPECT_EQ(Source.StyleIdAt(last - 5, 0), -1);
}

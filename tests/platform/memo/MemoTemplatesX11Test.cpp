// The code template list on a real X display: it opens at the caret of a view that is
// shown, and not for one whose caret lies on no screen.
#include "MemoTestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace memo;
using memo_test::MemoFixture;

namespace {

using Sci = QsciScintillaBase;

class MemoTemplatesOnX : public MemoFixture {
protected:
    bool ListShown() const { return View->Editor()->SendScintilla(Sci::SCI_AUTOCACTIVE) != 0; }
};

TEST_F(MemoTemplatesOnX, TheListOpensOnlyWithTheCaretOnAScreen)
{
    TMemoCodeTemplates templates;
    templates.Add({"forb", "for block", {"for |"}});
    Source.CodeTemplates() = templates;
    Load("int a;\n");
    View->move(0, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(View.get()));
    View->ExpandCodeTemplate();
    EXPECT_TRUE(ListShown()) << "shown at the caret";
    View->Editor()->SendScintilla(Sci::SCI_AUTOCCANCEL);

    const QRect screens = QGuiApplication::primaryScreen()->virtualGeometry();
    View->move(screens.right() + 4000, screens.bottom() + 4000);
    QCoreApplication::processEvents();
    View->ExpandCodeTemplate();
    EXPECT_FALSE(ListShown()) << "the caret is on no screen";
}

} // namespace

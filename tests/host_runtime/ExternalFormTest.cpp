#include "host_runtime/ServerFramework.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

namespace {

// A host window that holds embedded forms; its lifetime is the test's.
class THolder : public rt::TImplements<rt::TInterfacedObjectNoRef, IExternalFormHolder> {
public:
    THolder() { Window.resize(400, 300); }
    uintptr_t GetParentWindowHandle() override { return uintptr_t(Window.winId()); }
    QWidget Window;
};

// A form holding a line edit, attached to a holder whose window is shown and active.
struct TAttachedForm {
    TAttachedForm()
    {
        Holder.Window.show();
        QApplication::setActiveWindow(&Holder.Window);
        Form->SetHolder(&Holder);
        Form->Attach();
    }
    THolder Holder;
    QPointer<QWidget> Widget = new QWidget;
    QLineEdit* Edit = new QLineEdit(Widget);
    const TRef<IExternalForm> Form{new rt::TExternalForm(Widget)};
};

TEST(ExternalForm, CaptionIsTheOneAtConstruction)
{
    auto* widget = new QWidget;
    widget->setWindowTitle("Text");
    const TRef<IExternalForm> form(new rt::TExternalForm(widget));
    widget->setWindowTitle("Changed");
    EXPECT_STREQ(form->GetCaption(), "Text");
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(ExternalForm, FormDiesWithTheObject)
{
    QPointer<QWidget> widget = new QWidget;
    TRef<IExternalForm> form(new rt::TExternalForm(widget));
    form = nullptr;
    EXPECT_TRUE(widget.isNull());
}

TEST(ExternalForm, WindowHandleIsZeroUntilTheFormHasANativeWindowAndIsNotCreated)
{
    QPointer<QWidget> widget = new QWidget;
    const TRef<IExternalForm> form(new rt::TExternalForm(widget));
    EXPECT_EQ(form->GetWindowHandle(), 0u);
    EXPECT_FALSE(widget->testAttribute(Qt::WA_WState_Created));
    const WId id = widget->winId();
    EXPECT_EQ(form->GetWindowHandle(), uintptr_t(id));
}

TEST(ExternalForm, AttachPlacesTheFormIntoTheHoldersWindowKeepingItsPlace)
{
    THolder holder;
    QPointer<QWidget> widget = new QWidget;
    const TRef<IExternalForm> form(new rt::TExternalForm(widget));
    form->SetBounds(10, 20, 200, 100);
    form->SetHolder(&holder);
    form->Attach();
    EXPECT_EQ(widget->parentWidget(), &holder.Window);
    EXPECT_TRUE(widget->isVisibleTo(&holder.Window));
    int32_t left, top, width, height;
    form->GetBounds(&left, &top, &width, &height);
    EXPECT_EQ(QRect(left, top, width, height), QRect(10, 20, 200, 100));

    form->SetBounds(1, 2, 30, 40);
    EXPECT_EQ(widget->geometry(), QRect(1, 2, 30, 40));
    form->Hide();
    EXPECT_FALSE(widget->isVisibleTo(&holder.Window));
    form->Show();
    EXPECT_TRUE(widget->isVisibleTo(&holder.Window));

    // Taking the holder away detaches the form at once.
    form->SetHolder(nullptr);
    EXPECT_EQ(widget->parentWidget(), nullptr);
    EXPECT_FALSE(widget->isVisible());
}

TEST(ExternalForm, AttachWithoutHolderHidesTheForm)
{
    QPointer<QWidget> widget = new QWidget;
    const TRef<IExternalForm> form(new rt::TExternalForm(widget));
    form->Show();
    form->Attach();
    EXPECT_FALSE(widget->isVisible());
    EXPECT_EQ(widget->parentWidget(), nullptr);
}

TEST(ExternalForm, HolderOutlivingTheFormIsForgottenWithoutARelease)
{
    // A counted holder: the view drops it at its death without calling into it.
    class TCountedHolder : public rt::TImplements<rt::TInterfacedObject, IExternalFormHolder> {
    public:
        uintptr_t GetParentWindowHandle() override { return 0; }
    };
    const TRef<TCountedHolder> holder(new TCountedHolder);
    {
        const TRef<IExternalForm> form(new rt::TExternalForm(new QWidget));
        form->SetHolder(holder.get());
        EXPECT_EQ(holder->RefCount(), 2);
    }
    EXPECT_EQ(holder->RefCount(), 2);
    holder->Release(); // the reference the view forgot
}

TEST(ExternalForm, SetFocusOnlyWhenTheFormIsVisibleAndEnabled)
{
    TAttachedForm attached;
    const TRef<IExternalForm>& form = attached.Form;
    QWidget* widget = attached.Widget;
    QLineEdit* edit = attached.Edit;
    widget->setFocusProxy(edit);

    form->Hide();
    form->SetFocus();
    EXPECT_FALSE(edit->hasFocus());
    form->Show();
    widget->setEnabled(false);
    form->SetFocus();
    EXPECT_FALSE(edit->hasFocus());
    widget->setEnabled(true);
    form->SetFocus();
    EXPECT_TRUE(edit->hasFocus());
    form->SetHolder(nullptr);
}

// The holder's window remembers the widget to give the focus back to when it is active
// again (a dialog has it meanwhile): detaching the form takes that memory away with it, so
// that the window never points into a form that is deleted later.
TEST(ExternalForm, DetachingLeavesTheHoldersWindowNoFocusWidgetInTheForm)
{
    TAttachedForm attached;
    const THolder& holder = attached.Holder;
    QLineEdit* edit = attached.Edit;
    edit->setFocus();
    ASSERT_EQ(holder.Window.focusWidget(), edit);

    QWidget dialog;
    auto* answer = new QLineEdit(&dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    answer->setFocus();
    ASSERT_EQ(holder.Window.focusWidget(), edit);  // to be focused again later

    attached.Form->SetHolder(nullptr);
    EXPECT_EQ(holder.Window.focusWidget(), nullptr);
}

TEST(ExternalForm, WithoutAFormEveryOperationIsHarmless)
{
    const TRef<IExternalForm> form(new rt::TExternalForm(nullptr));
    EXPECT_STREQ(form->GetCaption(), "");
    form->Attach();
    form->Detach();
    form->Show();
    form->Hide();
    form->SetFocus();
    form->SetBounds(1, 2, 3, 4);
    int32_t left = 9, top = 9, width = 9, height = 9;
    form->GetBounds(&left, &top, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(form->GetWindowHandle(), 0u);
}

TEST(ExternalForm, FormDeletedByItsParentLeavesNoDanglingPointer)
{
    auto* parent = new QWidget;
    QPointer<QWidget> widget = new QWidget(parent);
    const TRef<IExternalForm> form(new rt::TExternalForm(widget));
    delete parent;
    EXPECT_TRUE(widget.isNull());
    form->Show(); // nothing to show
}

} // namespace

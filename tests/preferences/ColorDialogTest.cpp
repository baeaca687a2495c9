/*
 * Tests the colour dialog that the host runs on the program's behalf. The fixture installs a
 * scripted host as the current client; RunColorDialog sends it a request as text, and the host
 * overwrites the same buffer with its answer. The tests look at the recorded request, at how
 * answers change the colour, and at what happens when no host is there.
 */
#include "host_runtime/HostProcesses.h"

#include "host_runtime/ServerFramework.h"
#include "tests/host_runtime/ProtocolFixtures.h"
#include "tests/support/DialogDriving.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

// A host whose common dialog answers with a scripted parameter text, or refuses to run.
class TColourDialogHost : public rt::TImplements<fixtures::TRecordingClient, IClientProcessRunner> {
public:
    // No value makes RunProcess return 0, as a host does that cannot run the dialog.
    std::optional<std::string> Reply;
    std::string Name, Request;
    int32_t Size = 0;
    // Starts as a non-null dummy, so that finding nullptr afterwards proves that the call passed
    // it. It is never dereferenced.
    IUnknown* Context = reinterpret_cast<IUnknown*>(1);

    int32_t RunProcess(const char* name, char* parameters, int32_t size, IUnknown* context) override
    {
        Name = name;
        Request = parameters;
        Size = size;
        Context = context;
        // A reply as long as the buffer is refused too, because its closing NUL would not fit.
        if (!Reply || int32_t(Reply->size()) >= size)
            return 0;
        std::memcpy(parameters, Reply->c_str(), Reply->size() + 1);
        return 1;
    }
    int32_t Reserved3() override { return 0; }
};

// Runs the colour dialog and answers whether it told the user that the answer was lost.
bool RunColorDialogShowsMessage(graphics::TColor& colour, bool& chosen)
{
    bool shown = false;
    // Set up before the call, because a modal message would hold up RunColorDialog until something
    // closes it.
    WhenModal([&](QWidget* box) {
        if (!box)
            return;
        shown = true;
        box->close();
    });
    chosen = rt::RunColorDialog(colour);
    // Lets pending events run while shown, which the callback refers to, still exists.
    QCoreApplication::processEvents();
    return shown;
}

// The destructor's body runs before FHost is released, so the current client is unset while the
// host is still alive.
class ColourDialog : public ::testing::Test {
protected:
    ColourDialog() : FHost(new TColourDialogHost) { rt::SetCurrentClient(FHost.get()); }
    ~ColourDialog() override { rt::SetCurrentClient(nullptr); }

    TRef<TColourDialogHost> FHost;
};

} // namespace

TEST_F(ColourDialog, RequestCarriesTheColourAsUnsignedDecimal)
{
    // Red is the low byte: 232 * 65536 + 255 * 256 + 255 = 15269887. The system colour further
    // down is 0x80000008, which would come out negative if it were written as a signed number.
    graphics::TColor colour = graphics::RGB(255, 255, 232);
    FHost->Reply = "Result=TRUE|Color=255";
    EXPECT_TRUE(rt::RunColorDialog(colour));
    EXPECT_EQ(FHost->Name, "CLient:RunCommonDialog");
    EXPECT_EQ(FHost->Request, "Dialog = Color | Color = 15269887");
    EXPECT_GE(FHost->Size, 4048);
    EXPECT_EQ(FHost->Context, nullptr);
    EXPECT_EQ(colour, graphics::clRed);

    colour = graphics::clWindowText;
    rt::RunColorDialog(colour);
    EXPECT_EQ(FHost->Request, "Dialog = Color | Color = 2147483656");
}

TEST_F(ColourDialog, OnlyAConfirmedAnswerWithAColourChangesIt)
{
    // 65280 is 0xFF00, pure green. 4294967295 and -1 give the same 32 bits. Order, blanks and the
    // case of "true" do not matter, but "1" is no confirmation. A confirmed answer without a Color
    // entry brings the message, while an unreadable or empty Color leaves the colour alone
    // silently.
    const struct {
        std::optional<std::string> Reply;
        bool Chosen;
        graphics::TColor Colour;
        bool Lost; // the user is told that the answer could not be passed back
    } cases[] = {
        {"Result=TRUE|Color=65280", true, graphics::clLime, false},
        {"Color = 4294967295 | Result = true ", true, 0xFFFFFFFFu, false},
        {"Result=TRUE|Color=-1", true, 0xFFFFFFFFu, false},
        {"Result=FALSE|Color=255", false, graphics::clNavy, false},
        {"Result=1|Color=255", false, graphics::clNavy, false},
        {"Result=TRUE", false, graphics::clNavy, true},
        {"Result=TRUE|Color=red", false, graphics::clNavy, false},
        {"Result=TRUE|Color=", false, graphics::clNavy, false},
        {std::nullopt, false, graphics::clNavy, true}, // the host does not run the dialog
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reply.value_or("none"));
        FHost->Reply = c.Reply;
        graphics::TColor colour = graphics::clNavy;
        bool chosen = false;
        EXPECT_EQ(RunColorDialogShowsMessage(colour, chosen), c.Lost);
        EXPECT_EQ(chosen, c.Chosen);
        EXPECT_EQ(colour, c.Colour);
    }
}

TEST_F(ColourDialog, WithoutAHostTheColourStays)
{
    rt::SetCurrentClient(nullptr);
    graphics::TColor colour = graphics::clNavy;
    // Starts as true, so that the false below has to come from the dialog.
    bool chosen = true;
    EXPECT_FALSE(RunColorDialogShowsMessage(colour, chosen));
    EXPECT_FALSE(chosen);
    EXPECT_EQ(colour, graphics::clNavy);
}

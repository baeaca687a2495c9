#include "preferences/PreferencesStorage.h"

#include "host_runtime/ServerFramework.h"
#include "tests/host_runtime/ProtocolFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

// A host whose common dialog answers with a scripted parameter text, or refuses to run.
class TColourDialogHost : public rt::TImplements<fixtures::TRecordingClient, IClientProcessRunner> {
public:
    std::optional<std::string> Reply;
    std::string Name, Request;
    int32_t Size = 0;
    IUnknown* Context = reinterpret_cast<IUnknown*>(1);

    int32_t RunProcess(const char* name, char* parameters, int32_t size, IUnknown* context) override
    {
        Name = name;
        Request = parameters;
        Size = size;
        Context = context;
        if (!Reply || int32_t(Reply->size()) >= size)
            return 0;
        std::memcpy(parameters, Reply->c_str(), Reply->size() + 1);
        return 1;
    }
    int32_t Reserved3() override { return 0; }
};

class ColourDialog : public ::testing::Test {
protected:
    ColourDialog() : FHost(new TColourDialogHost) { rt::SetCurrentClient(FHost.get()); }
    ~ColourDialog() override { rt::SetCurrentClient(nullptr); }

    TRef<TColourDialogHost> FHost;
};

} // namespace

TEST_F(ColourDialog, RequestCarriesTheColourAsUnsignedDecimal)
{
    graphics::TColor colour = graphics::RGB(255, 255, 232);
    FHost->Reply = "Result=TRUE|Color=255";
    EXPECT_TRUE(preferences::RunColorDialog(colour));
    EXPECT_EQ(FHost->Name, "CLient:RunCommonDialog");
    EXPECT_EQ(FHost->Request, "Dialog = Color | Color = 15269887");
    EXPECT_EQ(FHost->Size, 4048);
    EXPECT_EQ(FHost->Context, nullptr);
    EXPECT_EQ(colour, graphics::clRed);

    colour = graphics::clWindowText;
    preferences::RunColorDialog(colour);
    EXPECT_EQ(FHost->Request, "Dialog = Color | Color = 2147483656");
}

TEST_F(ColourDialog, OnlyAConfirmedAnswerWithAColourChangesIt)
{
    const struct {
        std::optional<std::string> Reply;
        bool Chosen;
        graphics::TColor Colour;
    } cases[] = {
        {"Result=TRUE|Color=65280", true, graphics::clLime},
        {"Color = 4294967295 | Result = true ", true, 0xFFFFFFFFu},
        {"Result=TRUE|Color=-1", true, 0xFFFFFFFFu},
        {"Result=FALSE|Color=255", false, graphics::clNavy},
        {"Result=1|Color=255", false, graphics::clNavy},
        {"Result=TRUE", false, graphics::clNavy},
        {"Result=TRUE|Color=red", false, graphics::clNavy},
        {"Result=TRUE|Color=", false, graphics::clNavy},
        {std::nullopt, false, graphics::clNavy},  // the host does not run the dialog
    };
    for (const auto& c : cases) {
        FHost->Reply = c.Reply;
        graphics::TColor colour = graphics::clNavy;
        EXPECT_EQ(preferences::RunColorDialog(colour), c.Chosen) << c.Reply.value_or("none");
        EXPECT_EQ(colour, c.Colour) << c.Reply.value_or("none");
    }
}

TEST_F(ColourDialog, WithoutAHostTheColourStays)
{
    rt::SetCurrentClient(nullptr);
    graphics::TColor colour = graphics::clNavy;
    EXPECT_FALSE(preferences::RunColorDialog(colour));
    EXPECT_EQ(colour, graphics::clNavy);
}

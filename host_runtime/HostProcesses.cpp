/*
 * Runs processes of the host and turns their answers into C++ values. RunHostProcess reaches the
 * runner through the current client; RunHostDialog calls it with a buffer of its own, which
 * carries the request out and the answer back as parameter text. RunColorDialog goes through
 * RunHostDialog and then parses the answer as a number.
 */
#include "host_runtime/HostProcesses.h"

#include "host_runtime/EDAClientMessageBox.h"
#include "host_runtime/ParameterStrings.h"
#include "host_runtime/ServerFramework.h"
#include "host_runtime/TextUtils.h"
#include "platform/text/TextHelpers.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace rt {
namespace {

constexpr std::string_view ResultName = "Result";
constexpr std::string_view LongestResult = "|Result=False";

void TellAnswerWasLost()
{
    ShowErrorMessage("The choice made in the dialog could not be passed back.\n"
                     "A file name that begins or ends with a blank, or that holds \"|\", "
                     "cannot be passed; rename the file or choose another.");
}

} // namespace

bool RunHostProcess(const char* processName, char* parameters, int32_t size, IUnknown* context)
{
    const TRef<IClient> client = GetCurrentClient();
    if (!client)
        return false;
    const TRef<IClientProcessRunner> runner = QueryRef<IClientProcessRunner>(client);
    if (!runner)
        throw EIntfCastError();
    return runner->RunProcess(processName, parameters, parameters ? size : 0, context) != 0;
}

std::optional<std::string> RunHostDialog(const char* processName, std::string_view request,
                                         std::string_view answerName, IUnknown* context)
{
    // Tested before the run because RunHostProcess also answers false without a client, and that
    // would end in the error message below.
    if (!GetCurrentClient())
        return std::nullopt; // no host, no dialog
    // The three single bytes are the "|" before answerName, its "=" and the terminating zero. For
    // "Path" this makes request.size() + 13 + 1 + 4 + 1 + 4095 + 1.
    const std::size_t size = request.size() + LongestResult.size() + 1 + answerName.size() + 1
        + MaxDialogAnswerLength + 1;
    std::vector<char> buffer(size + 1, '\0'); // the host's answer stays terminated
    std::memcpy(buffer.data(), request.data(), request.size());
    std::string result, answer;
    const bool answered = RunHostProcess(processName, buffer.data(), int32_t(size), context)
        && GetParameterValue(buffer.data(), ResultName, result);
    // Only a result that was read counts as a cancel and stays silent; a failed run or a missing
    // "Result" goes on to the message.
    if (answered && !text::SameIgnoringAsciiCase(result, "True"))
        return std::nullopt;
    if (answered && GetWholeParameterValue(buffer.data(), answerName, answer))
        return answer;
    TellAnswerWasLost();
    return std::nullopt;
}

bool RunColorDialog(graphics::TColor& colour)
{
    // The capital L is kept on purpose: the host matches the server name without case.
    const std::optional<std::string> chosen = rt::RunHostDialog(
        "CLient:RunCommonDialog", "Dialog = Color | Color = " + std::to_string(colour), "Color", nullptr);
    if (!chosen)
        return false;
    int64_t number = 0;
    const auto [end, error] = std::from_chars(chosen->data(), chosen->data() + chosen->size(), number);
    // The number must fill the whole answer: "255" passes, while "255x" or an empty answer leaves
    // the colour as it was.
    if (error != std::errc() || end != chosen->data() + chosen->size())
        return false;
    colour = graphics::TColor(uint64_t(number));
    return true;
}

TRef<IUnknown> GetProcessContext()
{
    TRef<IUnknown> context;
    if (const TRef<IClient> client = GetCurrentClient())
        client->GetProcessContext(context.Slot());
    return context;
}

} // namespace rt

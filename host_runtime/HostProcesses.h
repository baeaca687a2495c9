#pragma once

#include "host_runtime/HostInterfaces.h"
#include "platform/graphics/Graphics.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Running processes of the host, or of other modules through the host. A caller writes the
// request into its own buffer as a parameter text, runs the process with the buffer's size,
// and reads the answer back from the same buffer.
namespace rt {

// An object did not offer an interface that it was required to.
class EIntfCastError : public std::runtime_error {
public:
    EIntfCastError() : std::runtime_error("Interface not supported") {}
};

// Runs the named process through the current client's process runner; true when the host
// reports success. False, calling nothing, without a current client. The host may rewrite
// parameters[0..size) with its answer; a null buffer goes with size 0. Throws
// EIntfCastError when the client offers no process runner.
bool RunHostProcess(const char* processName, char* parameters, int32_t size, IUnknown* context);

// The longest answer value that a dialog request makes room for: any path of the platform.
constexpr std::size_t MaxDialogAnswerLength = 4095;

// Runs a dialog of the host ("Client:RunCommonDialog") and answers what the user chose.
// The request pairs go out in a buffer sized for the answer: the request, "Result" and the
// answer value up to MaxDialogAnswerLength characters. The answer is
// - the value of answerName, whole, when "Result" reads "True" (letter case ignored);
// - nothing when the user cancelled ("Result" reads anything else), or without a client;
// - nothing, after an error message that says the choice could not be passed back, when the
//   host gave no answer: the process failed (a host refuses an answer that the text cannot
//   carry, such as a file name that ends in a blank), or "Result" is missing, or it reads
//   "True" without answerName.
// The file dialog's request, for instance:
//   RunHostDialog("Client:RunCommonDialog",
//                 "Dialog=FileOpenSave|Mode=0|Prompt=Load Keyword Text File|DocumentType=All"
//                 "|FileType1=Text File (*.txt)|FileType2=All Files (*.*)",
//                 "Path", GetProcessContext().get())
std::optional<std::string> RunHostDialog(const char* processName, std::string_view request,
                                         std::string_view answerName, IUnknown* context);

// The host's colour dialog, started with the colour; true, and the colour changed, when
// the user chose one.
bool RunColorDialog(graphics::TColor& colour);

// The current client's process context, or null without a current client.
TRef<IUnknown> GetProcessContext();

} // namespace rt

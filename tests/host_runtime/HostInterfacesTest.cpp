/*
 * Pins the binary layout of the host interfaces: the place of an operation in its virtual table
 * and the bytes of the interface ids. Callers built separately reach an operation by its slot
 * number alone, so an operation added, removed or moved shifts the ones after it without any
 * compile error. The tests read slots from member pointers and never make or call an object.
 */
#include "host_runtime/HostInterfaces.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The table slot of a virtual operation, from its member pointer (Itanium C++ ABI: a
// virtual member pointer holds 1 + the slot's byte offset in the table).
template <typename F>
std::ptrdiff_t SlotOf(F operation)
{
    // Such a pointer is two words here, the table entry and an adjustment of the object pointer.
    // Under an ABI with another size the build stops instead of reading wrong numbers.
    static_assert(sizeof(F) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t words[2];
    std::memcpy(words, &operation, sizeof words);
    // With pointers of 8 bytes, slot 3 is stored as 25, and (25 - 1) / 8 gives 3 again.
    return (words[0] - 1) / std::ptrdiff_t(sizeof(void*));
}

// An interface continues its base's table: the three operations of IUnknown take slots 0 to 2, so
// the first own operation sits in slot 3.
TEST(HostInterfaces, OperationsSitInTheirSlots)
{
    const std::pair<std::ptrdiff_t, std::ptrdiff_t> slots[] = {
        {SlotOf(&IUnknown::QueryInterface), 0},
        {SlotOf(&IUnknown::Release), 2},
        {SlotOf(&IServerModule::ProcessIdle), 3},
        {SlotOf(&IServerModule::GetDocument), 10},
        {SlotOf(&IServerModule::GetReservedValue), 16},
        {SlotOf(&IServerDocument::AddView), 3},
        {SlotOf(&IServerDocument::SetFileName), 13},
        {SlotOf(&IServerDocument::NotifyViews), 21},
        {SlotOf(&IExternalForm::SetHolder), 3},
        {SlotOf(&IExternalForm::Show), 12},
        {SlotOf(&IServerView::IsPanel), 13},
        {SlotOf(&IServerView::HandleNotification), 16},
        {SlotOf(&IServerDocumentView::GetOwnerDocument), 17},
        {SlotOf(&IServerDocumentView::ReservedViewAction), 18},
        {SlotOf(&IClient::BroadcastNotification), 4},
        {SlotOf(&IClient::GetHelpWindowHandle), 9},
        {SlotOf(&IClient::GetProcessContext), 13},
        {SlotOf(&IClient::GetDialogParentHandle), 15},
        {SlotOf(&IClient::GetUIServices), 17},
        {SlotOf(&IClient::OpenDocument), 24},
        {SlotOf(&IClient::ShowDocument), 31},
        {SlotOf(&IClient::GetServerFileName), 39},
        {SlotOf(&IClient::Reserved41), 41},
        {SlotOf(&IClientUIServices::LaunchPendingHotKey), 3},
        {SlotOf(&IClientUIServices::AddKeyStroke), 5},
        {SlotOf(&IClientUIServices::SetStatusText), 12},
        {SlotOf(&IClientProcessRunner::RunProcess), 4},
        {SlotOf(&IExternalFormHolder::GetParentWindowHandle), 3},
        {SlotOf(&ICommandLauncher::GetCommandState), 4},
        {SlotOf(&IProcessControl::SetProcessDepth), 6},
        {SlotOf(&INotification::GetCode), 3},
        {SlotOf(&IDocumentNotification::GetText), 5},
        {SlotOf(&ITextDocumentAccess::GetLineCount), 3},
        {SlotOf(&ITextDocumentAccess::BroadcastPreferencesChanged), 10},
        // Command N of a text document sits in slot N + 2.
        {SlotOf(&ITextEditorCommands::DeleteSelection), 1 + 2},
        {SlotOf(&ITextEditorCommands::ProcessCommand), 24 + 2},
        {SlotOf(&ITextEditorCommands::TransferText), 56 + 2},
        {SlotOf(&ITextEditorCommands::OpenFileAtCursor), 89 + 2},
        {SlotOf(&ITextEditorCommands::GetWindow), 95 + 2},
        {SlotOf(&ITextEditorCommands::Reserved), 103 + 2},
        {SlotOf(&ITextEditorCommands::ToggleBookmark10), 105 + 2},
        {SlotOf(&ITextEditorCommands::SetWordWrapMode), 130 + 2},
        {SlotOf(&ITextEditorCommands::CanCopy), 132 + 2},
        {SlotOf(&ITextEditorCommands::IsWordWrapMode), 137 + 2},
    };
    // The message gives the index in the table above, counted from 0, since the entries carry no
    // names.
    for (std::size_t i = 0; i < std::size(slots); ++i)
        EXPECT_EQ(slots[i].first, slots[i].second) << "entry " << i;
}

TEST(HostInterfaces, GuidsReadFromTheirRegistryForm)
{
    constexpr TGUID guid = MakeGUID("{CF7702C4-5044-49E3-BE46-37B9F8FB8203}");
    static_assert(guid.D1 == 0xCF7702C4 && guid.D2 == 0x5044 && guid.D3 == 0x49E3);
    // The fourth group fills the first two bytes of D4 and the last group the other six, in the
    // order they are written.
    static_assert(guid.D4[0] == 0xBE && guid.D4[1] == 0x46 && guid.D4[7] == 0x03);
    static_assert(guid == IServerModule::IID);
    static_assert(!(IServerView::IID == IServerDocumentView::IID));
}

} // namespace

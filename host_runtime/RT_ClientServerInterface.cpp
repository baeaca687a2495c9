/*
 * Looks up a process by name in a table and calls the procedure registered for it, either to
 * launch it or to ask for its state. Both calls go through Find and accept an unknown name or an
 * entry whose procedure is null. The notification carries a code, a document and a text.
 */
#include "host_runtime/RT_ClientServerInterface.h"

#include "platform/text/TextHelpers.h"

namespace rt {

bool TCommandLauncher::TCaseBlindLess::operator()(std::string_view a, std::string_view b) const
{
    return text::CompareIgnoringAsciiCase(a, b) < 0;
}

void TCommandLauncher::AddCommand(std::string_view Name, const TCommandProcedures& Procedures)
{
    FTable.try_emplace(std::string(Name), Procedures);
}

const TCommandProcedures* TCommandLauncher::Find(const char* Name) const
{
    // A null name is looked up as an empty one, because a string_view must not be built from null.
    const auto entry = FTable.find(std::string_view(Name ? Name : ""));
    return entry == FTable.end() ? nullptr : &entry->second;
}

int32_t TCommandLauncher::LaunchCommand(const char* Name, char* Parameters, int32_t,
                                        IUnknown* Context)
{
    const TCommandProcedures* procedures = Find(Name);
    return procedures && procedures->Launch ? procedures->Launch(Context, Parameters) : 0;
}

void TCommandLauncher::GetCommandState(const char* Name, char* Parameters, IUnknown* Context,
                                       int32_t* Value1, int32_t* Value2, int32_t* Value3,
                                       uint8_t* Flag1, uint8_t* Flag2)
{
    *Value1 = -1;
    *Value2 = 0;
    *Value3 = -1;
    *Flag1 = 0;
    *Flag2 = 0;
    // The results are set before the lookup, so all five pointers must be valid even for an
    // unknown process, and a state procedure need only write what differs.
    const TCommandProcedures* procedures = Find(Name);
    if (procedures && procedures->State)
        procedures->State(Context, Parameters, Value1, Value2, Value3, Flag1, Flag2);
}

TDocumentNotification::TDocumentNotification(int32_t Code, IServerDocument* Document,
                                             std::string Text)
    : FCode(Code), FDocument(Document), FText(std::move(Text))
{
}

void TDocumentNotification::GetDocument(IServerDocument** Result)
{
    AssignResult(Result, FDocument.get());
}

} // namespace rt

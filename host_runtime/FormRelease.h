#pragma once

// What stays in the process after the module deletes a form, given back at the host's next
// idle call: the gesture states of the form's scroll areas, which Qt deletes only when the
// next event passes its gesture filter (perhaps never, once the last document is closed),
// and the pages that the allocator keeps after freeing them.
namespace rt {

// Notes that a form was deleted.
void NoteFormDeleted();
// Gives back what the forms deleted since the last call left; nothing when none was. The
// module's idle step calls it, so that the forms of many documents closed at once make one
// release.
void ReleaseWhatDeletedFormsLeft();

} // namespace rt

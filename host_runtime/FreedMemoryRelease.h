#pragma once

// What stays in the process after the module frees memory, given back at the host's next
// idle call: the gesture states of a deleted form's scroll areas, which Qt deletes only when
// the next event passes its gesture filter (perhaps never, once the last document is
// closed), and the pages that the allocator keeps after freeing them (a closed document's,
// or the whole copy of a text that a load or a save held while it ran).
namespace rt {

// Asks the next idle step for that release.
void ReleaseFreedMemoryAtIdle();
// Gives back what was freed since the last call; nothing when nothing was asked for. The
// module's idle step calls it, so that many documents closed at once make one release.
void ReleaseFreedMemory();

} // namespace rt

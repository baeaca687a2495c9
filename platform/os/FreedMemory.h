#pragma once

namespace os {

// Gives the pages that the allocator holds free back to the system. The C library's
// allocator returns only the free space at the top of its heap by itself; what a closed
// document freed below memory still in use stays resident until this is called.
void ReturnFreedMemory();

} // namespace os

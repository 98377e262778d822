#pragma once

namespace vm {

// Hands the heap memory the program has freed back to the system. The C
// library keeps freed memory for later use, so a window that held a large
// list would otherwise leave the program as big as it was while the list
// was open.
void ReturnFreedMemory();

}  // namespace vm

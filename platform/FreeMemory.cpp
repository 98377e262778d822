#include "platform/FreeMemory.h"

#include <malloc.h>

namespace vm {

void ReturnFreedMemory() { malloc_trim(0); }

}  // namespace vm

#pragma once
#include <QtGlobal>

namespace vm::bench {

// The resident memory, in MB, of a process together with every process it
// started and theirs in turn: the program with its browser engine's helper
// processes (zygote, renderers, utilities), which the engine starts as its
// children. Processes that end while they are read are left out.
double ProcessTreeResidentMb(qint64 root);

// The same for this process.
double OwnProcessTreeResidentMb();

}  // namespace vm::bench

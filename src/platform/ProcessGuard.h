#pragma once
// The whole decrypted database lives in this process for the whole run, so the process
// keeps its memory to itself: no core file, and no other process of the same user may
// attach to it or read its memory.

namespace keplo {

// Makes the process non-dumpable (which also bars ptrace and /proc/<pid>/mem to the
// user's other processes) and sets both core file limits to 0. Called first thing at
// start, before any secret is read; false when the system refused either step.
bool GuardProcessMemory();

} // namespace keplo

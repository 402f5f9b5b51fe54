/*
 * Bars core files and attaching to this process; both steps are tried even when the first fails,
 * and both must succeed.
 */
#include "platform/ProcessGuard.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace keplo {

bool GuardProcessMemory() {
    const bool Undumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    const struct rlimit NoCore = {0, 0};
    const bool NoCoreFile = ::setrlimit(RLIMIT_CORE, &NoCore) == 0;
    return Undumpable && NoCoreFile;
}

} // namespace keplo

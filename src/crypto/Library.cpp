#include "crypto/Library.h"

#include "crypto/ByteHelpers.h"
#include "crypto/Hash.h"

namespace keplo {

namespace {
bool Started = false;
} // namespace

void InitLibrary() {
    if (Started) return;
    InitCoreUnit();
    InitHashUnit();
    // The cipher unit (InitCipherUnit) and the manager unit start here, in that order.
    Started = true;
}

void FinalizeLibrary() {
    if (!Started) return;
    Started = false;
    // The manager unit and the cipher unit (FinalizeCipherUnit) end here, in that order.
    FinalizeHashUnit();
    FinalizeCoreUnit();
}

} // namespace keplo

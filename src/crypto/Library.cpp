#include "crypto/Library.h"

#include "crypto/ByteHelpers.h"
#include "crypto/Cipher.h"
#include "crypto/Hash.h"

namespace keplo {

namespace {
bool Started = false;
} // namespace

void InitLibrary() {
    if (Started) return;
    InitCoreUnit();
    InitHashUnit();
    InitCipherUnit();
    // The manager unit (HCMngr) has nothing to start: its components need no registration.
    Started = true;
}

void FinalizeLibrary() {
    if (!Started) return;
    Started = false;
    FinalizeCipherUnit();
    FinalizeHashUnit();
    FinalizeCoreUnit();
}

} // namespace keplo

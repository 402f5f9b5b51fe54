#pragma once
// The start of the peer libraries that need one before use.
#include <gcrypt.h>
#include <openssl/provider.h>

namespace keplo::bench {

// libgcrypt must be started once, before any handle is opened; without secure memory, which
// a benchmark does not need.
inline bool GcryptStarted() {
    static const bool Started = [] {
        if (!gcry_check_version(GCRYPT_VERSION)) return false;
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    return Started;
}

// OpenSSL 3 keeps Blowfish, IDEA, MD4 and RIPEMD-160 in its legacy provider; loading it
// replaces the implicit default provider, which is then loaded beside it.
inline bool OpenSSLLegacyLoaded() {
    static const bool Loaded = OSSL_PROVIDER_load(nullptr, "legacy") != nullptr &&
                               OSSL_PROVIDER_load(nullptr, "default") != nullptr;
    return Loaded;
}

} // namespace keplo::bench

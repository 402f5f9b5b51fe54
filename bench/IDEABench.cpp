// IDEA: raw block speed, ECB over the buffer, beside Crypto++ and Botan (Debian builds OpenSSL
// without IDEA). Botan codes eight blocks at once with SSE2, as we do in cmECB.
#include <cryptopp/idea.h>

#include "CipherPeers.h"
#include "crypto/ciphers/IDEA.h"

namespace {

using namespace keplo::bench;

constexpr uint8_t kKey[16] = {0x5f, 0x21, 0x9a, 0x03, 0xc4, 0x7e, 0x18, 0xb2,
                              0x6d, 0xe0, 0x41, 0x97, 0x2c, 0x85, 0xfa, 0x36};

KEPLO_BENCHMARK("IDEA_ECB_Encode/keplo", [](benchmark::State& S) {
    KeploCipher<keplo::TCipher_IDEA>(S, kKey, 16, keplo::cmECB, false);
});
KEPLO_BENCHMARK("IDEA_ECB_Encode/cryptopp", [](benchmark::State& S) {
    CryptoPPMode<CryptoPP::ECB_Mode<CryptoPP::IDEA>::Encryption>(S, kKey, 16);
});
KEPLO_BENCHMARK("IDEA_ECB_Encode/botan",
                [](benchmark::State& S) { BotanBlocks(S, "IDEA", kKey, 16, false); });
KEPLO_BENCHMARK("IDEA_ECB_Decode/keplo", [](benchmark::State& S) {
    KeploCipher<keplo::TCipher_IDEA>(S, kKey, 16, keplo::cmECB, true);
});
KEPLO_BENCHMARK("IDEA_ECB_Decode/cryptopp", [](benchmark::State& S) {
    CryptoPPMode<CryptoPP::ECB_Mode<CryptoPP::IDEA>::Decryption>(S, kKey, 16);
});
KEPLO_BENCHMARK("IDEA_ECB_Decode/botan",
                [](benchmark::State& S) { BotanBlocks(S, "IDEA", kKey, 16, true); });

} // namespace

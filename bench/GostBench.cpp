// GOST 28147-89: raw block speed, ECB over the buffer, beside Crypto++ and Botan (OpenSSL has
// no GOST without its separate engine). Botan runs the same S-box set as ours.
#include <cryptopp/gost.h>

#include "CipherPeers.h"
#include "crypto/ciphers/Gost.h"

namespace {

using namespace keplo::bench;

constexpr uint8_t kKey[32] = {0x54, 0x6d, 0x20, 0x33, 0x68, 0x65, 0x6c, 0x32, 0x69, 0x73, 0x65,
                              0x20, 0x73, 0x73, 0x6e, 0x62, 0x20, 0x61, 0x67, 0x79, 0x69, 0x67,
                              0x74, 0x74, 0x73, 0x65, 0x68, 0x65, 0x20, 0x2c, 0x3d, 0x73};
const char* const kBotanName = "GOST-28147-89(R3411_94_TestParam)";

KEPLO_BENCHMARK("Gost_ECB_Encode/keplo", [](benchmark::State& S) {
    KeploCipher<keplo::TCipher_Gost>(S, kKey, 32, keplo::cmECB, false);
});
KEPLO_BENCHMARK("Gost_ECB_Encode/cryptopp", [](benchmark::State& S) {
    CryptoPPMode<CryptoPP::ECB_Mode<CryptoPP::GOST>::Encryption>(S, kKey, 32);
});
KEPLO_BENCHMARK("Gost_ECB_Encode/botan",
                [](benchmark::State& S) { BotanBlocks(S, kBotanName, kKey, 32, false); });
KEPLO_BENCHMARK("Gost_ECB_Decode/keplo", [](benchmark::State& S) {
    KeploCipher<keplo::TCipher_Gost>(S, kKey, 32, keplo::cmECB, true);
});
KEPLO_BENCHMARK("Gost_ECB_Decode/cryptopp", [](benchmark::State& S) {
    CryptoPPMode<CryptoPP::ECB_Mode<CryptoPP::GOST>::Decryption>(S, kKey, 32);
});
KEPLO_BENCHMARK("Gost_ECB_Decode/botan",
                [](benchmark::State& S) { BotanBlocks(S, kBotanName, kKey, 32, true); });

} // namespace

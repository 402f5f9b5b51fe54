// Every registered cipher class on six roads (cmECB, cmCBC and cmCTS, each way) beside the
// peers that have the same algorithm, in ECB and CBC. Our cmCTS is the library's own
// feedback chaining; per block it does one block operation and one XOR of a block more
// than ECB, as CBC does, so both our chained modes stand against the peers' CBC. Each side
// codes the whole blocks of one buffer in place, keyed outside the timed loop.
//
// Like with like: the same block size, key length and number of rounds on both sides.
// - Blowfish with a 32-byte key, as the database derives it from a password.
// - SAFER K-64 and SK-64 with 6 rounds, K-128 and SK-128 with 10 (our classes' defaults;
//   Crypto++ would run SK-64 with 8). The 40-bit forms have no peer.
// - TEA and "TEA extended" with 16 cycles (our default) beside Crypto++'s TEA and XTEA
//   with as many. Our round expressions differ from the published ones but cost the same:
//   a few shifts, additions and exclusive-ors per half-cycle. Botan's XTEA runs 32 cycles
//   always and so is not the same work.
// - GOST 28147-89: Botan and libgcrypt run the S-box set of the GOST hash's test parameters,
//   Crypto++ another set; the S-boxes change the tables, not the work.
// - Twofish with a 32-byte key in every library.
// Q128 and SCOP have no peer; they are measured alone.
#include <botan/block_cipher.h>
#include <botan/cipher_mode.h>
#include <cryptopp/3way.h>
#include <cryptopp/argnames.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/gost.h>
#include <cryptopp/idea.h>
#include <cryptopp/modes.h>
#include <cryptopp/safer.h>
#include <cryptopp/shark.h>
#include <cryptopp/square.h>
#include <cryptopp/tea.h>
#include <cryptopp/twofish.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "BenchCommon.h"
#include "PeerLibraries.h"
#include "crypto/Cipher.h"

namespace {

using namespace keplo::bench;

constexpr uint8_t kKey[32] = {0xfe, 0x02, 0x89, 0x11, 0x0d, 0x07, 0xda, 0xee, 0xe9, 0xd9, 0x50,
                              0x0e, 0x14, 0xc5, 0x77, 0x87, 0xd9, 0x08, 0x3f, 0x6b, 0xa1, 0x0e,
                              0x6b, 0xcb, 0x25, 0x6f, 0x86, 0xbb, 0x4f, 0xe7, 0xb9, 0x81};
constexpr uint8_t kVector[16] = {0x46, 0x35, 0xaf, 0x82, 0x97, 0x23, 0xff, 0xc5,
                                 0x3c, 0x91, 0x0e, 0x57, 0xd2, 0x68, 0xa4, 0x1b};

// The whole blocks of the buffer: all of it but for 3-Way's 12-byte blocks.
int32_t CodedBytes(int32_t BlockSize) {
    return kBenchBytes / BlockSize * BlockSize;
}

// Our classes take their largest key, up to 32 bytes.
int32_t KeyBytes(keplo::TCipherClass Class) {
    return std::min<int32_t>(Class->KeySize, 32);
}

void Keplo(benchmark::State& State, keplo::TCipherClass Class, keplo::TCipherMode Mode,
           bool Decoding) {
    const std::shared_ptr<keplo::TCipher> Cipher = Class->Create();
    Cipher->Init(kKey, KeyBytes(Class), nullptr);
    Cipher->Mode = Mode;
    const int32_t Bytes = CodedBytes(Class->BlockSize);
    auto Buffer = BenchBuffer(Bytes);
    for (auto _ : State) {
        if (Decoding)
            Cipher->DecodeData(Buffer.data(), Buffer.data(), Bytes);
        else
            Cipher->EncodeData(Buffer.data(), Buffer.data(), Bytes);
        benchmark::DoNotOptimize(Buffer.data());
    }
    SetThroughput(State, Bytes);
}

// One peer cipher, keyed, in ECB or CBC, coding whole blocks in place.
class TPeerCoder {
public:
    virtual ~TPeerCoder() = default;
    virtual void Code(uint8_t* Data, std::size_t Size) = 0;
};
// Raises an exception when the peer cannot do it.
using TMakePeer = std::function<std::unique_ptr<TPeerCoder>(bool Chained, bool Decoding)>;

// OpenSSL's EVP interface with "<Stem>-ECB" or "<Stem>-CBC", no padding.
class TOpenSSLCoder : public TPeerCoder {
public:
    TOpenSSLCoder(const std::string& Stem, int32_t KeySize, bool Chained, bool Decoding) {
        OpenSSLLegacyLoaded();
        const std::string Name = Stem + (Chained ? "-CBC" : "-ECB");
        Cipher.reset(EVP_CIPHER_fetch(nullptr, Name.c_str(), nullptr));
        if (!Cipher || !Context ||
            !EVP_CipherInit_ex2(Context.get(), Cipher.get(), nullptr, nullptr, Decoding ? 0 : 1,
                                nullptr) ||
            !EVP_CIPHER_CTX_set_key_length(Context.get(), KeySize) ||
            !EVP_CipherInit_ex2(Context.get(), nullptr, kKey, kVector, -1, nullptr) ||
            !EVP_CIPHER_CTX_set_padding(Context.get(), 0))
            throw std::runtime_error("no " + Name);
    }
    void Code(uint8_t* Data, std::size_t Size) override {
        int Written = 0;
        EVP_CipherUpdate(Context.get(), Data, &Written, Data, static_cast<int>(Size));
        benchmark::DoNotOptimize(Written);
    }

private:
    std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> Cipher{nullptr, &EVP_CIPHER_free};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> Context{EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free};
};

// A Crypto++ mode object over block cipher C.
template <class C>
std::unique_ptr<CryptoPP::SymmetricCipher> NewCryptoPPMode(bool Chained, bool Decoding) {
    if (Chained && Decoding) return std::make_unique<typename CryptoPP::CBC_Mode<C>::Decryption>();
    if (Chained) return std::make_unique<typename CryptoPP::CBC_Mode<C>::Encryption>();
    if (Decoding) return std::make_unique<typename CryptoPP::ECB_Mode<C>::Decryption>();
    return std::make_unique<typename CryptoPP::ECB_Mode<C>::Encryption>();
}
using TNewCryptoPPMode = std::unique_ptr<CryptoPP::SymmetricCipher> (*)(bool, bool);

// Rounds 0 keeps the cipher's own number of rounds.
class TCryptoPPCoder : public TPeerCoder {
public:
    TCryptoPPCoder(TNewCryptoPPMode New, int32_t KeySize, int Rounds, bool Chained, bool Decoding)
        : Cipher(New(Chained, Decoding)) {
        // Parameters a mode does not use (the vector in ECB) must not raise.
        CryptoPP::AlgorithmParameters Parameters = CryptoPP::MakeParameters(
            CryptoPP::Name::IV(),
            CryptoPP::ConstByteArrayParameter(kVector, Cipher->MandatoryBlockSize()), false);
        if (Rounds) Parameters(CryptoPP::Name::Rounds(), Rounds, false);
        Cipher->SetKey(kKey, static_cast<std::size_t>(KeySize), Parameters);
    }
    void Code(uint8_t* Data, std::size_t Size) override { Cipher->ProcessData(Data, Data, Size); }

private:
    std::unique_ptr<CryptoPP::SymmetricCipher> Cipher;
};

// Botan's block cipher over all blocks in one call in ECB (its own multi-block paths where
// it has them), its CBC mode object otherwise.
class TBotanCoder : public TPeerCoder {
public:
    TBotanCoder(const std::string& Name, int32_t KeySize, bool Chained, bool Decoding)
        : Decoding(Decoding) {
        if (Chained) {
            Mode = Botan::Cipher_Mode::create_or_throw(
                Name + "/CBC/NoPadding", Decoding ? Botan::DECRYPTION : Botan::ENCRYPTION);
            Mode->set_key(kKey, static_cast<std::size_t>(KeySize));
            Mode->start(kVector, Mode->default_nonce_length());
        } else {
            Block = Botan::BlockCipher::create_or_throw(Name);
            Block->set_key(kKey, static_cast<std::size_t>(KeySize));
        }
    }
    void Code(uint8_t* Data, std::size_t Size) override {
        if (Mode)
            Mode->process(Data, Size);
        else if (Decoding)
            Block->decrypt_n(Data, Data, Size / Block->block_size());
        else
            Block->encrypt_n(Data, Data, Size / Block->block_size());
    }

private:
    bool Decoding;
    std::unique_ptr<Botan::BlockCipher> Block;
    std::unique_ptr<Botan::Cipher_Mode> Mode;
};

class TGcryptCoder : public TPeerCoder {
public:
    TGcryptCoder(int Algorithm, int32_t KeySize, bool Chained, bool Decoding) : Decoding(Decoding) {
        gcry_cipher_hd_t Opened = nullptr;
        if (!GcryptStarted() ||
            gcry_cipher_open(&Opened, Algorithm,
                             Chained ? GCRY_CIPHER_MODE_CBC : GCRY_CIPHER_MODE_ECB, 0))
            throw std::runtime_error("no libgcrypt cipher");
        Handle.reset(Opened);
        if (gcry_cipher_setkey(Opened, kKey, static_cast<std::size_t>(KeySize)))
            throw std::runtime_error("libgcrypt refuses the key length");
        if (Chained && gcry_cipher_setiv(Opened, kVector, gcry_cipher_get_algo_blklen(Algorithm)))
            throw std::runtime_error("libgcrypt refuses the vector");
    }
    void Code(uint8_t* Data, std::size_t Size) override {
        if (Decoding)
            gcry_cipher_decrypt(Handle.get(), Data, Size, nullptr, 0);
        else
            gcry_cipher_encrypt(Handle.get(), Data, Size, nullptr, 0);
    }

private:
    bool Decoding;
    std::unique_ptr<gcry_cipher_handle, decltype(&gcry_cipher_close)> Handle{nullptr,
                                                                             &gcry_cipher_close};
};

void Peer(benchmark::State& State, const TMakePeer& Make, int32_t BlockSize, bool Chained,
          bool Decoding) {
    const std::unique_ptr<TPeerCoder> Coder = Make(Chained, Decoding);
    const int32_t Bytes = CodedBytes(BlockSize);
    auto Buffer = BenchBuffer(Bytes);
    for (auto _ : State) {
        Coder->Code(Buffer.data(), static_cast<std::size_t>(Bytes));
        benchmark::DoNotOptimize(Buffer.data());
    }
    SetThroughput(State, Bytes);
}

// The peers of one of our classes: what each library calls the same algorithm.
struct TPeers {
    const char* Class;   // our class name without "TCipher_"
    const char* OpenSSL; // the stem of EVP's "<stem>-ECB" and "<stem>-CBC"
    TNewCryptoPPMode CryptoPP;
    int CryptoPPRounds; // 0: the cipher's own
    const char* Botan;  // Botan's block cipher name
    int Gcrypt;         // libgcrypt's GCRY_CIPHER_*, 0 for none
};

const TPeers kPeers[] = {
    {"Blowfish", "BF", NewCryptoPPMode<CryptoPP::Blowfish>, 0, "Blowfish", GCRY_CIPHER_BLOWFISH},
    {"IDEA", "IDEA", NewCryptoPPMode<CryptoPP::IDEA>, 0, "IDEA", GCRY_CIPHER_IDEA},
    {"Gost", nullptr, NewCryptoPPMode<CryptoPP::GOST>, 0, "GOST-28147-89(R3411_94_TestParam)",
     GCRY_CIPHER_GOST28147},
    {"Twofish", nullptr, NewCryptoPPMode<CryptoPP::Twofish>, 0, "Twofish", GCRY_CIPHER_TWOFISH},
    {"SAFER_K64", nullptr, NewCryptoPPMode<CryptoPP::SAFER_K>, 6, nullptr, 0},
    {"SAFER_SK64", nullptr, NewCryptoPPMode<CryptoPP::SAFER_SK>, 6, nullptr, 0},
    {"SAFER_K128", nullptr, NewCryptoPPMode<CryptoPP::SAFER_K>, 10, nullptr, 0},
    {"SAFER_SK128", nullptr, NewCryptoPPMode<CryptoPP::SAFER_SK>, 10, nullptr, 0},
    {"Shark", nullptr, NewCryptoPPMode<CryptoPP::SHARK>, 0, nullptr, 0},
    {"Square", nullptr, NewCryptoPPMode<CryptoPP::Square>, 0, nullptr, 0},
    {"3Way", nullptr, NewCryptoPPMode<CryptoPP::ThreeWay>, 0, nullptr, 0},
    {"TEA", nullptr, NewCryptoPPMode<CryptoPP::TEA>, 16, nullptr, 0},
    {"TEAN", nullptr, NewCryptoPPMode<CryptoPP::XTEA>, 16, nullptr, 0},
};

struct TOurRoad {
    const char* Name;
    keplo::TCipherMode Mode;
    bool Decoding;
};
constexpr TOurRoad kOurRoads[] = {
    {"ECB_Encode", keplo::cmECB, false}, {"ECB_Decode", keplo::cmECB, true},
    {"CBC_Encode", keplo::cmCBC, false}, {"CBC_Decode", keplo::cmCBC, true},
    {"CTS_Encode", keplo::cmCTS, false}, {"CTS_Decode", keplo::cmCTS, true},
};

struct TPeerRoad {
    const char* Name;
    bool Chained;
    bool Decoding;
};
constexpr TPeerRoad kPeerRoads[] = {
    {"ECB_Encode", false, false},
    {"ECB_Decode", false, true},
    {"CBC_Encode", true, false},
    {"CBC_Decode", true, true},
};

// A peer's four roads, when it has the algorithm: each is set up once here, so that a peer
// without it is left out (with a note) rather than fail in the run.
void RegisterPeer(const std::string& Class, const char* Library, int32_t BlockSize,
                  const TMakePeer& Make) {
    for (const TPeerRoad& Road : kPeerRoads) {
        try {
            Make(Road.Chained, Road.Decoding);
        } catch (const std::exception& Error) {
            std::fprintf(stderr, "%s: %s left out (%s)\n", Class.c_str(), Library, Error.what());
            return;
        }
    }
    for (const TPeerRoad& Road : kPeerRoads)
        benchmark::RegisterBenchmark((Class + "/" + Road.Name + "/" + Library).c_str(),
                                     [Make, BlockSize, Road](benchmark::State& S) {
                                         Peer(S, Make, BlockSize, Road.Chained, Road.Decoding);
                                     });
}

void RegisterCiphers() {
    for (const keplo::TCipherEntry& Entry : keplo::CipherClassList()) {
        const keplo::TCipherClass Class = Entry.Class;
        std::string Name(Class->ClassName);
        if (Name.rfind("TCipher_", 0) == 0) Name.erase(0, 8);
        for (const TOurRoad& Road : kOurRoads)
            benchmark::RegisterBenchmark(
                (Name + "/" + Road.Name + "/keplo").c_str(),
                [Class, Road](benchmark::State& S) { Keplo(S, Class, Road.Mode, Road.Decoding); });
        const auto Peers = std::find_if(std::begin(kPeers), std::end(kPeers),
                                        [&Name](const TPeers& P) { return Name == P.Class; });
        if (Peers == std::end(kPeers)) continue;
        const int32_t Key = KeyBytes(Class), Block = Class->BlockSize;
        const TPeers P = *Peers;
        if (P.OpenSSL)
            RegisterPeer(Name, "openssl", Block, [P, Key](bool Chained, bool Decoding) {
                return std::make_unique<TOpenSSLCoder>(P.OpenSSL, Key, Chained, Decoding);
            });
        if (P.CryptoPP)
            RegisterPeer(Name, "cryptopp", Block, [P, Key](bool Chained, bool Decoding) {
                return std::make_unique<TCryptoPPCoder>(P.CryptoPP, Key, P.CryptoPPRounds, Chained,
                                                        Decoding);
            });
        if (P.Botan)
            RegisterPeer(Name, "botan", Block, [P, Key](bool Chained, bool Decoding) {
                return std::make_unique<TBotanCoder>(P.Botan, Key, Chained, Decoding);
            });
        if (P.Gcrypt)
            RegisterPeer(Name, "gcrypt", Block, [P, Key](bool Chained, bool Decoding) {
                return std::make_unique<TGcryptCoder>(P.Gcrypt, Key, Chained, Decoding);
            });
    }
}

KEPLO_BENCH_REGISTRAR(RegisterCiphers);

} // namespace

#pragma once
// SHA-0 (THash_SHA, the first FIPS 180) and SHA-1 (THash_SHA1, FIPS 180-1) on the MD4
// family's 64-byte-block machinery. They share one compression and one Finish; SHA-1 only
// rotates the expanded schedule words, which its Reset switches on.
#include <array>

#include "crypto/ProcessorForms.h"
#include "crypto/hashes/RipeMD.h"

namespace keplo {

class THash_SHA : public THash_RipeMD160 {
    KEPLO_HASH_CLASS(THash_SHA)
public:
    using THash_RipeMD160::THash_RipeMD160;

    // Pads with the length most significant byte first, then turns the five state words
    // into the big-endian digest in place (they stay so for a following Update).
    void Finish() override;

protected:
    void CompressBlock(const uint8_t* Block) override;
    // The processor's form may expand the schedules of two blocks at once.
    void CompressBlocks(const uint8_t* Blocks, std::size_t Count) override;

    // True: rotate each expanded schedule word by one bit (SHA-1). Set only by THash_SHA1.
    bool RotateSchedule = false;
};

class THash_SHA1 : public THash_SHA {
    KEPLO_HASH_CLASS(THash_SHA1)
public:
    using THash_SHA::THash_SHA;

    void Reset() override;
};

// The forms of the SHA compression; all give the same digests.
enum class TShaForm {
    Portable,      // any processor: one block at a time
    Avx2,          // AVX2, BMI and BMI2: the schedules of two blocks at once
    Avx512,        // the AVX2 form with AVX-512VL's three-way logic and vector rotation
    ShaExtensions, // the SHA extensions (with SSE4.1): four steps per instruction
};

// The hash unit's start chooses the fastest, before any hash runs; until then the portable form
// serves.
template <> struct TFormFamily<TShaForm> {
    static constexpr std::array All = {TShaForm::Portable, TShaForm::Avx2, TShaForm::Avx512,
                                       TShaForm::ShaExtensions};
    static bool Allows(TShaForm Form, const TProcessorFeatures& Has);
    static void Use(TShaForm Form); // the form of both classes' compression
};

} // namespace keplo

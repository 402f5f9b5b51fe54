#pragma once
// The checksums: two rotate-and-XOR sums and three CRCs. Each keeps its whole state in the one
// register of THash_XOR16 (16 bits) or THash_XOR32 (32 bits), and that register is the digest,
// least significant byte first.
#include "crypto/Hash.h"

namespace keplo {

class THash_XOR16 : public TChecksum {
    KEPLO_HASH_CLASS(THash_XOR16)
public:
    using TChecksum::TChecksum;
    ~THash_XOR16() override;

    void Reset() override;
    void Update(const void* Data, int32_t Size) override;
    uint8_t* DigestBytes() override { return reinterpret_cast<uint8_t*>(&CRC); }

protected:
    uint16_t CRC = 0;
};

class THash_XOR32 : public TChecksum {
    KEPLO_HASH_CLASS(THash_XOR32)
public:
    using TChecksum::TChecksum;
    ~THash_XOR32() override;

    void Reset() override;
    void Update(const void* Data, int32_t Size) override;
    uint8_t* DigestBytes() override { return reinterpret_cast<uint8_t*>(&CRC); }

protected:
    uint32_t CRC = 0;
};

// CRC-16 with the polynomial 1021, not reflected, start FFFF, the message shifted into the
// register from below and nothing after the last byte. This is the library's own form: the
// augmented CRC before its closing two zero bytes, so it matches no catalogued CRC-16
// (appending two zero bytes to the message gives CRC-16/SPI-FUJITSU, alias AUG-CCITT).
class THash_CRC16_CCITT : public THash_XOR16 {
    KEPLO_HASH_CLASS(THash_CRC16_CCITT)
public:
    using THash_XOR16::THash_XOR16;

    void Reset() override;
    void Update(const void* Data, int32_t Size) override;
};

// CRC-16/ARC: reflected polynomial A001, start 0, no final XOR.
class Thash_CRC16_Standard : public THash_XOR16 {
    KEPLO_HASH_CLASS(Thash_CRC16_Standard)
public:
    using THash_XOR16::THash_XOR16;

    void Update(const void* Data, int32_t Size) override;
};

// CRC-32 of ISO-HDLC: reflected polynomial EDB88320, start FFFFFFFF, final complement.
class THash_CRC32 : public THash_XOR32 {
    KEPLO_HASH_CLASS(THash_CRC32)
public:
    using THash_XOR32::THash_XOR32;

    void Reset() override;
    void Update(const void* Data, int32_t Size) override;
    void Finish() override;
};

} // namespace keplo

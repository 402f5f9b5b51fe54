#include "crypto/hashes/SquareHash.h"

#include <cstring>

#include "base/Wipe.h"
#include "crypto/ByteHelpers.h"
#include "crypto/ciphers/SquareTables.h"
#include "crypto/hashes/BlockFeed.h"

namespace keplo {

namespace {

// The digest of TestBlock.
constexpr uint8_t kKnownAnswer[16] = {0x17, 0x8E, 0xA7, 0x9E, 0x0C, 0x73, 0xB8, 0xB1,
                                      0x64, 0x2A, 0x48, 0xE5, 0x5F, 0xF2, 0xA7, 0x44};

constexpr uint32_t kStartWords[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

} // namespace

const THashClassInfo THash_Square::ClassInfo = {"THash_Square", 16, kKnownAnswer,
                                                &CreateHashOf<THash_Square>};

THash_Square::~THash_Square() {
    SecureWipe(Digest, sizeof(Digest));
}

void THash_Square::Reset() {
    std::memset(Buffer, 0, sizeof(Buffer));
    std::memcpy(Digest, kStartWords, sizeof(Digest));
    ByteCount = 0;
    std::memset(BlockFeedback, 0, sizeof(BlockFeedback));
    FeedbackOpen = false;
    ApplyChainedProtection(true);
}

void THash_Square::CompressBlock(const uint8_t* Block, const uint8_t* Feedback) {
    // Block may be the digest itself (the coding actions feed the digest back): read it and
    // the feedback before the digest changes.
    const uint32_t In[4] = {LoadLE32(Block), LoadLE32(Block + 4), LoadLE32(Block + 8),
                            LoadLE32(Block + 12)};
    const uint8_t F0 = Feedback[0], F1 = Feedback[1], F2 = Feedback[2], F3 = Feedback[3];
    square::TRoundKeys Keys;
    square::ExpandKey(Digest, Keys, nullptr);
    uint32_t Out[4];
    square::Encrypt(Keys, In, Out);
    Digest[0] = Out[0] ^ F0;
    Digest[1] = Out[1] ^ F1;
    Digest[2] = Out[2] ^ F2;
    Digest[3] = Out[3] ^ F3;
}

// The block function XORs four bytes of the block buffer into the new digest. Fed in one call,
// every block that Update compresses sees the same four buffer bytes: zeros, or the first four
// bytes of the block that completes what a Finish left started. Were the buffer read at each
// compression, a block completed in the buffer would see its own first bytes, and a block
// compressed directly from the input the stale start of the last buffered one, so the digest
// would change with the split of the message.
// BlockFeedback holds those four bytes for the whole run instead: digests of a message fed in
// one call stay as they are, and every split gives the same digest.
void THash_Square::Update(const void* Data, int32_t Size) {
    FeedBlocks(
        Buffer, ByteCount, Data, Size,
        [this](const uint8_t* Block) { CompressBlock(Block, BlockFeedback); },
        [this] {
            if (FeedbackOpen) {
                std::memcpy(BlockFeedback, Buffer, sizeof(BlockFeedback));
                FeedbackOpen = false;
            }
        });
}

void THash_Square::Finish() {
    // The final blocks take their own first four bytes as feedback.
    std::size_t I = std::size_t(ByteCount % kBlockSize);
    Buffer[I++] = 0x80;
    if (I > kBlockSize - 8) {
        std::memset(Buffer + I, 0, kBlockSize - I);
        CompressBlock(Buffer, Buffer);
        I = 0;
    }
    std::memset(Buffer + I, 0, kBlockSize - I);
    StoreLE64(Buffer + kBlockSize - 8, ByteCount * 8);
    CompressBlock(Buffer, Buffer);
    std::memset(Buffer, 0, sizeof(Buffer));
    // Update goes on from here with the block that this Finish left started, whose waiting
    // bytes are now zeros.
    std::memset(BlockFeedback, 0, sizeof(BlockFeedback));
    FeedbackOpen = ByteCount % kBlockSize != 0;
    ApplyChainedProtection(false);
}

} // namespace keplo

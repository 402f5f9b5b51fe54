// The classes that code with their block routines inlined (crypto/BlockModes.h and their own
// multi-block paths) against the base's modes over the same block routines.
#include "InlineModes.h"
#include "crypto/ciphers/Blowfish.h"
#include "crypto/ciphers/Gost.h"
#include "crypto/ciphers/IDEA.h"
#include "crypto/ciphers/Shark.h"
#include "crypto/ciphers/Square.h"

using namespace keplo;

template <class T> class InlineModes : public ::testing::Test {};
using TInlineCiphers =
    ::testing::Types<TCipher_Blowfish, TCipher_Gost, TCipher_IDEA, TCipher_Shark, TCipher_Square>;
TYPED_TEST_SUITE(InlineModes, TInlineCiphers);

TYPED_TEST(InlineModes, CodeAsTheBaseModes) {
    test::ExpectInlineModesEqualBase<TypeParam>();
}

// Every cipher class's modes (crypto/BlockModes.h over its block operations, and their own
// multi-block paths) against the plain model of the modes over the same block routines, in
// every form of the rounds this processor runs.
#include "InlineModes.h"
#include "ForcedForm.h"
#include "TestCiphers.h"
#include "crypto/ciphers/Blowfish.h"
#include "crypto/ciphers/CipherForms.h"
#include "crypto/ciphers/Gost.h"
#include "crypto/ciphers/IDEA.h"
#include "crypto/ciphers/Q128.h"
#include "crypto/ciphers/Safer.h"
#include "crypto/ciphers/Scop.h"
#include "crypto/ciphers/Shark.h"
#include "crypto/ciphers/Square.h"
#include "crypto/ciphers/TEA.h"
#include "crypto/ciphers/ThreeWay.h"
#include "crypto/ciphers/Twofish.h"

using namespace keplo;

template <class T> class InlineModes : public ::testing::Test {};
using TInlineCiphers =
    ::testing::Types<TCipher_Blowfish, TCipher_Gost, TCipher_IDEA, TCipher_Shark, TCipher_Square,
                     TCipher_SAFER_K64, TCipher_SAFER_SK128, TCipher_TEA, TCipher_TEAN,
                     TCipher_3Way, TCipher_Twofish, TCipher_Q128, TCipher_SCOP,
                     test::TCipher_TestWide, test::TCipher_TestOdd, test::TCipher_TestBytes>;
TYPED_TEST_SUITE(InlineModes, TInlineCiphers);

TYPED_TEST(InlineModes, CodeAsThePlainModel) {
    test::ExpectInlineModesMatchModel<TypeParam>();
}

TYPED_TEST(InlineModes, CodeAsThePlainModelOnEveryFeedingRoad) {
    test::ExpectFeedingsMatchModel<TypeParam>();
}

TYPED_TEST(InlineModes, CalculateEncodesInPlace) {
    test::ExpectCalculateEncodesInPlace<TypeParam>();
}

// Each form of the table-driven ciphers' rounds that this processor runs, the portable one
// first.
template <class T> class InlineModesInEveryForm : public ::testing::Test {};
using TFormCiphers = ::testing::Types<TCipher_Blowfish, TCipher_Twofish, TCipher_Gost>;
TYPED_TEST_SUITE(InlineModesInEveryForm, TFormCiphers);

TYPED_TEST(InlineModesInEveryForm, CodeAsThePlainModel) {
    for (TCipherForm Form : AvailableForms<TCipherForm>()) {
        SCOPED_TRACE(Form == TCipherForm::Portable ? "portable" : "BMI");
        const test::TForcedForm Forced(Form);
        ASSERT_EQ(ChosenForm<TCipherForm>(), Form);
        test::ExpectInlineModesMatchModel<TypeParam>();
        test::ExpectFeedingsMatchModel<TypeParam>();
        test::ExpectCalculateEncodesInPlace<TypeParam>();
    }
}

/*
 * Keeps the chosen round form of the table-driven ciphers, starting portable and never above what
 * this processor supports.
 */
#include "crypto/ciphers/CipherForms.h"

namespace keplo {

namespace {
TCipherForm Chosen = TCipherForm::Portable;
} // namespace

TCipherForm FastestCipherForm() {
#if KEPLO_CIPHER_X86_FORMS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("bmi")) return TCipherForm::Bmi;
#endif
    return TCipherForm::Portable;
}

void ChooseCipherForm(TCipherForm Form) {
    // The enum order ranks the forms, so asking for Bmi on a processor without BMI gives Portable.
    Chosen = Form > FastestCipherForm() ? FastestCipherForm() : Form;
}

TCipherForm ChosenCipherForm() {
    return Chosen;
}

} // namespace keplo

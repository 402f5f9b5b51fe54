#pragma once
// Runs a test body under one form of a routine (crypto/ProcessorForms.h) and goes back to the
// fastest, as the library starts, however the body ends:
//
//   for (TCrc32Form Form : AvailableForms<TCrc32Form>()) {
//       const TForcedForm Forced(Form);
//       ...
//   }
#include "crypto/ProcessorForms.h"

namespace keplo::test {

template <class TForm> class TForcedForm {
public:
    explicit TForcedForm(TForm Form) { ChooseForm(Form); }
    ~TForcedForm() { ChooseForm(FastestForm<TForm>()); }
    TForcedForm(const TForcedForm&) = delete;
    TForcedForm& operator=(const TForcedForm&) = delete;
};

} // namespace keplo::test

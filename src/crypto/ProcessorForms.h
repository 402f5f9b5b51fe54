#pragma once
// The choice among the forms of one routine that differ in the processor they need and all give
// the same result. A family of forms is an enum class listed slowest first, its first form
// running on any processor, with a specialisation of TFormFamily beside it:
//
//   template <> struct TFormFamily<TMyForm> {
//       static constexpr std::array All = {TMyForm::Portable, TMyForm::Fast};
//       static bool Allows(TMyForm Form, const TProcessorFeatures& Has); // the processor runs it
//       static void Use(TMyForm Form); // makes the routine run in Form, once it is allowed
//   };
//
// The unit that owns the routine chooses the fastest form at its start.
#include <vector>

#include "crypto/Processor.h"

namespace keplo {

template <class TForm> struct TFormFamily;

namespace detail {
// Value-initialised to the first form, which runs on any processor.
template <class TForm> inline TForm ChosenForm{};
} // namespace detail

// The forms this processor runs, the first (portable) one first and the fastest last.
template <class TForm> std::vector<TForm> AvailableForms() {
    const TProcessorFeatures& Has = ProcessorFeatures();
    std::vector<TForm> Forms;
    for (TForm Form : TFormFamily<TForm>::All)
        if (Form == TForm{} || TFormFamily<TForm>::Allows(Form, Has)) Forms.push_back(Form);
    return Forms;
}

template <class TForm> TForm FastestForm() {
    return AvailableForms<TForm>().back();
}

// Makes Form the one its routine uses; a form this processor lacks is never run, the fastest
// it has serves instead.
template <class TForm> void ChooseForm(TForm Form) {
    const std::vector<TForm> Forms = AvailableForms<TForm>();
    bool Available = false;
    for (TForm Each : Forms) Available = Available || Each == Form;
    if (!Available) Form = Forms.back();
    TFormFamily<TForm>::Use(Form);
    detail::ChosenForm<TForm> = Form;
}

// The form chosen last; the first form until one is chosen. A plain load, for routines that
// read it on every call.
template <class TForm> TForm ChosenForm() {
    return detail::ChosenForm<TForm>;
}

} // namespace keplo

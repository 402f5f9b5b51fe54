#pragma once
// The program built for the tests appends the line "open" to the file that this variable
// names at every open action, so that a test sees a wake-up arrive in another process.
inline constexpr const char* OpenLogVariable = "KEPLO_TEST_OPEN_LOG";

// Every crypto test runs with the library started, as the program runs.
#include <gtest/gtest.h>

#include "crypto/Library.h"

namespace {

class LibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { keplo::InitLibrary(); }
    void TearDown() override { keplo::FinalizeLibrary(); }
};

[[maybe_unused]] ::testing::Environment* const Environment =
    ::testing::AddGlobalTestEnvironment(new LibraryEnvironment);

} // namespace

/*
 * Checks that starting the library a second time changes nothing. It checks that finalizing
 * empties the string-format and hash registries and tolerates a repeat, and that a restart
 * rebuilds them to the same size. It also checks that a TLibraryScope starts the library for its
 * lifetime and ends it afterwards.
 */
#include "crypto/Library.h"

#include <gtest/gtest.h>

#include "crypto/ByteHelpers.h"
#include "crypto/Hash.h"
#include "crypto/StringFormat.h"

using namespace keplo;

TEST(Library, StartsOnceAndEndsInReverse) {
    // The test environment has started the library.
    ASSERT_NE(StringFormatByID(16), nullptr);
    ASSERT_FALSE(HashClassList().empty());
    const std::size_t Hashes = HashClassList().size();
    InitLibrary(); // a second start changes nothing
    EXPECT_EQ(HashClassList().size(), Hashes);

    FinalizeLibrary();
    EXPECT_EQ(StringFormatByID(16), nullptr);
    EXPECT_EQ(StringFormatByID(1), nullptr);
    EXPECT_TRUE(HashClassList().empty());
    FinalizeLibrary(); // nothing to end

    InitLibrary();
    EXPECT_EQ(StringFormatByID(-1), &TStringFormat_MIME64::ClassInfo);
    EXPECT_EQ(HashClassList().size(), Hashes);
    EXPECT_GT(ProcessorLevel, 3);
}

TEST(Library, AScopeStartsAndEndsIt) {
    FinalizeLibrary();
    {
        TLibraryScope Scope;
        EXPECT_EQ(HashClassByName("RipeMD256"), DefaultHashClass());
    }
    EXPECT_EQ(HashClassByName("RipeMD256"), nullptr);
    // Restarts the library so later tests find it started, as the first test assumes.
    InitLibrary();
}

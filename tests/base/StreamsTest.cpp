/*
 * Exercises TMemoryStream and TFileStream: reads, writes, position and size, how a stream grows
 * and shrinks, and which exception a failing open, read or write raises, with the exact message
 * for failed opens. The file tests use the fixture's folder Dir and its Path, Put and Contents
 * helpers.
 */
#include "base/Streams.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "TempFolder.h"

using namespace keplo;
namespace fs = std::filesystem;

namespace {

class StreamFiles : public test::TFolderTest {};

} // namespace

TEST(MemoryStream, ReadsWritesAndKeepsItsPosition) {
    TMemoryStream S;
    EXPECT_EQ(S.Write("hello", 5), 5);
    EXPECT_EQ(S.Size(), 5);
    EXPECT_EQ(S.Position(), 5);
    char Buf[8] = {};
    // The write left the position at the end, so Read returns 0 rather than failing; only
    // ReadBuffer throws on a short read.
    EXPECT_EQ(S.Read(Buf, 8), 0); // at the end
    S.SetPosition(1);
    // From position 1 only 4 of the 5 bytes remain, so Read gives 4 though 8 were asked.
    EXPECT_EQ(S.Read(Buf, 8), 4);
    EXPECT_EQ(std::string(Buf, 4), "ello");
    // Writing past the end grows the stream with zeros in between.
    S.SetPosition(7);
    S.WriteBuffer("!", 1);
    EXPECT_EQ(S.Size(), 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(S.Memory()), 8), std::string("hello\0\0!", 8));
    // Shrinking pulls the position back.
    S.SetSize(3);
    EXPECT_EQ(S.Position(), 3);
    S.SetPosition(0);
    // After SetSize(3) only 3 bytes exist, so asking ReadBuffer for 4 from position 0 throws
    // EReadError.
    EXPECT_THROW(S.ReadBuffer(Buf, 4), EReadError);
}

TEST(MemoryStream, GrowsAcrossManyWrites) {
    TMemoryStream S;
    std::string Expected;
    for (int i = 0; i < 1000; ++i) {
        // Pieces of 1 to 37 bytes, each filled with its own byte value, so a lost, doubled or
        // misplaced piece shows in the comparison below.
        const std::string Piece(static_cast<std::size_t>(i % 37 + 1), static_cast<char>(i));
        S.WriteBuffer(Piece.data(), static_cast<int32_t>(Piece.size()));
        Expected += Piece;
    }
    ASSERT_EQ(S.Size(), static_cast<int64_t>(Expected.size()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(S.Memory()), Expected.size()), Expected);
}

TEST_F(StreamFiles, FileStreamOpenErrorsCarryTheLibraryMessages) {
    const std::string Missing = Path("missing.bin");
    try {
        TFileStream S(Missing, TFileMode::fmOpenRead);
        FAIL() << "opened a missing file";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(), "Cannot open file " + Missing);
    }
    EXPECT_THROW(TFileStream(Missing, TFileMode::fmOpenReadWrite), EFOpenError);
    const std::string NoDir = Path("no/such/dir.bin");
    try {
        TFileStream S(NoDir, TFileMode::fmCreate);
        FAIL() << "created a file in a missing folder";
    } catch (const EFCreateError& E) {
        EXPECT_EQ(E.Message(), "Cannot create file " + NoDir);
    }
    // A folder is no file.
    EXPECT_THROW(TFileStream(Dir.string(), TFileMode::fmOpenRead), EFOpenError);
}

TEST_F(StreamFiles, FileStreamCreatesReadsWritesAndTruncates) {
    const std::string Name = Path("data.bin");
    Put(Name, "old contents that are longer");
    {
        TFileStream S(Name, TFileMode::fmCreate); // emptied
        EXPECT_EQ(S.Size(), 0);
        S.WriteBuffer("abcdef", 6);
        EXPECT_EQ(S.Position(), 6);
        S.SetPosition(2);
        char Buf[4];
        S.ReadBuffer(Buf, 4);
        EXPECT_EQ(std::string(Buf, 4), "cdef");
        // The read left the position at 6, the end, so even one more byte is a short read.
        EXPECT_THROW(S.ReadBuffer(Buf, 1), EReadError);
    }
    EXPECT_EQ(Contents(Name), "abcdef");
    {
        TFileStream S(Name, TFileMode::fmOpenReadWrite);
        EXPECT_EQ(S.Size(), 6);
        S.SetPosition(1);
        S.WriteBuffer("XY", 2);
        // The write at position 1 replaced "bc", and SetSize(4) cuts off "ef": "abcdef" becomes
        // "aXYd".
        S.SetSize(4);
    }
    EXPECT_EQ(Contents(Name), "aXYd");
    {
        TFileStream S(Name, TFileMode::fmOpenRead);
        // A stream opened only for reading refuses writes with EWriteError, and the file stays as
        // it was.
        EXPECT_THROW(S.WriteBuffer("z", 1), EWriteError);
    }
    EXPECT_EQ(Contents(Name), "aXYd");
}

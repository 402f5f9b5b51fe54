// Feeds arbitrary bytes, as a decrypted database file would hand them over, to the stream
// reader of TPwd. Every input must end in one of three ways: read, no tag, or damaged; a
// failed read must leave the database as it was, and a database that was read must write
// back exactly the bytes it was read from.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "database/PwdDefs.h"

using namespace keplo;

namespace {

constexpr std::size_t MaxInput = 64 * 1024;

void Check(bool Condition, const char* What) {
    if (!Condition) {
        std::fprintf(stderr, "StreamReaderFuzz: %s\n", What);
        std::abort();
    }
}

void FillBefore(TPwd& Pwd) {
    Pwd.FileName = "before.kvd";
    Pwd.Password = "old password";
    Pwd.Sections = DefaultSections();
    Pwd.Sections.push_back(Pwd.Sections[0]); // longer than the count, as the dialogs leave it
    Pwd.SectionCount = 2;
    Pwd.Items.resize(3);
    Pwd.Items[0].SectionID = 1;
    Pwd.Items[0].Values[0] = "entry";
    Pwd.Items[1].SectionID = 2;
    Pwd.Items[1].Comment = "comment";
    Pwd.ItemCount = 2;
}

bool Unchanged(const TPwd& Pwd, const TPwd& Before) {
    return Pwd.FileName == Before.FileName && Pwd.Password == Before.Password &&
           Pwd.Sections == Before.Sections && Pwd.SectionCount == Before.SectionCount &&
           Pwd.Items == Before.Items && Pwd.ItemCount == Before.ItemCount &&
           Pwd.DataFile == nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size > MaxInput) return -1; // not added to the corpus
    const std::string_view Input(reinterpret_cast<const char*>(Data), Size);

    TPwd Pwd, Before;
    FillBefore(Pwd);
    FillBefore(Before);

    TDF Stream;
    Stream.LoadFromBytes(Input);
    bool Read = false;
    try {
        Read = Pwd.ReadStream(Stream);
    } catch (const EPwdDamaged&) {
        Check(Unchanged(Pwd, Before), "a damaged stream changed the database");
        Check(Input.size() >= 7, "a stream shorter than the tag was taken for damaged");
        return 0;
    }
    if (!Read) {
        Check(Unchanged(Pwd, Before), "a stream without the tag changed the database");
        Check(Stream.Position() == 0, "a stream without the tag was read into");
        return 0;
    }

    Check(Pwd.Sections.size() == static_cast<std::size_t>(Pwd.SectionCount),
          "sections array not as long as its count");
    Check(Pwd.Items.size() == static_cast<std::size_t>(Pwd.ItemCount),
          "entries array not as long as its count");
    Check(Pwd.Password == Before.Password && Pwd.FileName == Before.FileName,
          "the stream changed more than sections and entries");
    for (const TSection& S : Pwd.Sections) {
        Check(S.FieldCount >= 1 && S.FieldCount <= MaxFieldCount, "field count out of range");
        for (TFieldKind K : S.Kinds) Check(K <= MaxFieldKind, "field kind out of range");
    }

    // Whatever was read is a database the writer takes, and it writes the very bytes read.
    TDF Out;
    Pwd.WriteStream(Out);
    const std::size_t Consumed = static_cast<std::size_t>(Stream.Position());
    Check(Out.WrittenBytes() == Input.substr(0, Consumed), "writing back gives other bytes");
    return 0;
}

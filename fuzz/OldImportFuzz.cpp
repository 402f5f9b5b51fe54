// Feeds arbitrary bytes to the import as the old data file "Keplo.dat". Every input must
// end in one of three ways: imported, no header, or an error of its own (damaged file, a
// number that is none); an input that is not imported must leave the database as it was,
// and an imported one must be a database that the stream writes and reads back.
#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/Convert.h"
#include "database/OldData.h"
#include "database/PwdDefs.h"
#include "database/SafeFile.h"

using namespace keplo;

namespace {

constexpr std::size_t MaxInput = 64 * 1024;
constexpr int FakeFd = 1000;

void Check(bool Condition, const char* What) {
    if (!Condition) {
        std::fprintf(stderr, "OldImportFuzz: %s\n", What);
        std::abort();
    }
}

// Serves the input as the one file there is, without touching the disk.
class TInputFile : public TFileCalls {
public:
    explicit TInputFile(std::string_view Bytes) : FBytes(Bytes) {}
    int OpenForReading(const std::string& Name) override {
        Check(Name == "Keplo.dat", "the import opened another file");
        FPosition = 0;
        ++Opened;
        return FakeFd;
    }
    int Stat(int Fd, struct stat& Info) override {
        Check(Fd == FakeFd, "stat of a file that is not open");
        std::memset(&Info, 0, sizeof Info);
        Info.st_mode = S_IFREG | 0600;
        Info.st_size = static_cast<off_t>(FBytes.size());
        return 0;
    }
    ssize_t Read(int Fd, void* Data, std::size_t Size) override {
        Check(Fd == FakeFd, "read of a file that is not open");
        const std::size_t Count = std::min(Size, FBytes.size() - FPosition);
        std::memcpy(Data, FBytes.data() + FPosition, Count);
        FPosition += Count;
        return static_cast<ssize_t>(Count);
    }
    int Close(int Fd) override {
        Check(Fd == FakeFd, "close of a file that is not open");
        ++Closed;
        return 0;
    }
    // Nothing of an import writes.
    int CreateTemp(std::string&, int) override { return Refuse("created a file"); }
    ssize_t Write(int, const void*, std::size_t) override { return Refuse("wrote"); }
    int Rename(const std::string&, const std::string&) override { return Refuse("renamed"); }
    int Unlink(const std::string&) override { return Refuse("deleted a file"); }
    int MakeDir(const std::string&, mode_t) override { return Refuse("made a folder"); }

    int Opened = 0, Closed = 0;

private:
    static int Refuse(const char* What) {
        Check(false, What);
        return -1;
    }
    std::string_view FBytes;
    std::size_t FPosition = 0;
};

void FillBefore(TPwd& Pwd) {
    Pwd.FileName = "Keplo.kvd";
    Pwd.Password = "old password";
    Pwd.Sections = DefaultSections();
    Pwd.SectionCount = 2;
    Pwd.Items.resize(2);
    Pwd.Items[0].SectionID = 1;
    Pwd.Items[0].Values[0] = "entry";
    Pwd.ItemCount = 1; // the array is longer than the count, as the dialogs leave it
}

bool Unchanged(const TPwd& Pwd, const TPwd& Before) {
    return Pwd.FileName == Before.FileName && Pwd.Password == Before.Password &&
           Pwd.Sections == Before.Sections && Pwd.SectionCount == Before.SectionCount &&
           Pwd.Items == Before.Items && Pwd.ItemCount == Before.ItemCount;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size > MaxInput) return -1; // not added to the corpus
    const std::string_view Input(reinterpret_cast<const char*>(Data), Size);

    TInputFile File(Input);
    TPwd Pwd, Before;
    FillBefore(Pwd);
    FillBefore(Before);
    Pwd.FileCalls = &File;

    std::uint8_t Result = 255;
    try {
        Result = Pwd.ImportOld();
    } catch (const EOldDataDamaged&) {
    } catch (const EConvertError&) {
    }
    Check(File.Opened == 1 && File.Closed == 1, "the old file was not closed exactly once");
    Check(!Pwd.OldFile, "the old file is still held");
    if (Result != 0) {
        Check(Unchanged(Pwd, Before), "an input that was not imported changed the database");
        return 0;
    }

    Check(Pwd.Sections.size() == static_cast<std::size_t>(Pwd.SectionCount),
          "sections array not as long as its count");
    Check(Pwd.Items.size() == static_cast<std::size_t>(Pwd.ItemCount),
          "entries array not as long as its count");
    for (const TSection& S : Pwd.Sections) {
        Check(S.FieldCount == 4, "an imported section without four fields");
        for (TFieldKind K : S.Kinds) Check(K == fkNormal, "an imported field that is not normal");
        Check(S.Captions[4].empty() && S.Captions[5].empty(), "captions 5 and 6 not empty");
    }
    for (const TPwdItem& I : Pwd.Items)
        Check(I.Values[4].empty() && I.Values[5].empty(), "values 5 and 6 not empty");

    // Whatever was imported can be saved: the stream writes and reads back the same.
    TDF Out;
    Pwd.WriteStream(Out);
    TDF In;
    In.LoadFromBytes(Out.WrittenBytes());
    TPwd Back;
    Check(Back.ReadStream(In), "the written stream has no tag");
    Check(Back.Sections == Pwd.Sections && Back.Items == Pwd.Items,
          "the imported database does not read back");
    return 0;
}

#pragma once
// The file tests' seams: calls that fail one chosen step the way the system would, calls
// that write down what a save did, and short forms of a save, a load and their errors.
#include "database/SafeFile.h"

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace keplo::test {

inline void Replace(const std::string& Name, const std::string& Bytes,
                    TFileCalls& Calls = SystemFileCalls()) {
    ReplaceFile(Name, Bytes.data(), Bytes.size(), Calls);
}

inline std::string Read(const std::string& Name, TFileCalls& Calls = SystemFileCalls()) {
    const auto Bytes = ReadWholeFile(Name, 1 << 20, Calls);
    return {Bytes.begin(), Bytes.end()};
}

// The message of the file error that Action raises; "<no error>" when it succeeds.
inline std::string ErrorOf(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const EStreamError& Error) {
        return Error.Message();
    }
    return "<no error>";
}

// The step that fails, each with the error the system would give there.
enum class TFault {
    Create,      // the temporary file (EACCES)
    Write,       // EIO
    ShortWrite,  // half goes through, then the disk is full (ENOSPC)
    Flush,       // a file's or a folder's (EIO)
    Close,       // EIO, with the descriptor gone all the same
    Rename,      // EXDEV
    FolderOpen,  // to flush it (EMFILE)
    FolderFlush, // the second flush: the folder's after a save into an existing folder
    MakeDir,     // ENOSPC
};
inline const char* FaultName(TFault F) {
    switch (F) {
    case TFault::Create:
        return "create";
    case TFault::Write:
        return "write";
    case TFault::ShortWrite:
        return "short write";
    case TFault::Flush:
        return "flush";
    case TFault::Close:
        return "close";
    case TFault::Rename:
        return "rename";
    case TFault::FolderOpen:
        return "folder open";
    case TFault::FolderFlush:
        return "folder flush";
    case TFault::MakeDir:
        return "mkdir";
    }
    return "?";
}

// Fails the At-th call of the fault's kind, and only that one.
class TFaultyCalls : public TFileCalls {
public:
    explicit TFaultyCalls(TFault Fault, int At = 1)
        : FFault(Fault == TFault::FolderFlush ? TFault::Flush : Fault),
          FAt(Fault == TFault::FolderFlush ? 2 : At) {}
    int CreateTemp(std::string& Template, int SuffixLength) override {
        if (Fails(TFault::Create, FCreates)) return Fail(EACCES);
        const int Fd = TFileCalls::CreateTemp(Template, SuffixLength);
        TempName = Template;
        return Fd;
    }
    ssize_t Write(int Fd, const void* Data, std::size_t Size) override {
        if (FFault == TFault::ShortWrite) {
            if (Size > 1 && !FWroteHalf) {
                FWroteHalf = true;
                return TFileCalls::Write(Fd, Data, Size / 2);
            }
            return Fail(ENOSPC);
        }
        if (Fails(TFault::Write, FWrites)) return Fail(EIO);
        return TFileCalls::Write(Fd, Data, Size);
    }
    int Sync(int Fd) override {
        if (Fails(TFault::Flush, FSyncs)) return Fail(EIO);
        return TFileCalls::Sync(Fd);
    }
    int Close(int Fd) override {
        const int Result = TFileCalls::Close(Fd); // the descriptor is gone either way
        if (Fails(TFault::Close, FCloses)) return Fail(EIO);
        return Result;
    }
    int Rename(const std::string& From, const std::string& To) override {
        if (Fails(TFault::Rename, FRenames)) return Fail(EXDEV);
        return TFileCalls::Rename(From, To);
    }
    int MakeDir(const std::string& Name, mode_t Mode) override {
        if (Fails(TFault::MakeDir, FMakeDirs)) return Fail(ENOSPC);
        return TFileCalls::MakeDir(Name, Mode);
    }
    int OpenFolder(const std::string& Name) override {
        if (Fails(TFault::FolderOpen, FFolderOpens)) return Fail(EMFILE);
        return TFileCalls::OpenFolder(Name);
    }
    std::string TempName;

private:
    bool Fails(TFault Kind, int& Calls) const { return ++Calls == FAt && FFault == Kind; }
    static int Fail(int Error) {
        errno = Error;
        return -1;
    }
    TFault FFault;
    int FAt;
    bool FWroteHalf = false;
    int FCreates = 0, FWrites = 0, FSyncs = 0, FCloses = 0, FRenames = 0, FMakeDirs = 0,
        FFolderOpens = 0;
};

// Writes down the calls of a save that change what is on disk or flush it: "mkdir <folder>",
// "flush <folder>" or "flush temporary", "rename", "unlink <name>".
class TRecordingCalls : public TFileCalls {
public:
    int CreateTemp(std::string& Template, int SuffixLength) override {
        return Named(TFileCalls::CreateTemp(Template, SuffixLength), "temporary");
    }
    int OpenFolder(const std::string& Name) override {
        return Named(TFileCalls::OpenFolder(Name), Name);
    }
    int Sync(int Fd) override {
        Log.push_back("flush " + FNames[Fd]);
        return TFileCalls::Sync(Fd);
    }
    int Close(int Fd) override {
        FNames.erase(Fd);
        return TFileCalls::Close(Fd);
    }
    int MakeDir(const std::string& Name, mode_t Mode) override {
        const int Result = TFileCalls::MakeDir(Name, Mode);
        if (Result == 0) Log.push_back("mkdir " + Name);
        return Result;
    }
    int Rename(const std::string& From, const std::string& To) override {
        Log.push_back("rename");
        return TFileCalls::Rename(From, To);
    }
    int Unlink(const std::string& Name) override {
        Log.push_back("unlink " + Name);
        return TFileCalls::Unlink(Name);
    }
    std::vector<std::string> Log;

private:
    int Named(int Fd, const std::string& Name) {
        if (Fd >= 0) FNames[Fd] = Name;
        return Fd;
    }
    std::map<int, std::string> FNames;
};

} // namespace keplo::test

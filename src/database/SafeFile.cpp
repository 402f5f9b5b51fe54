#include "database/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace keplo {
namespace {

// Symbolic links followed before a chain counts as a loop (the kernel's own limit).
constexpr int MaxLinkHops = 40;
// The longest part of the database file's name that goes into a temporary name, so that
// ".<name>.XXXXXX_ikvdtf.tmp" stays within the 255 bytes a file name may have.
constexpr std::size_t MaxNameInTemp = 200;
constexpr std::size_t ReadChunk = 64 * 1024;

std::string FolderOf(const std::string& Path) {
    const auto Slash = Path.find_last_of('/');
    if (Slash == std::string::npos) return ".";
    if (Slash == 0) return "/";
    return Path.substr(0, Slash);
}

std::string NameOf(const std::string& Path) {
    const auto Slash = Path.find_last_of('/');
    return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

// Creates every missing folder of Folder, each with mode 0700.
bool MakeFolders(const std::string& Folder, TFileCalls& Calls) {
    for (std::size_t End = 0; End != std::string::npos;) {
        End = Folder.find('/', End + 1);
        const std::string Prefix = Folder.substr(0, End);
        if (Prefix.empty() || Prefix == "." || Prefix == "..") continue;
        if (Calls.MakeDir(Prefix, 0700) == 0 || errno == EEXIST) continue;
        // Some systems answer otherwise for a folder that exists (a read-only mount).
        struct stat Info;
        if (::stat(Prefix.c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode)) return false;
    }
    return true;
}

// The temporary file of one save: closed and removed unless it has taken the database
// file's place.
class TTempFile {
public:
    TTempFile(TFileCalls& Calls, std::string Name, int Fd)
        : FCalls(Calls), FName(std::move(Name)), FFd(Fd) {}
    ~TTempFile() {
        if (FFd >= 0) FCalls.Close(FFd);
        if (!FName.empty()) FCalls.Unlink(FName);
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    int Fd() const { return FFd; }
    const std::string& Name() const { return FName; }
    // The descriptor is gone after close whatever it answers, so it is never closed twice.
    bool Close() {
        const int Fd = FFd;
        FFd = -1;
        return FCalls.Close(Fd) == 0;
    }
    void Renamed() { FName.clear(); }

private:
    TFileCalls& FCalls;
    std::string FName;
    int FFd;
};

bool WriteAll(TFileCalls& Calls, int Fd, const std::uint8_t* Data, std::size_t Size) {
    while (Size > 0) {
        const ssize_t Written = Calls.Write(Fd, Data, Size);
        if (Written < 0 && errno == EINTR) continue;
        if (Written <= 0) return false; // 0: the device takes nothing more
        Data += Written;
        Size -= static_cast<std::size_t>(Written);
    }
    return true;
}

bool SyncFolder(TFileCalls& Calls, const std::string& Folder) {
    const int Fd = Calls.OpenFolder(Folder);
    if (Fd < 0) return false;
    const bool Synced = Calls.Sync(Fd) == 0;
    return Calls.Close(Fd) == 0 && Synced;
}

// The temporary files of earlier saves of the database file Name in Folder, which a crash
// left behind (each is a whole copy of the database under the password of its day): the
// name ".<name>.XXXXXX_ikvdtf.tmp" exactly, the six letters as mkstemp makes them, and a
// regular file. Nothing else in the folder is touched; a file that cannot be removed
// stays, since the save itself has succeeded.
void RemoveStaleTempFiles(const std::string& Folder, const std::string& Name, TFileCalls& Calls) {
    const std::string Prefix = "." + Name.substr(0, MaxNameInTemp) + ".";
    constexpr std::size_t UniqueLength = 6;
    const std::unique_ptr<DIR, int (*)(DIR*)> Dir(::opendir(Folder.c_str()), ::closedir);
    if (!Dir) return;
    std::vector<std::string> Stale;
    while (const dirent* Entry = ::readdir(Dir.get())) {
        const std::string_view Entered = Entry->d_name;
        if (Entered.size() != Prefix.size() + UniqueLength + TempFileSuffix.size() ||
            !Entered.starts_with(Prefix) || !Entered.ends_with(TempFileSuffix))
            continue;
        const std::string_view Unique = Entered.substr(Prefix.size(), UniqueLength);
        if (!std::all_of(Unique.begin(), Unique.end(), [](char C) {
                return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
            }))
            continue;
        struct stat Info;
        if (::fstatat(::dirfd(Dir.get()), Entry->d_name, &Info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(Info.st_mode))
            continue;
        Stale.emplace_back(Entered);
    }
    for (const std::string& File : Stale) Calls.Unlink(Folder + "/" + File);
}

} // namespace

int TFileCalls::CreateTemp(std::string& Template, int SuffixLength) {
    return ::mkostemps(Template.data(), SuffixLength, O_CLOEXEC);
}
ssize_t TFileCalls::Write(int Fd, const void* Data, std::size_t Size) {
    return ::write(Fd, Data, Size);
}
int TFileCalls::Sync(int Fd) {
    return ::fsync(Fd);
}
int TFileCalls::Close(int Fd) {
    return ::close(Fd);
}
int TFileCalls::Rename(const std::string& From, const std::string& To) {
    return ::rename(From.c_str(), To.c_str());
}
int TFileCalls::Unlink(const std::string& Name) {
    return ::unlink(Name.c_str());
}
int TFileCalls::MakeDir(const std::string& Name, mode_t Mode) {
    return ::mkdir(Name.c_str(), Mode);
}
int TFileCalls::OpenForReading(const std::string& Name) {
    return ::open(Name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}
int TFileCalls::OpenFolder(const std::string& Name) {
    return ::open(Name.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
}
ssize_t TFileCalls::Read(int Fd, void* Data, std::size_t Size) {
    return ::read(Fd, Data, Size);
}
int TFileCalls::Stat(int Fd, struct stat& Info) {
    return ::fstat(Fd, &Info);
}

TFileCalls& SystemFileCalls() {
    static TFileCalls Calls;
    return Calls;
}

bool FileIsMissing(const std::string& Name) {
    struct stat Info;
    return ::stat(Name.c_str(), &Info) != 0 && errno == ENOENT;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& Name, std::size_t MaxSize,
                                        TFileCalls& Calls) {
    const int Fd = Calls.OpenForReading(Name);
    if (Fd < 0) {
        if (errno == ENOENT) throw EFileNotFound("Cannot open file " + Name);
        throw EFOpenError("Cannot open file " + Name);
    }
    // Nothing has been changed through a descriptor opened for reading, so closing it
    // has nothing to report.
    struct Closer {
        TFileCalls& Calls;
        int Fd;
        ~Closer() { Calls.Close(Fd); }
    } Close{Calls, Fd};

    struct stat Info;
    if (Calls.Stat(Fd, Info) != 0 || !S_ISREG(Info.st_mode))
        throw EFOpenError("Cannot open file " + Name);

    // Room for the whole file and one byte more, so that the read that finds the end
    // needs no larger block (a copy of the whole file); only a file that grows meanwhile
    // makes the buffer grow.
    std::size_t Expected = 0;
    if (Info.st_size > 0) Expected = static_cast<std::size_t>(Info.st_size);
    if (Expected > MaxSize) throw EReadError("Stream read error");
    std::vector<std::uint8_t> Bytes(Expected + 1);
    std::size_t Size = 0;
    for (;;) {
        if (Size == Bytes.size()) Bytes.resize(Size + std::max(Size, ReadChunk));
        const ssize_t Got = Calls.Read(Fd, Bytes.data() + Size, Bytes.size() - Size);
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0) throw EReadError("Stream read error");
        if (Got == 0) break;
        Size += static_cast<std::size_t>(Got);
        if (Size > MaxSize) throw EReadError("Stream read error");
    }
    Bytes.resize(Size);
    return Bytes;
}

std::string ResolveLinks(const std::string& Name) {
    std::string Path = Name;
    for (int Hops = 0; Hops < MaxLinkHops; ++Hops) {
        struct stat Info;
        if (::lstat(Path.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode)) return Path;
        std::string Link(static_cast<std::size_t>(Info.st_size > 0 ? Info.st_size : 256), '\0');
        for (;;) {
            const ssize_t Length = ::readlink(Path.c_str(), Link.data(), Link.size());
            if (Length < 0) return Path; // gone meanwhile: the rename will tell
            if (static_cast<std::size_t>(Length) < Link.size()) {
                Link.resize(static_cast<std::size_t>(Length));
                break;
            }
            Link.resize(Link.size() * 2); // the link grew meanwhile
        }
        Path = Link.starts_with('/') ? Link : FolderOf(Path) + "/" + Link;
    }
    throw EFCreateError("Cannot create file " + Name);
}

void ReplaceFile(const std::string& Name, const void* Data, std::size_t Size, TFileCalls& Calls) {
    const std::string Target = ResolveLinks(Name);
    const std::string Folder = FolderOf(Target);
    const std::string TargetName = NameOf(Target);
    if (TargetName.empty() || !MakeFolders(Folder, Calls))
        throw EFCreateError("Cannot create file " + Name);
    // A database file that its user may not write (read-only) is not replaced behind
    // their back, though the folder would let us.
    if (::faccessat(AT_FDCWD, Target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        throw EFCreateError("Cannot create file " + Name);

    std::string Template = Folder + "/." + TargetName.substr(0, MaxNameInTemp) + ".XXXXXX" +
                           std::string(TempFileSuffix);
    const int Fd = Calls.CreateTemp(Template, static_cast<int>(TempFileSuffix.size()));
    if (Fd < 0) throw EFCreateError("Cannot create file " + Name);
    TTempFile Temp(Calls, std::move(Template), Fd);

    // mkstemp's mode is 0600 less the umask; the owner must always be able to read it back.
    if (::fchmod(Temp.Fd(), 0600) != 0 ||
        !WriteAll(Calls, Temp.Fd(), static_cast<const std::uint8_t*>(Data), Size) ||
        Calls.Sync(Temp.Fd()) != 0 || !Temp.Close())
        throw EWriteError("Stream write error");
    if (Calls.Rename(Temp.Name(), Target) != 0) throw EFCreateError("Cannot create file " + Name);
    Temp.Renamed();
    if (!SyncFolder(Calls, Folder)) throw EWriteError("Stream write error");
    // Safe while the program runs once per user: no other save of this file is under way.
    RemoveStaleTempFiles(Folder, TargetName, Calls);
}

} // namespace keplo

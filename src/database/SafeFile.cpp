#include "database/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "database/FileError.h"

namespace keplo {
namespace {

// Symbolic links followed on one path before it counts as a loop (the kernel's own limit).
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

constexpr std::string_view OpenText = "Cannot open file ";
constexpr std::string_view CreateText = "Cannot create file ";
constexpr std::string_view ReadText = "Stream read error";
constexpr std::string_view WriteText = "Stream write error";

EFCreateError CannotCreate(const std::string& Name, const std::string& Reason) {
    return EFCreateError(WithReason(std::string(CreateText) + Name, Reason));
}
EWriteError CannotWrite(int Error, const std::string& Folder) {
    return EWriteError(WithReason(WriteText, SystemReason(Error, TConcern::Folder, Folder)));
}

// The error of the call that has just failed; a failure never reads as success, also from
// a call that left errno alone.
int LastError() {
    return errno != 0 ? errno : EIO;
}

// Folder and each folder above it that its path names, the topmost first ("/a/b": "/a",
// "/a/b"; "a/b": "a", "a/b").
std::vector<std::string> FoldersDownTo(const std::string& Folder) {
    std::vector<std::string> Folders;
    for (std::size_t End = 0; End != std::string::npos;) {
        End = Folder.find('/', End + 1);
        Folders.push_back(Folder.substr(0, End));
    }
    return Folders;
}

// The first folder on Path's way that exists and is no folder.
std::string NonFolderOn(const std::string& Path) {
    for (const std::string& Folder : FoldersDownTo(FolderOf(Path))) {
        struct stat Info;
        if (::stat(Folder.c_str(), &Info) == 0 && !S_ISDIR(Info.st_mode)) return Folder;
    }
    return FolderOf(Path);
}

// Why Path could not be opened, naming the folder when the folder is the cause.
std::string OpenReason(int Error, const std::string& Path) {
    if (Error == ENOTDIR) return SystemReason(Error, TConcern::Folder, NonFolderOn(Path));
    if ((Error == EACCES || Error == EPERM) &&
        ::faccessat(AT_FDCWD, FolderOf(Path).c_str(), X_OK, AT_EACCESS) != 0)
        return SystemReason(Error, TConcern::Folder, FolderOf(Path));
    return SystemReason(Error, TConcern::File, Path);
}

// Flushes the folder's entries to disk; 0, or the error.
int SyncFolder(TFileCalls& Calls, const std::string& Folder) {
    const int Fd = Calls.OpenFolder(Folder);
    if (Fd < 0) return LastError();
    const int Synced = Calls.Sync(Fd) == 0 ? 0 : LastError();
    const int Closed = Calls.Close(Fd) == 0 ? 0 : LastError();
    return Synced != 0 ? Synced : Closed;
}

// Creates every missing folder of Folder, each with mode 0700, for a save to Name. Each new
// folder is flushed into the folder that holds it, or a power cut could take it away with
// the database file that a reported success put into it.
void MakeFolders(const std::string& Folder, const std::string& Name, TFileCalls& Calls) {
    for (const std::string& Prefix : FoldersDownTo(Folder)) {
        struct stat Info;
        if (::stat(Prefix.c_str(), &Info) == 0) {
            if (S_ISDIR(Info.st_mode)) continue;
            throw CannotCreate(Name, SystemReason(ENOTDIR, TConcern::Folder, Prefix));
        }
        if (Calls.MakeDir(Prefix, 0700) != 0) {
            const int Error = LastError();
            if (Error == EEXIST && ::stat(Prefix.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode))
                continue; // made meanwhile
            if (Error == EEXIST)
                throw CannotCreate(Name, SystemReason(ENOTDIR, TConcern::Folder, Prefix));
            throw CannotCreate(Name, SystemReason(Error, TConcern::Folder, FolderOf(Prefix)));
        }
        if (const int Error = SyncFolder(Calls, FolderOf(Prefix)))
            throw CannotWrite(Error, FolderOf(Prefix));
    }
}

// Where Name leads, or why it may not be followed.
struct TWalk {
    std::string Path;    // no part of it that exists is a symbolic link
    std::string Refusal; // the reason when a link on the way may not be followed
};

// A link that another user could have put in a folder open to them (a shared folder, or
// one before the first start) may lead a save onto any file of the user, or a load to a
// database of theirs: only the user's own links and root's are followed, the rule the
// kernel applies in sticky folders.
bool MayFollow(const struct stat& Link) {
    return Link.st_uid == ::geteuid() || Link.st_uid == 0;
}

// Pushes Path's parts onto Parts, the first part last (empty ones, between double
// slashes, are none).
void PushParts(std::string_view Path, std::vector<std::string>& Parts) {
    std::vector<std::string> InOrder;
    for (std::size_t Start = 0; Start <= Path.size();) {
        std::size_t End = Path.find('/', Start);
        if (End == std::string_view::npos) End = Path.size();
        if (End > Start) InOrder.emplace_back(Path.substr(Start, End - Start));
        Start = End + 1;
    }
    Parts.insert(Parts.end(), InOrder.rbegin(), InOrder.rend());
}

// Every symbolic link on the way, in the folders as at the end, is replaced by what it
// points to, part by part as the kernel walks a path; the parts from the first that does
// not exist on stay as they are. Nothing else of the path changes ("." and ".." are
// walked, not removed).
TWalk FollowLinks(const std::string& Name) {
    std::vector<std::string> Parts;
    PushParts(Name, Parts);
    std::string Done = Name.starts_with('/') ? "/" : "";
    for (int Hops = 0; !Parts.empty();) {
        std::string Next =
            Done.empty() || Done.ends_with('/') ? Done + Parts.back() : Done + "/" + Parts.back();
        Parts.pop_back();
        struct stat Info;
        if (::lstat(Next.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode)) {
            Done = std::move(Next);
            continue;
        }
        if (++Hops > MaxLinkHops) return {Name, SystemReason(ELOOP, TConcern::File, Name)};
        if (!MayFollow(Info))
            return {Name, OwnReason("Символическая ссылка другого пользователя", Next)};
        std::string Link(static_cast<std::size_t>(Info.st_size > 0 ? Info.st_size : 256), '\0');
        ssize_t Length;
        while ((Length = ::readlink(Next.c_str(), Link.data(), Link.size())) >= 0 &&
               static_cast<std::size_t>(Length) == Link.size())
            Link.resize(Link.size() * 2); // the link grew meanwhile
        if (Length < 0) {
            // Gone meanwhile: the calls that follow will tell.
            Done = std::move(Next);
            continue;
        }
        Link.resize(static_cast<std::size_t>(Length));
        if (Link.starts_with('/')) Done.assign(1, '/');
        PushParts(Link, Parts);
    }
    // A name that ends with a slash names a folder, and still does.
    if (Name.ends_with('/') && !Done.ends_with('/')) Done += '/';
    return {Done, {}};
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
        if (Written == 0) errno = ENOSPC; // the device takes nothing more
        if (Written <= 0) return false;
        Data += Written;
        Size -= static_cast<std::size_t>(Written);
    }
    return true;
}

// The temporary files of earlier saves of the database file Name in Folder, which a crash
// left behind (each is a whole copy of the database under the password of its day): the
// name ".<name>.XXXXXX_ikvdtf.tmp" exactly, the six letters as mkstemp makes them, and a
// regular file. Nothing else in the folder is touched; a file that cannot be removed
// stays, since the save itself has succeeded.
void RemoveStaleTempFiles(const std::string& Folder, const std::string& Name, TFileCalls& Calls) {
    std::string Prefix(1, '.');
    Prefix.append(Name, 0, MaxNameInTemp);
    Prefix += '.';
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
    return ::open(Name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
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
    const std::string Open = std::string(OpenText) + Name;
    const TWalk Walk = FollowLinks(Name);
    if (!Walk.Refusal.empty()) throw EFOpenError(WithReason(Open, Walk.Refusal));
    const std::string& Path = Walk.Path;
    const int Fd = Calls.OpenForReading(Path);
    if (Fd < 0) {
        const int Error = LastError();
        if (Error == ENOENT) throw EFileNotFound(WithReason(Open, OpenReason(Error, Path)));
        throw EFOpenError(WithReason(Open, OpenReason(Error, Path)));
    }
    // Nothing has been changed through a descriptor opened for reading, so closing it
    // has nothing to report.
    struct Closer {
        TFileCalls& Calls;
        int Fd;
        ~Closer() { Calls.Close(Fd); }
    } Close{Calls, Fd};

    struct stat Info;
    if (Calls.Stat(Fd, Info) != 0)
        throw EFOpenError(WithReason(Open, SystemReason(LastError(), TConcern::File, Path)));
    if (S_ISDIR(Info.st_mode))
        throw EFOpenError(WithReason(Open, SystemReason(EISDIR, TConcern::File, Path)));
    if (!S_ISREG(Info.st_mode))
        throw EFOpenError(WithReason(Open, OwnReason("Это не обычный файл", Path)));

    const auto TooLarge = [&Path] {
        return EReadError(WithReason(ReadText, OwnReason("Файл слишком велик", Path)));
    };
    // Room for the whole file and one byte more, so that the read that finds the end
    // needs no larger block (a copy of the whole file); only a file that grows meanwhile
    // makes the buffer grow.
    std::size_t Expected = 0;
    if (Info.st_size > 0) Expected = static_cast<std::size_t>(Info.st_size);
    if (Expected > MaxSize) throw TooLarge();
    std::vector<std::uint8_t> Bytes(Expected + 1);
    std::size_t Size = 0;
    for (;;) {
        if (Size == Bytes.size()) Bytes.resize(Size + std::max(Size, ReadChunk));
        const ssize_t Got = Calls.Read(Fd, Bytes.data() + Size, Bytes.size() - Size);
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0)
            throw EReadError(WithReason(ReadText, SystemReason(LastError(), TConcern::File, Path)));
        if (Got == 0) break;
        Size += static_cast<std::size_t>(Got);
        if (Size > MaxSize) throw TooLarge();
    }
    Bytes.resize(Size);
    return Bytes;
}

std::string ResolveLinks(const std::string& Name) {
    TWalk Walk = FollowLinks(Name);
    if (!Walk.Refusal.empty()) throw CannotCreate(Name, Walk.Refusal);
    return std::move(Walk.Path);
}

void ReplaceFile(const std::string& Name, const void* Data, std::size_t Size, TFileCalls& Calls) {
    const std::string Target = ResolveLinks(Name);
    const std::string Folder = FolderOf(Target);
    const std::string TargetName = NameOf(Target);
    if (TargetName.empty()) throw CannotCreate(Name, SystemReason(EISDIR, TConcern::File, Name));
    MakeFolders(Folder, Name, Calls);
    struct stat Info;
    if (::stat(Target.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode))
        throw CannotCreate(Name, SystemReason(EISDIR, TConcern::File, Target));
    // A database file that its user may not write (read-only) is not replaced behind
    // their back, though the folder would let us.
    if (::faccessat(AT_FDCWD, Target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        throw CannotCreate(Name, OpenReason(LastError(), Target));

    std::string Template = Folder + "/." + TargetName.substr(0, MaxNameInTemp) + ".XXXXXX" +
                           std::string(TempFileSuffix);
    const int Fd = Calls.CreateTemp(Template, static_cast<int>(TempFileSuffix.size()));
    if (Fd < 0) throw CannotCreate(Name, SystemReason(LastError(), TConcern::Folder, Folder));
    TTempFile Temp(Calls, std::move(Template), Fd);

    // mkstemp's mode is 0600 less the umask; the owner must always be able to read it back.
    if (::fchmod(Temp.Fd(), 0600) != 0 ||
        !WriteAll(Calls, Temp.Fd(), static_cast<const std::uint8_t*>(Data), Size) ||
        Calls.Sync(Temp.Fd()) != 0 || !Temp.Close())
        throw CannotWrite(LastError(), Folder);
    if (Calls.Rename(Temp.Name(), Target) != 0) {
        // Said of the file when it is in the way (a folder, or another's in a sticky folder).
        const int Error = LastError();
        const bool OfFile = Error == EISDIR || Error == EPERM || Error == EBUSY ||
                            Error == ENOTEMPTY || Error == EEXIST;
        throw CannotCreate(Name, SystemReason(Error, OfFile ? TConcern::File : TConcern::Folder,
                                              OfFile ? Target : Folder));
    }
    Temp.Renamed();
    // Safe while the program runs once per user: no other save of this file is under way.
    // Removed before the folder is flushed, so that one flush makes both last.
    RemoveStaleTempFiles(Folder, TargetName, Calls);
    if (const int Error = SyncFolder(Calls, Folder)) throw CannotWrite(Error, Folder);
}

} // namespace keplo

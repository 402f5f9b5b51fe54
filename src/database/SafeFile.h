#pragma once
// The database file on disk: read whole, and replaced whole in such a way that at every
// instant the file is either the old one or the new one, complete.
//
// A save writes a new temporary file of our own beside the database file (created
// exclusively with mode 0600, never a fixed name in a shared folder), flushes it to disk,
// renames it over the database file and flushes the folder. Whatever fails on the way,
// the old file keeps every byte, the temporary file is removed and the error passes on.
// After a save, the temporary files that earlier saves of the same file left behind (a
// crash in the middle) are removed too: each would open under the password of its day.
//
// Symbolic links on the way to the file are followed only when they are the user's own or
// root's: another user's link may have been put into a folder open to others. Every error
// says why on a second line, in Russian (FileError.h).
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/Streams.h"

namespace keplo {

// The file does not exist: the one case in which a new database may be started in its
// place ("Cannot open file %s", as for any other file that cannot be opened).
class EFileNotFound : public EFOpenError {
public:
    using EFOpenError::EFOpenError;
};

// Every temporary file of ours ends so: ".<database file>.XXXXXX_ikvdtf.tmp".
inline constexpr std::string_view TempFileSuffix = "_ikvdtf.tmp";

// The system calls beneath reading and replacing a file, one seam for all of them. Each
// does what the POSIX call does and reports failure the same way (-1 and errno). A test
// derives from it to make one call fail; everything else uses SystemFileCalls().
class TFileCalls {
public:
    virtual ~TFileCalls() = default;
    // Creates a new file exclusively from Template, whose six X's just before its last
    // SuffixLength characters become unique; Template then holds the name. Mode 0600.
    virtual int CreateTemp(std::string& Template, int SuffixLength);
    virtual ssize_t Write(int Fd, const void* Data, std::size_t Size);
    // The file's data, or a folder's entries, to disk.
    virtual int Sync(int Fd);
    virtual int Close(int Fd);
    virtual int Rename(const std::string& From, const std::string& To);
    virtual int Unlink(const std::string& Name);
    virtual int MakeDir(const std::string& Name, mode_t Mode);
    // Never blocks (a FIFO in place of the file must not hang a load), and never follows a
    // link at the end of Name: the links on the way have been looked at before.
    virtual int OpenForReading(const std::string& Name);
    virtual int OpenFolder(const std::string& Name);
    virtual ssize_t Read(int Fd, void* Data, std::size_t Size);
    virtual int Stat(int Fd, struct stat& Info);
};
TFileCalls& SystemFileCalls();

// True only when Name certainly does not exist (a folder that cannot be searched does not
// count as missing). A link to nothing is missing.
bool FileIsMissing(const std::string& Name);

// The file Name, whole. Raises EFileNotFound when it does not exist, EFOpenError "Cannot
// open file %s" when it cannot be opened, is no regular file or lies behind another user's
// link, and EReadError "Stream read error" when a read fails or the file is longer than
// MaxSize. The message says why on a line of its own.
std::vector<std::uint8_t>
ReadWholeFile(const std::string& Name,
              std::size_t MaxSize = std::numeric_limits<std::size_t>::max(),
              TFileCalls& Calls = SystemFileCalls());

// Makes Data, and nothing else, the content of the file Name (mode 0600). Missing folders
// are created with mode 0700, each flushed into the folder that holds it; when Name is a
// symbolic link of the user's or root's, the file it leads to is replaced and the link kept.
// Raises EFCreateError "Cannot create file %s" when the file exists but the user may not
// write it (read-only), when a link on the way is another user's, when a folder cannot be
// created, or when the temporary file cannot be created or cannot take Name's place, and
// EWriteError "Stream write error" when writing, flushing or closing fails (the folders'
// flushes too); the old file is then untouched. The message says why on a line of its
// own. Only a failure to flush the folder comes after the new file is in place: it is
// still reported, since the new content may not survive a power cut.
void ReplaceFile(const std::string& Name, const void* Data, std::size_t Size,
                 TFileCalls& Calls = SystemFileCalls());

// Where a write to Name lands: Name with every symbolic link on its way replaced by what
// it points to (the file at the end need not exist yet). Raises EFCreateError for a loop
// and for a link that is neither the user's nor root's.
std::string ResolveLinks(const std::string& Name);

} // namespace keplo

#pragma once
// The password database in memory: its sections, its entries and the object that holds
// them, with the two runs that turn the database into its stream and back.
//
// All strings are code page 1251 bytes. Every text of a record and the password are
// secrets: they live in SecureString, which leaves no copy behind in freed memory.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Exception.h"
#include "base/SecureString.h"
#include "database/DFPlus.h"
#include "database/OldData.h"

namespace keplo {

class TCipherManager;
class TFileCalls;

// The database file's name when none is given on the command line. Only this name, byte
// for byte and without a folder, may take over the old data file.
inline constexpr std::string_view DefaultDatabaseFileName = "Keplo.kvd";

// Every section defines six fields; index 0 to 5 here are the fields 1 to 6.
inline constexpr int MaxFieldCount = 6;

// The version tag at the head of the database stream. It doubles as the password check:
// a stream decrypted under the wrong key does not begin with it.
inline constexpr std::string_view PwdStreamTag = "PWD110";

// The kind of one field, one byte in the stream. A field row of the window that has no
// kind yet holds 255, which never belongs to a section.
enum TFieldKind : std::uint8_t {
    fkNormal = 0,     // a plain value
    fkLaunchable = 1, // the value is opened with the shell
    fkSecret = 2,     // the value is masked while secrets are hidden
};
inline constexpr std::uint8_t MaxFieldKind = fkSecret;

struct TSection {
    SecureString Title;          // the caption of the section's tab
    std::uint8_t FieldCount = 0; // 1 to 6: fields 1 to FieldCount are in use
    std::int32_t ID = 0;         // unique among the sections; entries refer to it
    // All six are kept and saved whatever FieldCount is.
    std::array<SecureString, MaxFieldCount> Captions;
    std::array<TFieldKind, MaxFieldCount> Kinds{};

    bool operator==(const TSection&) const = default;
};

struct TPwdItem {
    // Each member starts from its own initialiser. (Without a constructor of its own, an
    // entry made as TPwdItem() or by an array that grows would first be zeroed whole; a
    // load makes tens of thousands of them [bench: Database10k load].)
    TPwdItem() noexcept {}

    std::int32_t SectionID = 0; // the ID of the section the entry belongs to
    std::array<SecureString, MaxFieldCount> Values;
    SecureString Comment;

    bool operator==(const TPwdItem&) const = default;
};

// The database stream has its tag but cannot be read to its end: it stops early, or a
// count, a field count or a field kind holds a value that no database has.
class EPwdDamaged : public Exception {
public:
    explicit EPwdDamaged(const std::string& Detail);
};

// The database in memory breaks a rule of the stream (a count that does not match its
// array, a field count or kind out of range), so it is not written: such a stream could
// not be read back.
class EPwdInvalid : public Exception {
public:
    explicit EPwdInvalid(const std::string& Detail);
};

// The two default sections, "Web" (ID 1) and "Apps" (ID 2), with four fields each: the
// database of a first start.
std::vector<TSection> DefaultSections();

// The whole database. The window and the dialogs work on the arrays and counts directly;
// each count stands beside its array, which may be longer than the count (elements past
// the count are not part of the database).
//
// Load and Save move the database to and from its encrypted file through the cipher
// manager that the main window hands over (CipherManager), building on the two stream
// runs below.
class TPwd {
public:
    TPwd() = default;
    TPwd(const TPwd&) = delete;
    TPwd& operator=(const TPwd&) = delete;

    // Appends the stream of the whole database to Data: the tag, the sections 0 to
    // SectionCount - 1 and the entries 0 to ItemCount - 1. Raises EPwdInvalid (and
    // EDFStringTooLong for a text over 255 bytes) rather than write a stream that could
    // not be read back; Data then holds a partial stream that must not be kept.
    void WriteStream(TDF& Data) const;

    // Reads the database from Data's position on. False when the stream does not begin
    // with the tag (the wrong password): nothing has changed. Raises EPwdDamaged when the
    // stream has the tag but cannot be read to its end: nothing has changed either. On
    // success the sections and entries are replaced completely, the arrays exactly as
    // long as the counts read. Bytes after the last entry are left unread.
    bool ReadStream(TDF& Data);

    // Reads the database from FileName under Password. 0: the database is in place,
    // loaded from the file or, when the file does not exist, imported from the old data
    // file or set to the default sections, and then saved. 1: the decrypted stream has no
    // tag (the wrong password); nothing has changed. A file that exists but cannot be
    // read, is no regular file or holds a damaged stream raises an error, as does a failed
    // import or save; the database and the file are then as they were.
    std::uint8_t Load();
    // Writes the whole database to FileName, keyed by Password (the default password when
    // it is empty). The file is replaced only by a complete new one; errors pass on, and
    // the old file is then untouched (only a failure to flush the folder comes after the
    // new file has taken its place, and it is reported all the same).
    void Save();
    // Reads "Keplo.dat" into the database: 0 when it was imported, 1 when it does not
    // begin with the header (nothing has changed). A file that ends too early or holds a
    // count or id that is no number (EConvertError) raises an error and changes nothing.
    std::uint8_t ImportOld();
    // The next string of the old data file being imported.
    SecureString ReadOldString();

    // The cipher manager that keys and codes the database file (the main window's CM);
    // the TPwd does not own it.
    TCipherManager* CipherManager = nullptr;
    // The folder that relative names refer to (FileName, "Keplo.dat"); empty: the current
    // directory, as in the program.
    std::string BaseFolder;
    // The file calls beneath load and save; none: the system's.
    TFileCalls* FileCalls = nullptr;

    std::unique_ptr<TDF> DataFile;         // the buffer of the load or save in progress
    std::unique_ptr<TOldDataFile> OldFile; // the old data file while it is imported
    std::string FileName;
    std::vector<TPwdItem> Items;
    std::int32_t ItemCount = 0;
    SecureString Password; // empty: the user has set none
    std::vector<TSection> Sections;
    std::int32_t SectionCount = 0;

    // The sections and entries that are part of the database: the count, clamped to the
    // array, so that a count out of step with its array never reaches past either end.
    int SectionsInUse() const { return InUse(SectionCount, Sections.size()); }
    int ItemsInUse() const { return InUse(ItemCount, Items.size()); }

private:
    static int InUse(std::int32_t Count, std::size_t Size) {
        return static_cast<int>(
            std::clamp<std::int64_t>(Count, 0, static_cast<std::int64_t>(Size)));
    }

    // What a load may replace, kept aside to put back when the save that follows fails.
    struct TContent {
        SecureString Password;
        std::vector<TSection> Sections;
        std::int32_t SectionCount = 0;
        std::vector<TPwdItem> Items;
        std::int32_t ItemCount = 0;
    };
    void SwapContent(TContent& Other);
    // Saves the database as it now stands; on failure the content is Before again.
    void SaveOrRestore(TContent& Before);
    void SetDefaultDatabase();
    std::uint8_t ImportAndSave();
    std::string InBaseFolder(std::string_view Name) const;
};

} // namespace keplo

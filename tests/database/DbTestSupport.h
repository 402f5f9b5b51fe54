#pragma once
// Helpers of the database tests: whole-file reads and writes (the private folder per test
// comes from TempFolder.h), a child process that runs without root's privileges, and a copy
// of what a database holds.
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "database/PwdDefs.h"

namespace keplo::test {

// The whole file, or "<missing>" when it cannot be read.
std::string ReadFile(const std::string& Name);
void WriteFile(const std::string& Name, const std::string& Bytes, mode_t Mode = 0600);
bool Exists(const std::string& Name);
mode_t ModeOf(const std::string& Name);
// The names in Folder that contain "_ikvdtf.tmp".
std::vector<std::string> TempFilesIn(const std::string& Folder);

// Runs Body in a child process and gives its exit code. When the tests run as root, the
// child first becomes an unprivileged user, so that file modes bind it as they bind a
// user (root reads and writes whatever the modes say); 77 when it cannot drop its
// privileges. Folders that the child must reach have to be open to others.
constexpr int CannotDropPrivileges = 77;
int RunUnprivileged(const std::function<int()>& Body);
bool RunningAsRoot();

// Who runs the body of a child process: the test's own user; an unprivileged user (as for
// RunUnprivileged); or another user than the test's, uid and gid 65534, which needs the
// tests to run as root.
enum class TChildUser { Same, Unprivileged, Another };
constexpr uid_t OtherUser = 65534;
// Runs Body in a child process as User and gives back the text it returned; nothing when
// the child cannot become User or Body gives nothing (it could not set up what it needs).
std::optional<std::string> TextFromChild(TChildUser User,
                                         const std::function<std::optional<std::string>()>& Body);

// Everything of a TPwd that a read, an import or a save may change, to show that a failed one
// changed nothing.
struct Snapshot {
    std::string FileName, Password;
    std::vector<TSection> Sections;
    std::vector<TPwdItem> Items;
    std::int32_t SectionCount, ItemCount;
    explicit Snapshot(const TPwd& Pwd);
    bool operator==(const Snapshot&) const = default;
};

} // namespace keplo::test

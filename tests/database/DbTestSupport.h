#pragma once
// Helpers of the database file tests: whole-file reads and writes (the private folder per
// test comes from TempFolder.h), and a child process that runs without root's privileges.
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"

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

} // namespace keplo::test

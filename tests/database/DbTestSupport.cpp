#include "DbTestSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "crypto/Library.h"

namespace {
// The cipher and hash library is started once for the whole test program.
class TLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { keplo::InitLibrary(); }
    void TearDown() override { keplo::FinalizeLibrary(); }
};
const auto* const LibraryEnvironment = ::testing::AddGlobalTestEnvironment(new TLibraryEnvironment);
} // namespace

namespace keplo::test {

std::string ReadFile(const std::string& Name) {
    std::ifstream In(Name, std::ios::binary);
    if (!In) return "<missing>";
    std::ostringstream Out;
    Out << In.rdbuf();
    return Out.str();
}

void WriteFile(const std::string& Name, const std::string& Bytes, mode_t Mode) {
    {
        std::ofstream Out(Name, std::ios::binary | std::ios::trunc);
        Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
        if (!Out) throw std::runtime_error("cannot write " + Name);
    }
    ::chmod(Name.c_str(), Mode);
}

bool Exists(const std::string& Name) {
    struct stat Info;
    return ::lstat(Name.c_str(), &Info) == 0;
}

mode_t ModeOf(const std::string& Name) {
    struct stat Info;
    if (::stat(Name.c_str(), &Info) != 0) return static_cast<mode_t>(-1);
    return Info.st_mode & 07777;
}

std::vector<std::string> TempFilesIn(const std::string& Folder) {
    std::vector<std::string> Found;
    std::error_code Ignored;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder, Ignored)) {
        const std::string Name = Entry.path().filename().string();
        if (Name.find("_ikvdtf.tmp") != std::string::npos) Found.push_back(Name);
    }
    return Found;
}

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

int RunUnprivileged(const std::function<int()>& Body) {
    const pid_t Child = ::fork();
    if (Child < 0) return -1;
    if (Child == 0) {
        if (RunningAsRoot()) {
            constexpr uid_t Nobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0 ||
                ::geteuid() == 0)
                ::_exit(CannotDropPrivileges);
        }
        int Code = 1;
        try {
            Code = Body();
        } catch (...) {
            Code = 2;
        }
        ::_exit(Code);
    }
    int Status = 0;
    while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

} // namespace keplo::test

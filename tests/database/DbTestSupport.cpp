/*
 * Starts the cipher and hash library once for the whole test program through a gtest global
 * environment, and gives the database tests small file helpers and child-process runners.
 * RunUnprivileged and TextFromChild both fork: the child takes the chosen identity through Become,
 * runs the body and leaves with _exit, while the parent collects the exit code through ExitCodeOf.
 * TextFromChild also carries the body's text back through a pipe, which the parent reads to its
 * end before it waits.
 */
#include "DbTestSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "crypto/Library.h"

namespace {
// The cipher and hash library is started once for the whole test program.
class TLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { keplo::InitLibrary(); }
    void TearDown() override { keplo::FinalizeLibrary(); }
};
// gtest owns the environment; the variable only makes the registration run during static
// initialization, before the tests start.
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

// The inner scope closes the stream before the mode is set, so chmod applies to the finished file
// and also changes the mode of a file that already existed.
void WriteFile(const std::string& Name, const std::string& Bytes, mode_t Mode) {
    {
        std::ofstream Out(Name, std::ios::binary | std::ios::trunc);
        Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
        if (!Out) throw std::runtime_error("cannot write " + Name);
    }
    ::chmod(Name.c_str(), Mode);
}

// lstat is used, so a dangling symbolic link still counts as existing.
bool Exists(const std::string& Name) {
    struct stat Info;
    return ::lstat(Name.c_str(), &Info) == 0;
}

mode_t ModeOf(const std::string& Name) {
    struct stat Info;
    // -1 cast to mode_t has every bit set, which the 07777 mask never yields, so it marks a file
    // that cannot be reached.
    if (::stat(Name.c_str(), &Info) != 0) return static_cast<mode_t>(-1);
    return Info.st_mode & 07777;
}

std::vector<std::string> TempFilesIn(const std::string& Folder) {
    std::vector<std::string> Found;
    std::error_code Ignored;
    // With the error code, a folder that cannot be opened gives an empty list instead of throwing.
    for (const auto& Entry : std::filesystem::directory_iterator(Folder, Ignored)) {
        const std::string Name = Entry.path().filename().string();
        if (Name.find("_ikvdtf.tmp") != std::string::npos) Found.push_back(Name);
    }
    return Found;
}

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

namespace {

// In a child process: takes User's identity; false when it cannot.
bool Become(TChildUser User) {
    if (User == TChildUser::Same) return true;
    // Without root the process is already unprivileged, but it cannot take another uid, so Another
    // gives false.
    if (!RunningAsRoot()) return User == TChildUser::Unprivileged;
    // Groups and gid are dropped before the uid, because after setuid the process may no longer
    // change them; the last check confirms that root is gone.
    return ::setgroups(0, nullptr) == 0 && ::setgid(OtherUser) == 0 && ::setuid(OtherUser) == 0 &&
           ::geteuid() != 0;
}

int ExitCodeOf(pid_t Child) {
    int Status = 0;
    while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    // A killed child reports 128 plus its signal, so SIGKILL (9) gives 137.
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

} // namespace

int RunUnprivileged(const std::function<int()>& Body) {
    const pid_t Child = ::fork();
    if (Child < 0) return -1;
    if (Child == 0) {
        if (!Become(TChildUser::Unprivileged)) ::_exit(CannotDropPrivileges);
        int Code = 1;
        try {
            Code = Body();
        } catch (...) {
            // Any exception from the body becomes exit code 2.
            Code = 2;
        }
        ::_exit(Code);
    }
    return ExitCodeOf(Child);
}

std::optional<std::string> TextFromChild(TChildUser User,
                                         const std::function<std::optional<std::string>()>& Body) {
    int Pipe[2];
    if (::pipe(Pipe) != 0) throw std::runtime_error("pipe failed");
    const pid_t Child = ::fork();
    if (Child < 0) throw std::runtime_error("fork failed");
    if (Child == 0) {
        ::close(Pipe[0]);
        if (!Become(User)) ::_exit(CannotDropPrivileges);
        std::optional<std::string> Text;
        try {
            Text = Body();
        } catch (const std::exception& Error) {
            Text = std::string("<exception: ") + Error.what() + ">";
        } catch (...) {
            Text = "<exception>";
        }
        // An empty result leaves with the same code as a failed identity change, so the parent
        // gives nothing for both.
        if (!Text) ::_exit(CannotDropPrivileges);
        for (std::size_t Done = 0; Done < Text->size();) {
            const ssize_t Written = ::write(Pipe[1], Text->data() + Done, Text->size() - Done);
            if (Written <= 0) ::_exit(3);
            Done += static_cast<std::size_t>(Written);
        }
        ::_exit(0);
    }
    ::close(Pipe[1]);
    std::string Text;
    char Buffer[4096];
    // The parent closed its write end, so read returns 0 once the child exits; reading everything
    // before waiting keeps the child from blocking on a full pipe.
    for (;;) {
        const ssize_t Got = ::read(Pipe[0], Buffer, sizeof Buffer);
        if (Got < 0 && errno == EINTR) continue;
        if (Got <= 0) break;
        Text.append(Buffer, static_cast<std::size_t>(Got));
    }
    ::close(Pipe[0]);
    const int Code = ExitCodeOf(Child);
    if (Code == CannotDropPrivileges) return std::nullopt;
    // Other failures become text, so a test that compares messages shows them.
    if (Code != 0) return "<child ended with " + std::to_string(Code) + ">";
    return Text;
}

Snapshot::Snapshot(const TPwd& Pwd)
    : FileName(Pwd.FileName), Password(Pwd.Password), Sections(Pwd.Sections), Items(Pwd.Items),
      SectionCount(Pwd.SectionCount), ItemCount(Pwd.ItemCount) {}

} // namespace keplo::test

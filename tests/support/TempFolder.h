#pragma once
// A private folder per test, and a test fixture that holds one with small file helpers.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace keplo::test {

// A new empty folder of the test's own, removed with everything in it at the end.
class TTempFolder {
public:
    TTempFolder() {
        std::string Template = ::testing::TempDir() + "keplo-test-XXXXXX";
        if (!::mkdtemp(Template.data())) throw std::runtime_error("mkdtemp failed");
        FPath = Template;
    }
    ~TTempFolder() {
        std::error_code Ignored;
        // Folders a test made read-only must be writable again to be emptied.
        for (const auto& Entry : std::filesystem::recursive_directory_iterator(FPath, Ignored))
            if (Entry.is_directory(Ignored) && !Entry.is_symlink(Ignored))
                ::chmod(Entry.path().c_str(), 0700);
        ::chmod(FPath.c_str(), 0700);
        std::filesystem::remove_all(FPath, Ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    const std::string& Path() const { return FPath; }
    std::string operator/(const std::string& Name) const { return FPath + "/" + Name; }

private:
    std::string FPath;
};

// A test with a folder of its own, Dir; Path names a file in it.
class TFolderTest : public ::testing::Test {
protected:
    std::string Path(const std::string& Name) const { return (Dir / Name).string(); }
    // The whole file; empty when it cannot be read.
    static std::string Contents(const std::string& FileName) {
        std::ifstream File(FileName, std::ios::binary);
        return {std::istreambuf_iterator<char>(File), {}};
    }
    static void Put(const std::string& FileName, const std::string& Bytes) {
        std::ofstream(FileName, std::ios::binary) << Bytes;
    }

    TTempFolder Folder;
    const std::filesystem::path Dir{Folder.Path()};
};

} // namespace keplo::test

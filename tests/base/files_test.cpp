#include <gmock/gmock.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"
#include "support/base/scratch_folder.h"

namespace karvex {
namespace {

bool IsCharacterDevice(const char* path) {
    struct stat status{};
    return stat(path, &status) == 0 && S_ISCHR(status.st_mode);
}

TEST(Files, AnAtomicWriteReplacesAFileButWritesThroughADevice) {
    const ScratchFolder scratch("files");
    const std::filesystem::path& folder = scratch.Path();
    const std::filesystem::path file = folder / "deeper" / "saved.txt";
    WriteFileAtomically(file, "first");
    WriteFileAtomically(file, "second");
    EXPECT_EQ(ReadFile(file), "second");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1) << "no temporary left";

    // A screenshot or a report sent to the null device must leave the device in place for every other program.
    ASSERT_TRUE(IsCharacterDevice("/dev/null"));
    WriteFileAtomically("/dev/null", "a picture nobody keeps");
    EXPECT_TRUE(IsCharacterDevice("/dev/null"));
}

/// The id of a process that has ended.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST(Files, AnAtomicWriteRemovesTheTemporariesOfItsFileThatAKilledWriterLeft) {
    const ScratchFolder scratch("files");
    const std::filesystem::path& folder = scratch.Path();
    const std::string dead = std::to_string(EndedProcess());
    const std::vector<std::string> stale = {"saved.txt." + dead + "-3.tmp", "saved.txt." + dead + "-12.tmp"};
    const std::vector<std::string> kept = {
        "saved.txt." + std::to_string(getppid()) + "-1.tmp",   // a live writer's, which may be renamed any moment
        "saved.txt." + std::to_string(getpid()) + "-999.tmp",  // this process's own, another thread's perhaps
        "other.txt." + dead + "-1.tmp",                        // another file's
        "saved.txt.tmp",                                       // not of this form
        "saved.txt.bkp",
        "saved.txt." + dead + "-x.tmp",
        "saved.txt.-1.tmp",
    };
    for (const std::string& name : stale) WriteFileDurably(folder / name, "half a write");
    for (const std::string& name : kept) WriteFileDurably(folder / name, "someone else's");

    WriteFileAtomically(folder / "saved.txt", "whole");

    EXPECT_EQ(ReadFile(folder / "saved.txt"), "whole");
    for (const std::string& name : stale) EXPECT_FALSE(FileExists(folder / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(FileExists(folder / name)) << name;
}

}  // namespace
}  // namespace karvex

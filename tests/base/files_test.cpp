#include <gmock/gmock.h>

#include <sys/stat.h>

#include <filesystem>

#include "base/files.h"

namespace karvex {
namespace {

bool IsCharacterDevice(const char* path) {
    struct stat status{};
    return stat(path, &status) == 0 && S_ISCHR(status.st_mode);
}

TEST(Files, AnAtomicWriteReplacesAFileButWritesThroughADevice) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "files_test";
    std::filesystem::remove_all(folder);
    const std::filesystem::path file = folder / "deeper" / "saved.txt";
    WriteFileAtomically(file, "first");
    WriteFileAtomically(file, "second");
    EXPECT_EQ(ReadFile(file), "second");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1) << "no temporary left";

    // A screenshot or a report sent to the null device must leave the device in place for every other program.
    ASSERT_TRUE(IsCharacterDevice("/dev/null"));
    WriteFileAtomically("/dev/null", "a picture nobody keeps");
    EXPECT_TRUE(IsCharacterDevice("/dev/null"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace karvex

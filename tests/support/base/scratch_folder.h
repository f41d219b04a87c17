#pragma once

#include <filesystem>
#include <string_view>

namespace karvex {

/// A new folder of the test's own under the temporary folder (`TMPDIR`, else /tmp), named "karvex-PURPOSE-XXXXXX",
/// removed with all that it holds when it ends, however the test ends: at the end of its scope, or when a failed
/// assertion or an exception leaves the test early. Whatever writes into it must end before it does, so it is declared
/// before the objects that write there.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view purpose = "test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace karvex

/*
 * Makes a uniquely named folder through mkdtemp and deletes it recursively on destruction.
 */
#include "support/base/scratch_folder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "base/errors.h"

namespace karvex {

ScratchFolder::ScratchFolder(std::string_view purpose) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("karvex-" + std::string(purpose) + "-XXXXXX")).string();
    // mkdtemp writes the real name over the X's in place.
    if (!mkdtemp(pattern.data())) throw IoError("Cannot make " + pattern);
    _path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing.
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace karvex

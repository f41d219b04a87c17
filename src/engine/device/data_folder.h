#pragma once

#include <filesystem>
#include <string_view>

namespace karvex {

/// The folder where the game keeps whatever it writes.
class DataFolder {
public:
    /// Exists once this has been called.
    static const std::filesystem::path& Path();
    /// "$XDG_DATA_HOME/karvex", used unless the engine is told otherwise.
    static std::filesystem::path Default();
};

/// Whether a name from outside may be part of a path: one or more ASCII letters, digits, "-" and "_".
bool IsPlainFileName(std::string_view name);

}  // namespace karvex

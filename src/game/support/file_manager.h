#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "base/fields.h"
#include "base/files.h"
#include "framework/core/logging/logger.h"

namespace karvex::support {

/// A typed store for one file, kept as JSON: what does not read back as a `T` counts as absent.
template <class T>
class FileManager {
public:
    FileManager(std::shared_ptr<core::ILogger> logger, std::filesystem::path filePath)
        : _logger(std::move(logger)), _filePath(std::move(filePath)) {}

    std::optional<T> LoadFile() const {
        const std::optional<std::string> text = TryReadFile(_filePath);
        // No file yet, or one that cannot be read, reads as none.
        if (!text) return std::nullopt;
        std::optional<T> data = TryFromJsonText<T>(*text);
        if (!data && _logger) _logger->LogDebug("FileManager: " + _filePath.string() + " does not read back");
        return data;
    }

    /// Failures reach the caller.
    void SaveFile(const T& data) const { WriteFileAtomically(_filePath, ToJsonText(data)); }

private:
    std::shared_ptr<core::ILogger> _logger;
    std::filesystem::path _filePath;
};

}  // namespace karvex::support

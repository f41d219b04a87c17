#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvex {

/// A set of content files under relative paths with "/" and their extensions: a folder, a bundle, a test's texts.
class ContentSource {
public:
    virtual ~ContentSource() = default;

    virtual std::vector<std::string> List() const = 0;
    /// The bytes of a file that `List` gave.
    virtual std::optional<std::string> Read(const std::string& path) const = 0;
};

/// Every file below a folder; none when the folder is missing.
class FolderSource : public ContentSource {
public:
    explicit FolderSource(std::filesystem::path folder) : _folder(std::move(folder)) {}

    std::vector<std::string> List() const override;
    std::optional<std::string> Read(const std::string& path) const override;

private:
    std::filesystem::path _folder;
};

/// Files held in memory, such as an unpacked bundle's.
class MemorySource : public ContentSource {
public:
    explicit MemorySource(std::map<std::string, std::string> files) : _files(std::move(files)) {}

    std::vector<std::string> List() const override;
    std::optional<std::string> Read(const std::string& path) const override;

private:
    std::map<std::string, std::string> _files;
};

}  // namespace karvex

#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/content_library.h"

namespace karvex {

/// Names one version of a bundle.
struct Hash128 {
    static Hash128 Of(std::string_view bytes);
    /// From 32 hexadecimal digits.
    static std::optional<Hash128> Parse(std::string_view text);
    static Hash128 OfVersion(std::uint32_t version) { return {{0, 0, 0, version}}; }

    std::string ToString() const;
    bool IsValid() const { return *this != Hash128(); }
    auto operator<=>(const Hash128&) const = default;

    std::array<std::uint32_t, 4> parts{};
};

/// An asynchronous mounting of a bundle file.
class BundleRequest : public AsyncOperation {
public:
    /// Runs `mount` at the start of the next frame.
    static std::shared_ptr<BundleRequest> Start(std::function<Ref<ContentLibrary>()> mount);

    /// Empty until done, and when the file was rejected.
    const Ref<ContentLibrary>& Bundle() const { return _bundle; }

private:
    void Advance() override;

    std::function<Ref<ContentLibrary>()> _mount;
    Ref<ContentLibrary> _bundle;
};

/// What a bundle file holds.
struct BundleContents {
    bool operator==(const BundleContents&) const = default;

    std::string name;
    /// Bytes by path.
    std::map<std::string, std::string> files;
};

/// The bundle file: a name and content files, compressed. Loading one mounts it as a `ContentLibrary`; a file that is
/// damaged, or whose CRC-32 is not `crc` (unless that is 0), is logged and gives nothing.
class AssetBundle {
public:
    /// The same files always give the same bytes.
    static std::string Pack(std::string_view name, const ContentSource& source);
    /// May run on any thread. Throws FormatError.
    static BundleContents Unpack(std::string_view bytes, std::uint32_t crc = 0);
    static ContentLibrary& Mount(BundleContents contents);

    static Ref<ContentLibrary> LoadFromMemory(std::string_view bytes, std::uint32_t crc = 0);
    static Ref<ContentLibrary> LoadFromFile(const std::filesystem::path& path, std::uint32_t crc = 0);
    static std::shared_ptr<BundleRequest> LoadFromMemoryAsync(std::string bytes, std::uint32_t crc = 0);
    static std::shared_ptr<BundleRequest> LoadFromFileAsync(std::filesystem::path path, std::uint32_t crc = 0);
};

}  // namespace karvex

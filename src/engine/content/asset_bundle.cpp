/*
 * Packs a content source into one string of bytes, and mounts such a string as a library served
 * from memory. Append and TakeText are each other's reverse and must change together. Pack and
 * Unpack throw on failure, whereas the loading functions log it and return null. The async forms
 * wrap the same loads in a BundleRequest, which does all the work in a single Advance. Hash128
 * stands apart from this and converts between bytes, hex text and four 32-bit parts.
 */
#include "engine/content/asset_bundle.h"

#include <algorithm>

#include "base/bytes.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/content/content_source.h"

// After the signature comes one gzip stream of texts, each after its little-endian 32-bit length: the bundle's name,
// then each file's path and bytes.

namespace karvex {

namespace {

constexpr std::string_view Signature = "KarvexBundle1\n";
constexpr std::size_t LengthSize = 4;

void Append(std::string& out, std::string_view text) {
    // Lowest byte first: a length of 300 is written as 44, 1, 0, 0.
    for (std::size_t index = 0; index < LengthSize; ++index) out += static_cast<char>(text.size() >> (8 * index));
    out += text;
}

std::string_view TakeBytes(std::string_view& in, std::size_t count) {
    // Lengths and texts are both read through here, so a length that exceeds what is left ends in
    // an error and not in a shortened text.
    if (in.size() < count) throw FormatError("it ends too early");
    const std::string_view bytes = in.substr(0, count);
    in.remove_prefix(count);
    return bytes;
}

std::string TakeText(std::string_view& in) {
    std::size_t length = 0;
    int shift = 0;
    for (const char byte : TakeBytes(in, LengthSize)) {
        // Where char is signed, a byte of 128 or more would without the cast also set all the
        // higher bits.
        length |= std::size_t{static_cast<unsigned char>(byte)} << std::exchange(shift, shift + 8);
    }
    return std::string(TakeBytes(in, length));
}

Hash128 FromBytes(std::string_view bytes) {
    Hash128 hash;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        std::uint32_t& part = hash.parts[index / sizeof(std::uint32_t)];
        // The first byte ends up highest, so 01 02 03 04 becomes 0x01020304 and ToString prints
        // the digits in the order Parse read them.
        part = part << 8 | static_cast<unsigned char>(bytes[index]);
    }
    return hash;
}

}  // namespace

Hash128 Hash128::Of(std::string_view bytes) {
    return FromBytes(Md5(bytes));
}

std::optional<Hash128> Hash128::Parse(std::string_view text) {
    const std::optional<std::string> bytes = TryFromHex(text);
    // Another size is refused, since FromBytes does not check and would index past the parts.
    return bytes && bytes->size() == sizeof(parts) ? std::optional(FromBytes(*bytes)) : std::nullopt;
}

std::string Hash128::ToString() const {
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", parts[0], parts[1], parts[2], parts[3]);
}

std::shared_ptr<BundleRequest> BundleRequest::Start(std::function<Ref<ContentLibrary>()> mount) {
    auto request = std::make_shared<BundleRequest>();
    request->_mount = std::move(mount);
    Schedule(request);
    return request;
}

void BundleRequest::Advance() {
    // Emptying _mount lets go of the function, and of any bytes it captured, as soon as the load
    // is done.
    _bundle = std::exchange(_mount, nullptr)();
    Complete();
}

std::string AssetBundle::Pack(std::string_view name, const ContentSource& source) {
    std::vector<std::string> paths = source.List();
    // Sorted, the files are packed in the same order however the source lists them.
    std::ranges::sort(paths);
    std::string texts;
    Append(texts, name);
    for (const std::string& path : paths) {
        const std::optional<std::string> bytes = source.Read(path);
        if (!bytes) throw IoError("Cannot read " + path);
        Append(texts, path);
        Append(texts, *bytes);
    }
    return std::string(Signature) + Gzip(texts);
}

BundleContents AssetBundle::Unpack(std::string_view bytes, std::uint32_t crc) {
    // A crc of 0 skips the check. The sum covers the signature too, so it must be taken before
    // TakeBytes moves the view on.
    if (crc != 0 && Crc32(bytes) != crc) throw FormatError("its checksum is wrong");
    if (TakeBytes(bytes, Signature.size()) != Signature) throw FormatError("it is not a bundle");

    const std::string unpacked = Gunzip(bytes);
    // This view points into unpacked, which must outlive it; TakeText copies, so the contents do
    // not depend on either.
    std::string_view rest = unpacked;
    BundleContents contents{.name = TakeText(rest)};
    while (!rest.empty()) {
        std::string path = TakeText(rest);
        // Should a path occur twice, the later bytes replace the earlier.
        contents.files[std::move(path)] = TakeText(rest);
    }
    return contents;
}

ContentLibrary& AssetBundle::Mount(BundleContents contents) {
    return ContentLibrary::Mount(std::move(contents.name), std::make_unique<MemorySource>(std::move(contents.files)));
}

Ref<ContentLibrary> AssetBundle::LoadFromMemory(std::string_view bytes, std::uint32_t crc) {
    try {
        return &Mount(Unpack(bytes, crc));
    } catch (const Error& error) {
        Log::Error("Cannot load a bundle: {}", error.what());
        return nullptr;
    }
}

Ref<ContentLibrary> AssetBundle::LoadFromFile(const std::filesystem::path& path, std::uint32_t crc) {
    const std::optional<std::string> bytes = TryReadFile(path);
    if (!bytes) Log::Error("Cannot read the bundle {}", path.string());
    return bytes ? LoadFromMemory(*bytes, crc) : nullptr;
}

std::shared_ptr<BundleRequest> AssetBundle::LoadFromMemoryAsync(std::string bytes, std::uint32_t crc) {
    // The request owns the bytes, because LoadFromMemory takes only a view and runs after this
    // function has returned.
    return BundleRequest::Start([bytes = std::move(bytes), crc] { return LoadFromMemory(bytes, crc); });
}

std::shared_ptr<BundleRequest> AssetBundle::LoadFromFileAsync(std::filesystem::path path, std::uint32_t crc) {
    return BundleRequest::Start([path = std::move(path), crc] { return LoadFromFile(path, crc); });
}

}  // namespace karvex

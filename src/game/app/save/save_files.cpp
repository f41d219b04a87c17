#include "game/app/save/save_files.h"

#include <algorithm>
#include <filesystem>

#include "base/bytes.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/guid.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/device/data_folder.h"
#include "framework/core/save/file_system_finder.h"
#include "game/app/app_config.h"
#include "game/app/save_tag.h"

namespace karvex::app::SaveFiles {

namespace {

constexpr const char* Extensions[] = {".bin", ".bin.bkp"};
constexpr std::size_t KeySize = 16;
/// Between a file's name and the number of its copy kept aside.
constexpr const char* AsideMark = ".unreadable";

std::string PathIn(const std::filesystem::path& folder) {
    return (folder / "savegame").string();
}

std::string DefaultSaveGameKey() {
    const std::string table = TryFromHex(ProductSettings::Get().saveKeyTable).value_or("");
    if (table.size() != KeySize) throw FormatError("The setting app.saveKeyTable must be 32 hexadecimal digits");
    return table;
}

/// The standard binary layout, whose first three groups are little-endian.
std::string BytesOf(const Guid& guid) {
    std::string bytes = *TryFromHex(guid.ToString("N"));
    std::reverse(bytes.begin(), bytes.begin() + 4);
    std::reverse(bytes.begin() + 4, bytes.begin() + 6);
    std::reverse(bytes.begin() + 6, bytes.begin() + 8);
    return bytes;
}

bool EntryExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

/// A folder or a link in the file's place is in the way as much as a file is.
std::string FreeAsideName(const std::string& file) {
    for (int number = 1;; ++number) {
        std::string name = fmt::format("{}{}{}", file, AsideMark, number);
        if (!EntryExists(name)) return name;
    }
}

}  // namespace

std::string MainPath() {
    return PathIn(core::FileSystemFinder::GetFilePath());
}

// Where the platform's files folder is the engine's persistent data folder, as here, the traditional copy is the main
// one read a second time: a tie keeps the main copy, so it never wins.
std::vector<std::string> FallbackPaths() {
    return {InternalFilePath(), ExternalFilePath(), TraditionalFilePath(), NoMountFilePath()};
}

std::string InternalFilePath() {
    return PathIn(core::FileSystemFinder::InternalDataPath(ProductSettings::Get().bundleId));
}

std::string ExternalFilePath() {
    return PathIn(core::FileSystemFinder::ExternalDataPath(ProductSettings::Get().bundleId));
}

std::string TraditionalFilePath() {
    return PathIn(DataFolder::Path());
}

std::string NoMountFilePath() {
    return PathIn(core::FileSystemFinder::NoMountDataPath(ProductSettings::Get().bundleId));
}

std::string SaveGameKeyFromUserId(std::string_view userId) {
    std::string key = DefaultSaveGameKey();
    if (const std::optional<Guid> guid = Guid::TryParse(userId)) {
        std::ranges::transform(key, BytesOf(*guid), key.begin(), std::bit_xor<char>());
    }
    return key;
}

std::optional<core::SaveDocument> GetDocumentFromPath(const std::string& path, std::string_view key) {
    // Neither the file nor what a write leaves beside it is there, so both reads could only fail.
    if (std::ranges::none_of(Extensions, [&](const char* extension) { return FileExists(path + extension); }))
        return {};
    if (auto document = core::SaveDocument::Load(path, key)) return document;
    return core::SaveDocument::Load(path, DefaultSaveGameKey());
}

int GetPlayerLevel(const core::SaveObject& root) {
    return root[SaveTag::UserProfile].AsObject().Get("XPLevel", -1).AsInt();
}

std::optional<Copy> ReadBestCopy(const std::string& mainPath, const std::vector<std::string>& fallbackPaths,
                                 std::string_view key) {
    std::vector<Copy> copies;
    const auto read = [&](const std::string& path, bool isFallback) {
        if (auto document = GetDocumentFromPath(path, key)) copies.push_back({std::move(*document), isFallback});
    };
    for (const std::string& path : fallbackPaths) read(path, true);
    read(mainPath, false);
    const std::optional<int> mainLevel = !copies.empty() && !copies.back().isFallback
                                             ? std::optional(GetPlayerLevel(copies.back().document.Root()))
                                             : std::nullopt;

    const auto levelOf = [](const Copy& copy) { return GetPlayerLevel(copy.document.Root()); };
    std::ranges::stable_sort(copies, std::greater(), levelOf);
    std::vector<std::string> levels;
    for (const Copy& copy : copies) levels.push_back(std::to_string(levelOf(copy)));
    Log::Info("LoadGame: non-null docs: {}", copies.size());
    Log::Info("LoadGame: Player Level docs: {}", Join(levels, ", "));

    if (copies.empty()) return std::nullopt;
    // The main copy gives way only to a strictly higher level.
    if (mainLevel && *mainLevel >= levelOf(copies.front())) {
        return std::move(*std::ranges::find_if(copies, [](const Copy& copy) { return !copy.isFallback; }));
    }
    return std::move(copies.front());
}

bool SetAside() {
    bool found = false;
    for (const char* extension : Extensions) {
        const std::string file = MainPath() + extension;
        if (!FileExists(file)) continue;
        found = true;
        const std::string aside = FreeAsideName(file);
        Log::Warning("The save {} cannot be read; it is kept as {}", file, aside);
        Log::Catching([&] { RenameFile(file, aside); });
    }
    return found;
}

void KeepAside(const core::SaveDocument& document, std::string_view key) {
    const std::string aside = FreeAsideName(MainPath() + Extensions[0]);
    Log::Warning("The save could be read only in part; it is kept as it was as {}", aside);
    try {
        WriteFileAtomically(aside, document.SaveToBinary(key));
    } catch (const Error& error) {
        Log::Error("The save cannot be kept as it was: {}", error.what());
    }
}

void SetAsideWhatBlocksWriting() {
    for (const char* extension : Extensions) {
        const std::string file = MainPath() + extension;
        if (!EntryExists(file) || FileExists(file)) continue;
        const std::string aside = FreeAsideName(file);
        Log::Warning("{} is not a file, and would stop the save; it is kept as {}", file, aside);
        Log::Catching([&] { RenameFile(file, aside); });
    }
}

void DeleteAll() {
    std::vector<std::string> paths = FallbackPaths();
    paths.push_back(MainPath());
    for (const std::string& path : paths) {
        for (const char* extension : Extensions) {
            if (FileExists(path + extension)) DeleteFile(path + extension);
        }
    }
    // The copies kept aside hold the player's data as much as the save does, and a wipe, which also follows the
    // deletion of the player's account, leaves none of it behind.
    for (const char* extension : Extensions) {
        const std::string kept = MainPath() + extension + AsideMark;
        for (int number = 1; EntryExists(kept + std::to_string(number)); ++number) {
            std::error_code error;
            std::filesystem::remove_all(kept + std::to_string(number), error);
            if (error) Log::Error("{} cannot be deleted: {}", kept + std::to_string(number), error.message());
        }
    }
}

}  // namespace karvex::app::SaveFiles

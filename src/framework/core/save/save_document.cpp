#include "framework/core/save/save_document.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <span>

#include "base/bytes.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/log.h"
#include "framework/core/save/save_binary.h"

namespace karvex::core {

namespace {

static_assert(std::endian::native == std::endian::little, "The key stream is applied eight bytes at a time");

constexpr std::size_t CheckValueOffset = 4;
constexpr std::size_t CipherFlagOffset = 8;
constexpr std::size_t HeaderSize = 9;
constexpr char Enciphered = 1;
constexpr char Plain = 0;

/// RC4, which is its own inverse. It keeps casual editors out, no more.
/// The whole file is built, checked and enciphered in memory and then written at once, so no stream stands between
/// the writer and the file to encipher and check it piece by piece: this and Crc32 do that work over the body.
void ApplyCipher(std::span<char> bytes, std::string_view key) {
    if (key.empty()) return;
    // Cells wider than the bytes they hold, and locals for the two that are swapped, keep the loop free of partial
    // writes and of reloads; eight bytes of key stream are then applied to the body at once.
    std::array<std::uint32_t, 256> state;
    std::iota(state.begin(), state.end(), 0);
    std::uint32_t y = 0;
    for (std::size_t index = 0; index < state.size(); ++index) {
        y = (y + state[index] + static_cast<std::uint8_t>(key[index % key.size()])) & 0xFF;
        std::swap(state[index], state[y]);
    }

    std::uint32_t x = 0;
    y = 0;
    const auto next = [&] {
        x = (x + 1) & 0xFF;
        const std::uint32_t atX = state[x];
        y = (y + atX) & 0xFF;
        const std::uint32_t atY = state[y];
        state[x] = atY;
        state[y] = atX;
        return static_cast<std::uint64_t>(state[(atX + atY) & 0xFF]);
    };
    char* byte = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= sizeof(std::uint64_t); left -= sizeof(std::uint64_t), byte += sizeof(std::uint64_t)) {
        std::uint64_t stream = 0;
        for (int shift = 0; shift < 64; shift += 8) stream |= next() << shift;
        std::uint64_t word;
        std::memcpy(&word, byte, sizeof(word));
        word ^= stream;
        std::memcpy(byte, &word, sizeof(word));
    }
    for (; left > 0; --left, ++byte) *byte ^= static_cast<char>(next());
}

/// The CRC-32 of the body as it is stored, masked with the start of the key.
std::uint32_t CheckValue(std::string_view storedBody, std::string_view key) {
    std::uint32_t mask = 0;
    if (!key.empty()) {
        if (key.size() < sizeof(mask)) throw ArgumentError("The key is shorter than 4 bytes.");
        std::memcpy(&mask, key.data(), sizeof(mask));
    }
    return Crc32(storedBody) ^ mask;
}

std::string MainPath(const std::string& savePath) {
    return savePath + ".bin";
}

/// The document form after so many bytes of room.
std::string WriteDocument(const SaveDocument& document, std::size_t reserved) {
    SaveWriter writer(reserved);
    writer.WriteInt32(document.Version());
    writer.WriteObject(document.Root());
    return writer.TakeBytes();
}

std::string BackupPath(const std::string& savePath) {
    return MainPath(savePath).append(SaveDocument::BackupExtension);
}

bool IsRegularOrAbsent(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

std::optional<SaveDocument> LoadFile(const std::string& path, std::string_view key) {
    try {
        return SaveDocument::LoadFromBinary(ReadFile(path), key);
    } catch (const Error& error) {
        Log::Error("Error reading savegame: {}", error.what());
        return std::nullopt;
    }
}

}  // namespace

bool SaveDocument::Save(const std::string& savePath, std::string_view encryptionKey, bool keepBackup) const {
    const std::string path = MainPath(savePath);
    const std::string temporaryPath = path + ".tmp";
    const std::string backupPath = BackupPath(savePath);
    try {
        WriteFileDurably(temporaryPath, SaveToBinary(encryptionKey));
        // Something other than a file in either place would stop every save. With the backup's place taken the new
        // save replaces the main file; with the main file's place taken it goes where the backup would be, which the
        // load reads when there is no main file, unless the backup is to be kept.
        if (!keepBackup && FileExists(path)) {
            try {
                RenameFile(path, backupPath);
            } catch (const IoError& error) {
                Log::Warning("The save is written without a backup: {}", error.what());
            }
        }
        try {
            RenameFile(temporaryPath, path);
        } catch (const IoError& error) {
            if (keepBackup || IsRegularOrAbsent(path)) throw;
            Log::Warning("The save is written as its backup: {}", error.what());
            RenameFile(temporaryPath, backupPath);
        }
        return true;
    } catch (const Error& error) {
        Log::Error("Error writing savegame: {}", error.what());
        return false;
    }
}

// A main file that cannot be read for any reason gives way to the backup, even one whose check value is right but whose
// body does not parse: starting afresh would have the next save push the only readable copy out of the backup.
std::optional<SaveDocument> SaveDocument::Load(const std::string& savePath, std::string_view encryptionKey) {
    if (FileExists(MainPath(savePath))) {
        if (std::optional<SaveDocument> document = LoadFile(MainPath(savePath), encryptionKey)) return document;
    }
    return LoadFile(BackupPath(savePath), encryptionKey);
}

DateTime SaveDocument::GetCreationDateUtc(const std::string& savePath) {
    struct statx facts{};
    if (statx(AT_FDCWD, MainPath(savePath).c_str(), 0, STATX_BTIME | STATX_MTIME, &facts) != 0) {
        return DateTime(1601, 1, 1).WithKind(DateTimeKind::Utc);
    }
    return DateTime::FromUnixSeconds((facts.stx_mask & STATX_BTIME ? facts.stx_btime : facts.stx_mtime).tv_sec);
}

std::string SaveDocument::SaveToBinary(std::string_view encryptionKey) const {
    // The body is written straight after room for the header, and enciphered where it lies.
    std::string file = WriteDocument(*this, HeaderSize);
    const std::span<char> body = std::span(file).subspan(HeaderSize);
    ApplyCipher(body, encryptionKey);
    const std::uint32_t check = CheckValue(std::string_view(body.data(), body.size()), encryptionKey);
    file.replace(0, BinaryTag.size(), BinaryTag);
    std::memcpy(file.data() + CheckValueOffset, &check, sizeof(check));
    file[CipherFlagOffset] = encryptionKey.empty() ? Plain : Enciphered;
    return file;
}

std::optional<SaveDocument> SaveDocument::LoadFromBinary(std::string_view bytes, std::string_view encryptionKey) {
    if (bytes.size() < HeaderSize || !bytes.starts_with(BinaryTag)) return std::nullopt;
    const bool isEnciphered = bytes[CipherFlagOffset] == Enciphered;
    if (isEnciphered && encryptionKey.empty()) return std::nullopt;

    const std::string_view key = isEnciphered ? encryptionKey : std::string_view();
    std::string body(bytes.substr(HeaderSize));
    std::uint32_t stored = 0;
    std::memcpy(&stored, bytes.data() + CheckValueOffset, sizeof(stored));
    if (stored != CheckValue(body, key)) return std::nullopt;
    if (body.empty()) throw FormatError("The save file has no body.");
    ApplyCipher(body, key);
    return FromRawBytes(body);
}

std::string SaveDocument::ToRawBytes() const {
    return WriteDocument(*this, 0);
}

SaveDocument SaveDocument::FromRawBytes(std::string_view bytes) {
    if (bytes.empty()) return {};
    SaveReader reader(bytes);
    const int version = reader.ReadInt32();
    return SaveDocument(reader.ReadObject(), version);
}

}  // namespace karvex::core

#include "framework/core/save/save_document.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "base/bytes.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/log.h"
#include "framework/core/save/save_binary.h"
#include "framework/core/save/save_stream.h"

namespace karvex::core {

namespace {

constexpr std::size_t CheckValueOffset = 4;
constexpr std::size_t CipherFlagOffset = 8;
constexpr std::size_t HeaderSize = 9;
constexpr char Enciphered = 1;
constexpr char Plain = 0;

/// The first four bytes of the key, which the check value is masked with; 0 without a key.
std::uint32_t KeyMask(std::string_view key) {
    std::uint32_t mask = 0;
    if (!key.empty()) {
        if (key.size() < sizeof(mask)) throw ArgumentError("The key is shorter than 4 bytes.");
        std::memcpy(&mask, key.data(), sizeof(mask));
    }
    return mask;
}

std::string MainPath(const std::string& savePath) {
    return savePath + ".bin";
}

/// The document form.
std::string WriteDocument(const SaveDocument& document) {
    SaveWriter writer;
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
    const std::uint32_t mask = KeyMask(encryptionKey);
    std::string file(BinaryTag);
    file.append(sizeof(std::uint32_t), '\0');
    file += encryptionKey.empty() ? Plain : Enciphered;
    SaveStream stream(file, encryptionKey);
    std::string body = WriteDocument(*this);
    stream.Write(body);
    const std::uint32_t check = stream.Crc() ^ mask;
    std::memcpy(file.data() + CheckValueOffset, &check, sizeof(check));
    return file;
}

std::optional<SaveDocument> SaveDocument::LoadFromBinary(std::string_view bytes, std::string_view encryptionKey) {
    if (bytes.size() < HeaderSize || !bytes.starts_with(BinaryTag)) return std::nullopt;
    const bool isEnciphered = bytes[CipherFlagOffset] == Enciphered;
    if (isEnciphered && encryptionKey.empty()) return std::nullopt;

    const std::string_view key = isEnciphered ? encryptionKey : std::string_view();
    std::string file(bytes);
    SaveStream stream(file, key);
    stream.SetPosition(HeaderSize);
    std::uint32_t stored = 0;
    std::memcpy(&stored, file.data() + CheckValueOffset, sizeof(stored));
    if (SaveStream::GetCrc(stream) != (stored ^ KeyMask(key))) return std::nullopt;
    if (stream.Length() == HeaderSize) throw FormatError("The save file has no body.");
    return FromRawBytes(stream.Read(stream.Length() - HeaderSize));
}

std::string SaveDocument::ToRawBytes() const {
    return WriteDocument(*this);
}

SaveDocument SaveDocument::FromRawBytes(std::string_view bytes) {
    if (bytes.empty()) return {};
    SaveReader reader(bytes);
    const int version = reader.ReadInt32();
    return SaveDocument(version, reader.ReadObject());
}

}  // namespace karvex::core

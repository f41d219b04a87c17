#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "framework/core/save/save_value.h"

namespace karvex::core {

/// All local game state as one tree, and its checksummed, enciphered file. A key is 4 or more bytes; an empty one
/// stands for no cipher.
class SaveDocument {
public:
    static constexpr int UndefinedVersion = 0;
    static constexpr std::string_view BinaryTag = "FSD1";
    static constexpr std::string_view BackupExtension = ".bkp";

    SaveDocument() = default;
    explicit SaveDocument(int version) : _version(version) {}
    SaveDocument(int version, SaveObject root) : _root(std::move(root)), _version(version) {}
    explicit SaveDocument(SaveObject root) : _root(std::move(root)) {}

    /// Also the root's write side: a caller replaces the root by assigning through it.
    SaveObject& Root() { return _root; }
    const SaveObject& Root() const { return _root; }
    int Version() const { return _version; }
    void SetVersion(int version) { _version = version; }

    /// Writes "<savePath>.bin", keeping the previous file as its backup, or with `keepBackup` leaving the backup as it
    /// is: a save installed from the cloud keeps the local save it replaced there, so that the next write cannot push
    /// it out. A failure is logged and answers false.
    bool Save(const std::string& savePath, std::string_view encryptionKey = {}, bool keepBackup = false) const;
    /// Reads "<savePath>.bin", or its backup when it is missing or unusable.
    static std::optional<SaveDocument> Load(const std::string& savePath, std::string_view encryptionKey = {});
    /// Of "<savePath>.bin"; the start of 1601 when there is no such file.
    static DateTime GetCreationDateUtc(const std::string& savePath);

    /// The file's bytes.
    std::string SaveToBinary(std::string_view encryptionKey = {}) const;
    /// Empty when signature, key or check value are wrong; throws FormatError for a checked body that cannot be read.
    static std::optional<SaveDocument> LoadFromBinary(std::string_view bytes, std::string_view encryptionKey = {});

    /// The body alone: no header, check value or cipher.
    std::string ToRawBytes() const;
    /// No bytes give an empty document; bad ones throw FormatError.
    static SaveDocument FromRawBytes(std::string_view bytes);

private:
    SaveObject _root;
    int _version = UndefinedVersion;
};

}  // namespace karvex::core

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/core/save/save_value.h"

namespace karvex::core {

/// The key table of the binary form: a key is spelled out once, and is a token ("$0", "$1", ...) from then on.
class KeyStore {
public:
    /// A known key's token or a known token's key. A new key is registered and answered as it is.
    std::string_view Translate(const std::string& text);

private:
    std::unordered_map<std::string, std::string> _pairs;
    int _keyCount = 0;
};

/// Writes the binary form of save nodes, little-endian, with one key table. The nodes must outlive the writer, whose
/// key table points into their keys.
class SaveWriter {
public:
    /// Starts the bytes with so many zeros, for a header that the caller fills in afterwards.
    explicit SaveWriter(std::size_t reserved = 0) : _bytes(reserved, '\0') {}

    void WriteInt32(std::int32_t value);
    void WriteObject(const SaveObject& object);
    std::string TakeBytes() { return std::move(_bytes); }

private:
    void WriteArray(const SaveArray& array);
    void WriteValue(const SaveValue& value);
    void WriteString(std::string_view text);
    void WriteKey(std::string_view key);
    void WriteCountAt(std::size_t offset, std::int32_t count);

    std::string _bytes;
    /// Each key met so far and the number of its token. Only the writer's direction is kept: the writer never reads
    /// a token back.
    std::unordered_map<std::string_view, std::uint32_t> _tokens;
};

/// Reads what SaveWriter wrote. The bytes may be hostile: whatever is wrong with them throws FormatError.
class SaveReader {
public:
    explicit SaveReader(std::string_view bytes);

    std::int32_t ReadInt32();
    SaveObject ReadObject();

private:
    SaveArray ReadArray();
    SaveValue ReadValue();
    SaveValue ReadContent(SaveValueType type);
    std::string ReadKey();
    std::string_view ReadString();
    std::uint8_t ReadByte();
    std::string_view Take(std::size_t count);

    std::string_view _rest;
    KeyStore _keys;
    std::size_t _keyBytesLeft;
    int _depth = 0;
};

}  // namespace karvex::core

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/core/save/key_index.h"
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

/// The writer's side of the key table: each key met so far and the number of its token. Only this direction is kept,
/// since the writer never reads a token back. The keys are views into the document.
class KeyTokens {
public:
    /// The key's token number, or none for a key met for the first time, which gets the next number.
    std::optional<std::uint32_t> FindOrAdd(std::string_view key);

private:
    /// By number.
    std::vector<std::string_view> _keys;
    KeyIndex _index;
};

/// Writes the binary form of save nodes, little-endian, with one key table. The nodes must outlive the writer, whose
/// key table points into their keys.
class SaveWriter {
public:
    /// Starts the bytes with so many zeros, for a header that the caller fills in afterwards.
    explicit SaveWriter(std::size_t reserved = 0);

    void WriteInt32(std::int32_t value);
    void WriteObject(const SaveObject& object);
    std::string TakeBytes();

private:
    void WriteArray(const SaveArray& array);
    void WriteValue(const SaveValue& value);
    void WriteString(std::string_view text);
    void WriteKey(std::string_view key);
    void WriteCountAt(std::size_t offset, std::int32_t count);
    /// Where the next bytes go, with room for at least so many; End then says where they stopped.
    char* Room(std::size_t most) {
        if (most > _bytes.size() - _size) Enlarge(most);
        return _bytes.data() + _size;
    }
    void End(const char* end) { _size = static_cast<std::size_t>(end - _bytes.data()); }
    void Enlarge(std::size_t most);

    /// Allocated ahead of the writing: only the first _size bytes are written.
    std::string _bytes;
    std::size_t _size = 0;
    KeyTokens _tokens;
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

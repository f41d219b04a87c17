#include "framework/core/save/save_binary.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#include "base/errors.h"

namespace karvex::core {

namespace {

static_assert(std::endian::native == std::endian::little, "Numbers are copied to and from the file as they are");

constexpr int MaxDepth = 128;
/// A token stands for a key of any length, so without a limit a small file could unfold into a huge tree.
constexpr std::size_t MaxKeyBytesPerFileByte = 64;

// A string's length comes in groups of seven bits, the lowest first.
constexpr unsigned LengthBits = 7;
constexpr unsigned MoreLengthFollows = 1U << LengthBits;

template <class Number>
void Append(std::string& bytes, Number number) {
    bytes.append(reinterpret_cast<const char*>(&number), sizeof(number));
}

template <class Number>
Number NumberFrom(std::string_view bytes) {
    Number number;
    std::memcpy(&number, bytes.data(), sizeof(number));
    return number;
}

}  // namespace

std::string_view KeyStore::Translate(const std::string& text) {
    const auto [pair, isNew] = _pairs.try_emplace(text);
    if (!isNew) return pair->second;
    const std::string& token = pair->second = "$" + std::to_string(_keyCount++);
    _pairs.try_emplace(token, text);
    return text;
}

void SaveWriter::WriteInt32(std::int32_t value) {
    Append(_bytes, value);
}

// Absent nodes are left out, so a count is known only once its entries are written: it is filled in afterwards.
void SaveWriter::WriteObject(const SaveObject& object) {
    const std::size_t countOffset = _bytes.size();
    WriteInt32(0);
    std::int32_t present = 0;
    for (const auto& [key, value] : object) {
        if (value.IsNone()) continue;
        WriteKey(key);
        WriteValue(value);
        ++present;
    }
    WriteCountAt(countOffset, present);
}

void SaveWriter::WriteArray(const SaveArray& array) {
    const std::size_t countOffset = _bytes.size();
    WriteInt32(0);
    std::int32_t present = 0;
    for (const SaveValue& item : array) {
        if (item.IsNone()) continue;
        WriteValue(item);
        ++present;
    }
    WriteCountAt(countOffset, present);
}

void SaveWriter::WriteCountAt(std::size_t offset, std::int32_t count) {
    std::memcpy(_bytes.data() + offset, &count, sizeof(count));
}

void SaveWriter::WriteKey(std::string_view key) {
    const auto [entry, isNew] = _tokens.try_emplace(key, static_cast<std::uint32_t>(_tokens.size()));
    if (isNew) return WriteString(key);

    std::array<char, 16> token{'$'};
    const auto end = std::to_chars(token.data() + 1, token.data() + token.size(), entry->second).ptr;
    WriteString(std::string_view(token.data(), end));
}

void SaveWriter::WriteValue(const SaveValue& value) {
    _bytes += static_cast<char>(value.GetSaveValueType());
    switch (value.GetSaveValueType()) {
        case SaveValueType::Object: WriteObject(value.AsObject()); break;
        case SaveValueType::Array: WriteArray(value.AsArray()); break;
        case SaveValueType::String: WriteString(value.AsString()); break;
        case SaveValueType::Number: Append(_bytes, value.AsDouble()); break;
        case SaveValueType::Bool: _bytes += static_cast<char>(value.AsBool()); break;
        case SaveValueType::Invalid: break;
    }
}

void SaveWriter::WriteString(std::string_view text) {
    std::size_t length = text.size();
    for (; length >= MoreLengthFollows; length >>= LengthBits) _bytes += static_cast<char>(length | MoreLengthFollows);
    _bytes += static_cast<char>(length);
    _bytes += text;
}

SaveReader::SaveReader(std::string_view bytes) : _rest(bytes), _keyBytesLeft(bytes.size() * MaxKeyBytesPerFileByte) {}

std::int32_t SaveReader::ReadInt32() {
    return NumberFrom<std::int32_t>(Take(sizeof(std::int32_t)));
}

SaveObject SaveReader::ReadObject() {
    SaveObject object;
    for (int left = ReadInt32(); left > 0; --left) {
        const SaveKey key = ReadKey();
        object.Set(key, ReadValue());
    }
    return object;
}

SaveArray SaveReader::ReadArray() {
    SaveArray array;
    for (int left = ReadInt32(); left > 0; --left) array.Add(ReadValue());
    return array;
}

SaveValue SaveReader::ReadValue() {
    if (++_depth > MaxDepth) throw FormatError("The save data is nested too deeply.");
    SaveValue value = ReadContent(static_cast<SaveValueType>(ReadByte()));
    --_depth;
    return value;
}

SaveValue SaveReader::ReadContent(SaveValueType type) {
    switch (type) {
        case SaveValueType::Object: return ReadObject();
        case SaveValueType::Array: return ReadArray();
        case SaveValueType::String: return ReadString();
        case SaveValueType::Number: return NumberFrom<double>(Take(sizeof(double)));
        case SaveValueType::Bool: return ReadByte() != 0;
        default: throw FormatError("The save data holds a value of an unknown type.");
    }
}

std::string SaveReader::ReadKey() {
    const std::string text(ReadString());
    const std::string_view key = _keys.Translate(text);
    if (key.size() > _keyBytesLeft) throw FormatError("The save data's keys are too long.");
    _keyBytesLeft -= key.size();
    return std::string(key);
}

std::string_view SaveReader::ReadString() {
    std::size_t length = 0;
    for (unsigned shift = 0; shift < 32; shift += LengthBits) {
        const std::size_t group = ReadByte();
        length |= (group % MoreLengthFollows) << shift;
        if (group < MoreLengthFollows) return Take(length);
    }
    throw FormatError("The save data holds a bad string length.");
}

std::uint8_t SaveReader::ReadByte() {
    return static_cast<std::uint8_t>(Take(1).front());
}

std::string_view SaveReader::Take(std::size_t count) {
    if (count > _rest.size()) throw FormatError("The save data ends too early.");
    const std::string_view taken = _rest.substr(0, count);
    _rest.remove_prefix(count);
    return taken;
}

}  // namespace karvex::core

#include "framework/core/save/save_binary.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>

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
Number NumberAt(const char* bytes) {
    Number number;
    std::memcpy(&number, bytes, sizeof(number));
    return number;
}

/// A key of at most this many bytes is read as two words, which overlap where it is shorter. With its length they tell
/// it from any other key, and they are quicker to read than its bytes one by one.
constexpr std::size_t MostShortKeyBytes = 16;

struct ShortKey {
    std::uint64_t first = 0;
    std::uint64_t last = 0;

    bool operator==(const ShortKey&) const = default;
};

ShortKey ShortKeyOf(std::string_view key) {
    const char* bytes = key.data();
    const std::size_t size = key.size();
    if (size >= sizeof(std::uint64_t)) {
        return {NumberAt<std::uint64_t>(bytes), NumberAt<std::uint64_t>(bytes + size - sizeof(std::uint64_t))};
    }
    if (size >= sizeof(std::uint32_t)) {
        return {NumberAt<std::uint32_t>(bytes), NumberAt<std::uint32_t>(bytes + size - sizeof(std::uint32_t))};
    }
    if (size == 0) return {};
    const auto byte = [&](std::size_t index) {
        return static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[index]));
    };
    return {byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16, 0};
}

/// The two halves of the full product, folded together.
std::uint64_t Mix(std::uint64_t left, std::uint64_t right) {
    const unsigned __int128 product = static_cast<unsigned __int128>(left) * right;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

/// Quick for the short keys that saves are made of, and spreads them well. The writer's keys come from the document
/// being saved, not from a file, which is why a hash that nobody could steer is not needed here.
std::uint32_t KeyHash(std::string_view key) {
    constexpr std::uint64_t Odd[] = {0x9e3779b97f4a7c15, 0xd6e8feb86659fd93, 0xa0761d6478bd642f};
    std::uint64_t state = key.size() * Odd[0];
    for (; key.size() > MostShortKeyBytes; key.remove_prefix(MostShortKeyBytes)) {
        const ShortKey words = ShortKeyOf(key.substr(0, MostShortKeyBytes));
        state = Mix(words.first ^ Odd[1], words.last ^ state);
    }
    const ShortKey words = ShortKeyOf(key);
    return static_cast<std::uint32_t>(Mix(words.first ^ Odd[1], words.last ^ state ^ Odd[2]));
}

/// Most texts of a save are short: copying them as a word or two from either end spares a call for each.
void CopyText(std::string_view text, char* out) {
    const char* in = text.data();
    const std::size_t size = text.size();
    const auto copyEnds = [&](std::size_t width) {
        std::memcpy(out, in, width);
        std::memcpy(out + size - width, in + size - width, width);
    };
    if (size > MostShortKeyBytes) {
        std::memcpy(out, in, size);
    } else if (size >= sizeof(std::uint64_t)) {
        copyEnds(sizeof(std::uint64_t));
    } else if (size >= sizeof(std::uint32_t)) {
        copyEnds(sizeof(std::uint32_t));
    } else {
        for (std::size_t index = 0; index < size; ++index) out[index] = in[index];
    }
}

bool SameKey(std::string_view one, std::string_view other) {
    if (one.size() != other.size()) return false;
    return one.size() <= MostShortKeyBytes ? ShortKeyOf(one) == ShortKeyOf(other) : one == other;
}

template <class Number>
Number NumberFrom(std::string_view bytes) {
    return NumberAt<Number>(bytes.data());
}

}  // namespace

std::string_view KeyStore::Translate(const std::string& text) {
    const auto [pair, isNew] = _pairs.try_emplace(text);
    if (!isNew) return pair->second;
    const std::string& token = pair->second = "$" + std::to_string(_keyCount++);
    _pairs.try_emplace(token, text);
    return text;
}

std::optional<std::uint32_t> KeyTokens::FindOrAdd(std::string_view key) {
    if (2 * (_keys.size() + 1) > _slots.size()) Grow();
    const std::uint32_t hash = KeyHash(key);
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t number = hash & mask;; number = (number + 1) & mask) {
        Slot& slot = _slots[number];
        if (slot.numberAfter == 0) {
            _keys.push_back(key);
            slot = {hash, static_cast<std::uint32_t>(_keys.size())};
            return std::nullopt;
        }
        if (slot.hash == hash && SameKey(_keys[slot.numberAfter - 1], key)) return slot.numberAfter - 1;
    }
}

void KeyTokens::Grow() {
    constexpr std::size_t FirstSize = 64;
    std::vector<Slot> slots(_slots.empty() ? FirstSize : 2 * _slots.size());
    const std::size_t mask = slots.size() - 1;
    for (const Slot& slot : _slots) {
        if (slot.numberAfter == 0) continue;
        std::size_t number = slot.hash & mask;
        while (slots[number].numberAfter != 0) number = (number + 1) & mask;
        slots[number] = slot;
    }
    _slots = std::move(slots);
}

SaveWriter::SaveWriter(std::size_t reserved) : _bytes(reserved, '\0'), _size(reserved) {}

std::string SaveWriter::TakeBytes() {
    _bytes.resize(_size);
    return std::move(_bytes);
}

void SaveWriter::Enlarge(std::size_t most) {
    constexpr std::size_t FirstSize = 4096;
    _bytes.resize(std::max({2 * _bytes.size(), _size + most, FirstSize}));
}

void SaveWriter::WriteInt32(std::int32_t value) {
    char* out = Room(sizeof(value));
    std::memcpy(out, &value, sizeof(value));
    End(out + sizeof(value));
}

// Absent nodes are left out, so a count is known only once its entries are written: it is filled in afterwards.
void SaveWriter::WriteObject(const SaveObject& object) {
    const std::size_t countOffset = _size;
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
    const std::size_t countOffset = _size;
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
    const std::optional<std::uint32_t> number = _tokens.FindOrAdd(key);
    if (!number) return WriteString(key);

    // A token is "$" and a number of at most ten digits, so its length takes one byte.
    constexpr std::size_t MostTokenBytes = 1 + 1 + std::numeric_limits<std::uint32_t>::digits10 + 1;
    char* const start = Room(MostTokenBytes);
    start[1] = '$';
    char* const end = std::to_chars(start + 2, start + MostTokenBytes, *number).ptr;
    start[0] = static_cast<char>(end - start - 1);
    End(end);
}

void SaveWriter::WriteValue(const SaveValue& value) {
    // The type and, for a number or a boolean, the value itself.
    constexpr std::size_t MostFixedBytes = 1 + sizeof(double);
    const SaveValueType type = value.GetSaveValueType();
    char* out = Room(MostFixedBytes);
    *out++ = static_cast<char>(type);
    if (type == SaveValueType::Number) {
        const double number = value.AsDouble();
        std::memcpy(out, &number, sizeof(number));
        out += sizeof(number);
    } else if (type == SaveValueType::Bool) {
        *out++ = static_cast<char>(value.AsBool());
    }
    End(out);

    switch (type) {
        case SaveValueType::Object: WriteObject(value.AsObject()); break;
        case SaveValueType::Array: WriteArray(value.AsArray()); break;
        case SaveValueType::String: WriteString(value.AsString()); break;
        default: break;
    }
}

void SaveWriter::WriteString(std::string_view text) {
    constexpr std::size_t MostLengthBytes = (std::numeric_limits<std::size_t>::digits + LengthBits - 1) / LengthBits;
    char* out = Room(MostLengthBytes + text.size());
    std::size_t length = text.size();
    for (; length >= MoreLengthFollows; length >>= LengthBits) *out++ = static_cast<char>(length | MoreLengthFollows);
    *out++ = static_cast<char>(length);
    CopyText(text, out);
    End(out + text.size());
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

/*
 * Turns a tree of save nodes into compact bytes and back. The writer keeps a buffer larger than
 * its content: a step asks Room for the most it may need, writes through the pointer it gets, and
 * tells End where it stopped. The reader cuts views off the front of its input through Take, which
 * checks the bounds. Both sides number keys in order of first appearance, so keys must be read in
 * the order they were written.
 */
#include "framework/core/save/save_binary.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

#include "base/errors.h"

namespace karvex::core {

namespace {

static_assert(std::endian::native == std::endian::little, "Numbers are copied to and from the file as they are");

// Bounds the recursion of ReadValue, as each level of nesting in the file takes stack.
constexpr int MaxDepth = 128;
/// A token stands for a key of any length, so without a limit a small file could unfold into a huge tree.
constexpr std::size_t MaxKeyBytesPerFileByte = 64;

// A string's length comes in groups of seven bits, the lowest first.
constexpr unsigned LengthBits = 7;
constexpr unsigned MoreLengthFollows = 1U << LengthBits;

/// Most texts of a save are short: copying them as a word or two from either end spares a call for each.
void CopyText(std::string_view text, char* out) {
    const char* in = text.data();
    const std::size_t size = text.size();
    // The width must not exceed the size. The two copies may overlap: 11 bytes with width 8 are
    // copied as bytes 0 to 7 and 3 to 10.
    const auto copyEnds = [&](std::size_t width) {
        std::memcpy(out, in, width);
        std::memcpy(out + size - width, in + size - width, width);
    };
    if (size > 2 * sizeof(std::uint64_t)) {
        std::memcpy(out, in, size);
    } else if (size >= sizeof(std::uint64_t)) {
        copyEnds(sizeof(std::uint64_t));
    } else if (size >= sizeof(std::uint32_t)) {
        copyEnds(sizeof(std::uint32_t));
    } else {
        for (std::size_t index = 0; index < size; ++index) out[index] = in[index];
    }
}

// Needs at least sizeof(Number) bytes. The copy lets the number start at any offset, aligned or
// not.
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
    // One map holds both directions: a first key "gold" is stored with "$0", and "$0" with "gold".
    // The reference stays valid through the second insertion even if the map rehashes.
    const std::string& token = pair->second = "$" + std::to_string(_keyCount++);
    _pairs.try_emplace(token, text);
    return text;
}

std::optional<std::uint32_t> KeyTokens::FindOrAdd(std::string_view key) {
    const auto keyAt = [this](std::size_t number) { return _keys[number]; };
    // The index records the place before the key is in the list, so a new key must be pushed right
    // after, or later lookups would read the wrong entry.
    const std::optional<std::size_t> number = _index.FindOrAdd(key, _keys.size(), keyAt);
    if (number) return static_cast<std::uint32_t>(*number);
    _keys.push_back(key);
    return std::nullopt;
}

SaveWriter::SaveWriter(std::size_t reserved) : _bytes(reserved, '\0'), _size(reserved) {}

std::string SaveWriter::TakeBytes() {
    // Cuts off the spare room behind the written bytes. This is the writer's last call, since the
    // buffer is then moved out while _size stays.
    _bytes.resize(_size);
    return std::move(_bytes);
}

void SaveWriter::Enlarge(std::size_t most) {
    constexpr std::size_t FirstSize = 4096;
    // The second term serves a request that doubling would not cover: 4096 bytes with 4000 used
    // and 10000 wanted become 14000. Growing may move the buffer, so a pointer from an earlier
    // Room is no longer usable.
    _bytes.resize(std::max({2 * _bytes.size(), _size + most, FirstSize}));
}

void SaveWriter::WriteInt32(std::int32_t value) {
    char* out = Room(sizeof(value));
    std::memcpy(out, &value, sizeof(value));
    End(out + sizeof(value));
}

// Absent nodes are left out, so a count is known only once its entries are written: it is filled in afterwards.
void SaveWriter::WriteObject(const SaveObject& object) {
    // Kept as an offset, because writing the entries may move the buffer.
    const std::size_t countOffset = _size;
    WriteInt32(0);
    std::int32_t present = 0;
    for (const auto& [key, value] : object) {
        // Skipped before its key is written, since the reader expects a value after every key.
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
        // Later items move up: an absent item between two others leaves an array of two.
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
    // The length counts the "$" but not itself: number 12 gives the bytes 3, '$', '1', '2'.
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
    // The position is stored before any content is written, since the calls below start from
    // _size.
    End(out);

    switch (type) {
        case SaveValueType::Object: WriteObject(value.AsObject()); break;
        case SaveValueType::Array: WriteArray(value.AsArray()); break;
        case SaveValueType::String: WriteString(value.AsString()); break;
        default: break;
    }
}

void SaveWriter::WriteString(std::string_view text) {
    // Rounded up: a 64-bit length in groups of seven bits takes up to 10 bytes.
    constexpr std::size_t MostLengthBytes = (std::numeric_limits<std::size_t>::digits + LengthBits - 1) / LengthBits;
    char* out = Room(MostLengthBytes + text.size());
    std::size_t length = text.size();
    // The cast keeps the low eight bits, so length 300 is written as 172 (44 plus the flag 128)
    // and then 2.
    for (; length >= MoreLengthFollows; length >>= LengthBits) *out++ = static_cast<char>(length | MoreLengthFollows);
    *out++ = static_cast<char>(length);
    CopyText(text, out);
    End(out + text.size());
}

// A file of 100 bytes may unfold into at most 6400 bytes of keys.
SaveReader::SaveReader(std::string_view bytes) : _rest(bytes), _keyBytesLeft(bytes.size() * MaxKeyBytesPerFileByte) {}

std::int32_t SaveReader::ReadInt32() {
    return NumberFrom<std::int32_t>(Take(sizeof(std::int32_t)));
}

SaveObject SaveReader::ReadObject() {
    SaveObject object;
    // A count of zero or less gives an empty object. One that is too large runs out of bytes and
    // throws in Take.
    for (int left = ReadInt32(); left > 0; --left) {
        // Read in its own statement, because the order in which a call's arguments are evaluated
        // is not fixed, and the key comes first in the bytes.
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
    // The root object is not counted, as it is read without this method; the 129th nested value
    // throws.
    if (++_depth > MaxDepth) throw FormatError("The save data is nested too deeply.");
    SaveValue value = ReadContent(static_cast<SaveValueType>(ReadByte()));
    --_depth;
    return value;
}

// The node of each type is made from the bytes that follow its type, rather than made empty and then filled: nodes do
// not change once they are made.
SaveValue SaveReader::ReadContent(SaveValueType type) {
    // The type is cast from a raw byte and may match no enumerator, which the default case turns
    // into an error.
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
    // The charge is the full key's length, even where only a short token was read.
    if (key.size() > _keyBytesLeft) throw FormatError("The save data's keys are too long.");
    _keyBytesLeft -= key.size();
    // For a new key the view points into the local text, so a copy is returned.
    return std::string(key);
}

std::string_view SaveReader::ReadString() {
    std::size_t length = 0;
    // Takes at most five groups, at shifts 0, 7, 14, 21 and 28. The bytes 172 and 2 give 44 + 256
    // = 300.
    for (unsigned shift = 0; shift < 32; shift += LengthBits) {
        const std::size_t group = ReadByte();
        length |= (group % MoreLengthFollows) << shift;
        if (group < MoreLengthFollows) return Take(length);
    }
    throw FormatError("The save data holds a bad string length.");
}

std::uint8_t SaveReader::ReadByte() {
    // Unsigned, so that byte 172 does not become negative where char is signed.
    return static_cast<std::uint8_t>(Take(1).front());
}

std::string_view SaveReader::Take(std::size_t count) {
    // Checked first, because substr would quietly return fewer bytes and removing more than is
    // left is undefined. The views point into the caller's bytes, which must outlive the reading.
    if (count > _rest.size()) throw FormatError("The save data ends too early.");
    const std::string_view taken = _rest.substr(0, count);
    _rest.remove_prefix(count);
    return taken;
}

}  // namespace karvex::core

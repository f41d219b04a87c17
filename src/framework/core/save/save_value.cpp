/*
 * Builds, reads, compares and converts the nodes of a save tree. A SaveValue holds small nodes
 * directly and objects and arrays through shared pointers to const, so a change means filling a
 * SaveObject or SaveArray first and wrapping it afterwards. SaveObject keeps its entries in a
 * vector, with an index of places beside it once it has grown; PlaceOf is the one lookup that
 * chooses between them, and reads, writes and tests for a key all go through it. The binary and
 * Base64 forms hand the whole tree to SaveWriter and SaveReader.
 */
#include "framework/core/save/save_value.h"

#include <fmt/core.h>

#include <utility>

#include "base/bytes.h"
#include "base/errors.h"
#include "base/numbers.h"
#include "framework/core/save/save_binary.h"

namespace karvex::core {

SaveValue::SaveValue() = default;
// The object moves into shared storage, so copies of this node point to the same one instead of
// copying its entries.
SaveValue::SaveValue(SaveObject object) : _content(std::make_shared<const SaveObject>(std::move(object))) {}
SaveValue::SaveValue(SaveArray array) : _content(std::make_shared<const SaveArray>(std::move(array))) {}
SaveValue::SaveValue(SaveString text) : _content(std::move(text)) {}
SaveValue::SaveValue(SaveNumber number) : _content(number) {}
SaveValue::SaveValue(SaveBool flag) : _content(flag) {}
SaveValue::SaveValue(std::string text) : SaveValue(SaveString(std::move(text))) {}
SaveValue::SaveValue(std::string_view text) : SaveValue(SaveString(text)) {}
// Goes through SaveString's pointer constructor, which takes a null pointer as the empty text; a
// std::string or a view could not be made from one.
SaveValue::SaveValue(const char* text) : SaveValue(SaveString(text)) {}
SaveValue::SaveValue(int number) : SaveValue(SaveNumber(number)) {}
SaveValue::SaveValue(std::int64_t number) : SaveValue(SaveNumber(number)) {}
SaveValue::SaveValue(double number) : SaveValue(SaveNumber(number)) {}
SaveValue::SaveValue(const SaveValue&) = default;
SaveValue::SaveValue(SaveValue&&) noexcept = default;
SaveValue& SaveValue::operator=(const SaveValue&) = default;
SaveValue& SaveValue::operator=(SaveValue&&) noexcept = default;
SaveValue::~SaveValue() = default;

SaveNumber::operator int() const {
    // A static_cast would be undefined for a double that int cannot hold, so such values are left
    // to TruncateToInt.
    return TruncateToInt(Value);
}

SaveNumber::operator std::int64_t() const {
    return TruncateToInt64(Value);
}

SaveValue SaveValue::Instantiate(SaveValueType type) {
    switch (type) {
        case SaveValueType::Object: return SaveObject();
        case SaveValueType::Array: return SaveArray();
        case SaveValueType::String: return SaveString();
        case SaveValueType::Number: return SaveNumber();
        case SaveValueType::Bool: return SaveBool();
        // Catches Invalid and also numbers outside the enum, which a cast from stored data can
        // produce.
        default: return {};
    }
}

std::string SaveValue::GetSaveValueTypeString() const {
    return EnumName(GetSaveValueType());
}

const SaveObject& SaveValue::AsObject() const {
    // Static, so that the reference returned for a node of another kind stays valid after the
    // call.
    static const SaveObject empty;
    const auto* object = std::get_if<std::shared_ptr<const SaveObject>>(&_content);
    // The second test is for a node that was moved from: its variant still says Object, but the
    // pointer in it is null. It then reads as an empty object.
    return object && *object ? **object : empty;
}

const SaveArray& SaveValue::AsArray() const {
    static const SaveArray empty;
    const auto* array = std::get_if<std::shared_ptr<const SaveArray>>(&_content);
    return array && *array ? **array : empty;
}

const std::string& SaveValue::AsString() const {
    static const std::string empty;
    return IsString() ? std::get<SaveString>(_content).Value : empty;
}

double SaveValue::AsDouble() const {
    return IsNumber() ? std::get<SaveNumber>(_content).Value : 0;
}

float SaveValue::AsFloat() const {
    return static_cast<float>(SaveNumber(AsDouble()));
}

int SaveValue::AsInt() const {
    return static_cast<int>(SaveNumber(AsDouble()));
}

std::int64_t SaveValue::AsLong() const {
    return static_cast<std::int64_t>(SaveNumber(AsDouble()));
}

bool SaveValue::AsBool() const {
    // No conversion between kinds: a number node of 1 gives false.
    return IsBool() && std::get<SaveBool>(_content).Value;
}

bool SaveValue::operator==(const SaveValue& other) const {
    // The variant would compare the shared pointers, that is, addresses, and two equal trees built
    // apart would differ. Objects and arrays are therefore compared by content, which comes back
    // here for each nested node. Nodes of different kinds fall through to the variant and are
    // unequal.
    if (IsObject() && other.IsObject()) return AsObject() == other.AsObject();
    if (IsArray() && other.IsArray()) return AsArray() == other.AsArray();
    return _content == other._content;
}

SaveObject::SaveObject() = default;
SaveObject::SaveObject(const SaveObject&) = default;
SaveObject::SaveObject(SaveObject&&) noexcept = default;
SaveObject& SaveObject::operator=(const SaveObject&) = default;
SaveObject& SaveObject::operator=(SaveObject&&) noexcept = default;
SaveObject::~SaveObject() = default;

namespace {

/// Objects up to this size are searched entry by entry, which is quicker than hashing the key.
constexpr std::size_t MostUnindexed = 8;

}  // namespace

const SaveValue& SaveObject::operator[](const SaveKey& key) const {
    static const SaveValue none;
    // The reference points into _items, so a later Set that adds a key may leave it dangling. Get
    // returns a copy, which does not have this limit.
    const SaveValue* value = Find(key.Text());
    return value ? *value : none;
}

SaveValue SaveObject::Get(const SaveKey& key, const SaveValue& defaultValue) const {
    const SaveValue* value = Find(key.Text());
    // The default stands in for a missing key only: a key that was set to a none node gives that
    // none node.
    return value ? *value : defaultValue;
}

bool SaveObject::Has(const SaveKey& key) const {
    return Find(key.Text()) != nullptr;
}

SaveObject& SaveObject::Set(const SaveKey& key, std::string_view, SaveValue value) {
    return Set(key, std::move(value));
}

SaveObject& SaveObject::Set(const SaveKey& key, SaveValue value) {
    const std::string& text = key.Text();
    if (const std::optional<std::size_t> place = PlaceOf(text)) {
        // The entry keeps its place, so the order of the keys and the index, which goes by place,
        // both stay right.
        _items[*place].second = std::move(value);
        return *this;
    }
    // The entry must be in _items before it is indexed, since KeyAt looks up the key of a place
    // there.
    _items.emplace_back(text, std::move(value));
    if (!_index.IsEmpty()) {
        _index.FindOrAdd(text, _items.size() - 1, KeyAt());
    } else if (_items.size() > MostUnindexed) {
        // Up to eight entries the index stays empty. The ninth puts places 0 to 8 into it in one
        // go, and the tenth adds only place 9 through the branch above.
        for (std::size_t place = 0; place < _items.size(); ++place) {
            _index.FindOrAdd(_items[place].first, place, KeyAt());
        }
    }
    return *this;
}

const SaveValue* SaveObject::Find(std::string_view key) const {
    const std::optional<std::size_t> place = PlaceOf(key);
    return place ? &_items[*place].second : nullptr;
}

std::optional<std::size_t> SaveObject::PlaceOf(std::string_view key) const {
    // Once the index holds anything, its answer is final and no search follows. Every entry must
    // therefore be in it, or a key that is present would count as missing and Set would add it
    // twice.
    if (!_index.IsEmpty()) return _index.Find(key, KeyAt());
    for (std::size_t place = 0; place < _items.size(); ++place) {
        if (_items[place].first == key) return place;
    }
    return std::nullopt;
}

// The nodes have no binary methods of their own, each handed a writer and a key table: one SaveWriter writes a whole
// tree into room it makes ahead, keeping its key table as views into the tree, and one SaveReader reads it back. Every
// use of the object form alone, Base64 texts and cloud saves, has a key table of its own, so these two take none.
std::string SaveObject::ToBinary() const {
    SaveWriter writer;
    writer.WriteObject(*this);
    return writer.TakeBytes();
}

SaveObject SaveObject::FromBinary(std::string_view bytes) {
    // The result keeps its keys and texts in strings of its own, so the bytes need to last only
    // for this call.
    return SaveReader(bytes).ReadObject();
}

std::string SaveObject::ToBase64String() const {
    return ToBase64(ToBinary());
}

std::optional<SaveObject> SaveObject::FromBase64String(std::string_view text) {
    // No object at all, which callers can tell apart from a saved object without entries. A text
    // that decodes to bad bytes throws instead, through FromBinary.
    if (text.empty()) return std::nullopt;
    return FromBinary(FromBase64(text));
}

bool SaveObject::operator==(const SaveObject& other) const {
    // Order counts: a then b is not equal to b then a, even with the same nodes. The index is left
    // out, as it only repeats what the entries say.
    return _items == other._items;
}

void SaveArray::Add(SaveValue value) {
    _items.push_back(std::move(value));
}

void SaveArray::Add(SaveValue value, std::string_view) {
    Add(std::move(value));
}

const SaveValue& SaveArray::operator[](int index) const {
    // Stricter than an object, where a missing key gives a none node: with 3 items, 2 is the last
    // valid index, and both 3 and -1 throw.
    if (index < 0 || index >= Count()) {
        throw OutOfRangeError(fmt::format("A saved array of {} items has no item {}.", Count(), index));
    }
    return _items[index];
}

}  // namespace karvex::core

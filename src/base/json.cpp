/*
 * Reads, edits and writes JSON on top of the nlohmann library. Parse tries FastParser first and
 * falls back to the library, after CheckDepth, for text that FastParser declines. A JsonValue
 * holds a shared pointer to a tree or to a node inside one, so copies and lookups share data
 * instead of duplicating it. Reads go through Raw, which shows an empty pointer as null, and
 * changes go through Edit, which first copies whatever is shared. New code that changes a value
 * has to use Edit as well, or it would alter other holders' values.
 */
#include "base/json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/errors.h"

namespace karvex {

namespace {

// Copying and writing a value recurse, so a hostile text must not nest without limit.
constexpr int MaxDepth = 200;

/// The position just past the string or comment that starts at `start`; just past `start` when none does.
std::size_t SkipToken(std::string_view text, std::size_t start) {
    const std::string_view rest = text.substr(start);
    // Without a line end this gives npos, which is past any text and so ends the loop in
    // CheckDepth.
    if (rest.starts_with("//")) return text.find_first_of("\r\n", start);
    if (rest.starts_with("/*")) {
        const std::size_t end = text.find("*/", start + 2);
        return end == std::string_view::npos ? end : end + 2;
    }
    std::size_t position = start + 1;
    // A backslash takes the next character with it, so an escaped quote does not end the string.
    // An unclosed string gives a position past the end, which also stops the caller.
    if (rest.front() != '"') return position;
    while (position < text.size() && text[position] != '"') position += text[position] == '\\' ? 2 : 1;
    return position + 1;
}

// Counts brackets outside strings and comments, without recursion: 200 open at once pass, the next
// one throws. It does not check that brackets match, which is left to the library.
void CheckDepth(std::string_view text) {
    int depth = 0;
    for (std::size_t position = 0; position < text.size(); position = SkipToken(text, position)) {
        const char character = text[position];
        if (character == ']' || character == '}') --depth;
        if ((character == '[' || character == '{') && ++depth > MaxDepth)
            throw FormatError("JSON is nested too deeply");
    }
}

/// The float's shortest digits, read as a double: 0.1f becomes 0.1.
double WidenByDigits(float value) {
    // Infinities and NaN have no digits to go through and are passed on as they are.
    if (!std::isfinite(value)) return value;
    char digits[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same float. A
    // plain cast of 0.1f would give 0.10000000149011612.
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    double widened = 0;
    std::from_chars(digits, end, widened);
    return widened;
}

// Objects merge member by member and everything else, arrays and null included, replaces the
// target. {"a":{"x":1,"y":2}} under {"a":{"y":3}} becomes {"a":{"x":1,"y":3}}. A null in the
// overlay stores null; it does not remove the member.
void MergeInto(Json& target, const Json& overlay) {
    if (!target.is_object() || !overlay.is_object()) {
        target = overlay;
        return;
    }
    // A key the target lacks is created as null by the lookup, and the call then overwrites that
    // null with the overlay's value.
    for (const auto& [key, value] : overlay.get_ref<const Json::object_t&>()) MergeInto(target[key], value);
}

// A linear search that needs no std::string for the key. The pointer leads into the object and
// holds only until the object changes.
const Json* FindMember(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    for (const auto& [name, value] : object.get_ref<const Json::object_t&>()) {
        if (name == key) return &value;
    }
    return nullptr;
}

/// The value as an Integer, when it is a floating-point number that is whole and in range.
template <class Integer>
std::optional<Integer> WholeNumber(const Json& json) {
    if (!json.is_number_float()) return std::nullopt;
    const double value = json.get<double>();
    // The upper bound is exclusive because the largest 64-bit integers have no exact double:
    // 2^63-1 rounds up to 2^63, which no longer fits. NaN fails both comparisons.
    const bool fits = value >= static_cast<double>(std::numeric_limits<Integer>::min()) &&
                      value < static_cast<double>(std::numeric_limits<Integer>::max());
    // 3.0 gives 3, while 3.5 gives nothing instead of being rounded.
    if (!fits || std::trunc(value) != value) return std::nullopt;
    return static_cast<Integer>(value);
}

/// A parser for the common case: well-formed JSON, read in one pass into the library's value with each container
/// sized once. It answers nothing for whatever it is not sure to read exactly as the library would (malformed text,
/// repeated keys, a number out of range, a byte-order mark), and the library then parses the text itself, so that
/// what is read and the errors named stay the library's. Nesting deeper than MaxDepth is left to it too.
class FastParser {
public:
    // The text is borrowed, so it must outlive the parser. One parser reads one text: a failure
    // leaves the position and the stacks where they were.
    explicit FastParser(std::string_view text) : _text(text) {}

    std::optional<Json> Parse() {
        if (!_text.empty() && static_cast<unsigned char>(_text.front()) == 0xEF) return std::nullopt;
        Json value;
        // The last test refuses text that goes on after the value, such as "1 2".
        if (!SkipSpace() || !ReadValue(value) || !SkipSpace() || _at != _text.size()) return std::nullopt;
        return value;
    }

private:
    // Counts one open container for as long as it lives, so each early return in ReadObject and
    // ReadArray brings the depth back down.
    struct Nesting {
        explicit Nesting(int& counter) : depth(++counter) {}
        Nesting(const Nesting&) = delete;
        ~Nesting() { --depth; }
        int& depth;
    };

    /// Spaces and comments; false for a comment left open.
    bool SkipSpace() {
        while (_at < _text.size()) {
            const char c = _text[_at];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++_at;
            } else if (c == '/') {
                if (_at + 1 >= _text.size()) return false;
                // A zero byte inside a comment ends or breaks it for the library: leave such a text to it.
                if (_text[_at + 1] == '/') {
                    // The explicit length 3 keeps the zero byte in the search set; as a plain C
                    // string the set would end before it.
                    const std::size_t end = _text.find_first_of(std::string_view("\r\n\0", 3), _at + 2);
                    if (end != std::string_view::npos && _text[end] == '\0') return false;
                    // The line break itself is left for the next turn of the loop. A comment that
                    // runs to the end of the text is complete.
                    _at = end == std::string_view::npos ? _text.size() : end;
                } else if (_text[_at + 1] == '*') {
                    const std::size_t end = _text.find("*/", _at + 2);
                    if (end == std::string_view::npos) return false;
                    if (_text.substr(_at + 2, end - _at - 2).find('\0') != std::string_view::npos) return false;
                    _at = end + 2;
                } else {
                    return false;
                }
            } else {
                return true;
            }
        }
        // The end of the text is not a failure here, so callers compare _at with the size before
        // they read on.
        return true;
    }

    // Expects spaces to be skipped already, picks the reader by the first character and, on
    // success, leaves _at just past the value.
    bool ReadValue(Json& value) {
        if (_at >= _text.size()) return false;
        switch (_text[_at]) {
            case '{': return ReadObject(value);
            case '[': return ReadArray(value);
            case '"': {
                std::string text;
                if (!ReadString(text)) return false;
                value = std::move(text);
                return true;
            }
            case 't': return ReadWord("true", value, true);
            case 'f': return ReadWord("false", value, false);
            case 'n': return ReadWord("null", value, nullptr);
            // Any other character lands here too, and ReadNumber refuses it unless it is a minus
            // sign or a digit.
            default: return ReadNumber(value);
        }
    }

    template <class Literal>
    bool ReadWord(std::string_view word, Json& value, Literal literal) {
        // substr stops at the end of the text, so a cut-off "tru" merely compares unequal. In
        // "truex" the word is read and the caller then trips over the "x".
        if (_text.substr(_at, word.size()) != word) return false;
        _at += word.size();
        value = literal;
        return true;
    }

    bool ReadObject(Json& value) {
        const Nesting nesting(_depth);
        if (_depth > MaxDepth) return false;
        ++_at;
        // Objects still open share one stack, and this one owns the entries from `first` on. In
        // {"a":1,"b":{"c":2}} "a" lies at 0, the inner object starts at 1, puts "c" there and cuts
        // back to 1, and only then does "b" go in at 1.
        const std::size_t first = _members.size();
        if (!SkipSpace()) return false;
        if (_at < _text.size() && _text[_at] == '}') {
            ++_at;
            value = Json::object();
            return true;
        }
        while (true) {
            // Reached again after each comma, so a trailing comma, as in {"a":1,}, fails for want
            // of a key.
            if (_at >= _text.size() || _text[_at] != '"') return false;
            std::string key;
            if (!ReadString(key) || !SkipSpace() || _at >= _text.size() || _text[_at] != ':') return false;
            ++_at;
            Json member;
            if (!SkipSpace() || !ReadValue(member) || !SkipSpace() || _at >= _text.size()) return false;
            _members.emplace_back(std::move(key), std::move(member));
            const char next = _text[_at++];
            if (next == '}') break;
            if (next != ',' || !SkipSpace()) return false;
        }
        // Has to come before the members are moved out, as it compares the keys on the stack.
        if (HasRepeatedKey(first)) return false;
        Json::object_t object;
        // Appending to the underlying container skips the search for an equal key that a normal
        // insertion makes. That is correct only because the keys have just been found distinct.
        auto& entries = static_cast<Json::object_t::Container&>(object);
        entries.reserve(_members.size() - first);
        for (std::size_t index = first; index < _members.size(); ++index) {
            entries.emplace_back(std::move(_members[index].first), std::move(_members[index].second));
        }
        // Drops the emptied entries but keeps the stack's capacity for the objects that follow.
        _members.resize(first);
        value = Json(std::move(object));
        return true;
    }

    // Up to 16 keys are compared pair by pair, at most 120 comparisons and no allocation. Beyond
    // that, sorted views bring equal keys next to each other. The views point into _members, which
    // must not change meanwhile.
    bool HasRepeatedKey(std::size_t first) const {
        const std::size_t count = _members.size() - first;
        constexpr std::size_t FewKeys = 16;
        if (count <= FewKeys) {
            for (std::size_t a = first; a < _members.size(); ++a) {
                for (std::size_t b = a + 1; b < _members.size(); ++b) {
                    if (_members[a].first == _members[b].first) return true;
                }
            }
            return false;
        }
        std::vector<std::string_view> keys;
        keys.reserve(count);
        for (std::size_t index = first; index < _members.size(); ++index) keys.push_back(_members[index].first);
        std::ranges::sort(keys);
        return std::ranges::adjacent_find(keys) != keys.end();
    }

    bool ReadArray(Json& value) {
        const Nesting nesting(_depth);
        if (_depth > MaxDepth) return false;
        ++_at;
        // The same stack scheme as in ReadObject: items from `first` on belong to this array, and
        // nested arrays have cut back to their own start before their value is pushed.
        const std::size_t first = _items.size();
        if (!SkipSpace()) return false;
        if (_at < _text.size() && _text[_at] == ']') {
            ++_at;
            value = Json::array();
            return true;
        }
        while (true) {
            Json item;
            // After a comma a value must follow: in [1,] the closing bracket reaches ReadNumber,
            // which fails.
            if (!ReadValue(item) || !SkipSpace() || _at >= _text.size()) return false;
            _items.push_back(std::move(item));
            const char next = _text[_at++];
            if (next == ']') break;
            if (next != ',' || !SkipSpace()) return false;
        }
        Json::array_t array;
        array.reserve(_items.size() - first);
        for (std::size_t index = first; index < _items.size(); ++index) array.push_back(std::move(_items[index]));
        _items.resize(first);
        value = Json(std::move(array));
        return true;
    }

    /// A text from its opening quote; control characters, malformed UTF-8 and unpaired surrogates fail it.
    bool ReadString(std::string& out) {
        // Plain characters are not copied one at a time: `start` marks the beginning of a run,
        // which is appended whole at an escape or at the closing quote.
        ++_at;
        std::size_t start = _at;
        while (true) {
            if (_at >= _text.size()) return false;
            const auto c = static_cast<unsigned char>(_text[_at]);
            if (c == '"') break;
            // Raw control characters, line breaks among them, must be written as escapes in JSON.
            if (c < 0x20) return false;
            if (c == '\\') {
                out.append(_text, start, _at - start);
                if (!ReadEscape(out)) return false;
                start = _at;
            } else if (c < 0x80) {
                ++_at;
            } else if (!SkipUtf8()) {
                return false;
            }
        }
        out.append(_text, start, _at - start);
        ++_at;
        return true;
    }

    bool ReadEscape(std::string& out) {
        // Enters on the backslash and leaves just past the escape, which is where ReadString
        // starts its next run.
        if (++_at >= _text.size()) return false;
        const char c = _text[_at++];
        switch (c) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            default: return false;
        }
        std::uint32_t code = 0;
        if (!ReadHex(code)) return false;
        // The second half of a surrogate pair cannot come first.
        if (code >= 0xDC00 && code <= 0xDFFF) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t low = 0;
            if (_text.substr(_at, 2) != "\\u") return false;
            _at += 2;
            if (!ReadHex(low) || low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, code);
        return true;
    }

    // Shifts four digits into `code`, which must start at 0, and moves past them: "00e9" gives
    // 0xE9. The length is checked once, before the loop.
    bool ReadHex(std::uint32_t& code) {
        if (_at + 4 > _text.size()) return false;
        for (int digit = 0; digit < 4; ++digit) {
            const char c = _text[_at++];
            code <<= 4;
            if (c >= '0' && c <= '9') {
                code |= static_cast<std::uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                code |= static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                code |= static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                return false;
            }
        }
        return true;
    }

    // Expects a code point up to 0x10FFFF that is no surrogate, which ReadEscape has made sure of.
    // 0xE9 becomes the two bytes 0xC3 0xA9.
    static void AppendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    /// One well-formed UTF-8 sequence of two to four bytes.
    bool SkipUtf8() {
        const auto lead = static_cast<unsigned char>(_text[_at]);
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        std::size_t length = 0;
        // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and those above 0xF4 would
        // pass U+10FFFF, so neither has a branch.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // The limits narrow the second byte alone: after 0xE0 and 0xF0 they shut out overlong
            // forms, after 0xED surrogates, and after 0xF4 code points beyond U+10FFFF.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (_at + length > _text.size()) return false;
        for (std::size_t index = 1; index < length; ++index) {
            const auto next = static_cast<unsigned char>(_text[_at + index]);
            if (next < (index == 1 ? low : 0x80) || next > (index == 1 ? high : 0xBF)) return false;
        }
        _at += length;
        return true;
    }

    /// The grammar's number; a whole one that does not fit 64 bits is left to the library, which reads it as a real.
    bool ReadNumber(Json& value) {
        const std::size_t start = _at;
        const bool negative = _text[_at] == '-';
        if (negative) ++_at;
        if (_at >= _text.size()) return false;
        // A leading zero stands alone: "012" is read as 0, and the caller then refuses the "1" it
        // finds where a comma or an end should be.
        if (_text[_at] == '0') {
            ++_at;
        } else if (_text[_at] >= '1' && _text[_at] <= '9') {
            SkipDigits();
        } else {
            return false;
        }
        bool isWhole = true;
        if (_at < _text.size() && _text[_at] == '.') {
            ++_at;
            if (!SkipDigits()) return false;
            isWhole = false;
        }
        if (_at < _text.size() && (_text[_at] == 'e' || _text[_at] == 'E')) {
            ++_at;
            if (_at < _text.size() && (_text[_at] == '+' || _text[_at] == '-')) ++_at;
            if (!SkipDigits()) return false;
            isWhole = false;
        }
        const char* begin = _text.data() + start;
        const char* end = _text.data() + _at;
        // A negative whole number is stored as signed and any other whole number as unsigned, the
        // kinds the library itself uses. TryInt64 and TryUInt64 depend on this distinction.
        if (isWhole && negative) {
            std::int64_t number = 0;
            const auto [stop, error] = std::from_chars(begin, end, number);
            if (error != std::errc() || stop != end) return false;
            value = number;
        } else if (isWhole) {
            std::uint64_t number = 0;
            const auto [stop, error] = std::from_chars(begin, end, number);
            if (error != std::errc() || stop != end) return false;
            value = number;
        } else {
            double number = 0;
            const auto [stop, error] = std::from_chars(begin, end, number);
            // A number such as 1e400, too large for a double, fails here and is left to the
            // library.
            if (error != std::errc() || stop != end || !std::isfinite(number)) return false;
            value = number;
        }
        return true;
    }

    // False when there is no digit at all, which is how "1." and "1e" are refused.
    bool SkipDigits() {
        const std::size_t start = _at;
        while (_at < _text.size() && _text[_at] >= '0' && _text[_at] <= '9') ++_at;
        return _at > start;
    }

    std::string_view _text;
    std::size_t _at = 0;
    int _depth = 0;
    /// The members and items read of the objects and arrays still open, innermost last.
    std::vector<std::pair<std::string, Json>> _members;
    std::vector<Json> _items;
};

}  // namespace

// Null needs no allocation: the pointer stays empty, and Raw shows it as a null value.
JsonValue::JsonValue() = default;
JsonValue::JsonValue(std::nullptr_t) {}
JsonValue::JsonValue(int value) : JsonValue(static_cast<long>(value)) {}
JsonValue::JsonValue(unsigned value) : JsonValue(static_cast<long>(value)) {}
JsonValue::JsonValue(long value) : _json(std::make_shared<Json>(value)) {}
JsonValue::JsonValue(unsigned long value) : _json(std::make_shared<Json>(value)) {}
JsonValue::JsonValue(long long value) : JsonValue(static_cast<long>(value)) {}
JsonValue::JsonValue(float value) : JsonValue(WidenByDigits(value)) {}
JsonValue::JsonValue(double value) : _json(std::make_shared<Json>(value)) {}
// A null pointer becomes JSON null instead of being read as text.
JsonValue::JsonValue(const char* text) : _json(text ? std::make_shared<Json>(text) : nullptr) {}
JsonValue::JsonValue(std::string_view text) : JsonValue(std::string(text)) {}
JsonValue::JsonValue(const std::string& text) : _json(std::make_shared<Json>(text)) {}
// A copy shares the tree and costs no more than a pointer; Edit separates the two when one of them
// is changed.
JsonValue::JsonValue(const JsonValue&) = default;
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue&) = default;
JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
JsonValue::~JsonValue() = default;

JsonValue JsonValue::FromBool(bool value) {
    return FromRaw(Json(value));
}

JsonValue JsonValue::Object() {
    return FromRaw(Json::object());
}

JsonValue JsonValue::Object(std::initializer_list<JsonMember> members) {
    JsonValue object = Object();
    // Set replaces the value of a key that is already there, so of repeated keys the last value
    // counts.
    for (const JsonMember& member : members) object.Set(member.key, member.value);
    return object;
}

JsonValue JsonValue::Array(std::initializer_list<JsonValue> items) {
    JsonValue array = FromRaw(Json::array());
    for (const JsonValue& item : items) array.Append(item);
    return array;
}

JsonValue JsonValue::Parse(std::string_view text) {
    if (std::optional<Json> json = FastParser(text).Parse()) return FromRaw(std::move(*json));
    // Has to run before the library does. Text that FastParser accepted has already returned,
    // within the same limit.
    CheckDepth(text);
    try {
        // No callback, errors as exceptions, and comments allowed, as in FastParser.
        return FromRaw(Json::parse(text, nullptr, true, true));
    } catch (const Json::exception& error) {
        // The library starts its messages with an identifier in square brackets.
        const std::string message = error.what();
        throw FormatError(message.substr(message.find("] ") + 2));
    }
}

std::optional<JsonValue> JsonValue::TryParse(std::string_view text) {
    try {
        // Only FormatError means unreadable text; other exceptions, such as a failed allocation,
        // pass through.
        return Parse(text);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

std::string JsonValue::Dump(int indent) const {
    return Raw().dump(indent, ' ', false, Json::error_handler_t::replace);
}

JsonValue JsonValue::FromRaw(Json json) {
    JsonValue value;
    value._json = std::make_shared<Json>(std::move(json));
    return value;
}

const Json& JsonValue::Raw() const {
    // One shared null stands in for every empty pointer, so readers need no check of their own.
    static const Json null;
    return _json ? *_json : null;
}

bool JsonValue::IsNull() const {
    return Raw().is_null();
}

bool JsonValue::IsBool() const {
    return Raw().is_boolean();
}

bool JsonValue::IsNumber() const {
    return Raw().is_number();
}

bool JsonValue::IsInteger() const {
    // Goes by how the number is stored: 3.0 is no integer here, although TryInt64 reads it as 3.
    return Raw().is_number_integer();
}

bool JsonValue::IsString() const {
    return Raw().is_string();
}

bool JsonValue::IsArray() const {
    return Raw().is_array();
}

bool JsonValue::IsObject() const {
    return Raw().is_object();
}

std::optional<bool> JsonValue::TryBool() const {
    if (!IsBool()) return std::nullopt;
    return Raw().get<bool>();
}

std::optional<int> JsonValue::TryInt() const {
    const std::optional<std::int64_t> value = TryInt64();
    // 3000000000 passes TryInt64 but is too large for a 32-bit int, so it gives nothing instead of
    // wrapping.
    if (!value || !std::in_range<int>(*value)) return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<std::int64_t> JsonValue::TryInt64() const {
    // WholeNumber also answers nothing for values that are not numbers, so no separate check is
    // needed.
    if (!IsInteger()) return WholeNumber<std::int64_t>(Raw());
    // An unsigned number above 2^63-1 would turn negative in the conversion below.
    if (Raw().is_number_unsigned() && !std::in_range<std::int64_t>(Raw().get<std::uint64_t>())) return std::nullopt;
    return Raw().get<std::int64_t>();
}

std::optional<std::uint64_t> JsonValue::TryUInt64() const {
    if (!IsInteger()) return WholeNumber<std::uint64_t>(Raw());
    // Without this check -1 would come out as 18446744073709551615.
    if (!Raw().is_number_unsigned() && Raw().get<std::int64_t>() < 0) return std::nullopt;
    return Raw().get<std::uint64_t>();
}

std::optional<double> JsonValue::TryDouble() const {
    if (!IsNumber()) return std::nullopt;
    // Whole numbers are converted too; beyond 2^53 they may lose their last digits.
    return Raw().get<double>();
}

std::optional<std::string> JsonValue::TryString() const {
    if (!IsString()) return std::nullopt;
    return Raw().get_ref<const std::string&>();
}

bool JsonValue::AsBool(bool fallback) const {
    // The fallback answers for a missing member and for one of another type alike, since lookups
    // give null for what is absent.
    return TryBool().value_or(fallback);
}

int JsonValue::AsInt(int fallback) const {
    return TryInt().value_or(fallback);
}

std::int64_t JsonValue::AsInt64(std::int64_t fallback) const {
    return TryInt64().value_or(fallback);
}

float JsonValue::AsFloat(float fallback) const {
    return static_cast<float>(AsDouble(fallback));
}

double JsonValue::AsDouble(double fallback) const {
    return TryDouble().value_or(fallback);
}

std::string JsonValue::AsString(std::string_view fallback) const {
    return TryString().value_or(std::string(fallback));
}

std::string JsonValue::ToText() const {
    // A string comes without quotes or escapes, whereas a number, boolean, array or object comes
    // as its JSON text.
    return IsString() || IsNull() ? AsString() : Dump();
}

std::size_t JsonValue::Size() const {
    // The library counts a lone number or string as one element; here only arrays and objects have
    // a size.
    return Raw().is_structured() ? Raw().size() : 0;
}

bool JsonValue::Contains(std::string_view key) const {
    return FindMember(Raw(), key) != nullptr;
}

const JsonValue JsonValue::operator[](std::string_view key) const {
    const Json* member = FindMember(Raw(), key);
    // A missing key, or a value that is no object, gives null, so lookups can be chained without
    // checks in between.
    return member ? Child(*member) : JsonValue();
}

const JsonValue JsonValue::At(std::size_t index) const {
    return IsArray() && index < Size() ? Child(Raw()[index]) : JsonValue();
}

std::vector<JsonValue> JsonValue::Items() const {
    std::vector<JsonValue> items;
    if (!IsArray()) return items;
    items.reserve(Size());
    // The items share this tree instead of copying it. While one of them lives, a change to this
    // value copies the tree first, and the item keeps the old content.
    for (const Json& item : Raw()) items.push_back(Child(item));
    return items;
}

std::vector<JsonMember> JsonValue::Members() const {
    std::vector<JsonMember> members;
    if (!IsObject()) return members;
    members.reserve(Size());
    for (const auto& [key, value] : Raw().get_ref<const Json::object_t&>()) members.push_back({key, Child(value)});
    return members;
}

JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
    // Taken before this value is touched, as `value` may share its tree. Take also lets go of that
    // share, so the Edit below need not copy on its account.
    Json member = value.Take();
    // Whatever was here before, a number or an array for instance, is discarded for an empty
    // object.
    if (!IsObject()) *this = Object();
    Edit()[std::string(key)] = std::move(member);
    return *this;
}

bool JsonValue::Remove(std::string_view key) {
    // Contains comes first so that a missing key costs no copy of a shared tree. It also keeps
    // erase away from values that are no objects.
    return Contains(key) && Edit().erase(std::string(key)) > 0;
}

JsonValue& JsonValue::Append(JsonValue item) {
    Json taken = item.Take();
    // As in Set, a value of another kind is replaced, here by an empty array.
    if (!IsArray()) *this = Array();
    Edit().push_back(std::move(taken));
    return *this;
}

void JsonValue::Merge(const JsonValue& overlay) {
    // Holds the overlay's tree through the merge. When the overlay is this very value or a part of
    // it, the extra share makes Edit copy, so the source stays unchanged while it is read.
    const JsonValue source = overlay;
    MergeInto(Edit(), source.Raw());
}

bool JsonValue::operator==(const JsonValue& other) const {
    // Compares content, not pointers: an empty pointer equals a stored null, and 1 equals 1.0.
    return Raw() == other.Raw();
}

JsonValue JsonValue::Child(const Json& child) const {
    JsonValue value;
    // The pointer leads to the child but shares the count of the whole tree. The child therefore
    // keeps the tree alive, and a change through it copies the child alone while others still hold
    // the tree.
    value._json = std::shared_ptr<Json>(_json, const_cast<Json*>(&child));
    return value;
}

Json& JsonValue::Edit() {
    // Tests for exactly 1, not for more than 1, because an empty pointer counts 0 and needs a tree
    // of its own too.
    if (_json.use_count() != 1) _json = std::make_shared<Json>(Raw());
    return *_json;
}

Json JsonValue::Take() {
    // Moves the content out when this is the only holder and moves out a copy otherwise.
    // Afterwards this value is null.
    Json taken = std::move(Edit());
    _json.reset();
    return taken;
}

}  // namespace karvex

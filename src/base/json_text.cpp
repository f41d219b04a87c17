#include "base/json_text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/errors.h"

namespace karvex {
namespace {

constexpr std::size_t NotFound = std::string_view::npos;
constexpr int MaxReadDepth = 64;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t SkipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    return at;
}

/// The end of the text that starts at `at` (its opening quote), or NotFound.
std::size_t SkipString(std::string_view text, std::size_t at) {
    for (++at; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') return at + 1;
        if (static_cast<unsigned char>(c) < 0x20) return NotFound;
        if (c == '\\' && ++at >= text.size()) return NotFound;
    }
    return NotFound;
}

std::size_t SkipNumber(std::string_view text, std::size_t at) {
    const std::size_t start = at;
    if (at < text.size() && text[at] == '-') ++at;
    const std::size_t digits = at;
    while (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.' || text[at] == 'e' ||
                                text[at] == 'E' || text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    if (at == digits) return NotFound;
    double ignored = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + at, ignored);
    return error == std::errc() && end == text.data() + at ? at : NotFound;
}

std::size_t SkipValue(std::string_view text, std::size_t at, int depth);

/// The end of the object or array that starts at `at`, or NotFound.
std::size_t SkipContainer(std::string_view text, std::size_t at, int depth) {
    if (depth >= MaxReadDepth) return NotFound;
    const bool isObject = text[at] == '{';
    const char closing = isObject ? '}' : ']';
    at = SkipSpace(text, at + 1);
    if (at < text.size() && text[at] == closing) return at + 1;
    while (at < text.size()) {
        if (isObject) {
            if (text[at] != '"') return NotFound;
            at = SkipString(text, at);
            if (at == NotFound) return NotFound;
            at = SkipSpace(text, at);
            if (at >= text.size() || text[at] != ':') return NotFound;
            at = SkipSpace(text, at + 1);
        }
        at = SkipValue(text, at, depth + 1);
        if (at == NotFound) return NotFound;
        at = SkipSpace(text, at);
        if (at >= text.size()) return NotFound;
        if (text[at] == closing) return at + 1;
        if (text[at] != ',') return NotFound;
        at = SkipSpace(text, at + 1);
    }
    return NotFound;
}

std::size_t SkipWord(std::string_view text, std::size_t at, std::string_view word) {
    return text.substr(at, word.size()) == word ? at + word.size() : NotFound;
}

std::size_t SkipValue(std::string_view text, std::size_t at, int depth) {
    if (at >= text.size()) return NotFound;
    switch (text[at]) {
        case '{':
        case '[': return SkipContainer(text, at, depth);
        case '"': return SkipString(text, at);
        case 't': return SkipWord(text, at, "true");
        case 'f': return SkipWord(text, at, "false");
        case 'n': return SkipWord(text, at, "null");
        default: return SkipNumber(text, at);
    }
}

}  // namespace

JsonWriter& JsonWriter::Clear() {
    _text.clear();
    _depth = 0;
    _afterKey = false;
    return *this;
}

void JsonWriter::BeforeValue() {
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (_depth == 0) return;
    if (_hasItem[_depth - 1]) _text += ',';
    _hasItem[_depth - 1] = true;
}

JsonWriter& JsonWriter::Open(char bracket) {
    if (_depth == MaxDepth) throw InvalidOperationError("JSON nested too deeply to write");
    BeforeValue();
    _text += bracket;
    _hasItem[_depth++] = false;
    return *this;
}

JsonWriter& JsonWriter::Close(char bracket) {
    if (_depth == 0) throw InvalidOperationError("JSON closed more often than opened");
    --_depth;
    _text += bracket;
    return *this;
}

JsonWriter& JsonWriter::BeginObject() {
    return Open('{');
}

JsonWriter& JsonWriter::EndObject() {
    return Close('}');
}

JsonWriter& JsonWriter::BeginArray() {
    return Open('[');
}

JsonWriter& JsonWriter::EndArray() {
    return Close(']');
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    String(key);
    _text += ':';
    _afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeValue();
    _text += '"';
    for (const char c : text) {
        switch (c) {
            case '"': _text += "\\\""; break;
            case '\\': _text += "\\\\"; break;
            case '\n': _text += "\\n"; break;
            case '\r': _text += "\\r"; break;
            case '\t': _text += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    constexpr char Hex[] = "0123456789abcdef";
                    _text += "\\u00";
                    _text += Hex[(c >> 4) & 0xF];
                    _text += Hex[c & 0xF];
                } else {
                    _text += c;
                }
        }
    }
    _text += '"';
    return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t number) {
    BeforeValue();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    _text.append(digits, end);
    return *this;
}

JsonWriter& JsonWriter::Double(double number) {
    if (!std::isfinite(number)) return Null();
    BeforeValue();
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    _text.append(digits, end);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    _text += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    _text += "null";
    return *this;
}

JsonWriter& JsonWriter::Raw(std::string_view json) {
    BeforeValue();
    _text += json;
    return *this;
}

JsonView JsonView::Of(std::string_view text) {
    const std::size_t start = SkipSpace(text, 0);
    const std::size_t end = SkipValue(text, start, 0);
    if (end == NotFound || SkipSpace(text, end) != text.size()) return {};
    return JsonView(text.substr(start, end - start));
}

JsonView JsonView::operator[](std::string_view key) const {
    if (!IsObject()) return {};
    // The view is well formed, so the walk need not check again.
    std::size_t at = SkipSpace(_text, 1);
    while (at < _text.size() && _text[at] == '"') {
        const std::size_t keyEnd = SkipString(_text, at);
        const std::string_view name = _text.substr(at + 1, keyEnd - at - 2);
        const std::size_t valueStart = SkipSpace(_text, SkipSpace(_text, keyEnd) + 1);
        const std::size_t valueEnd = SkipValue(_text, valueStart, 0);
        if (name == key) return JsonView(_text.substr(valueStart, valueEnd - valueStart));
        at = SkipSpace(_text, valueEnd);
        if (at >= _text.size() || _text[at] != ',') break;
        at = SkipSpace(_text, at + 1);
    }
    return {};
}

std::optional<std::string_view> JsonView::TryString() const {
    if (!IsString()) return std::nullopt;
    const std::string_view inside = _text.substr(1, _text.size() - 2);
    if (inside.find('\\') != std::string_view::npos) return std::nullopt;
    return inside;
}

std::optional<bool> JsonView::TryBool() const {
    if (_text == "true") return true;
    if (_text == "false") return false;
    return std::nullopt;
}

std::optional<double> JsonView::TryDouble() const {
    if (_text.empty() || !(_text.front() == '-' || (_text.front() >= '0' && _text.front() <= '9'))) return std::nullopt;
    double number = 0;
    const auto [end, error] = std::from_chars(_text.data(), _text.data() + _text.size(), number);
    if (error != std::errc() || end != _text.data() + _text.size()) return std::nullopt;
    return number;
}

std::optional<std::int64_t> JsonView::TryInt64() const {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(_text.data(), _text.data() + _text.size(), number);
    if (error == std::errc() && end == _text.data() + _text.size()) return number;
    const std::optional<double> real = TryDouble();
    if (!real || std::trunc(*real) != *real || std::abs(*real) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(*real);
}

std::optional<int> JsonView::TryInt() const {
    const std::optional<std::int64_t> number = TryInt64();
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*number);
}

}  // namespace karvex

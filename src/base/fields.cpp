#include "base/fields.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/errors.h"
#include "base/strings.h"

namespace karvex {

namespace {

/// Adds a record's or a field's options to the context's style while it exists.
class StyleScope {
public:
    StyleScope(FieldContext& context, FieldStyle added) : _context(context), _outer(context.style) {
        context.style.enumsAsNumbers |= added.enumsAsNumbers;
        context.style.omitNull |= added.omitNull;
        context.style.lenient |= added.lenient;
        context.style.mergeMaps |= added.mergeMaps;
    }
    ~StyleScope() { _context.style = _outer; }

private:
    FieldContext& _context;
    FieldStyle _outer;
};

/// What keeps the JSON from counting as a value of the type; nothing when it was read.
std::optional<std::string> ReadFailure(const FieldType& type, void* value, const JsonValue& json, FieldStyle style) {
    FieldContext context;
    context.style = style;
    if (!type.ReadOrReport(value, json, context)) return "The JSON is not of the expected kind.";
    const auto missing = std::ranges::find(context.issues, FieldIssue::Kind::MissingRequired, &FieldIssue::kind);
    if (missing == context.issues.end()) return std::nullopt;
    return fmt::format("The JSON lacks \"{}\".", missing->path);
}

/// A field's address counted from `base`.
void* At(std::uintptr_t base, const void* address) {
    return reinterpret_cast<void*>(base + reinterpret_cast<std::uintptr_t>(address));
}

}  // namespace

Field& Field::Alias(std::string_view otherName) {
    alias = otherName;
    return *this;
}

Field& Field::NotWritten() {
    isWritten = false;
    return *this;
}

Field& Field::NotRead() {
    isRead = false;
    return *this;
}

Field& Field::AsNumber() {
    style.enumsAsNumbers = true;
    return *this;
}

Field& Field::OmitNull() {
    style.omitNull = true;
    return *this;
}

Field& Field::Lenient() {
    style.lenient = true;
    return *this;
}

Field& Field::Merged() {
    style.mergeMaps = true;
    return *this;
}

Field& Field::Note(std::string_view key, JsonValue value) {
    notes.push_back({key, std::move(value)});
    return *this;
}

Field& Field::Tooltip(std::string_view text) {
    return Note("Tooltip", text);
}

Field& Field::Header(std::string_view text) {
    return Note("Header", text);
}

Field& Field::Range(double minimum, double maximum) {
    return Note("Range", JsonValue::Array({minimum, maximum}));
}

Field& Field::Hidden() {
    return Note("Hidden");
}

Field& Field::ReadOnly() {
    return Note("ReadOnly");
}

JsonValue Field::FindNote(std::string_view key) const {
    const auto note = std::ranges::find(notes, key, &FieldNote::key);
    return note == notes.end() ? JsonValue() : note->value;
}

Fields::Fields() = default;
Fields::Fields(Fields&&) noexcept = default;
Fields::~Fields() = default;

Field& Fields::Add(std::string_view name, void* address, const FieldType& type, bool required) {
    constexpr std::size_t UsualFieldCount = 8;
    _fields.reserve(UsualFieldCount);
    return _fields.emplace_back(Field{.name = name, .address = address, .type = &type, .required = required});
}

void Fields::AddMethod(const MethodInfo& method) {
    _methods.push_back(method);
}

const Field* Fields::Find(std::string_view name) const {
    const auto field = std::ranges::find(_fields, name, &Field::name);
    return field == _fields.end() ? nullptr : &*field;
}

const MethodInfo* Fields::FindMethod(std::string_view name) const {
    const auto method = std::ranges::find(_methods.rbegin(), _methods.rend(), name, &MethodInfo::name);
    return method == _methods.rend() ? nullptr : &*method;
}

const Field* Fields::FindReadable(std::string_view key, bool lenient) const {
    if (const Field* field = Find(key)) return field;
    const auto field = std::ranges::find_if(_fields, [&](const Field& candidate) {
        if (!candidate.alias.empty() && candidate.alias == key) return true;
        return (lenient || candidate.style.lenient) && EqualsIgnoreCase(candidate.name, key);
    });
    return field == _fields.end() ? nullptr : &*field;
}

void Fields::Read(const JsonValue& object, FieldContext& context) const {
    ReadIn(0, _rest, object, context);
}

JsonValue Fields::Write(FieldContext& context) const {
    return WriteIn(0, _rest, context);
}

void Fields::CopyFrom(const Fields& source, FieldContext& context) const {
    if (!std::ranges::equal(_fields, source._fields, {}, &Field::name, &Field::name)) {
        throw InvalidOperationError("Fields are copied only between objects that describe the same ones.");
    }
    CopyIn(0, 0, source, context);
    if (_rest && source._rest) *_rest = *source._rest;
}

void Fields::ReadIn(std::uintptr_t base, JsonValue* rest, const JsonValue& object, FieldContext& context) const {
    const StyleScope recordStyle(context, _style);
    std::vector<const Field*> requiredAndRead;
    for (const JsonMember& member : object.Members()) {
        const FieldContext::Step step(context, member.key);
        const Field* field = FindReadable(member.key, context.style.lenient);
        if (!field && rest) {
            rest->Set(member.key, member.value);
        } else if (!field) {
            context.Report(FieldIssue::Kind::UnknownField, "is not a known field");
        } else if (field->isRead) {
            const StyleScope fieldStyle(context, field->style);
            const bool isRead = field->type->ReadOrReport(At(base, field->address), member.value, context);
            if (isRead && field->required) requiredAndRead.push_back(field);
        }
    }
    for (const Field& field : _fields) {
        if (!field.required || std::ranges::count(requiredAndRead, &field) > 0) continue;
        const FieldContext::Step step(context, field.name);
        context.Report(FieldIssue::Kind::MissingRequired, "is required");
    }
}

JsonValue Fields::WriteIn(std::uintptr_t base, const JsonValue* rest, FieldContext& context) const {
    const StyleScope recordStyle(context, _style);
    JsonValue object = JsonValue::Object();
    for (const Field& field : _fields) {
        if (!field.isWritten) continue;
        const StyleScope fieldStyle(context, field.style);
        JsonValue value = field.type->Write(At(base, field.address), context);
        if (!value.IsNull() || !context.style.omitNull) object.Set(field.name, std::move(value));
    }
    if (rest) {
        for (const JsonMember& member : rest->Members()) object.Set(member.key, member.value);
    }
    return object;
}

void Fields::CopyIn(std::uintptr_t base, std::uintptr_t sourceBase, const Fields& source, FieldContext& context) const {
    for (std::size_t index = 0; index < _fields.size(); ++index) {
        const Field& target = _fields[index];
        void* to = At(base, target.address);
        const void* from = At(sourceBase, source._fields[index].address);
        if (to != from) target.type->Copy(to, from, context);
    }
}

bool detail::ReadValue(const FieldType& type, void* value, const JsonValue& json, FieldStyle style) {
    return !ReadFailure(type, value, json, style);
}

bool detail::ReadText(const FieldType& type, void* value, std::string_view text, FieldStyle style) {
    const std::optional<JsonValue> json = JsonValue::TryParse(text);
    return json && ReadValue(type, value, *json, style);
}

void detail::ReadTextOrThrow(const FieldType& type, void* value, std::string_view text, FieldStyle style) {
    if (const auto failure = ReadFailure(type, value, JsonValue::Parse(text), style)) throw FormatError(*failure);
}

JsonValue detail::WriteValue(const FieldType& type, const void* value, FieldStyle style) {
    FieldContext context;
    context.style = style;
    return type.Write(value, context);
}

}  // namespace karvex

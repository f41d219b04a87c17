#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace karvex {

/// How values are spelled in JSON. A record or a field sets these for all that it contains.
struct FieldStyle {
    /// Enums are written as numbers. Both forms are always read.
    bool enumsAsNumbers = false;
    /// Empty optionals, pointers and null JSON values are left out instead of written as null.
    bool omitNull = false;
    /// Names match in any case, and texts, numbers and booleans are converted into one another.
    bool lenient = false;
    /// Maps keep the entries they have and take the ones read, instead of being replaced.
    bool mergeMaps = false;
};

/// Something wrong in what was read. Reading always goes on, and the field keeps its value.
struct FieldIssue {
    enum class Kind { UnknownField, WrongType, MissingRequired, Other };

    Kind kind;
    /// As "rewards[2].amount".
    std::string path;
    std::string message;
};

/// The state of one read, write or copy. Derive from it to give custom field types what they need: the scene's
/// references are resolved and remapped by its own context, which their FieldType reaches by dynamic_cast.
class FieldContext {
public:
    /// Adds a name or an index to the path while it exists.
    class Step {
    public:
        Step(FieldContext& context, std::string_view name);
        Step(FieldContext& context, std::size_t index);
        Step(const Step&) = delete;
        ~Step();

    private:
        FieldContext& _context;
    };

    FieldContext();
    virtual ~FieldContext();

    /// Notes an issue at the present path.
    virtual void Report(FieldIssue::Kind kind, std::string message);
    std::string Path() const;
    bool HasIssue(FieldIssue::Kind kind) const;

    FieldStyle style;
    std::vector<FieldIssue> issues;

private:
    struct PathPart {
        std::string_view name;
        std::size_t index;
        bool isIndex;
    };

    std::vector<PathPart> _path;
};

/// Reads, writes and copies the values of one C++ type. Instances are constants that live for ever.
class FieldType {
public:
    /// Never sees null. Answers false, leaving the value alone, when the JSON is of the wrong kind.
    virtual bool Read(void* value, const JsonValue& json, FieldContext& context) const = 0;
    virtual JsonValue Write(const void* value, FieldContext& context) const = 0;
    virtual void Copy(void* target, const void* source, FieldContext& context) const = 0;

    /// Read as a field is: null is skipped, and JSON of the wrong kind is reported. Answers whether it was read.
    bool ReadOrReport(void* value, const JsonValue& json, FieldContext& context) const;

protected:
    ~FieldType() = default;
};

/// The extension point: specialise it with `static const FieldType& Type();` to make a type usable as a field.
template <class T>
struct FieldTraits;

template <class T>
const FieldType& FieldTypeOf() {
    return FieldTraits<T>::Type();
}

/// A FieldType for a plain value, made of two functions and copied by assignment:
///     const FieldType& FieldTraits<Color>::Type() {
///         static constexpr ValueFieldType<Color> type(&ReadColor, &WriteColor);
///         return type;
///     }
template <class T>
class ValueFieldType final : public FieldType {
public:
    using Reader = bool (*)(T& value, const JsonValue& json);
    using Writer = JsonValue (*)(const T& value);

    constexpr ValueFieldType(Reader read, Writer write) : _read(read), _write(write) {}

    bool Read(void* value, const JsonValue& json, FieldContext&) const override {
        return _read(*static_cast<T*>(value), json);
    }
    JsonValue Write(const void* value, FieldContext&) const override { return _write(*static_cast<const T*>(value)); }
    void Copy(void* target, const void* source, FieldContext&) const override {
        *static_cast<T*>(target) = *static_cast<const T*>(source);
    }

private:
    Reader _read;
    Writer _write;
};

}  // namespace karvex

/// Declares, inside namespace karvex, that a source file defines `FieldTraits<T>::Type()`.
#define KARVEX_FIELD_TYPE(T)            \
    template <>                         \
    struct FieldTraits<T> {             \
        static const FieldType& Type(); \
    }

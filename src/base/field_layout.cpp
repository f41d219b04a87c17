#include "base/field_layout.h"

#include <fmt/core.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "base/errors.h"
#include "base/type_name.h"

namespace karvex {

namespace {

std::uintptr_t Address(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

bool SameField(const Field& field, const Field& place, std::uintptr_t origin) {
    return field.name == place.name && Address(field.address) - origin == Address(place.address) &&
           field.type == place.type && field.alias == place.alias && field.required == place.required &&
           field.isRead == place.isRead && field.isWritten == place.isWritten &&
           field.style.enumsAsNumbers == place.style.enumsAsNumbers && field.style.omitNull == place.style.omitNull &&
           field.style.lenient == place.style.lenient && field.style.mergeMaps == place.style.mergeMaps;
}

bool SameMethod(const MethodInfo& method, const MethodInfo& kept) {
    return method.name == kept.name && method.takesArgument == kept.takesArgument && method.pointer == kept.pointer &&
           method.invoker == kept.invoker;
}

/// The layouts of the types of objects known by a base, by both types, and the sizes of those types.
class Layouts {
public:
    static Layouts& Get() {
        // Never destroyed, so that what copies during the program's end still finds it.
        static Layouts& layouts = *new Layouts;
        return layouts;
    }

    void AddSize(const std::type_info& type, std::size_t size) {
        const std::scoped_lock lock(_mutex);
        _sizes.emplace(type, size);
    }

    const FieldLayout* Find(const std::type_info& type, const std::type_info& base, FieldLayout::Describer describe,
                            void* object, const void* start) {
        const Key key{&type, &base};
        std::size_t size = 0;
        {
            const std::scoped_lock lock(_mutex);
            if (const auto entry = _layouts.find(key); entry != _layouts.end()) return entry->second;
            // A type whose size is not known yet keeps none, and its objects are described one by one.
            const auto known = _sizes.find(type);
            if (known == _sizes.end()) return nullptr;
            size = known->second;
        }
        // Made without the lock, since Describe is the type's own code; a thread that made one first keeps its own.
        std::unique_ptr<const FieldLayout> made(FieldLayout::Make(type, describe, object, start, size));
        const std::scoped_lock lock(_mutex);
        const auto [entry, isNew] = _layouts.try_emplace(key, made.get());
        return isNew ? made.release() : entry->second;
    }

private:
    struct Key {
        const std::type_info* type;
        const std::type_info* base;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<const void*>()(key.type) * 31 + std::hash<const void*>()(key.base);
        }
    };

    std::mutex _mutex;
    std::unordered_map<Key, const FieldLayout*, KeyHash> _layouts;
    std::unordered_map<std::type_index, std::size_t> _sizes;
};

}  // namespace

FieldLayout::FieldLayout(const std::type_info& type, Describer describe, Fields fields,
                         std::optional<std::ptrdiff_t> rest)
    : _type(type), _describe(describe), _fields(std::move(fields)), _rest(rest) {}

const FieldLayout* FieldLayout::Make(const std::type_info& type, Describer describe, void* object, const void* start,
                                     std::size_t size) {
    Fields fields;
    describe(object, fields);
    const std::uintptr_t origin = Address(object);
    const auto isInside = [&](const void* address) {
        return Address(address) >= Address(start) && Address(address) < Address(start) + size;
    };
    for (Field& field : fields._fields) {
        if (!isInside(field.address)) return nullptr;
        field.address = reinterpret_cast<void*>(Address(field.address) - origin);
    }
    std::optional<std::ptrdiff_t> rest;
    if (fields._rest) {
        if (!isInside(fields._rest)) return nullptr;
        rest = static_cast<std::ptrdiff_t>(Address(fields._rest) - origin);
        fields._rest = nullptr;
    }
    // Kept for the program's life, as the types are.
    return new FieldLayout(type, describe, std::move(fields), rest);
}

void FieldLayout::AddSize(const std::type_info& type, std::size_t size) {
    Layouts::Get().AddSize(type, size);
}

const FieldLayout* FieldLayout::FindFor(const std::type_info& type, const std::type_info& base, Describer describe,
                                        void* object, const void* start) {
    return Layouts::Get().Find(type, base, describe, object, start);
}

JsonValue* FieldLayout::RestIn(const void* object) const {
    return _rest ? reinterpret_cast<JsonValue*>(Address(object) + *_rest) : nullptr;
}

void FieldLayout::Read(void* object, const JsonValue& json, FieldContext& context) const {
    CheckWhileTesting(object);
    _fields.ReadIn(Address(object), RestIn(object), json, context);
}

JsonValue FieldLayout::Write(const void* object, FieldContext& context) const {
    CheckWhileTesting(object);
    return _fields.WriteIn(Address(object), RestIn(object), context);
}

void FieldLayout::Copy(void* target, const void* source, FieldContext& context) const {
    if (target == source) return;
    CheckWhileTesting(target);
    CheckWhileTesting(source);
    _fields.CopyIn(Address(target), Address(source), _fields, context);
    if (_rest) *RestIn(target) = *RestIn(source);
}

const MethodInfo* FieldLayout::FindMethod(const void* object, std::string_view name) const {
    CheckWhileTesting(object);
    return _fields.FindMethod(name);
}

bool FieldLayout::ReadField(void* object, std::string_view name, const JsonValue& json, FieldContext& context) const {
    CheckWhileTesting(object);
    const Field* field = _fields.Find(name);
    return field &&
           field->type->ReadOrReport(reinterpret_cast<void*>(Address(object) + Address(field->address)), json, context);
}

void FieldLayout::Check(const void* object) const {
    Fields fresh;
    _describe(const_cast<void*>(object), fresh);
    const std::uintptr_t origin = Address(object);
    const std::optional<std::ptrdiff_t> rest =
        fresh._rest ? std::optional(static_cast<std::ptrdiff_t>(Address(fresh._rest) - origin)) : std::nullopt;
    const bool isSame =
        std::ranges::equal(
            fresh._fields, _fields._fields,
            [origin](const Field& field, const Field& place) { return SameField(field, place, origin); }) &&
        std::ranges::equal(fresh._methods, _fields._methods, SameMethod) && rest == _rest &&
        fresh._style.enumsAsNumbers == _fields._style.enumsAsNumbers &&
        fresh._style.omitNull == _fields._style.omitNull && fresh._style.lenient == _fields._style.lenient;
    if (isSame) return;
    throw InvalidOperationError(fmt::format(
        "{} describes other fields for one of its objects than for the first: a Describe must list the same members, "
        "whatever their values",
        FullTypeName(_type)));
}

}  // namespace karvex

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "base/fields.h"

namespace karvex {

/// What a type's Describe lists, as places within an object of the type rather than addresses: made from the first
/// object's Describe and kept for the program's life, it serves every object of the type, so that copying, reading and
/// writing one describes nothing.
///
/// A type has no layout when a field lies outside its objects (reached through a pointer, say), or when the size of
/// its objects is not known (`NoteSize`): its objects are then described one at a time. Builds without NDEBUG still
/// describe every object that a layout serves and throw InvalidOperationError when it lists other fields, since a
/// Describe must list the same members whatever their values.
///
/// The object passed to each call is the one whose type the layout was found by, as the same pointer: the record for
/// `Of`, the `Base` for `OfObject`.
class FieldLayout {
public:
    using Describer = void (*)(void* object, Fields& fields);

    FieldLayout(const std::type_info& type, Describer describe, Fields fields, std::optional<std::ptrdiff_t> rest);
    FieldLayout(const FieldLayout&) = delete;
    FieldLayout& operator=(const FieldLayout&) = delete;

    /// The layout of a record's type; null when it has none, or when the record is of a type derived from `Record`.
    template <Described Record>
    static const FieldLayout* Of(Record& record);

    /// The layout of the type of an object known by its base `Base`, which must have been given its size.
    template <Described Base>
        requires std::is_polymorphic_v<Base>
    static const FieldLayout* OfObject(Base& object);

    /// Gives layouts the size of a type whose objects are known by a base: the functions that make them call it.
    template <class T>
    static void NoteSize() {
        static const bool noted = (AddSize(typeid(T), sizeof(T)), true);
        (void)noted;
    }

    void Read(void* object, const JsonValue& json, FieldContext& context) const;
    JsonValue Write(const void* object, FieldContext& context) const;
    /// Both are objects of the layout's type.
    void Copy(void* target, const void* source, FieldContext& context) const;

    /// The last method listed under that name, so that a derived class's wins; null when there is none.
    const MethodInfo* FindMethod(const void* object, std::string_view name) const;
    /// Lays the JSON over the field of that name, as found by `Fields::Find`: false when there is none, or when the
    /// JSON is null or of the wrong kind.
    bool ReadField(void* object, std::string_view name, const JsonValue& json, FieldContext& context) const;

    /// Throws InvalidOperationError when the object describes other fields than the layout holds.
    void Check(const void* object) const;

    /// Made from `object`'s Describe; null when a field lies outside the `size` bytes of the object at `start`.
    static const FieldLayout* Make(const std::type_info& type, Describer describe, void* object, const void* start,
                                   std::size_t size);

private:
    static void AddSize(const std::type_info& type, std::size_t size);
    static const FieldLayout* FindFor(const std::type_info& type, const std::type_info& base, Describer describe,
                                      void* object, const void* start);

    template <class T>
    static void DescribeAs(void* object, Fields& fields) {
        static_cast<T*>(object)->Describe(fields);
    }

    /// In builds without NDEBUG, what `Check` does.
    void CheckWhileTesting([[maybe_unused]] const void* object) const {
#ifndef NDEBUG
        Check(object);
#endif
    }

    JsonValue* RestIn(const void* object) const;

    const std::type_info& _type;
    Describer _describe;
    /// Each field's address is its place within an object.
    Fields _fields;
    std::optional<std::ptrdiff_t> _rest;
};

template <Described Record>
const FieldLayout* FieldLayout::Of(Record& record) {
    return FieldTraits<Record>::Layout(&record);
}

template <Described Base>
    requires std::is_polymorphic_v<Base>
const FieldLayout* FieldLayout::OfObject(Base& object) {
    return FindFor(typeid(object), typeid(Base), &DescribeAs<Base>, &object, dynamic_cast<const void*>(&object));
}

/// Copies the described fields of an object onto another of the same type: by the type's layout where it has one.
template <Described T>
void CopyDescribed(T& target, const T& source, FieldContext& context) {
    const FieldLayout* layout = nullptr;
    if constexpr (std::is_polymorphic_v<T>) {
        if (typeid(target) == typeid(T)) {
            layout = FieldLayout::Of(target);
        } else if (typeid(target) == typeid(source)) {
            layout = FieldLayout::OfObject(target);
        }
    } else {
        layout = FieldLayout::Of(target);
    }
    if (layout) return layout->Copy(&target, &source, context);
    // Describing only lists addresses; nothing is written through the source's.
    Fields::Of(target).CopyFrom(Fields::Of(const_cast<T&>(source)), context);
}

}  // namespace karvex

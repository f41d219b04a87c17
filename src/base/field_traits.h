#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "base/enum.h"
#include "base/field_type.h"
#include "base/function_ref.h"

// The field types of the standard kinds. Each template only fills a table of small functions; the logic is in
// field_traits.cpp, compiled once.

namespace karvex {

class DateTime;
class FieldLayout;
class Fields;
class Guid;
class TimeSpan;

KARVEX_FIELD_TYPE(bool);
KARVEX_FIELD_TYPE(signed char);
KARVEX_FIELD_TYPE(unsigned char);
KARVEX_FIELD_TYPE(short);
KARVEX_FIELD_TYPE(unsigned short);
KARVEX_FIELD_TYPE(int);
KARVEX_FIELD_TYPE(unsigned);
KARVEX_FIELD_TYPE(long);
KARVEX_FIELD_TYPE(unsigned long);
KARVEX_FIELD_TYPE(long long);
KARVEX_FIELD_TYPE(float);
KARVEX_FIELD_TYPE(double);
KARVEX_FIELD_TYPE(std::string);
KARVEX_FIELD_TYPE(std::vector<bool>);
KARVEX_FIELD_TYPE(JsonValue);
KARVEX_FIELD_TYPE(DateTime);
KARVEX_FIELD_TYPE(TimeSpan);
KARVEX_FIELD_TYPE(Guid);

/// A type with `void Describe(Fields&)`. If it also has a public `void OnRead()`, that runs after each read.
template <class T>
concept Described = requires(T& record, Fields& fields) { record.Describe(fields); };

namespace detail {

/// A function rather than the type itself, so that a record can contain records of its own type.
using FieldTypeGetter = const FieldType& (*)();

/// Implements FieldType for one shape of value over the table `Operations`.
template <class Operations>
class ShapedFieldType final : public FieldType {
public:
    constexpr explicit ShapedFieldType(Operations operations) : _operations(operations) {}

    bool Read(void* value, const JsonValue& json, FieldContext& context) const override {
        return _operations.Read(value, json, context);
    }
    JsonValue Write(const void* value, FieldContext& context) const override {
        return _operations.Write(const_cast<void*>(value), context);
    }
    void Copy(void* target, const void* source, FieldContext& context) const override {
        _operations.Copy(target, const_cast<void*>(source), context);
    }

private:
    Operations _operations;
};

struct EnumShape {
    const EnumTable& (*table)();

    bool Read(void* value, const JsonValue& json, FieldContext& context) const;
    JsonValue Write(void* value, FieldContext& context) const;
    void Copy(void* target, void* source, FieldContext& context) const;
};

struct RecordShape {
    void (*describe)(void* record, Fields& fields);
    void (*onRead)(void* record);
    /// The layout of the record's type, when it has one.
    const FieldLayout* (*layout)(void* record);

    bool Read(void* value, const JsonValue& json, FieldContext& context) const;
    JsonValue Write(void* value, FieldContext& context) const;
    void Copy(void* target, void* source, FieldContext& context) const;
};

/// Optionals and owning pointers.
struct NullableShape {
    FieldTypeGetter content;
    void* (*get)(void* holder);
    void (*reset)(void* holder, bool filled);

    bool Read(void* value, const JsonValue& json, FieldContext& context) const;
    JsonValue Write(void* value, FieldContext& context) const;
    void Copy(void* target, void* source, FieldContext& context) const;
};

struct SequenceShape {
    FieldTypeGetter item;
    std::size_t (*size)(void* sequence);
    void* (*at)(void* sequence, std::size_t index);
    /// Leaves that many fresh items; does nothing to a fixed array.
    void (*reset)(void* sequence, std::size_t size);

    bool Read(void* value, const JsonValue& json, FieldContext& context) const;
    JsonValue Write(void* value, FieldContext& context) const;
    void Copy(void* target, void* source, FieldContext& context) const;
};

/// Maps, and sets, which have no `mapped` type and are spelled as arrays.
struct KeyedShape {
    using KeyFiller = FunctionRef<bool(void* key)>;
    using Visitor = FunctionRef<void(const void* key, const void* value)>;

    FieldTypeGetter key;
    FieldTypeGetter mapped;
    void (*clear)(void* container);
    /// Adds the key if `fill` accepts it, and answers the place of its value.
    void* (*insert)(void* container, KeyFiller fill);
    void (*visit)(void* container, Visitor visitor);

    bool Read(void* value, const JsonValue& json, FieldContext& context) const;
    JsonValue Write(void* value, FieldContext& context) const;
    void Copy(void* target, void* source, FieldContext& context) const;
};

template <class Holder, class Content>
struct NullableTraits {
    static const FieldType& Type() {
        static constexpr ShapedFieldType<NullableShape> type({&FieldTraits<Content>::Type, &Get, &Reset});
        return type;
    }
    static void* Get(void* address) {
        auto& holder = *static_cast<Holder*>(address);
        return holder ? &*holder : nullptr;
    }
    static void Reset(void* address, bool filled) {
        auto& holder = *static_cast<Holder*>(address);
        if (!filled) {
            holder.reset();
        } else if constexpr (std::is_same_v<Holder, std::shared_ptr<Content>>) {
            holder = std::make_shared<Content>();
        } else if constexpr (requires { holder.release(); }) {
            holder.reset(new Content());
        } else {
            holder.emplace(Content());
        }
    }
};

template <class Sequence>
struct SequenceTraits {
    static const FieldType& Type() {
        static constexpr ShapedFieldType<SequenceShape> type(
            {&FieldTraits<typename Sequence::value_type>::Type, &Size, &At, &Reset});
        return type;
    }
    static std::size_t Size(void* sequence) { return static_cast<Sequence*>(sequence)->size(); }
    static void* At(void* sequence, std::size_t index) { return &(*static_cast<Sequence*>(sequence))[index]; }
    static void Reset([[maybe_unused]] void* address, [[maybe_unused]] std::size_t size) {
        if constexpr (requires(Sequence& sequence) { sequence.clear(); }) {
            *static_cast<Sequence*>(address) = Sequence(size);
        }
    }
};

template <class Container>
struct KeyedTraits {
    static constexpr bool IsMap = requires { typename Container::mapped_type; };

    static const FieldType& Type() {
        static constexpr ShapedFieldType<KeyedShape> type(
            {&FieldTraits<typename Container::key_type>::Type, Mapped(), &Clear, &Insert, &Visit});
        return type;
    }
    static constexpr FieldTypeGetter Mapped() {
        if constexpr (IsMap) return &FieldTraits<typename Container::mapped_type>::Type;
        return nullptr;
    }
    static void Clear(void* container) { static_cast<Container*>(container)->clear(); }
    static void* Insert(void* address, KeyedShape::KeyFiller fill) {
        auto& container = *static_cast<Container*>(address);
        typename Container::key_type key{};
        if (!fill(&key)) return nullptr;
        if constexpr (IsMap) {
            return &container[key];
        } else {
            container.insert(key);
            return nullptr;
        }
    }
    static void Visit(void* container, KeyedShape::Visitor visitor) {
        for (const auto& entry : *static_cast<Container*>(container)) {
            if constexpr (IsMap) {
                visitor(&entry.first, &entry.second);
            } else {
                visitor(&entry, nullptr);
            }
        }
    }
};

}  // namespace detail

template <class E>
    requires std::is_enum_v<E>
struct FieldTraits<E> {
    static_assert(NamedEnum<E>, "An enum that is a field is declared with KARVEX_ENUM");

    static const FieldType& Type() {
        static constexpr detail::ShapedFieldType<detail::EnumShape> type({&EnumTableOf<E>});
        return type;
    }
};

namespace detail {
const FieldLayout* LayoutOfRecord(const std::type_info& type, void (*describe)(void* record, Fields& fields),
                                  void* record, std::size_t size);
}

template <Described Record>
struct FieldTraits<Record> {
    static const FieldType& Type() {
        static constexpr detail::ShapedFieldType<detail::RecordShape> type({&Describe, &OnRead, &Layout});
        return type;
    }
    static void Describe(void* record, Fields& fields) { static_cast<Record*>(record)->Describe(fields); }
    static const FieldLayout* Layout(void* address) {
        if constexpr (std::is_polymorphic_v<Record>) {
            if (typeid(*static_cast<Record*>(address)) != typeid(Record)) return nullptr;
        }
        // Made once, from the first record, on whichever thread comes first.
        static const FieldLayout* const layout =
            detail::LayoutOfRecord(typeid(Record), &Describe, address, sizeof(Record));
        return layout;
    }
    static void OnRead([[maybe_unused]] void* address) {
        if constexpr (requires(Record& record) { record.OnRead(); }) static_cast<Record*>(address)->OnRead();
    }
};

template <class T>
struct FieldTraits<std::optional<T>> : detail::NullableTraits<std::optional<T>, T> {};
template <class T>
struct FieldTraits<std::shared_ptr<T>> : detail::NullableTraits<std::shared_ptr<T>, T> {};
template <class T>
struct FieldTraits<std::unique_ptr<T>> : detail::NullableTraits<std::unique_ptr<T>, T> {};
template <class T>
struct FieldTraits<std::vector<T>> : detail::SequenceTraits<std::vector<T>> {};
template <class T, std::size_t Size>
struct FieldTraits<std::array<T, Size>> : detail::SequenceTraits<std::array<T, Size>> {};

/// OrderedMap and the standard maps and sets; keys are texts, numbers or enums.
template <class Container>
    requires(!Described<Container> && requires { typename Container::key_type; })
struct FieldTraits<Container> : detail::KeyedTraits<Container> {};

}  // namespace karvex

#pragma once

#include <typeinfo>

#include "base/field_type.h"
#include "base/ref.h"

namespace karvex {

/// The field type of every `Ref<T>`: content names the target, and cloning points it at the target's copy.
class ReferenceFieldType final : public FieldType {
public:
    template <class T>
    static constexpr ReferenceFieldType Of() {
        ReferenceFieldType type;
        type.target = &typeid(T);
        type.accepts = [](Tracked& object) { return dynamic_cast<T*>(&object) != nullptr; };
        type.get = [](const void* field) { return static_cast<const Ref<T>*>(field)->GetLifeline().Target(); };
        type.set = [](void* field, Tracked* object) { *static_cast<Ref<T>*>(field) = dynamic_cast<T*>(object); };
        return type;
    }

    bool Read(void* value, const JsonValue& json, FieldContext& context) const override;
    JsonValue Write(const void* value, FieldContext& context) const override;
    void Copy(void* destination, const void* source, FieldContext& context) const override;

    const std::type_info* target = nullptr;
    bool (*accepts)(Tracked& object) = nullptr;
    Tracked* (*get)(const void* field) = nullptr;
    void (*set)(void* field, Tracked* object) = nullptr;
};

/// A reading or copying that knows what references mean. Any other one finds them among the shipped resources.
class ReferenceContext : public FieldContext {
public:
    /// Reports and answers null when the JSON names nothing of that type.
    virtual Tracked* Resolve(const JsonValue& json, const ReferenceFieldType& type);
    /// What a copy of a reference to `original` points at.
    virtual Tracked* Remap(Tracked* original) { return original; }
};

/// `T` must be complete where `Describe` lists the field.
template <class T>
struct FieldTraits<Ref<T>> {
    static const FieldType& Type() {
        static constexpr ReferenceFieldType type = ReferenceFieldType::Of<T>();
        return type;
    }
};

}  // namespace karvex

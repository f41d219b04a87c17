#pragma once

#include <string_view>

#include "base/errors.h"
#include "base/fields.h"

/// Access by name to any field that an object's Describe lists, its bases' included.
/// A Describe lists its bases' fields with its own, so no count of base classes to climb is needed, and no binding
/// flags choose among them; the language has no run-time types to walk. Properties are fields or methods here, and
/// callers reach those by name through the same Describe, so they have no helpers of their own. No feature of the game
/// reaches a field by its name today; these wait for the first that does.
namespace karvex::core::ReflectionUtils {

/// Null when there is no such field; throws InvalidCastError when it is not a T.
template <class T, Described Owner>
T* GetFieldByReflection(Owner& instance, std::string_view fieldName) {
    const Fields fields = Fields::Of(instance);
    const Field* field = fields.Find(fieldName);
    if (field && field->type != &FieldTypeOf<T>()) throw InvalidCastError("The field is of another type.");
    return field ? static_cast<T*>(field->address) : nullptr;
}

/// Does nothing when there is no such field.
template <class T, Described Owner>
void SetFieldByReflection(Owner& instance, T value, std::string_view fieldName) {
    if (T* field = GetFieldByReflection<T>(instance, fieldName)) *field = std::move(value);
}

}  // namespace karvex::core::ReflectionUtils

/*
 * Reports a call by name whose target or argument does not fit: each failure, unreadable JSON
 * included, ends in one ArgumentError that names the method.
 */
#include "base/method_info.h"

#include <fmt/core.h>

#include "base/errors.h"

namespace karvex::detail {

void ThrowMethodMismatch(const MethodInfo& method) {
    throw ArgumentError(fmt::format("The method \"{}\" cannot be called with that target or argument.", method.name));
}

void ReadMethodArgument(const MethodInfo& method, const FieldType& type, void* value, const JsonValue& json) {
    FieldContext context;
    if (!type.ReadOrReport(value, json, context)) ThrowMethodMismatch(method);
}

}  // namespace karvex::detail

#pragma once

#include <string>
#include <typeinfo>

namespace karvex {

/// A type's name as it is written in code, with its namespaces: "karvex::core::ItemData".
std::string FullTypeName(const std::type_info& type);
/// A type's name without namespaces, enclosing classes or template arguments: "ItemData".
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace karvex

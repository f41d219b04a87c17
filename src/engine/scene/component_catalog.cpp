/*
 * Answers by name whether a component type is registered and whether it, or any registered type,
 * describes a method.
 */
#include "engine/scene/component_catalog.h"

#include <algorithm>

#include "engine/scene/scene_runtime.h"

namespace karvex::ComponentCatalog {
namespace {

bool Describes(const ComponentType& type, std::string_view method) {
    // Methods are described by an object, not by a type, so each question makes a component with
    // the factory, outside any scene.
    return Fields::Of(*type.factory()).FindMethod(method) != nullptr;
}

}  // namespace

bool HasType(std::string_view typeName) {
    return ComponentTypes().Knows(typeName);
}

bool HasMethod(std::string_view typeName, std::string_view method) {
    const std::type_info* type = ComponentTypes().FindType(typeName);
    return type && Describes(*ComponentTypes().Find(*type), method);
}

bool AnyHasMethod(std::string_view method) {
    return std::ranges::any_of(ComponentTypes().Entries(),
                               [method](const auto& entry) { return Describes(entry.second, method); });
}

}  // namespace karvex::ComponentCatalog

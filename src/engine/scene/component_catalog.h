#pragma once

#include <string_view>

/// Questions about the component types that content can name, for checks of content that calls things by name.
namespace karvex::ComponentCatalog {

bool HasType(std::string_view typeName);
bool HasMethod(std::string_view typeName, std::string_view method);
bool AnyHasMethod(std::string_view method);

}  // namespace karvex::ComponentCatalog

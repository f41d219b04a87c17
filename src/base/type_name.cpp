/*
 * Turns runtime type information into readable names; TypeName filters what FullTypeName
 * demangles.
 */
#include "base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace karvex {

std::string FullTypeName(const std::type_info& type) {
    // The demangler allocates with malloc, hence free. It answers null on failure, and then the
    // raw name is used.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                      &std::free);
    return name ? name.get() : type.name();
}

std::string TypeName(const std::type_info& type) {
    std::string name;
    int templateDepth = 0;
    for (const char character : FullTypeName(type)) {
        if (character == '<') {
            ++templateDepth;
        } else if (character == '>') {
            --templateDepth;
        } else if (templateDepth == 0 && character == ':') {
            // Only what follows the last colon outside angle brackets survives: "a::B<c::D>" gives
            // "B".
            name.clear();
        } else if (templateDepth == 0) {
            name += character;
        }
    }
    return name;
}

}  // namespace karvex

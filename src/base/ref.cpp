/*
 * Throws the error for following an empty Ref, telling a destroyed target from none.
 */
#include "base/ref.h"

#include "base/errors.h"
#include "base/type_name.h"

namespace karvex {

void detail::ThrowEmptyRef(const std::type_info& refType, bool destroyed) {
    throw MissingReferenceError(FullTypeName(refType) + (destroyed ? " points at a destroyed object." : " is empty."));
}

}  // namespace karvex

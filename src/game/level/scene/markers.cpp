/*
 * Registers the crane marker, a component without fields or behaviour.
 */
#include "game/level/scene/markers.h"

namespace karvex::level {

KARVEX_COMPONENT(CraneBody);

}  // namespace karvex::level

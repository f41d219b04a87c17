#pragma once

#include "engine/scene/component.h"

namespace karvex::level {

/// Marks the turning body of a crane.
class CraneBody : public Component {};

}  // namespace karvex::level

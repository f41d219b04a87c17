#pragma once

#include <string_view>
#include <vector>

#include "base/ref.h"

namespace karvex {
class SceneObject;
}

namespace karvex::drive {

/// The active objects that a script's name can mean, in scene order. The name is the end of a path, "(Clone)" left out
/// or not; when no path ends that way, levels may be skipped ("Guard/Head"). A level that ends in "*" matches every
/// name that starts with what comes before it ("Rifleman*/Head").
std::vector<Ref<SceneObject>> ObjectsNamed(std::string_view name);

}  // namespace karvex::drive

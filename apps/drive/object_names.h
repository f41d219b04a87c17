#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "base/ref.h"

namespace karvex {
class SceneObject;
}

namespace karvex::drive {

/// The active objects that a script's name can mean, in scene order. The name is the end of a path, "(Clone)" left out
/// or not; when no path ends that way, levels may be skipped ("Guard/Head"). A level that ends in "*" matches every
/// name that starts with what comes before it, among those still standing ("Rifleman*/Head").
std::vector<Ref<SceneObject>> ObjectsNamed(std::string_view name);

/// Tells the look-up which objects of the scene have fallen (a killed target and what belongs to it), which a level
/// ending in "*" passes over; none by default.
void SetFallen(std::function<bool(const SceneObject&)> hasFallen);

}  // namespace karvex::drive

#pragma once

#include <string>

#include "base/ref.h"

namespace karvex {
class SceneObject;
class Texture;
}  // namespace karvex

// A weapon's assets by name: from the shipped resources, or else from their bundle once that is ready.
namespace karvex::weapons {

Ref<SceneObject> LoadWeaponTemplate(const std::string& name);
Ref<Texture> LoadWeaponTexture(const std::string& name);

}  // namespace karvex::weapons

/*
 * Hands requests to destroy an object to the scene runtime, at once or after a delay; the
 * overloads for references drop an empty one and forward the rest.
 */
#include "engine/scene/object.h"

#include "base/type_name.h"
#include "engine/scene/scene_runtime.h"

namespace karvex {

std::string Object::ClassName() const {
    return TypeName(typeid(*this));
}

void Destroy(Object& object, float delay) {
    SceneRuntime::Get().DestroyLater(object, delay);
}

void Destroy(const Ref<Object>& object, float delay) {
    if (object) Destroy(*object, delay);
}

void DestroyImmediate(Object& object) {
    SceneRuntime::Get().DestroyNow(object);
}

void DestroyImmediate(const Ref<Object>& object) {
    if (object) DestroyImmediate(*object);
}

}  // namespace karvex

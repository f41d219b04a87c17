#pragma once

#include <string>

#include "base/ref.h"
#include "engine/scene/reference_field.h"

namespace karvex {

class Fields;

/// Anything the engine owns and content can point at: a scene object, a component or an asset.
class Object : public Tracked {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// A component has the name of its scene object.
    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string name) = 0;

    /// Lists the fields that content fills and cloning copies, and the methods that may be called by name.
    virtual void Describe(Fields&) {}

    /// The class name without namespaces.
    std::string ClassName() const;

protected:
    Object() = default;
};

/// Destroys at the end of the frame, or of the frame in which `delay` seconds of game time have passed. A component
/// goes alone; a scene object takes its components and descendants along. An empty reference is ignored.
void Destroy(const Ref<Object>& object, float delay = 0);
void Destroy(Object& object, float delay = 0);

/// Destroys inside the call: references read as empty at once, though the memory lasts until the end of the frame.
void DestroyImmediate(const Ref<Object>& object);
void DestroyImmediate(Object& object);

}  // namespace karvex

#pragma once

#include "base/json.h"
#include "engine/content/resources.h"

namespace karvex::core {

/// The base of a module's configuration asset, which is the resource named after its class.
class ModuleData : public Asset {
public:
    /// The platform's variant ("Name_Android") if there is one; empty when there is no such resource.
    template <class T>
    static Ref<T> Load() {
        return Resources::Load<T>();
    }

    virtual JsonValue ConfigObject() const { return {}; }
};

}  // namespace karvex::core

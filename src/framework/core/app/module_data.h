#pragma once

#include "base/json.h"
#include "engine/content/resources.h"

namespace karvex::core {

/// The base of a module's configuration asset, which is the resource named after its class.
class ModuleData : public Asset {
public:
    /// The platform's variant ("Name_Android", "Name_iOS") if there is one, else the plain name; empty when there is
    /// neither. The engine's resource lookup prefers a name's platform variant by itself (names match in any case),
    /// so the plain name is all that is asked for here.
    template <class T>
    static Ref<T> Load() {
        return Resources::Load<T>();
    }

    virtual JsonValue ConfigObject() const { return {}; }
};

}  // namespace karvex::core

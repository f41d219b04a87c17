#pragma once

#include "engine/scene/component.h"
#include "engine/widgets/handlers.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::remoteconfig {

/// Runs one of two lists of actions when it is created, by whether reloading is animated.
class ABReload : public Component {
public:
    /// The key "Reload"; a missing key reads as a new record, which animates.
    struct ReloadAnimationConfig : ClientConfig<ReloadAnimationConfig, "Reload"> {
        bool animated = true;
        /// What a read that gives no record stands for.
        static const ReloadAnimationConfig Default;

        void Describe(Fields& fields) { fields("animated", animated); }
    };

    static ReloadAnimationConfig Config();

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;

    Handlers _on;
    Handlers _off;
};

}  // namespace karvex::remoteconfig

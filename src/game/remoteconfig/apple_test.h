#pragma once

#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::remoteconfig {

/// The switch by which store and offer screens take their alternative presentation. It follows the key "AppleTest".
class AppleTest : public Tracked {
public:
    struct Config {
        bool Enabled = false;

        void Describe(Fields& fields) { fields("Enabled", Enabled); }
    };

    /// The application makes the one switch while it configures its dependencies, holds it, and hands it to the
    /// piggy-bank and multiplayer subscription interactors; store and offer screens read it as `App::AppleTest()`.
    AppleTest();

    Signal<> Changed;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// The key "AppleTest" as the document holds it now; the default record when it lacks the key.
    static Config GetConfig();

private:
    void Update();

    bool _enabled = false;
};

/// Shows an object only while the switch is on, or only while it is off.
class AppleTestEnabler : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override { Refresh(); }
    void Refresh();

    Ref<SceneObject> _object;
    bool _invertSetActive = false;
};

}  // namespace karvex::remoteconfig

#include "game/remoteconfig/ab_reload.h"

namespace karvex::remoteconfig {

KARVEX_COMPONENT(ABReload);

ABReload::ReloadAnimationConfig ABReload::Config() {
    return RemoteConfig::Get<ReloadAnimationConfig>(ReloadAnimationConfig::ConfigKey);
}

void ABReload::Describe(Fields& fields) {
    fields("On", _on);
    fields("Off", _off);
}

void ABReload::OnCreate() {
    (Config().animated ? _on : _off).Invoke(*this);
}

}  // namespace karvex::remoteconfig

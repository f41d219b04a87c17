#include "game/remoteconfig/ab_reload.h"

namespace karvex::remoteconfig {

KARVEX_COMPONENT(ABReload);

const ABReload::ReloadAnimationConfig ABReload::ReloadAnimationConfig::Default{};

// A read without any document, or of a key that the document holds as null, gives no record of its own: it gives the
// default it was handed, which is `Default`.
ABReload::ReloadAnimationConfig ABReload::Config() {
    return RemoteConfig::Get<ReloadAnimationConfig>(ReloadAnimationConfig::ConfigKey, ReloadAnimationConfig::Default);
}

void ABReload::Describe(Fields& fields) {
    fields("On", _on);
    fields("Off", _off);
}

void ABReload::OnCreate() {
    (Config().animated ? _on : _off).Invoke(*this);
}

}  // namespace karvex::remoteconfig

#pragma once

#include <memory>
#include <vector>

#include "base/ref.h"
#include "engine/scene/component.h"
#include "game/home/startup/startup_popup_queue.h"

namespace karvex::profile {
class CloudSaveUI;
}

namespace karvex::home {

/// The menus scene's objects whose popups take part in the start-up queue.
struct StartupPopupLinker {
    std::vector<Ref<SceneObject>> onlineStartupPopupObjects;
    std::vector<Ref<SceneObject>> offlineStartupPopupObjects;

    void Describe(Fields& fields);
    /// For each object in order, its component that takes the role, or null where it has none.
    std::vector<IOnlineStartupPopup*> OnlineStartupPopups() const;
    std::vector<IOfflineStartupPopup*> OfflineStartupPopups() const;
};

/// The cloud-save choice as a start-up popup: it fetches the cloud's state and is shown once it has a question. The
/// cloud-save popup is made from its template when first asked for, not placed in the menus scene, so the linker's
/// online list names this object of the scene, which takes the role on the popup's behalf.
class CloudSaveStartupPopup : public Component, public IOnlineStartupPopup {
public:
    bool NeedBeConnectedToFetch() const override;
    Signal<IOnlineStartupPopup&>& Ready() override { return _ready; }
    void Fetch(bool isSessionStart) override;
    std::unique_ptr<IPopup> CreatePopup() override;

private:
    Signal<IOnlineStartupPopup&> _ready;
    profile::CloudSaveUI& Popup();
    void OnReady(profile::CloudSaveUI&) { _ready(*this); }

    Ref<profile::CloudSaveUI> _cloudSaveUI;
};

}  // namespace karvex::home

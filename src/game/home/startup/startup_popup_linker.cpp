/*
 * Finds the popup roles on the scene's listed objects and lets one scene component stand in for
 * the cloud-save popup. Fetching and creation are forwarded to that popup, and its ready signal
 * comes back as the component's own.
 */
#include "game/home/startup/startup_popup_linker.h"

#include "engine/scene/scene_object.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/profile/cloud/cloud_save_ui.h"

namespace karvex::home {

KARVEX_COMPONENT(CloudSaveStartupPopup);

namespace {

// Results keep the index of their object: a match, a destroyed object and one without the role
// give {component, null, null}.
template <class Role>
std::vector<Role*> Roles(const std::vector<Ref<SceneObject>>& objects) {
    std::vector<Role*> roles;
    for (const Ref<SceneObject>& object : objects) {
        Role* found = nullptr;
        // An entry of the scene whose object is gone takes no role either.
        if (object) {
            object->ForEachComponent([&found](Component& component) {
                // The first match wins; the test keeps a later component from replacing it.
                if (!found) found = dynamic_cast<Role*>(&component);
            });
        }
        roles.push_back(found);
    }
    return roles;
}

}  // namespace

void StartupPopupLinker::Describe(Fields& fields) {
    fields("onlineStartupPopupObjects", onlineStartupPopupObjects);
    fields("offlineStartupPopupObjects", offlineStartupPopupObjects);
}

std::vector<IOnlineStartupPopup*> StartupPopupLinker::OnlineStartupPopups() const {
    return Roles<IOnlineStartupPopup>(onlineStartupPopupObjects);
}

std::vector<IOfflineStartupPopup*> StartupPopupLinker::OfflineStartupPopups() const {
    return Roles<IOfflineStartupPopup>(offlineStartupPopupObjects);
}

profile::CloudSaveUI& CloudSaveStartupPopup::Popup() {
    if (!_cloudSaveUI) {
        // The scene's popup, made on first use.
        const Ref<ui::ScreenViewPresenter> presenter = FindObjectOfType<ui::ScreenViewPresenter>();
        _cloudSaveUI = presenter->PopupFactory().GetPreloaded<profile::CloudSaveUI>();
        // Subscribed as the popup is obtained, before any fetch is forwarded, so a ready signal
        // raised during the fetch is heard.
        _cloudSaveUI->Ready.Subscribe(this, &CloudSaveStartupPopup::OnReady);
    }
    return *_cloudSaveUI;
}

bool CloudSaveStartupPopup::NeedBeConnectedToFetch() const {
    // A static call, so asking does not create the popup.
    return profile::CloudSaveUI::NeedBeConnectedToFetch();
}

void CloudSaveStartupPopup::Fetch(bool isSessionStart) {
    Popup().Fetch(isSessionStart);
}

std::unique_ptr<IPopup> CloudSaveStartupPopup::CreatePopup() {
    return Popup().CreatePopup();
}

}  // namespace karvex::home

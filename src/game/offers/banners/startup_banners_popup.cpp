#include "game/offers/banners/startup_banners_popup.h"

#include <algorithm>

#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweener.h"
#include "game/app/app.h"

namespace karvex::offers {

KARVEX_COMPONENT(StartupBannersPopup);

void StartupBannersPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("_banners", _banners);
}

void StartupBannersPopup::Show(StartupBannerType type) {
    for (const Ref<StartupBanner>& banner : _banners) {
        if (banner) {
            // The popup that holds a banner is its parent, whether or not the scene filled the field in.
            banner->SetParentPopup(*this);
            banner->GetSceneObject().SetActive(false);
        }
    }
    for (const Ref<StartupBanner>& banner : _banners) {
        if (banner && banner->Type() == type) banner->Show();
    }
    const bool anyShown = std::ranges::any_of(
        _banners, [](const Ref<StartupBanner>& banner) { return banner && banner->GetSceneObject().ActiveSelf(); });
    if (anyShown) {
        Show();
    } else {
        Dismiss();
    }
}

// Once the window's own showing has started its tweeners, so that every one of them, the window's included, starts
// again from its beginning.
void StartupBannersPopup::OnLateEnable() {
    PopupView::OnLateEnable();
    for (const Ref<Tweener>& tweener : GetComponentsInChildren<Tweener>()) {
        tweener->ResetToBeginning();
        tweener->PlayForward();
    }
}

void StartupBannersPopup::OnDisable() {
    for (const Ref<StartupBanner>& banner : _banners) {
        if (banner) banner->GetSceneObject().SetActive(false);
    }
    PopupView::OnDisable();
}

// A banner

void StartupBanner::Describe(Fields& fields) {
    fields("_parentPopup", _parentPopup);
    fields("_version", _version);
    fields.Method("OnAccept", &StartupBanner::OnAccept);
    fields.Method("OnDecline", &StartupBanner::OnDecline);
}

StartupBannerControl& StartupBanner::Control() {
    return App::StartupBanner();
}

void StartupBanner::Show() {
    GetSceneObject().SetActive(true);
    Control().BannerShown(Type(), Parameters());
}

void StartupBanner::OnAccept() {
    Control().AcceptBanner(Type(), Parameters());
}

void StartupBanner::OnDecline() {
    Control().DeclineBanner(Type(), Parameters());
    DismissPopup();
}

bool StartupBanner::IsShowingOnTop() const {
    return _parentPopup->IsShowingOnTop();
}

void StartupBanner::DismissPopup() {
    _parentPopup->Dismiss();
}

}  // namespace karvex::offers

#include "game/offers/popups/one_time_offer_menu_popup.h"

#include "base/fields.h"
#include "engine/device/preferences.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"

namespace karvex::offers {
namespace {

Global<OneTimeOfferMenuPopup*> instance;

std::string PreferenceKey(std::string_view bannerID) {
    return std::string(OneTimeOfferMenuPopup::PreferencePrefix) + std::string(bannerID);
}

}  // namespace

KARVEX_COMPONENT(MenuOneTimeOffer);
KARVEX_COMPONENT(OneTimeOfferMenuPopup);

void MenuOneTimeOffer::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("_parentPopup", _parentPopup);
    fields.Required("_id", _id);
    fields.Method("OnAccept", &MenuOneTimeOffer::OnAccept);
    fields.Method("OnDecline", &MenuOneTimeOffer::OnDecline);
}

void MenuOneTimeOffer::OnAccept() {
    Dismiss(false);
}

void MenuOneTimeOffer::OnDecline() {
    Dismiss(false);
}

void OneTimeOfferMenuPopup::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_banners", _banners);
}

OneTimeOfferMenuPopup* OneTimeOfferMenuPopup::Instance() {
    return *instance;
}

void OneTimeOfferMenuPopup::OnCreate() {
    *instance = this;
    for (const Ref<MenuOneTimeOffer>& banner : _banners) {
        banner->SetParentPopup(*this);
    }
}

void OneTimeOfferMenuPopup::OnDestroy() {
    if (*instance == this) *instance = nullptr;
}

bool OneTimeOfferMenuPopup::WasShown(std::string_view bannerID) {
    return Preferences::GetInt(PreferenceKey(bannerID), 0) != 0;
}

void OneTimeOfferMenuPopup::Show(std::string_view bannerID) {
    // A banner still up goes through its popup's dismissal, so that the popups' stack lets go of it.
    for (const Ref<MenuOneTimeOffer>& banner : _banners) {
        if (banner->GetSceneObject().ActiveSelf()) banner->Dismiss(true);
    }
    // Banners of one id share its preference: it is read once, so that all of them show the first time, rather than
    // the first one's mark hiding the others.
    if (WasShown(bannerID)) return;
    for (const Ref<MenuOneTimeOffer>& banner : _banners) {
        if (banner->ID() != bannerID) continue;
        banner->Show();
        Preferences::SetInt(PreferenceKey(banner->ID()), 1);
    }
    Preferences::Save();
}

void OneTimeOfferMenuPopup::Reset() {
    for (const Ref<MenuOneTimeOffer>& banner : _banners) {
        Preferences::SetInt(PreferenceKey(banner->ID()), 0);
    }
    Preferences::Save();
}

}  // namespace karvex::offers

/*
 * Draws weapon sale banners and opens the arsenal on the sale of the pressed one. A promotion
 * enters a view through SetPromotion, which fills the labels at once; after that the view's frame
 * update rewrites only the time left. The controller resets the whole row on start, on enable, on
 * a remote configuration change, on return from the background and on the expiry of a shown
 * promotion.
 */
#include "game/store/promotion/special_offer_home.h"

#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/offers/offers.h"
#include "game/weapons/screens/arsenal.h"
#include "game/weapons/screens/menu_links.h"

namespace karvex::store {

KARVEX_COMPONENT(SpecialOfferView);
KARVEX_COMPONENT(SpecialOfferHomeController);

void SpecialOfferView::Describe(Fields& fields) {
    fields.Required("_labelTitle", _labelTitle);
    fields.Required("_labelDiscount", _labelDiscount);
    fields.Required("_labelTimeLeft", _labelTimeLeft);
    // Optional, unlike the labels, because OnGetItPressed looks the arsenal up when this is not
    // set.
    fields("_arsenal", _arsenal);
    fields("_location", _location);
    fields.Method("OnGetItPressed", &SpecialOfferView::OnGetItPressed);
}

void SpecialOfferView::Init(std::function<void()> onSpecialOfferButtonPressed) {
    _specialOfferButtonPressed = std::move(onSpecialOfferButtonPressed);
}

void SpecialOfferView::SetPromotion(std::optional<offers::WeaponSale::Promotion> promotion) {
    _promotion = std::move(promotion);
    UpdateUI();
}

void SpecialOfferView::UpdateUI() {
    // Without a promotion the labels keep their last text, so an emptied banner has to be hidden
    // by its owner, as the controller does.
    if (!_promotion) return;
    _labelTitle->SetText(_promotion->PromotionTitle);
    // The discount is held in whole percent and the format takes a fraction: 30 is passed as 0.3.
    _labelDiscount->SetText(localization::Localization::Format("DiscountPercentFormat",
                                                               static_cast<float>(_promotion->MaxDiscount()) / 100.0F));
    // A promotion without an end hides the time label, and a later one with an end shows it again.
    const bool ends = _promotion->HasExpireDate();
    _labelTimeLeft->GetSceneObject().SetActive(ends);
    if (ends) _labelTimeLeft->SetText(ui::WidgetUtils::FormatTimeSpan(_promotion->TimeLeft()));
}

void SpecialOfferView::OnGetItPressed() {
    // An empty banner is hidden, and has nothing to open the arsenal on should a press still reach it.
    if (!_promotion) return;
    // The arsenal is a window of its own screen, found when the banner has not been given it.
    if (!_arsenal) _arsenal = weapons::PresenterOf(*this).WindowFactory().Get<weapons::Arsenal>();
    if (_arsenal) {
        _arsenal->SetPromotion(&*_promotion);
        _arsenal->SetAddicionalInfo(_promotion->PromotionDescription.empty() ? _promotion->PromotionTitle
                                                                             : _promotion->PromotionDescription);
    }
    App::Offers().WeaponSale().ApplyDiscounts();
    analytics::Analytics::PromotionClicked(_promotion->PromotionId, _location);
    if (_specialOfferButtonPressed) _specialOfferButtonPressed();
}

void SpecialOfferView::OnUpdate() {
    if (!_promotion || !_promotion->HasExpireDate()) return;
    _labelTimeLeft->SetText(ui::WidgetUtils::FormatTimeSpan(_promotion->TimeLeft()));
}

void SpecialOfferHomeController::Describe(Fields& fields) {
    fields("views", _views);
}

void SpecialOfferHomeController::Init(std::function<void()> onSpecialOfferButtonPressed) {
    for (const Ref<SpecialOfferView>& view : _views) view->Init(onSpecialOfferButtonPressed);
}

void SpecialOfferHomeController::UpdateUI() {
    for (const Ref<SpecialOfferView>& view : _views) {
        // Emptying comes first and also stops the view's countdown and the controller's expiry
        // check for it.
        view->SetPromotion(std::nullopt);
        view->GetSceneObject().SetActive(false);
    }
}

void SpecialOfferHomeController::OnStart() {
    UpdateUI();
    // The signal is reached through a static accessor, not owned here, so OnDestroy has to remove
    // this subscription.
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &SpecialOfferHomeController::UpdateUI);
}

void SpecialOfferHomeController::OnEnable() {
    UpdateUI();
}

void SpecialOfferHomeController::OnDestroy() {
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

void SpecialOfferHomeController::OnApplicationPause(bool paused) {
    if (!paused) UpdateUI();
}

void SpecialOfferHomeController::OnUpdate() {
    for (const Ref<SpecialOfferView>& view : _views) {
        // One expired promotion resets the whole row, so there is nothing left to check and the
        // loop ends. The reset also empties the expired view, which keeps this from firing again
        // on the next frame.
        if (view->Promotion() && view->Promotion()->IsExpired()) return UpdateUI();
    }
}

}  // namespace karvex::store

/*
 * Fills and shows the start-up banners and carries out their accept buttons: a currency pack, the
 * campaign's last region, and four banners that present a weapon model. A weapon banner's Show
 * picks a weapon, fills the texts and hands the weapon to the shared ShowWeapon, which puts the
 * model on a stage or leaves it for OnUpdate to retry until it is ready. When there is nothing to
 * present, Show returns before the banner is activated or reported. Otherwise it ends in the
 * control's BannerShown, or in the base class's Show for the region. Parameters relies on what
 * Show has stored, so Show has to come first.
 */
#include "game/offers/banners/startup_banners.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/fields.h"
#include "base/guard.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/animation/clip_player.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/camera_picture.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/scene_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/popups/popup_view_stack.h"
#include "game/analytics/analytics.h"
#include "game/analytics/purchase_analytics.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/events/time_limited_event_data.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_rewards.h"
#include "game/menus/screens/weapon_screens.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/offers/banners/startup_banners_popup.h"
#include "game/offers/offers.h"
#include "game/offers/sale/weapon_sale.h"
#include "game/profile/profile.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/multipliers.h"
#include "game/store/popups/buy_thanks.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_configs.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "game/weapons/screens/rifle_view_window.h"
#include "game/weapons/screens/weapon_download_status.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex::offers {
namespace {

using analytics::Analytics;
using localization::Localization;
using menus::MenusScreen;

KARVEX_COMPONENT(CurrencyBanner);
KARVEX_COMPONENT(WeaponBanner);
KARVEX_COMPONENT(RegionBanner);
KARVEX_COMPONENT(ZivazAruBanner);
KARVEX_COMPONENT(EventBanner);
KARVEX_COMPONENT(BlastFromThePastBanner);

// Names the clip both where ShowWeapon plays it and where OnUpdate looks up its state, so a
// stage's clip player must hold a clip of this name.
constexpr std::string_view OneTimeOfferAnim = "OneTimeOfferAnim";
constexpr Vector3 StagePlace{0, -240, 0};
constexpr float StageSpacing = 20;

// The menus' control, the arsenal window and the weapon viewer are made from templates of their own, so a banner's
// template cannot point at them: the banners find them in the scene when they need them, and a scene without them
// (a banner shown before the menus are up) has nothing to open or hide.
menus::MenusUiControl::Screen ShowScreen(MenusScreen screen) {
    const Ref<menus::MenusUiControl> control = menus::MenusUiControl::Find();
    return control ? control->ShowScreen(screen) : nullptr;
}

// Null without the menus' control; callers test the result before they set a selection on it.
Ref<weapons::Arsenal> ArsenalWindow() {
    const Ref<menus::MenusUiControl> control = menus::MenusUiControl::Find();
    return control ? control->ViewPresenter().WindowFactory().Get<weapons::Arsenal>() : nullptr;
}

}  // namespace

// The weapon banners

void WeaponModelBanner::Describe(Fields& fields) {
    StartupBanner::Describe(fields);
    fields.Required("_weaponSlot", _weaponSlot);
    fields.Required("_weaponCamera", _weaponCamera);
    fields.Required("_weaponPicture", _weaponPicture);
    fields.Required("_weaponDownloadStatus", _weaponDownloadStatus);
    // Not required, unlike the fields above: a template may leave the title out, and each Show
    // tests it before writing.
    fields("_weaponTitle", _weaponTitle);
}

// The stage is the direct parent of the weapon camera. A template that puts another object between
// them would have that object moved, switched and destroyed in place of the stage. The camera must
// exist, which is why OnDisable and OnDestroy test it first.
SceneObject& WeaponModelBanner::Stage() const {
    return _weaponCamera->GetTransform().Parent()->GetSceneObject();
}

// Null when the stage has no clip player; the weapon is then shown without animation.
Ref<ClipPlayer> WeaponModelBanner::Animation() const {
    return Stage().GetComponent<ClipPlayer>();
}

void WeaponModelBanner::OnCreate() {
    // Each banner's stage has a place of its own, far below the scene and apart from the other weapon stages.
    Transform& stage = Stage().GetTransform();
    // Once detached, the stage no longer follows the banner's activation or destruction, so
    // OnEnable, OnDisable and OnDestroy pass these on by hand.
    stage.SetParent(nullptr, false);
    // The offset comes from the banner's place among its siblings: index 3 gives the stage the
    // position (60, -240, 0).
    stage.SetPosition(StagePlace + Vector3(StageSpacing * static_cast<float>(GetTransform().SiblingIndex()), 0, 0));
    // Brings the detached stage into line with the banner's present state; from here on OnEnable
    // and OnDisable keep the two together.
    Stage().SetActive(GetSceneObject().ActiveInHierarchy());
}

void WeaponModelBanner::OnEnable() {
    Stage().SetActive(true);
}

void WeaponModelBanner::OnDisable() {
    // The stage is reached through the camera, so without a camera there is no stage to switch
    // off.
    if (_weaponCamera) Stage().SetActive(false);
}

void WeaponModelBanner::OnDestroy() {
    // The stage has to go before the camera reference is lost, and it would outlive the banner
    // otherwise, being no longer its child. The picture's texture is likewise the banner's to
    // destroy.
    if (_weaponCamera) Destroy(Stage());
    if (_weaponTexture) Destroy(_weaponTexture);
}

// Either places the model at once or stores the weapon as pending and requests it. OnUpdate calls
// this again when the weapon reports ready; one that is ready but has no template goes back to
// pending and is tried again at the next update.
void WeaponModelBanner::ShowWeapon(weapons::WeaponData& weapon) {
    if (weapon.IsReady() && weapon.TemplateStore()) {
        // A banner shown again still holds the model of the last time, which would stand in the
        // slot together with the new one.
        if (_weaponStoreInstance) Destroy(_weaponStoreInstance->GetSceneObject());
        const Ref<SceneObject> model = Instantiate(weapon.TemplateStore(), *_weaponSlot);
        core::KarvexUtils::ResetLocal(model->GetTransform());
        _weaponStoreInstance = model->GetComponent<weapons::WeaponStore>();
        if (_weaponStoreInstance) {
            _weaponStoreInstance->SetShowGroundClip(false);
            _weaponStoreInstance->SetData(&weapon);
        }
        if (const Ref<ClipPlayer> animation = Animation()) {
            // Rewound first, so that a banner shown a second time starts the clip from its
            // beginning and not from where it stopped.
            animation->Rewind();
            animation->Play(OneTimeOfferAnim);
        }
    } else {
        _pendingWeapon = &weapon;
        weapon.Request();
    }
    // Set on both paths, so the download status follows the weapon while it is still pending as
    // well as when its model stands.
    _weaponDownloadStatus->SetSelectedWeapon(&weapon);
}

// The picture is fitted before the early returns, so it stays fitted while the weapon is pending
// and while the clock runs normally.
void WeaponModelBanner::OnUpdate() {
    FitWeaponPicture();
    if (_pendingWeapon) {
        if (_pendingWeapon->IsReady()) {
            // The field is cleared before ShowWeapon runs, because ShowWeapon may set it again;
            // clearing it afterwards would lose that weapon.
            ShowWeapon(*std::exchange(_pendingWeapon, nullptr));
        } else {
            // Repeated at each update until the weapon is ready, so Request must bear being called
            // again while a download is under way.
            _pendingWeapon->Request();
        }
        return;
    }
    // Switches the camera's own object and not the stage, so the model and its clip stay active
    // while another popup covers the banner.
    _weaponCamera->GetSceneObject().SetActive(IsOnTop());
    // Paused, the game's clock stands still, and so would the clip: it is moved on by the real time gone by.
    if (Time::TimeScale() == 1) {
        // A negative time means that there is no earlier paused update to measure from. Without
        // this reset, the next pause would add all the time played since the last one in a single
        // step.
        _lastTime = -1;
        return;
    }
    const float now = Time::RealtimeSinceStartup();
    // The first update of a pause only records the time. With updates at 10.0 s and 10.1 s, the
    // first stores 10.0 and returns below, and the second moves the clip on by 0.1 s.
    const float last = std::exchange(_lastTime, now);
    const Ref<ClipPlayer> animation = Animation();
    ClipState* state = animation ? animation->State(OneTimeOfferAnim) : nullptr;
    if (!state || last < 0) return;
    // Held at the clip's end: at 1.95 s of a 2 s clip, a step of 0.1 s gives 2 s, not 2.05 s.
    // Setting the time does not pose the model by itself; the Sample call after it does.
    state->time = std::min(state->time + (now - last), state->Length());
    animation->Sample();
}

void WeaponModelBanner::FitWeaponPicture() {
    FitCameraPicture(*_weaponPicture, *_weaponCamera, _weaponTexture);
}

void WeaponModelBanner::SetRifleViewActive(bool active) {
    // The search has to find inactive objects too, because a viewer hidden by Show must be found
    // again to be switched back on.
    if (const Ref<weapons::RifleViewWindow> viewer = FindObjectOfType<weapons::RifleViewWindow>(true)) {
        viewer->GetSceneObject().SetActive(active);
    }
}

bool WeaponModelBanner::IsRifleViewActive() {
    const Ref<weapons::RifleViewWindow> viewer = FindObjectOfType<weapons::RifleViewWindow>(true);
    // Reads the viewer's own flag, the one SetActive writes, and not its state in the hierarchy,
    // so that the value can be handed back unchanged later. Without a viewer the answer is false.
    return viewer && viewer->GetSceneObject().ActiveSelf();
}

void WeaponBanner::Describe(Fields& fields) {
    WeaponModelBanner::Describe(fields);
    fields.Required("_discountLabel", _discountLabel);
}

Ref<weapons::WeaponData> WeaponBanner::ChooseWeapon() const {
    return App::Offers().WeaponSale().GetBestDiscountWeapon();
}

StartupBannerControl::Parameters WeaponBanner::Parameters() const {
    // Reads the weapon without a test, so it may be called only after Show has found one.
    return {{"weapon", _weapon->Name()}, {"discount", _weapon->Discount()}};
}

void WeaponBanner::Show() {
    _weapon = ChooseWeapon();
    // Leaving here reports nothing to the control, so its turn, next date and save stay as they
    // were.
    if (!_weapon) return;
    // Activation comes before ShowWeapon, so that the stage is on when the model is placed and the
    // clip starts.
    GetSceneObject().SetActive(true);
    if (_weaponTitle) _weaponTitle->SetText(_weapon->TitleWithCategory());
    _discountLabel->SetText(Localization::Format("DiscountPercentFormat", _weapon->Discount()));
    // Has to be read before the next line hides the viewer; read after it, the value would be
    // false and OnDisable would leave an open viewer hidden.
    _rifleViewWasActive = IsRifleViewActive();
    SetRifleViewActive(false);
    Analytics::LogOfferPrint(_weapon.Get(), StartupBannerType::Weapon);
    ShowWeapon(*_weapon);
    // Moves the control on to its next turn, sets the next date to the coming 00:00 UTC and saves.
    // A banner shown at 15:00 UTC thus blocks others until midnight. As the turn has moved on, the
    // banner passes its own type instead of relying on CurrentBanner.
    Control().BannerShown(Type(), Parameters());
}

// True while the start-up popup is the topmost one. Another popup opened over it, or a scene
// without the menus' control, gives false, and OnUpdate then turns the weapon camera off.
bool WeaponBanner::IsOnTop() const {
    const Ref<menus::MenusUiControl> control = menus::MenusUiControl::Find();
    const Ref<ui::PopupView> top = control ? control->PopupStack().GetTopPopup() : nullptr;
    return top && top.As<StartupBannersPopup>();
}

void WeaponBanner::OnDisable() {
    WeaponModelBanner::OnDisable();
    // Only a banner that was shown hid the viewer; at the application's end there is no viewer left to restore.
    if (_weapon && App::IsValid()) SetRifleViewActive(_rifleViewWasActive);
}

void WeaponBanner::OnAccept() {
    StartupBanner::OnAccept();
    Analytics::LogOfferMoreInfoClick();
    const auto screen = ShowScreen(MenusScreen::ArsenalCategories);
    // A null screen casts to null, so without the menus there is no source to mark and the popup
    // is still dismissed.
    if (const auto categories = std::dynamic_pointer_cast<menus::ArsenalCategoriesScreenViewController>(screen)) {
        categories->SetWeaponBannerAsSource();
    }
    DismissPopup();
}

void WeaponBanner::OnDecline() {
    StartupBanner::OnDecline();
    Analytics::DeclineOffer(false);
}

Ref<weapons::WeaponData> ZivazAruBanner::ChooseWeapon() const {
    // Tested before the tournament manager is asked for its rewards; with tournaments off, the
    // null result makes Show leave early.
    if (!challenges::TournamentManager::IsEnabled()) return nullptr;
    const Ref<challenges::TournamentReward> reward = App::TournamentManager().RewardRepository().RewardForPosition(0);
    return reward ? reward->Weapon() : nullptr;
}

StartupBannerControl::Parameters ZivazAruBanner::Parameters() const {
    return {{"weapon", _weapon->Name()}, {"TournamentId", App::TournamentManager().TournamentId()}};
}

void ZivazAruBanner::Show() {
    _weapon = ChooseWeapon();
    if (!_weapon) return;
    GetSceneObject().SetActive(true);
    if (_weaponTitle) _weaponTitle->SetText(ToUpper(_weapon->TitleWithCategory(_weapon->PureWeaponCategoryText())));
    SetRifleViewActive(false);
    ShowWeapon(*_weapon);
    Control().BannerShown(Type(), Parameters());
}

void ZivazAruBanner::OnDisable() {
    WeaponModelBanner::OnDisable();
    // The viewer stays hidden after this banner, whatever its state was before. WeaponBanner
    // restores the earlier state, while EventBanner and BlastFromThePastBanner switch the viewer
    // on.
    if (_weapon && App::IsValid()) SetRifleViewActive(false);
}

void ZivazAruBanner::OnAccept() {
    StartupBanner::OnAccept();
    ShowScreen(MenusScreen::Tournament);
    DismissPopup();
}

// The time-limited event's banner

void EventBanner::Describe(Fields& fields) {
    WeaponModelBanner::Describe(fields);
    fields.Required("_title", _title);
    fields.Required("_backgroundTexture", _backgroundTexture);
}

Ref<weapons::WeaponData> EventBanner::ChooseWeapon() const {
    challenges::TimeLimitedEventInteractor& events = App::TimeLimitedEventInteractor();
    // The current event is asked for only while events are enabled. No event, or one without
    // stages, ends in null below.
    const Ref<challenges::TimeLimitedEventData> current = events.Enabled() ? events.CurrentEvent() : nullptr;
    // The event's final prize, that of its last stage, whichever stage is running now.
    return current && !current->Subevents().empty() ? current->Subevents().back().PrizeWeapon() : nullptr;
}

StartupBannerControl::Parameters EventBanner::Parameters() const {
    return {{"weapon", _weapon->Name()}, {"event_name", _currentEvent->Name()}};
}

void EventBanner::Show() {
    _weapon = ChooseWeapon();
    if (!_weapon) return;
    // Set before UpdateBackground and Parameters, which use it without a test. A weapon was found,
    // so there is a current event.
    _currentEvent = App::TimeLimitedEventInteractor().CurrentEvent();
    // The banner may be shown again for another event, whose picture has to be fetched anew.
    _backgroundTextureSet = false;
    GetSceneObject().SetActive(true);
    SetRifleViewActive(false);
    _title->SetText(Localization::Format("StartupBannerEventTitle", _currentEvent->ScreenTitle()));
    ShowWeapon(*_weapon);
    UpdateBackground();
    Control().BannerShown(Type(), Parameters());
}

void EventBanner::UpdateBackground() {
    if (_backgroundTextureSet) return;
    // The event's picture comes with its download; until then the banner keeps its plain background.
    if (!_currentEvent->HasBannerTexture()) {
        // The flag means that nothing is left to do, not that a picture is shown, so it is also
        // set for an event that has no picture.
        _backgroundTextureSet = true;
        return;
    }
    const Ref<Texture> picture = _currentEvent->StartupBannerTexture();
    // The flag stays unset, so a later call asks for the picture again.
    if (!picture) return;
    _backgroundTexture->SetTexture(picture);
    // Activated after the texture is set, so the image does not appear empty.
    _backgroundTexture->GetSceneObject().SetActive(true);
    _backgroundTextureSet = true;
}

void EventBanner::OnDisable() {
    WeaponModelBanner::OnDisable();
    if (_weapon && App::IsValid()) SetRifleViewActive(true);
}

void EventBanner::OnAccept() {
    StartupBanner::OnAccept();
    // The selection and the list are set before the arsenal screen is opened. Without the window
    // or the event they are skipped, and the screen is still asked for.
    if (const Ref<weapons::Arsenal> arsenal = ArsenalWindow(); arsenal && _currentEvent) {
        arsenal->SetSelectedWeapon(_weapon);
        weapons::WeaponList shown = _currentEvent->AllWeapons();
        shown.push_back(_currentEvent->ZivazAruWeapon());
        // The event's extra weapon may be null, as may entries of its list; the arsenal is given
        // just the weapons that exist.
        std::erase_if(shown, [](const Ref<weapons::WeaponData>& weapon) { return !weapon; });
        arsenal->SetWeaponShowList(std::move(shown));
    }
    ShowScreen(MenusScreen::Arsenal);
    DismissPopup();
}

bool BlastFromThePastBanner::CanShow() {
    // Static, so that the control can ask before it has a banner at hand. It tests only that keys
    // are configured; whether the player owns such a weapon is settled in ChooseWeapon.
    return !weapons::WeaponHardCurrencyOverrideConfig::Get().AvailableKeys.empty();
}

Ref<weapons::WeaponData> BlastFromThePastBanner::ChooseWeapon() const {
    Ref<weapons::WeaponData> best;
    for (const std::string& key : weapons::WeaponHardCurrencyOverrideConfig::Get().AvailableKeys) {
        // A key that names no weapon of the player's is passed over.
        const Ref<weapons::WeaponData> weapon = App::User().Inventory().FindUniqueId(key).As<weapons::WeaponData>();
        if (!weapon || !weapon->Owned()) continue;
        // Picks the owned weapon with the highest hard currency cost. A weapon without a cost
        // counts as -1 and so ranks below a free one, and on a tie the earlier key stays: of none,
        // 0, 300 and 300, the first 300 wins.
        if (!best || weapon->HardCurrencyCost().value_or(-1) > best->HardCurrencyCost().value_or(-1)) best = weapon;
    }
    return best;
}

StartupBannerControl::Parameters BlastFromThePastBanner::Parameters() const {
    return {{"weapon", _weapon->Name()}, {"discount", _weapon->Discount()}};
}

void BlastFromThePastBanner::Show() {
    _weapon = ChooseWeapon();
    if (!_weapon) return;
    GetSceneObject().SetActive(true);
    if (_weaponTitle) _weaponTitle->SetText(_weapon->TitleWithCategory());
    SetRifleViewActive(false);
    ShowWeapon(*_weapon);
    Control().BannerShown(Type(), Parameters());
}

void BlastFromThePastBanner::OnDisable() {
    WeaponModelBanner::OnDisable();
    if (_weapon && App::IsValid()) SetRifleViewActive(true);
}

void BlastFromThePastBanner::OnAccept() {
    StartupBanner::OnAccept();
    // Selection and special view are set before the screen opens, as in the event banner.
    if (const Ref<weapons::Arsenal> arsenal = ArsenalWindow()) {
        arsenal->SetSelectedWeapon(_weapon);
        arsenal->SetShowSpecial(true);
    }
    ShowScreen(MenusScreen::Arsenal);
    DismissPopup();
}

// The region banner

void RegionBanner::Describe(Fields& fields) {
    StartupBanner::Describe(fields);
    fields.Required("_regionNumberLabel", _regionNumberLabel);
    fields.Required("_regionNameLabel", _regionNameLabel);
}

StartupBannerControl::Parameters RegionBanner::Parameters() const {
    // Reports the region's number counted from 0, while the label shows it from 1: a region shown
    // as 5 is reported as 4.
    return {{"region_number", _region ? _region->Number() : 0}};
}

void RegionBanner::Show() {
    // The region and its texts are set up once and kept for later shows. While the campaign has no
    // region the field stays null, so the next Show looks again.
    if (!_region) {
        _region = App::User().Regions().LastRegion();
        // A campaign with no city yet has none to promote.
        if (!_region) return;
        const int number = _region->Number() + 1;
        _regionNumberLabel->SetText(Localization::Format("StartupBannerRegionNumberFormat", number));
        // The key uses the number counted from 1: a region whose Number is 4 reads
        // RegionCity5Name.
        _regionNameLabel->SetText(Localization::Get("RegionCity" + std::to_string(number) + "Name"));
    }
    StartupBanner::Show();
}

void RegionBanner::OnAccept() {
    StartupBanner::OnAccept();
    // Accepting uses up the type for its current version by raising its count to the decline
    // limit. With a limit of 3, version 5 gets the count 3; a region added later makes the version
    // 6, which has no count of its own yet, so the banner can return.
    Control().ConsumeBanner(StartupBannerType::Region);
    ShowScreen(MenusScreen::Missions);
    App::User().Regions().SetSelected(_region);
    DismissPopup();
}

// The currency banner

void CurrencyBanner::OfferElement::Describe(Fields& fields) {
    fields("PackData", PackData);
    fields("Thumbnail", Thumbnail);
}

void CurrencyBanner::Describe(Fields& fields) {
    StartupBanner::Describe(fields);
    fields("_offers", _offers);
    fields.Required("_packageTitle", _packageTitle);
    fields.Required("_originalAmount", _originalAmount);
    fields.Required("_offerAmount", _offerAmount);
    fields("_buythanks", _buythanks);
}

// Offers are ordered by tier, and two regions share one. With four offers, a top region numbered 0
// or 1 gives tier 0, number 5 gives 2, and number 9 gives 4, held at 3. The size is cast before 1
// is taken off, since an unsigned 0 would wrap round.
int CurrencyBanner::Tier() const {
    const Ref<campaign::RegionData> top = App::User().Regions().Top();
    const int last = std::max(0, static_cast<int>(_offers.size()) - 1);
    return std::clamp((top ? top->Number() : 0) / 2, 0, last);
}

Ref<store::StoreItemPackData> CurrencyBanner::Pack() const {
    // Tier also answers 0 for an empty list, where that is no valid index, so emptiness is tested
    // first.
    return _offers.empty() ? nullptr : _offers[Tier()].PackData;
}

StartupBannerControl::Parameters CurrencyBanner::Parameters() const {
    const Ref<store::StoreItemPackData> pack = Pack();
    // The pack's own name, which its product id answers once the store has started.
    return {{"item_id", pack && pack->IapId() ? pack->IapId()->Name().value_or(std::string()) : std::string()}};
}

void CurrencyBanner::Show() {
    const Ref<store::StoreItemPackData> pack = Pack();
    // A banner placed with no offers has no pack to sell.
    if (!pack) return;
    GetSceneObject().SetActive(true);
    std::int64_t amount = 0;
    if (const std::vector<store::PackItem> items = pack->Items(); !items.empty()) {
        // The first item alone gives the amount shown; a pack without items shows 0.
        amount = items.front().Amount();
        // Compares addresses: the item must be the player's own hard currency object, seen through
        // the shared base type. Other items keep their raw amount, as the display multiplier is
        // meant for hard currency.
        if (items.front().Item().Get() == static_cast<core::LongItemData*>(&App::User().HardCurrencyData())) {
            amount = App::UiHardCurrencyMultiplier().GetDisplayValue(amount);
        }
    }
    _packageTitle->SetText(pack->Title());
    // Grouped by the player's language ("1,001", "1 001") rather than in bare digits: the game writes every number that
    // a screen shows through `localization::Number`, and the thanks note repeats this text.
    _offerAmount->SetText(localization::Number(amount));
    // The offer is presented as double the original amount, in step with the sale multiplier of
    // 2.0 reported below. The division drops a remainder: 1001 gives 500.
    _originalAmount->SetText(localization::Number(amount / 2));
    for (int tier = 0; tier < static_cast<int>(_offers.size()); ++tier) {
        // Switches the other tiers' thumbnails off as well, since the tier may have changed since
        // the last show.
        if (_offers[tier].Thumbnail) _offers[tier].Thumbnail->SetActive(tier == Tier());
    }
    RaiseOfferImpression(*pack);
    analytics::PurchaseAnalytics::IapImpression(pack->IapId(), pack.Get(), 1, {});
    Control().BannerShown(Type(), Parameters());
}

void CurrencyBanner::RaiseOfferImpression(const store::StoreItemPackData& pack) {
    // A pack without a product id is reported with an empty id and price tier 0.
    const std::string productId = pack.IapId() ? pack.IapId()->DefaultSku() : std::string();
    using analytics::OfferImpressionData;
    // Kept in a field because OnAccept stores the same impression when the player goes on to buy.
    _impressionData = analytics::OfferImpressionBuilder::Create()
                          .SetLocation(App::CurrentScreenName())
                          .SetRevenueType(analytics::RevenueType::Iap)
                          .SetSource(analytics::OfferImpressionData::ImpressionSource::SpecialOffer)
                          .SetOfferName("Unique Opportunity")
                          .SetOfferId("")
                          .SetSaleMultiplier(2.0)
                          .SetPriceDiscount(0.0)
                          .SetTriggerAsScreenShow()
                          .SetPrice(pack.IapId() ? pack.IapId()->ExpectedPriceTier() : 0)
                          .SetPriceLocal(OfferImpressionData::ExtractNumberFromLocalPrice(productId))
                          .SetCurrencyCodeLocal(OfferImpressionData::ExtractCurrencyFromLocal(productId))
                          .SetProductId(productId)
                          .SetOfferPositionAsTheOnlyOneInScreen()
                          .SetImpressionKind(analytics::ImpressionKind::Popup)
                          .Build();
    _impressionData->TriggerEvent();
}

void CurrencyBanner::OnAccept() {
    const Ref<store::StoreItemPackData> pack = Pack();
    // A second tap while the store is still answering the first would start a second purchase of the same pack.
    if (!pack || _isBuying) return;
    // Comes after the test above, so a tap ignored during a purchase does not count as another
    // accept.
    StartupBanner::OnAccept();
    if (_impressionData) analytics::SaveOfferImpressionOnGlobalCache::DoSaveOnGlobalCache(*_impressionData);
    // Set before Buy, as the store may answer before that call returns. Set afterwards, it would
    // overwrite the callback's false and block later taps.
    _isBuying = true;
    // The callback holds the pack by value, so the thanks name the pack that was bought even if
    // the player's tier changes meanwhile.
    App::Store().Buy(pack.Get(),
                     Guard(this,
                           [this, pack](store::BuyResult result) {
                               // Cleared for any result, so after a failed or cancelled purchase
                               // the banner stays open and can be tapped again.
                               _isBuying = false;
                               if (result != store::BuyResult::Succeeded) return;
                               Ref<store::BuyThanks> thanks = _buythanks;
                               // A banner placed without a thank-you popup of its own thanks with the menus' one.
                               if (!thanks) {
                                   if (const Ref<ui::PopupFactory> popups = GetComponentInParent<ui::PopupFactory>()) {
                                       thanks = popups->Get<store::BuyThanks>();
                                   }
                               }
                               if (thanks) {
                                   thanks->Show(pack->Title(),
                                                Localization::Format("BuyThanksDiamondNote", _offerAmount->Text()));
                               }
                               // Reached only on success, with or without a thanks popup to show.
                               DismissPopup();
                           }),
                     store::Currency::Iap, 1, "StartupBanner");
}

}  // namespace karvex::offers

/*
 * Shows one slot's gear as cards and lets the player pick, buy, upgrade and equip an item. InitUi
 * makes or reuses the cards, orders and filters them, and passes the chosen one to
 * ChangeSelectedUi, which redraws them and sets the buttons through UpdateContextButtons. Presses,
 * list snaps and changes of ownership, equipment, orders or subscription arrive as events and lead
 * to the same kind of redraw. Cards outlive a change of slot in _gearItemRef, keyed by the gear's
 * address, while _gearItemOrder keeps their order of making; the two must change together. The
 * tutorial step lives in the gear manager and moves along the way, so call order matters.
 */
#include "game/gear/store/gear_store_equip.h"

#include <algorithm>

#include "base/format.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/scene/scene_extensions.h"
#include "framework/core/utils/scene_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/controls/scroll_helpers.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/challenges/upgrademania/upgrademania_indicator.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/powerscore/power_score_config.h"
#include "game/gear/powerscore/power_score_views.h"
#include "game/gear/store/gear_store_widgets.h"
#include "game/gear/store/special_gears.h"
#include "game/menus/screens/hub.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/menus/widgets/patent_util.h"
#include "game/profile/profile.h"
#include "game/store/order.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/popups/buy_thanks.h"
#include "game/store/store.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::gear {

KARVEX_COMPONENT(GearItemUi);
KARVEX_COMPONENT(GearStoreEquipScreen);

using localization::Localization;
using Steps = GearTutorialSteps;

namespace {

/// Shares of a rating between the item's base and top ratings; an item whose ratings do not differ shows full.
/// An item whose highest rating is its base one (gear without a rating) has nothing left to gain: its bar shows full.
/// The bar is also held within its length, for a level saved above today's maximum.
float RatingShare(int rating, const GearData& gear) {
    // With a base of 100 and a maximum of 300 the span is 200: a rating of 150 gives 50 / 200 =
    // 0.25, and a saved rating of 350 gives 1.25, held to 1.
    const int span = gear.MaxRating() - gear.BaseRating();
    // Leaving here also keeps a zero span out of the division below.
    if (span <= 0) return 1;
    // Both sides are cast before dividing, because a whole-number division would give 0 for every
    // rating between base and maximum.
    return std::clamp(static_cast<float>(rating - gear.BaseRating()) / static_cast<float>(span), 0.0F, 1.0F);
}

// The index is padded to three digits because the grid is later sorted by these names: 9 becomes
// "009" and 10 becomes "010", whereas a bare "10" would sort before "9" as text. The padding keeps
// that order up to index 999.
std::string GearItemUIName(const GearData& gearData, int itemIndex) {
    return fmt::format("{:03} - {}", itemIndex, gearData.Name());
}

// Moves the tutorial on only when it stands exactly at the first step, and otherwise leaves it
// alone. Callers can therefore run it on every redraw without checking the step, and a player who
// is elsewhere in the tutorial is not pulled back.
void MoveTutorial(Steps from, Steps to) {
    GearManager& gears = App::GearManager();
    if (gears.CurrentTutorialStep() == from) gears.SetCurrentTutorialStep(to);
}

}  // namespace

void GearUiIgnore::Describe(Fields& fields) {
    fields("_ignoreSlot", _ignoreSlot);
    fields("_ignoreTier", _ignoreTier);
}

// Slot and tier must both match, so one rule leaves out all items of that tier in that slot and
// nothing in other slots.
bool GearUiIgnore::CheckIgnore(const GearData& gearData) const {
    return gearData.Slot() == _ignoreSlot && gearData.Tier() == _ignoreTier;
}

void GearStorePopupList::Describe(Fields& fields) {
    fields("_buyThanksPopup", _buyThanksPopup);
}

void GearItemUi::Describe(Fields& fields) {
    fields.Required("_itemBg", _itemBg);
    fields.Required("_gearIcon", _gearIcon);
    fields.Required("_equippedLabel", _equippedLabel);
    fields.Required("_lockTexture", _lockTexture);
    fields("_notSelectedColor", _notSelectedColor);
    fields("_selectedColor", _selectedColor);
    fields.Required("_progress", _progress);
    fields.Required("_labelCurrentValue", _labelCurrentValue);
    fields.Required("_labelMaxValue", _labelMaxValue);
    fields.Required("_labelUpgradeValue", _labelUpgradeValue);
    fields.Required("_gearRatingParent", _gearRatingParent);
    fields.Required("_ownerRecommendedLabel", _ownerRecommendedLabel);
    fields.Required("_progressUpgrade", _progressUpgrade);
    fields.Required("_labelOwnedRecommended", _labelOwnedRecommended);
    fields("_defensePointsValueKey", _defensePointsValueKey);
    fields("_gearMaxRatingKey", _gearMaxRatingKey);
    fields("_gearRecommendedKey", _gearRecommendedKey);
    fields("_gearOwnedKey", _gearOwnedKey);
    fields.Required("_maniaBadge", _maniaBadge);
    fields.Method("OnPressedGearItemUi", &GearItemUi::OnPressedGearItemUi);
}

void GearItemUi::OnEnable() {
    // A card listens to its upgrade only while enabled: this takes up again what disabling dropped.
    if (_isSelected) {
        // The mark is dropped before the redraw, since UpdateUi takes the background colour from
        // it. The card stays unmarked until the screen next goes over its cards with
        // SetIsSelected.
        _isSelected = false;
        if (_gearData) UpdateUi(_gearData->Slot(), _gearData);
    }
    // A card can be enabled before InitUi has given it any gear; InitUi then does the subscribing
    // itself.
    if (_gearData) _gearData->Upgrade().BuyApplyChanged.Subscribe(this, &GearItemUi::OnBuyApplyChanged);
}

// Needs no null check on the gear, because both places that subscribe this handler do so with
// _gearData set.
void GearItemUi::OnBuyApplyChanged() {
    Log::Debug("OnBuyApplyChanged");
    UpdateUi(_gearData->Slot(), _gearData);
}

void GearItemUi::OnDisable() {
    if (_gearData) _gearData->Upgrade().BuyApplyChanged.UnsubscribeAll(this);
}

// Serves new cards and reused ones alike. The old gear's handler must come off before _gearData is
// replaced, as the card could not reach that upgrade afterwards. When the same gear is given
// again, taking the handler off and putting it back leaves a single subscription.
void GearItemUi::InitUi(const Ref<GearData>& gearData, const Ref<GearData>& recommendedGearData) {
    if (_gearData) _gearData->Upgrade().BuyApplyChanged.UnsubscribeAll(this);
    _gearData = gearData;
    _recommendedGearData = recommendedGearData;
    // A disabled card does not subscribe here; OnEnable does it later, which keeps the pairing
    // with OnDisable.
    if (IsActiveAndEnabled()) _gearData->Upgrade().BuyApplyChanged.Subscribe(this, &GearItemUi::OnBuyApplyChanged);
    _maniaBadge->SetGear(_gearData);
    // Runs after both gear fields are set, because the redraw compares them to choose the tag.
    UpdateUi(_gearData->Slot(), _gearData);
    OnGearSet(*_gearData);
}

bool GearItemUi::IsOwned() const {
    return _gearData->IsOwned();
}

bool GearItemUi::IsEquipped() const {
    return App::GearManager().IsEquipped(*_gearData);
}

// Compares the ids of the two upgrades, not the addresses of the gear objects. Without a
// recommendation no card counts as recommended.
bool GearItemUi::IsRecommended() const {
    return _recommendedGearData && _recommendedGearData->Upgrade().UniqueId() == _gearData->Upgrade().UniqueId();
}

// Called once when the card is made. UpdateUi does not touch this label, so a maximum that changed
// would need another call.
void GearItemUi::SetMaxGearRating(int rating) {
    _labelMaxValue->SetText(Localization::Format(_gearMaxRatingKey, rating));
}

void GearItemUi::OnPressedGearItemUi() {
    PressedGearItemUi(*this);
}

// Redraws the whole card from the present state and can be repeated freely. The recommended tag is
// worked out from the card's own gear and the rest from the argument, so callers must pass the
// gear the card already holds.
void GearItemUi::UpdateUi(GearSlot /*gearSlot*/, const Ref<GearData>& gearData) {
    const GearData& gear = *gearData;
    const bool owned = gear.IsOwned();
    const bool equipped = App::GearManager().IsEquipped(gear);
    // The tag follows whether the card itself is the recommended one.
    const bool recommended = IsRecommended();
    // Until the gear's pictures have come, the card keeps its own.
    if (const Ref<Texture> icon = gear.StoreIcon()) _gearIcon->SetTexture(icon);
    _itemBg->SetColor(_isSelected ? _selectedColor : _notSelectedColor);
    _equippedLabel->SetActive(equipped);
    // One label serves two tags and ownership wins: an item both owned and recommended reads as
    // owned. For an item that is neither, the text below is still set, but the label is hidden.
    _ownerRecommendedLabel->SetActive(owned || recommended);
    _labelOwnedRecommended->SetText(Localization::Get(owned ? _gearOwnedKey : _gearRecommendedKey));
    _labelCurrentValue->SetText(Localization::Format(_defensePointsValueKey, gear.Rating()));
    _progress->SetValue(RatingShare(gear.Rating(), gear));
    const bool canUpgrade = gear.Upgrade().CanBuyApply(1);
    // A lock needs all three: not owned, not worn, and a player's patent below the required one.
    // An item already owned shows no lock even if its requirement is higher.
    _lockTexture->SetActive(!owned && !equipped && App::User().Patent() < gear.PatentRequired());
    // The rating block asks for more than the upgrade label does: the item must also be worn and
    // owned, not just have an upgrade that can be bought.
    _gearRatingParent->SetActive(canUpgrade && equipped && owned);
    _labelUpgradeValue->GetSceneObject().SetActive(canUpgrade);
    // The result is used as the rating at the next level, whatever the call's name suggests. With
    // a rating of 120, a next rating of 135, a base of 100 and a maximum of 200, the label shows
    // 15, the main bar stands at 0.20 and the upgrade bar at 0.35.
    const int next = gear.Upgrade().GetUpgradeLevelForLevel(gear.Upgrade().CurrentLevel() + 1);
    // Grouped as the game writes every quantity, which a plain "{0}" would leave bare past 999.
    _labelUpgradeValue->SetText(localization::Number(next - gear.Rating()));
    _progressUpgrade->SetValue(RatingShare(next, gear));
}

void GearStoreEquipScreen::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields("weakReferenceGearItemTemplate", _weakReferenceGearItemTemplate);
    fields("weakReferenceSubscriptionGearItemTemplate", _weakReferenceSubscriptionGearItemTemplate);
    fields("weakReferenceSpecialGearItemTemplate", _weakReferenceSpecialGearItemTemplate);
    fields.Required("_gearItemGrid", _gearItemGrid);
    fields.Required("_gearItemScrollView", _gearItemScrollView);
    fields.Required("_snapScrollView", _snapScrollView);
    fields.Required("_gearInfo", _gearInfo);
    fields("_equipGearKey", _equipGearKey);
    fields("_unequipGearKey", _unequipGearKey);
    fields.Required("_buttonGroup", _buttonGroup);
    fields.Required("_buttonTween", _buttonTween);
    fields.Required("_equipButtonLabel", _equipButtonLabel);
    fields.Required("_maxedOut", _maxedOut);
    fields.Required("_patentRequiredRoot", _patentRequiredRoot);
    fields.Required("_patentRequiredTexture", _patentRequiredTexture);
    fields.Required("_subscriptionButton", _subscriptionButton);
    fields.Required("_gearSubscriptionDescription", _gearSubscriptionDescription);
    fields.Required("_additionalSpecialGearInfo", _additionalSpecialGearInfo);
    fields.Required("_buyPanel", _buyPanel);
    fields("_popupList", _popupList);
    fields.Required("_equipButton", _equipButton);
    fields.Required("_gearPowerScoreView", _gearPowerScoreView);
    fields("_ignoreList", _ignoreList);
    fields.Required("_buyitnowTitleParent", _buyitnowTitleParent);
    fields.Required("_upgradeTitleParent", _upgradeTitleParent);
    fields.Required("_labelUpgradeInfo", _labelUpgradeInfo);
    fields("_upgradeLevelKey", _upgradeLevelKey);
    fields("_tutorialPickerHighlight", _tutorialPickerHighlight);
    fields("_tutorialBuyingHighlight", _tutorialBuyingHighlight);
    fields.Method("OnPressedEquipGearButton", &GearStoreEquipScreen::OnPressedEquipGearButton);
    fields.Method("OnWeaponPowerScoreClicked", &GearStoreEquipScreen::OnWeaponPowerScoreClicked);
}

void GearStoreEquipScreen::OnCreate() {
    WindowView::OnCreate();
    _specialGearsConfigFetcher = &SpecialGearsManager::SpecialGearsConfigFetcher();
    _buyPanel->Updated.Subscribe(this, &GearStoreEquipScreen::OnBuyPanelUpdated);
    // These four outlive the screen's object or may already carry its handler: take the handler off first so that
    // a screen built again never acts twice on one event.
    _snapScrollView->SnapStarted.Unsubscribe(this, &GearStoreEquipScreen::OnSnapStarted);
    _snapScrollView->SnapStarted.Subscribe(this, &GearStoreEquipScreen::OnSnapStarted);
    GearManager& gears = App::GearManager();
    gears.OwnedGearChanged.Unsubscribe(this, &GearStoreEquipScreen::OnOwnedGearChanged);
    gears.OwnedGearChanged.Subscribe(this, &GearStoreEquipScreen::OnOwnedGearChanged);
    gears.EquippedGearChanged.Unsubscribe(this, &GearStoreEquipScreen::OnEquippedGearChanged);
    gears.EquippedGearChanged.Subscribe(this, &GearStoreEquipScreen::OnEquippedGearChanged);
    App::Store().OrderUpdated.Subscribe(this, &GearStoreEquipScreen::OnOrderUpdated);
    App::MultiplayerSubscriptionInteractor().OnChanged.Unsubscribe(
        this, &GearStoreEquipScreen::OnMultiplayerSubscriptionChanged);
    App::MultiplayerSubscriptionInteractor().OnChanged.Subscribe(
        this, &GearStoreEquipScreen::OnMultiplayerSubscriptionChanged);
    // Every item is watched, not just those of the slot on show, since InitUi may be called for
    // another slot later. OnDestroy goes over the same list to let go of them.
    for (const Ref<GearData>& gear : gears.AllGearList())
        gear->OnAvailabilityChanged.Subscribe(this, &GearStoreEquipScreen::OnGearAvailabilityChanged);
    // A group that has slid out is put away, so that its buttons, out of sight, cannot still be pressed.
    _buttonTween->Finished.Subscribe(this, [this] {
        if (!_buttonTween->IsForward()) _buttonGroup->SetActive(false);
    });
}

// Whether the group is shown is read from its active flag and the direction of its tween, so no
// separate flag can fall out of step. A request for the state it already has, or is sliding
// towards, does nothing, and repeated redraws do not restart the slide. Asked to come in while
// sliding out, the group is active but not going forward, so it counts as not shown and turns
// round.
void GearStoreEquipScreen::SlideButtons(bool in) {
    const bool shown = _buttonGroup->ActiveSelf() && _buttonTween->IsForward();
    if (in == shown) return;
    // The Finished handler may have switched the group off after its last slide out, so it is
    // switched on again before it slides in.
    _buttonGroup->SetActive(true);
    _buttonTween->Play(in);
}

void GearStoreEquipScreen::OnDestroy() {
    _buyPanel->Updated.UnsubscribeAll(this);
    // The handlers below sit on services reached through App, which may already be gone at
    // shutdown. The panel's handler does not depend on App, so it is taken off before this test.
    if (!App::IsValid()) return;
    GearManager& gears = App::GearManager();
    gears.OwnedGearChanged.UnsubscribeAll(this);
    gears.EquippedGearChanged.UnsubscribeAll(this);
    App::Store().OrderUpdated.UnsubscribeAll(this);
    App::MultiplayerSubscriptionInteractor().OnChanged.UnsubscribeAll(this);
    for (const Ref<GearData>& gear : gears.AllGearList()) gear->OnAvailabilityChanged.UnsubscribeAll(this);
}

void GearStoreEquipScreen::OnLateEnable() {
    WindowView::OnLateEnable();
    // The step moves before UpdateTutorialSteps reads it, so the picker highlights light up on
    // this showing rather than at the next redraw.
    MoveTutorial(Steps::gearTypeSelect, Steps::gearTypeInternalHint);
    UpdateTutorialSteps();
    _snapScrollView->GetSceneObject().SetActive(true);
    const bool shown = PowerScoreConfig::Get().enabled;
    _gearPowerScoreView->GetSceneObject().SetActive(shown);
    // The view gets its service and click handler here, before either InitUi or the branch below
    // asks it to show an item.
    if (shown)
        _gearPowerScoreView->Setup(App::ServicesProvider().GetPowerScoreService(),
                                   Guard(this, &GearStoreEquipScreen::OnWeaponPowerScoreClicked));
    // A build asked for while the screen was inactive runs now, from the slot and gear that InitUi
    // stored at that time.
    if (_buildPending) {
        InitUi(_gearSlotShown, RecommendedGearData, _selectedGearData);
    } else if (const Ref<GearData> selected = SelectedGearData(); selected && PowerScoreConfig::Get().enabled) {
        // The view was disposed when the screen was last hidden: without this it would stay empty until the player
        // picks another card.
        _gearPowerScoreView->Show(selected);
    }
}

void GearStoreEquipScreen::OnWillDismiss() {
    _snapScrollView->GetSceneObject().SetActive(false);
    WindowView::OnWillDismiss();
}

// Once the wait is dropped, a special gear answer that arrives while the screen is hidden does not
// rebuild the list.
void GearStoreEquipScreen::OnDisable() {
    StopWaitingForSpecialGears();
    _gearPowerScoreView->Dispose();
    WindowView::OnDisable();
}

void GearStoreEquipScreen::OnWeaponPowerScoreClicked() {
    if (onPowerScorePressed) onPowerScorePressed();
}

// Follows the card chosen now, by press, snap or build, and is null when there is none. It differs
// from _selectedGearData, which keeps the item the last InitUi was asked to select.
Ref<GearData> GearStoreEquipScreen::SelectedGearData() const {
    return _selectedGearItemUi ? _selectedGearItemUi->Data() : nullptr;
}

// Returns the cards switched on in the grid, in child order, which InitUi has sorted by name.
// Children without a GearItemUi are passed over.
std::vector<Ref<GearItemUi>> GearStoreEquipScreen::Cards() const {
    std::vector<Ref<GearItemUi>> cards;
    for (int i = 0; i < _gearItemGrid->ChildCount(); ++i) {
        if (const Ref<GearItemUi> card = _gearItemGrid->GetChild(i).GetComponent<GearItemUi>()) {
            if (card->GetSceneObject().ActiveSelf()) cards.push_back(card);
        }
    }
    return cards;
}

// Looks the gear up with find, because the map's index operator would add an empty entry for a
// missing item, and the loops over _gearItemRef use each card without a check.
Ref<GearItemUi> GearStoreEquipScreen::CardOf(const GearData* gear) const {
    const auto found = _gearItemRef.find(gear);
    return found == _gearItemRef.end() ? nullptr : found->second;
}

// Rebuilds the list for a slot: it removes what may not be listed, makes or redraws the rest,
// shows the cards that fit, then chooses one and snaps to it. It can be called at any time and
// repeatedly. Cards made for other slots stay in the map, switched off, and are used again when
// their slot returns.
void GearStoreEquipScreen::InitUi(GearSlot gearSlot, const Ref<GearData>& recommendedGearData,
                                  const Ref<GearData>& selectGearData) {
    // The request is stored before the test for an inactive screen, because OnLateEnable starts
    // the postponed build from these fields.
    _gearSlotShown = gearSlot;
    RecommendedGearData = recommendedGearData;
    _selectedGearData = selectGearData;
    // Asked for before the window is on the screen, the list is built when the window is shown: the engine starts no
    // routine on an inactive object, so a build now would lose its delayed snap (and the tutorial step it moves).
    if (!GetSceneObject().ActiveInHierarchy()) {
        _buildPending = true;
        return;
    }
    _buildPending = false;
    const std::vector<Ref<GearData>> hidden = SpecialGearsManager::SpecialGearsCache().GetHiddenSpecialGears();
    // Once an item's availability has changed, every build makes all the cards anew.
    if (_refreshItems) {
        for (const auto& [gear, card] : _gearItemRef) {
            if (card) DestroyImmediate(card->GetSceneObject());
        }
        // The map, the order list and the selected card all point at the objects just destroyed,
        // so all three are emptied before CardOf is asked again.
        _gearItemRef.clear();
        _gearItemOrder.clear();
        _selectedGearItemUi = {};
    }
    GearManager& gears = App::GearManager();
    std::vector<Ref<GearData>> candidates;
    for (const Ref<GearData>& gear : gears.AllGearList()) {
        if (gear->Slot() == gearSlot && !gear->HideInStore()) candidates.push_back(gear);
    }
    // Orders by base rating, then tier, then name. Base 10 tier 2, base 10 tier 1 and base 5 tier
    // 3 come out as base 5, then base 10 tier 1, then base 10 tier 2. Items equal in all three
    // keep their order in the gear list.
    std::ranges::stable_sort(candidates, [](const Ref<GearData>& a, const Ref<GearData>& b) {
        if (a->BaseRating() != b->BaseRating()) return a->BaseRating() < b->BaseRating();
        if (a->Tier() != b->Tier()) return a->Tier() < b->Tier();
        return a->Name() < b->Name();
    });
    const bool subscriptionEnabled = App::MultiplayerSubscriptionInteractor().IsEnabled();
    int index = 0;
    for (const Ref<GearData>& gear : candidates) {
        // Items left out by a rule are skipped before the index grows, so the names of the listed
        // cards stay numbered without gaps.
        if (std::ranges::any_of(_ignoreList, [&](const GearUiIgnore& rule) { return rule.CheckIgnore(*gear); }))
            continue;
        const bool isHidden = std::ranges::find(hidden, gear) != hidden.end();
        // A hidden special item goes only while the player does not own it; an owned one stays in
        // the list. The card is destroyed and its entry removed from both containers, and the
        // erase calls do nothing if it never had one.
        if (isHidden && !gear->IsOwned()) {
            if (const Ref<GearItemUi> card = CardOf(gear.Get())) DestroyImmediate(card->GetSceneObject());
            _gearItemRef.erase(gear.Get());
            std::erase(_gearItemOrder, gear.Get());
            continue;
        }
        Ref<GearItemUi> card = CardOf(gear.Get());
        if (card) {
            // Redrawn with this build's recommendation, which may differ from the one the card was made with: its
            // tag follows the item recommended now.
            card->InitUi(gear, RecommendedGearData);
        } else {
            // Applies only when a card would have to be made. An owned premium item still gets one
            // when subscriptions are switched off.
            if (gear->IsPremium() && !gear->IsOwned() && !subscriptionEnabled) continue;
            card = InitGearItem(gear);
        }
        // Reused cards are renamed too, since an item added or removed since the last build shifts
        // the indexes that the sort relies on.
        card->GetSceneObject().SetName(GearItemUIName(*gear, index));
        ++index;
    }
    for (const auto& [gear, card] : _gearItemRef) {
        // True when the item lists an object group for the player's current ethnicity.
        const bool variant =
            std::ranges::find(gear->EthnicityObjectGroups(), gears.CurrentEthnicity(),
                              &GearData::EthnicityObjectGroup::ethnicity) != gear->EthnicityObjectGroups().end();
        // Cards of other slots are switched off here. Within the slot, an item tied to an
        // ethnicity is shown only if it has a group for the current one, except in the Face slot,
        // where all are shown.
        const bool shown = gear->Slot() == gearSlot &&
                           (gear->Ethnicity() == GearEthnicity::None || gear->Slot() == GearSlot::Face || variant);
        card->GetSceneObject().SetActive(shown);
    }
    core::SceneObjectExtensions::SortChildrenByName(_gearItemGrid->GetSceneObject());

    // The item asked for comes first, and the fallback is used when none was given or it has no
    // card. The fallback looks for active cards, so it must run after the loop that switches them
    // on and off.
    Ref<GearItemUi> selected = selectGearData ? CardOf(selectGearData.Get()) : nullptr;
    if (!selected) selected = GetSelectedGearItemUi(gearSlot);
    ChangeSelectedUi(selected);
    // A build that follows another within three frames snaps to its own card, not to the one before.
    _snapRoutine.Stop();
    _snapRoutine = StartRoutine(DelayedSnap(selected));
    // ChangeSelectedUi leaves the controls alone for a worn face; this sets them for that case as
    // well.
    if (selected) UpdateContextButtons(*selected->Data());
    // UpdateContextButtons may just have moved the step on to gearBuyHint. It is put back here so
    // that the picker hint holds until DelayedSnap moves it on, three frames later.
    if (gears.CurrentTutorialStep() == Steps::gearTypeSelect || gears.CurrentTutorialStep() == Steps::gearBuyHint)
        gears.SetCurrentTutorialStep(Steps::gearTypeInternalHint);
    // The list is built at once with what is known, and built again when the special gear data
    // arrives, so the player does not wait on an empty grid.
    if (!_specialGearsConfigFetcher->IsDataFetched()) SetupHiddenSpecialGears(gearSlot, selectGearData);
}

// Premium is tested before special, so an item that is both gets the subscription card.
Ref<GearItemUi> GearStoreEquipScreen::InitGearItem(const Ref<GearData>& gearData) {
    const core::WeakReferenceObject& chosen = gearData->IsPremium()   ? _weakReferenceSubscriptionGearItemTemplate
                                              : gearData->IsSpecial() ? _weakReferenceSpecialGearItemTemplate
                                                                      : _weakReferenceGearItemTemplate;
    const Ref<GearItemUi> card = Instantiate(chosen.GetAssetReference<SceneObject>())->GetComponent<GearItemUi>();
    card->InitUi(gearData, RecommendedGearData);
    // This test must come before the map entry is written: after it the gear would be found and
    // never added to the order list. A card made again for known gear keeps its old place.
    if (!_gearItemRef.contains(gearData.Get())) _gearItemOrder.push_back(gearData.Get());
    _gearItemRef[gearData.Get()] = card;
    card->GetTransform().SetParent(*_gearItemGrid, false);
    core::KarvexUtils::ResetLocal(card->GetTransform());
    card->SetMaxGearRating(gearData->MaxRating());
    card->PressedGearItemUi.UnsubscribeAll(this);
    card->PressedGearItemUi.Subscribe(this, &GearStoreEquipScreen::ChangeSelectedAndSnap);
    return card;
}

// Tries the recommended item if it belongs to this slot, then the worn one, then the active card
// of the lowest tier. Returns null when none of these has a card.
Ref<GearItemUi> GearStoreEquipScreen::GetSelectedGearItemUi(GearSlot gearSlot) const {
    if (RecommendedGearData && RecommendedGearData->Slot() == gearSlot) {
        if (const Ref<GearItemUi> card = CardOf(RecommendedGearData.Get())) return card;
    }
    if (const Ref<GearData> worn = App::GearManager().EquippedGear().ValueOr(gearSlot)) {
        if (const Ref<GearItemUi> card = CardOf(worn.Get())) return card;
    }
    std::vector<Ref<GearItemUi>> cards;
    // Goes through the order list because a map keyed by address says nothing of when a card was
    // made. The stable sort below then lets the card made first win among equal tiers.
    for (const GearData* gear : _gearItemOrder) {
        if (const Ref<GearItemUi> card = CardOf(gear)) cards.push_back(card);
    }
    std::ranges::stable_sort(cards, {}, [](const Ref<GearItemUi>& card) { return card->Data()->Tier(); });
    for (const Ref<GearItemUi>& card : cards) {
        // Skips cards kept from other slots and those InitUi has switched off.
        if (card->GetSceneObject().ActiveInHierarchy()) return card;
    }
    return nullptr;
}

// Makes a card the chosen one and redraws everything that depends on the choice. Given null, it
// records that nothing is chosen and leaves the controls as they are, so handlers that act on the
// choice must check for it.
void GearStoreEquipScreen::ChangeSelectedUi(const Ref<GearItemUi>& itemUi) {
    _selectedGearItemUi = itemUi;
    if (!itemUi) return;
    // Raised after the field is set, so a listener that asks for the selected gear gets the new
    // one, though the cards are not yet redrawn.
    SelectedGearItemUiChanged(*itemUi);
    const GearData& gear = *itemUi->Data();
    _gearInfo->UpdateGearInfo(gear);
    // All cards are redrawn, since the one chosen before must lose its colour. The mark is set
    // before UpdateUi, which reads it.
    for (const auto& [data, card] : _gearItemRef) {
        card->SetIsSelected(card == itemUi);
        card->UpdateUi(data->Slot(), card->Data());
    }
    if (gear.Slot() == GearSlot::Face && App::GearManager().IsEquipped(gear)) {
        // A face is worn until another is chosen: there is nothing to do with it.
        SlideButtons(false);
    } else {
        UpdateContextButtons(gear);
        SlideButtons(true);
    }
    UpdateTutorialSteps();
    if (PowerScoreConfig::Get().enabled) _gearPowerScoreView->Show(itemUi->Data());
}

void GearStoreEquipScreen::ChangeSelectedAndSnap(GearItemUi& itemUi) {
    // A press counts as picking an item, so the tutorial moves on to buying. If
    // UpdateContextButtons then finds nothing to buy or upgrade, it takes the step back.
    MoveTutorial(Steps::gearTypeInternalHint, Steps::gearBuyHint);
    _snapScrollView->Snap(itemUi.GetTransform());
    ChangeSelectedUi(Ref<GearItemUi>(&itemUi));
}

// Redraws for the present choice without raising SelectedGearItemUiChanged, as the choice itself
// has not changed. Event handlers use it after a purchase, an equip or a subscription change.
void GearStoreEquipScreen::UpdateUi() {
    if (!_selectedGearItemUi) return;
    // Holds its own reference, so the redraw keeps to one card even if the choice changes during
    // it.
    const Ref<GearItemUi> selected = _selectedGearItemUi;
    const GearData& gear = *selected->Data();
    _gearInfo->UpdateGearInfo(gear);
    for (const auto& [data, card] : _gearItemRef) {
        card->SetIsSelected(card == selected);
        card->UpdateUi(data->Slot(), card->Data());
    }
    if (gear.Slot() == GearSlot::Face && App::GearManager().IsEquipped(gear)) {
        // A face is worn until another is chosen: there is nothing to do with it.
        SlideButtons(false);
    } else {
        UpdateContextButtons(gear);
        SlideButtons(true);
    }
    // Reached for a worn face as well, which the branch above leaves out.
    UpdateContextButtons(gear);
    UpdateTutorialSteps();
    if (PowerScoreConfig::Get().enabled) _gearPowerScoreView->Show(selected->Data());
}

// Decides what the player may do with the item. All conditions are worked out first and each
// control is then switched from them, so a new rule belongs in the conditions and not at a single
// control.
void GearStoreEquipScreen::UpdateContextButtons(const GearData& selected) {
    GearManager& gears = App::GearManager();
    const GearUpgrade& upgrade = selected.Upgrade();
    const bool equipped = gears.IsEquipped(selected);
    const bool canBuyOrUpgrade = upgrade.CanBuyApply(1);
    const bool owned = selected.Amount() != 0;
    const pvp::Patent patent = App::User().Patent();
    const pvp::Patent buyPatent = selected.PatentRequired();
    const pvp::Patent upgradePatent = upgrade.PatentRequired();
    // Gear with no base rating never counts as maxed out, so it does not show that notice.
    const bool maxed = upgrade.IsMaxUpgraded() && selected.BaseRating() > 0;
    const bool needsSubscription =
        !App::MultiplayerSubscriptionInteractor().IsSubscriber() && selected.IsPremium() && !owned;
    const bool special = selected.IsSpecial();
    // The buying patent matters only until the item is owned, the upgrade patent in both cases.
    // With patent 5, an owned item whose upgrade needs 6 is locked, while its buying patent of 7
    // would not lock it by itself.
    const bool locked = (patent < buyPatent && !owned) || patent < upgradePatent;

    // An owned item that is not worn offers equipping alone: this flag also hides the patent
    // notice and the buy panel, so upgrades are offered only on worn items.
    const bool showEquip = owned && !equipped;
    _equipButton->GetSceneObject().SetActive(showEquip);
    _patentRequiredRoot->SetActive(locked && !needsSubscription && !showEquip);
    // Works in both directions, so the buying hint appears when something can be bought and
    // withdraws when the player moves to an item where nothing can.
    if (canBuyOrUpgrade) {
        MoveTutorial(Steps::gearTypeInternalHint, Steps::gearBuyHint);
    } else {
        MoveTutorial(Steps::gearBuyHint, Steps::gearTypeInternalHint);
    }
    const bool showMaxed = maxed && equipped;
    _maxedOut->SetActive(showMaxed);
    // A special item the player does not own is never sold here; its extra information is shown
    // instead. Once it is owned and worn, its upgrades can be bought like any other.
    const bool showBuyPanel = patent >= upgradePatent && canBuyOrUpgrade && !showEquip && !needsSubscription &&
                              !showMaxed && (owned || !special);
    _buyPanel->GetSceneObject().SetActive(showBuyPanel);
    // The panel is shown for an item not worn only if it is not owned either, as an owned one
    // would show the equip button. This title therefore stands for a first purchase and the next
    // one for upgrades.
    _buyitnowTitleParent->SetActive(!equipped && showBuyPanel && !needsSubscription && !locked);
    _upgradeTitleParent->SetActive(equipped && showBuyPanel && !needsSubscription);
    _subscriptionButton->SetActive(needsSubscription);
    _gearSubscriptionDescription->SetActive(needsSubscription);
    _additionalSpecialGearInfo->SetActive(!needsSubscription && !owned && special);
    // An unmet buying patent is shown ahead of the upgrade's. For a player at 3, an item bought at
    // 5 and upgraded at 7 shows 5; once the player reaches 5, it shows 7.
    if (locked)
        _patentRequiredTexture->SetTexture(
            menus::PatentUtil::GetPatentTexture(patent < buyPatent ? buyPatent : upgradePatent));
    _equipButtonLabel->SetText(ToUpper(Localization::Get(equipped ? _unequipGearKey : _equipGearKey)));
    // The gear is taken by the const reference of its card; the panel sells the item itself.
    GearData& gear = const_cast<GearData&>(selected);
    // A worn item puts its next upgrade on sale, and any other item puts itself on sale. At level
    // 4 the label names level 5.
    if (equipped) {
        _labelUpgradeInfo->SetText(ToUpper(Localization::Format(_upgradeLevelKey, upgrade.CurrentLevel() + 1)));
        _buyPanel->Set(Ref<store::IBuyable>(&gear.Upgrade()), 1, store::BuyPanel::Options::All, Alignment{}, 0, false);
    } else {
        // Below the buying patent the panel is filled with no payment options.
        const auto options = patent >= buyPatent ? store::BuyPanel::Options::Hard | store::BuyPanel::Options::Pvp |
                                                       store::BuyPanel::Options::Generic
                                                 : store::BuyPanel::Options::None;
        _buyPanel->Set(Ref<store::IBuyable>(&gear), 1, options, Alignment{}, 0, false);
    }
    OnGearSet(gear);
}

// The same button equips or takes off, depending on what the gear manager says at the press, not
// on the label.
void GearStoreEquipScreen::OnPressedEquipGearButton() {
    const Ref<GearData> selected = SelectedGearData();
    // A build that finds nothing to list leaves no card chosen, while the controls stay as the last choice set them.
    if (!selected) return;
    GearManager& gears = App::GearManager();
    if (gears.IsEquipped(*selected)) {
        gears.UnequipGear(*selected);
    } else {
        gears.EquipGear(selected);
    }
    // Redraws the card and the controls directly, without relying on EquippedGearChanged to have
    // been raised.
    _selectedGearItemUi->UpdateUi(selected->Slot(), selected);
    UpdateContextButtons(*selected);
}

// Switches every highlight off before lighting those of the current step, so the two sets are
// never lit together. At afterGearBuypopUp each call opens the dialog, so it should run once per
// change.
void GearStoreEquipScreen::UpdateTutorialSteps() {
    if (_tutorialPickerHighlight.empty()) Log::Error("missing tutorial info");
    if (_tutorialBuyingHighlight.empty()) Log::Error("missing tutorial info");
    for (const Ref<SceneObject>& highlight : _tutorialPickerHighlight) highlight->SetActive(false);
    for (const Ref<SceneObject>& highlight : _tutorialBuyingHighlight) highlight->SetActive(false);
    const Steps step = App::GearManager().CurrentTutorialStep();
    if (step == Steps::gearTypeInternalHint) {
        for (const Ref<SceneObject>& highlight : _tutorialPickerHighlight) highlight->SetActive(true);
    } else if (step == Steps::gearBuyHint) {
        const Ref<GearData> selected = SelectedGearData();
        // No buying highlight for special items, as the buy panel stays hidden for those not yet
        // owned.
        if (selected && !selected->IsSpecial()) {
            for (const Ref<SceneObject>& highlight : _tutorialBuyingHighlight) highlight->SetActive(true);
        }
    } else if (step == Steps::afterGearBuypopUp) {
        if (const Ref<menus::TutorialPopups> tutorials = menus::TutorialPopups::Instance())
            tutorials->ShowGearsOnBuyTutorial();
    }
}

// The card is taken by value because the routine goes on after its caller has returned, when a
// reference could point at nothing. The card may be null if the slot had nothing to select; the
// tutorial step still moves on.
Routine GearStoreEquipScreen::DelayedSnap(Ref<GearItemUi> itemUi) {
    co_await Frames(3);
    MoveTutorial(Steps::gearTypeInternalHint, Steps::gearBuyHint);
    if (itemUi) _snapScrollView->Snap(itemUi->GetTransform());
}

void GearStoreEquipScreen::SetupHiddenSpecialGears(GearSlot gearSlot, Ref<GearData> selectGearData) {
    // The slot and the item to select are fixed at this call, but the recommendation is read when
    // the answer comes. A later call replaces the function, so the latest request is the one
    // rebuilt.
    _onSpecialGearsReady = [this, gearSlot, selectGearData] { InitUi(gearSlot, RecommendedGearData, selectGearData); };
    SpecialGearsConfigFetcher& fetcher = *_specialGearsConfigFetcher;
    if (fetcher.IsDataFetched()) {
        _onSpecialGearsReady();
        return;
    }
    // A build repeated before the answer comes must not wait twice, or one answer would rebuild the list twice.
    StopWaitingForSpecialGears();
    fetcher.FetchSucceeded.Subscribe(this, [this] {
        if (_onSpecialGearsReady) _onSpecialGearsReady();
    });
    // On failure the list stays as it was built, and the next InitUi tries again.
    fetcher.FetchFailed.Subscribe(this, [this] { StopWaitingForSpecialGears(); });
    // The fetch starts after both subscriptions, so an answer given during the call itself is not
    // missed.
    fetcher.Fetch();
}

void GearStoreEquipScreen::StopWaitingForSpecialGears() {
    // The screen is disabled as the application goes too, when the fetcher has gone before it.
    if (!_specialGearsConfigFetcher) return;
    _specialGearsConfigFetcher->FetchSucceeded.UnsubscribeAll(this);
    _specialGearsConfigFetcher->FetchFailed.UnsubscribeAll(this);
}

// Looks for a finished order on the selected item's upgrade, not on the item itself, and hands it
// over here. The delivery comes before the redraw, which would otherwise show the state before it.
void GearStoreEquipScreen::OnBuyPanelUpdated() {
    const Ref<GearData> selected = SelectedGearData();
    if (!selected) return;
    store::Store& storeService = App::Store();
    const auto order = storeService.GetPendingOrderForItem(&selected->Upgrade());
    if (order && order->IsReady()) {
        storeService.DeliverOrder(order);
        ClearHubThanks();
        UpdateUi();
    }
}

void GearStoreEquipScreen::ClearHubThanks() {
    // The player has seen the delivery here: the hub does not thank for it again.
    if (const Ref<menus::Hub> hub = FindObjectOfType<menus::Hub>(true)) hub->SetShouldShowThanks(false);
}

void GearStoreEquipScreen::OnSnapStarted(Transform& snapItem) {
    const Ref<GearItemUi> card = snapItem.GetComponent<GearItemUi>();
    // The item the list starts to snap to becomes the choice, so swiping selects as pressing does.
    // A child that is not a card is ignored and does not clear the choice.
    if (card) ChangeSelectedUi(card);
}

void GearStoreEquipScreen::OnOwnedGearChanged(GearData&) {
    // Must come before the redraw. UpdateContextButtons could otherwise take the step from
    // gearBuyHint back to gearTypeInternalHint, and the after-purchase dialog would never open.
    MoveTutorial(Steps::gearBuyHint, Steps::afterGearBuypopUp);
    // The refresh ends with the tutorial highlights; a second pass after it would open the on-buy dialog twice.
    UpdateUi();
}

void GearStoreEquipScreen::OnEquippedGearChanged(GearSlot, Ref<GearData>) {
    // UpdateUi returns at once when no card is chosen, so the cards are redrawn here first to keep
    // their equipped tags right in that case too.
    for (const auto& [gear, card] : _gearItemRef) card->UpdateUi(gear->Slot(), card->Data());
    UpdateUi();
}

void GearStoreEquipScreen::OnMultiplayerSubscriptionChanged() {
    // Redraws existing cards and controls only; which premium items get a card is decided in
    // InitUi.
    UpdateUi();
}

void GearStoreEquipScreen::OnOrderUpdated(store::Order& order, bool isReady) {
    const Ref<GearData> selected = SelectedGearData();
    // Compares the order's item with the upgrade object itself, so an order for another item, or
    // one not ready, causes no redraw.
    if (!selected || !isReady || order.Item().Get() != &selected->Upgrade()) return;
    App::GearManager().TriggerGearRatingChanged();
    UpdateUi();
    ClearHubThanks();
}

void GearStoreEquipScreen::OnGearAvailabilityChanged() {
    // Set before the early return, so a change that comes while the screen is hidden still makes
    // the next build start afresh.
    _refreshItems = true;
    // Joins a burst of changes into one rebuild: if three items change in the same frame, the
    // first starts the routine and the other two find it running.
    if (_refreshGearsCoroutine.IsRunning() || !GetSceneObject().ActiveInHierarchy()) return;
    _refreshGearsCoroutine = StartRoutine(RefreshGears());
}

Routine GearStoreEquipScreen::RefreshGears() {
    // The wait lets the other changes of this frame arrive, so the build sees them all.
    co_await NextFrame();
    InitUi(_gearSlotShown, RecommendedGearData, _selectedGearData);
    // The handle is cleared after the build, so that the next change can start a new refresh.
    _refreshGearsCoroutine = {};
}

}  // namespace karvex::gear

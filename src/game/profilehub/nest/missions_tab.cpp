/*
 * Builds the missions tab of the Nest: a card per campaign region that opens to show mission
 * progress and the player's strongest weapon of that tier. A press on an unlocked card goes to the
 * tab, which toggles that card and closes others that are open; a locked card plays its lock
 * animation instead. The card fills its details and hands over to an expander, which runs the
 * opening or closing animation and keeps the status. When an animation ends, the expander calls
 * back to the card, the card raises its event, and the tab lays out the table again. That status
 * also decides which presses are accepted.
 */
#include "game/profilehub/nest/missions_tab.h"

#include <algorithm>

#include "base/format.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/tween_groups.h"
#include "framework/ui/motion/tweeners.h"
#include "framework/ui/text/label_helpers.h"
#include "game/app/app.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/views/downloadable_textures.h"
#include "game/campaign/map/region_image_locked_downloader.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/profilehub/nest/weapons_tab.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::profilehub {

using localization::Localization;

KARVEX_COMPONENT(RegionBasicView);
KARVEX_COMPONENT(RegionDetailsView);
KARVEX_COMPONENT(RegionDetailsExpander);
KARVEX_COMPONENT(RegionView);
KARVEX_COMPONENT(DezivesNestMissionsTabView);

// Both ends of a weapon's tier range count: one with lowest tier 2 and highest tier 4 is returned
// for tiers 2, 3 and 4. This differs from the weapon sorter, which files a weapon under its lowest
// tier alone.
std::vector<Ref<weapons::WeaponData>> UserWeaponRepositoryImpl::GetOwnedWeaponsByTier(int tier) const {
    std::vector<Ref<weapons::WeaponData>> owned;
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        if (weapon && weapon->Owned() && weapon->MinTier() <= tier && tier <= weapon->MaxTier())
            owned.push_back(weapon);
    }
    return owned;
}

// Compares damage with upgrades applied. The comparison is strict, so on a tie the earlier weapon
// in the list wins. The result is empty when there is no weapon to choose from, and callers must
// test for that.
Ref<weapons::WeaponData> WeaponDamageVerifier::FilterGreatestDamage() const {
    Ref<weapons::WeaponData> strongest;
    for (const Ref<weapons::WeaponData>& weapon : _weapons) {
        // An empty entry (a weapon no longer shipped) is passed over, never taken as the strongest.
        if (!weapon) continue;
        if (!strongest || weapon->UpgradedParams().Damage() > strongest->UpgradedParams().Damage()) strongest = weapon;
    }
    return strongest;
}

void RegionBasicView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("regionInfo", _regionInfo);
    fields.Required("turnOnWhenCompleted", _turnOnWhenCompleted);
    fields.Required("turnOnIfInProgress", _turnOnIfInProgress);
    fields.Required("regionLockedOverlay", _regionLockedOverlay);
    fields.Required("regionCompletionLabel", _regionCompletionLabel);
    fields.Required("regionCompletionProgressBar", _regionCompletionProgressBar);
}

void RegionBasicView::OnCreate() {
    // SetBasicInfo uses this key as the format for the completion text, so it has to be read
    // before the first region is set.
    _regionCompletionKey = _regionCompletionLabel->Key();
}

// Completion is a fraction where 1 means done. An unlocked region at 0.4 shows the progress
// object, a locked one at 0.4 shows only the overlay, and at 1 or more the completed object
// replaces the progress one.
void RegionBasicView::SetBasicInfo(const campaign::RegionData& data, float regionCompletionRate) {
    _regionInfo->SetTitle(Localization::Format("StartupBannerRegionNumberFormat", data.Tier()), true);
    _regionInfo->SetInfo(data.Title());
    const bool unlocked = data.IsUnlocked();
    _regionLockedOverlay->SetActive(!unlocked);
    _turnOnWhenCompleted->SetActive(regionCompletionRate >= 1);
    _turnOnIfInProgress->SetActive(regionCompletionRate < 1 && unlocked);
    _regionCompletionLabel->SetText(Localization::Format(_regionCompletionKey, regionCompletionRate));
    _regionCompletionProgressBar->SetFillAmount(regionCompletionRate);
}

void RegionDetailsView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("primaryMissionsProgressFiller", _primaryMissionsProgressFiller);
    fields.Required("specOpsProgressFiller", _specOpsProgressFiller);
    fields.Required("primaryMissionsProgressLabel", _primaryMissionsProgressLabel);
    fields.Required("specOpsMissionsProgressLabel", _specOpsMissionsProgressLabel);
    fields.Required("weaponInfo", _weaponInfo);
    fields.Required("weaponUpgradeStatus", _weaponUpgradeStatus);
    fields.Required("downloadableWeaponTexture", _downloadableWeaponTexture);
    fields.Required("tierWeaponNotOwnedRoot", _tierWeaponNotOwnedRoot);
    fields.Required("tierWeaponOwnedRoot", _tierWeaponOwnedRoot);
    fields.Required("tierWeaponNotOwnedLabel", _tierWeaponNotOwnedLabel);
}

void RegionDetailsView::SetRegionProgressDetails(float primaryMissionsProgress, float specOpsProgress) {
    // Targets only: the panel's opening animation runs the bars and the numbers up to them.
    _primaryMissionsProgressFiller->SetTo(primaryMissionsProgress);
    _specOpsProgressFiller->SetTo(specOpsProgress);
    _primaryMissionsProgressLabel->SetTweenTarget(primaryMissionsProgress);
    _specOpsMissionsProgressLabel->SetTweenTarget(specOpsProgress);
}

// An empty weapon is a valid input and means that the player owns none for this tier. Exactly one
// of the two weapon roots is active afterwards, and the statistics are read only when there is a
// weapon.
void RegionDetailsView::SetDetails(int tier, float primaryMissionsProgress, float specOpsProgress,
                                   const Ref<weapons::WeaponData>& tierWeapon,
                                   const WeaponStatisticsCollector::WeaponStatistics& equippedWeaponStatistics) {
    _tierWeaponOwnedRoot->SetActive(static_cast<bool>(tierWeapon));
    _tierWeaponNotOwnedRoot->SetActive(!tierWeapon);
    SetRegionProgressDetails(primaryMissionsProgress, specOpsProgress);
    if (tierWeapon)
        SetDetailsForExistingTierWeapon(tierWeapon, equippedWeaponStatistics);
    else
        SetDetailsForNonExistingTierWeapon(tier);
}

// The text names the region's tier, since there is no weapon to take a tier from.
void RegionDetailsView::SetDetailsForNonExistingTierWeapon(int tier) {
    _tierWeaponNotOwnedLabel->SetText(Localization::Format(noWeaponsOfTierOwnedLocalization, tier));
}

void RegionDetailsView::SetDetailsForExistingTierWeapon(
    const Ref<weapons::WeaponData>& tierWeapon,
    const WeaponStatisticsCollector::WeaponStatistics& equippedWeaponStatistics) {
    _downloadableWeaponTexture->SetWeaponData(tierWeapon);
    // OnDisable switches this component off, so each fill has to switch it on again before asking
    // for the thumbnail.
    _downloadableWeaponTexture->SetEnabled(true);
    _downloadableWeaponTexture->UpdateWeaponThumbnail();
    // This is the weapon's own current tier, which need not equal the region's: a weapon spanning
    // tiers 2 to 4 can be chosen for any of them.
    _weaponInfo->SetTitle(Localization::Format(tierLocalization, tierWeapon->Tier()));
    _weaponInfo->SetInfo(tierWeapon->Title());
    // The coins' share may be not a number for a weapon without levels to buy. It is passed on
    // unchanged, because the status widget relies on it to hide itself.
    _weaponUpgradeStatus->SetUpgradeStatus(equippedWeaponStatistics.SoftCurrencyUpgradesCompleted,
                                           equippedWeaponStatistics.PvpUpgradesCompleted);
}

void RegionDetailsView::OnDisable() {
    _downloadableWeaponTexture->SetEnabled(false);
}

void RegionDetailsExpander::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("panel", _panel);
    fields.Required("introSequencer", _introSequencer);
    fields.Required("outroSequencer", _outroSequencer);
}

// Acts only from the two resting states. While an animation runs the request is dropped, not
// queued, so a caller must not count on the status having changed.
void RegionDetailsExpander::ToggleDetails() {
    if (_status == DetailsStatus::Collapsed) {
        Expand();
    } else if (_status == DetailsStatus::Expanded) {
        Collapse();
    }
}

namespace {

// The handler goes with the run it was registered for: a later run of the same animation, by anything else, does not
// end the expansion or the collapse again.
void OnNextFinish(ui::TweenSequencer& sequencer, const Tracked& owner, std::function<void()> handler) {
    // Drops a handler left from a run that never finished, so at most one handler per owner waits
    // on this sequencer.
    sequencer.Finished.UnsubscribeAll(&owner);
    // The sequencer and the owner are captured by reference, so both must still exist whenever the
    // handler runs.
    sequencer.Finished.Subscribe(&owner, [&sequencer, &owner, handler = std::move(handler)] {
        sequencer.Finished.UnsubscribeAll(&owner);
        handler();
    });
}

}  // namespace

void RegionDetailsExpander::Expand() {
    // The status changes before the animation starts, so further toggles are refused from this
    // moment on.
    _status = DetailsStatus::Expanding;
    _panel->SetActive(true);
    // The handler is registered before playback starts, so a run that ends at once is still
    // noticed.
    OnNextFinish(*_introSequencer, *this, [this] { OnDoneExpanding(); });
    _introSequencer->ResetToBeginning();
    _introSequencer->PlayForward();
}

// The panel stays active while the closing animation plays and is hidden only when it ends; hiding
// it here would leave nothing to animate.
void RegionDetailsExpander::Collapse() {
    _status = DetailsStatus::Collapsing;
    OnNextFinish(*_outroSequencer, *this, [this] { OnDoneCollapsing(); });
    _outroSequencer->PlayForward();
}

void RegionDetailsExpander::OnDoneExpanding() {
    // The status is settled before the callback runs, so a listener that asks for it sees the
    // final state and can toggle again.
    _status = DetailsStatus::Expanded;
    if (onDoneExpanding) onDoneExpanding();
}

void RegionDetailsExpander::OnDoneCollapsing() {
    // The panel is hidden before the callback, because that callback leads to a new table layout,
    // which should find the card at its closed size.
    _panel->SetActive(false);
    _status = DetailsStatus::Collapsed;
    if (onDoneCollapsing) onDoneCollapsing();
}

void RegionView::Describe(Fields& fields) {
    DezivesNestInteractiveView::Describe(fields);
    fields.Required("lockTween", _lockTween);
    fields.Required("homeBackgroundDownloader", _homeBackgroundDownloader);
    fields.Required("detailsExpander", _detailsExpander);
    fields.Required("basicInfo", _basicInfo);
    fields.Required("details", _details);
    fields.Required("gradientArea", _gradientArea);
    // This list is optional: left empty, it makes every card keep its gradient.
    fields("removeGradient", _removeGradient);
}

void RegionView::OnStart() {
    // The base wires the button and the marker; without this call the card would not react to
    // presses.
    DezivesNestInteractiveView::OnStart();
    _detailsExpander->onDoneExpanding = [this] { OnDetailsExpanded(); };
    _detailsExpander->onDoneCollapsing = [this] { OnDetaisCollapsed(); };
}

void RegionView::OnDetailsExpanded() {
    RegionDetailsExpanded(*this);
}

void RegionView::OnDetaisCollapsed() {
    RegionDetailsCollapsed(*this);
}

void RegionView::OnDestroy() {
    // Destroyed with its scene, the view may have lost its expander first.
    if (!_detailsExpander) return;
    // Both callbacks capture this view, so they are cleared to keep a late end of an animation
    // from calling into a destroyed card.
    _detailsExpander->onDoneExpanding = {};
    _detailsExpander->onDoneCollapsing = {};
}

// The home picture goes through the downloader only from the second tier on, and only for a region
// that has content. For other regions the card's background is left as the template has it.
bool RegionView::IsHomePictureBundled() const {
    return _regionData && _regionData->Tier() >= 2 && !_regionData->IsEmpty();
}

void RegionView::SetRegion(const Ref<campaign::RegionData>& data) {
    // The region is stored first, because the background setup on the next line reads it from the
    // member and not from the argument.
    _regionData = data;
    InitializeBackgroundDownloader();
    _basicInfo->SetBasicInfo(*data, data->RegionCompletionRate());
    // The gradient goes away only for a region that is both locked and in the list. Unlocking a
    // listed region brings it back the next time the region is set.
    _gradientArea->SetActive(data->IsUnlocked() || std::ranges::find(_removeGradient, data) == _removeGradient.end());
}

void RegionView::InitializeBackgroundDownloader() {
    if (!IsHomePictureBundled()) return;
    // The picture is handed over as a function, so nothing is loaded here. The function checks
    // that the view and its region exist each time it is called.
    _homeBackgroundDownloader->SetTexture(
        [self = Ref<RegionView>(this)] { return self ? self->GetRegionTexture() : Ref<Texture>(); },
        App::BundleDownloaderFactory().CreateRegionHomeBackgroundDownloader(*_regionData));
}

Ref<Texture> RegionView::GetRegionTexture() const {
    return _regionData ? _regionData->ForceLoadHomePicture() : Ref<Texture>();
}

// This one test decides whether details are filled, whether the tab reacts to a press and whether
// the lock animation plays, so those three cannot disagree about a card.
bool RegionView::CanToggleDetails() const {
    return _regionData && _regionData->IsUnlocked();
}

DetailsStatus RegionView::DetailsStatus() const {
    return _detailsExpander->Status();
}

// Reads ownership and upgrades anew on each call, so a card opened after a purchase shows the
// current weapon. Without a weapon the statistics are the default zeros, which only fill the
// argument.
void RegionView::UpdateRegionDetails() {
    if (!CanToggleDetails()) return;
    const int tier = _regionData->Tier();
    const Ref<weapons::WeaponData> tierWeapon =
        WeaponDamageVerifier(_userWeaponRepository->GetOwnedWeaponsByTier(tier)).FilterGreatestDamage();
    const auto statistics = tierWeapon
                                ? WeaponStatisticsCollector::CollectUpgradeStatisticsExcludingSilencer(*tierWeapon)
                                : WeaponStatisticsCollector::WeaponStatistics::Default();
    _details->SetDetails(tier, _regionData->PrimaryMissionsCompletionRate(), _regionData->SpecOpsCompletionRate(),
                         tierWeapon, statistics);
}

void RegionView::ToggleDetails() {
    if (_detailsExpander->Status() == profilehub::DetailsStatus::Collapsed) {
        // The details must be filled before the expansion starts, because its animation runs the
        // bars and numbers up to the targets set here. Closing needs no new data.
        UpdateRegionDetails();
        _detailsExpander->Expand();
    } else if (_detailsExpander->Status() == profilehub::DetailsStatus::Expanded) {
        _detailsExpander->Collapse();
    }
}

// The base calls this after the click callback on every press. For an unlocked card the callback
// has already done the work, so only a locked card goes on to the animation.
void RegionView::OnViewClicked() {
    if (CanToggleDetails()) return;
    // Rewinding first lets a repeated press play the animation again from its start.
    _lockTween->ResetToStart();
    _lockTween->PlayForward();
}

void DezivesNestMissionsTabView::Describe(Fields& fields) {
    DezivesNestTabView::Describe(fields);
    fields.Required("regionViewTemplate", _regionViewTemplate);
    fields.Required("regionsParent", _regionsParent);
    fields.Required("table", _table);
    fields.Method("Test", &DezivesNestMissionsTabView::Test);
}

// Sends every card through the normal click handler. As soon as one card begins to expand, the
// clicks that follow in the loop are refused while it is still expanding. The loop runs over a
// copy, so a change to the list would not disturb it.
void DezivesNestMissionsTabView::Test() {
    for (const Ref<RegionView>& view : std::vector(_regionViews)) {
        if (view) OnRegionViewClicked(view->GetSceneObject());
    }
}

void DezivesNestMissionsTabView::OnStart() {
    SpawnRegionViews();
}

void DezivesNestMissionsTabView::OnDestroy() {
    DestroyRegionViews();
}

void DezivesNestMissionsTabView::SpawnRegionViews() {
    for (const Ref<campaign::RegionData>& region : App::User().Regions()) {
        // A region the campaign no longer ships gets no card.
        if (!region) continue;
        const Ref<SceneObject> object = Instantiate(_regionViewTemplate, _regionsParent->GetTransform());
        // A template kept inactive where it is authored still gives shown cards.
        object->SetActive(true);
        const Ref<RegionView> view = object->GetComponent<RegionView>();
        // The region must be set before the callbacks, because the setup asks the card whether it
        // can toggle, and without a region the answer is no.
        view->SetRegion(region);
        SetupRegionCallbacks(*view);
        _regionViews.push_back(view);
    }
    // One layout after the loop covers all the new cards.
    RepositionTable();
}

void DezivesNestMissionsTabView::SetupRegionCallbacks(RegionView& view) {
    view.RegionDetailsCollapsed.Subscribe(this, &DezivesNestMissionsTabView::OnRegionDetailsCollapsed);
    view.RegionDetailsExpanded.Subscribe(this, &DezivesNestMissionsTabView::OnRegionDetailsExpanded);
    // A locked card keeps the empty action it was constructed with, so a press on it reaches only
    // its own OnViewClicked.
    if (view.CanToggleDetails()) view.SetClickCallback([this](SceneObject& clicked) { OnRegionViewClicked(clicked); });
}

// Takes a snapshot that does not follow later changes. A status that no card has is missing from
// the map, so asking whether the key exists tells whether some card is in that state.
std::map<DetailsStatus, std::vector<Ref<RegionView>>> DezivesNestMissionsTabView::GetViewsByStatusDictionary() const {
    std::map<DetailsStatus, std::vector<Ref<RegionView>>> byStatus;
    for (const Ref<RegionView>& view : _regionViews) {
        if (view) byStatus[view->DetailsStatus()].push_back(view);
    }
    return byStatus;
}

void DezivesNestMissionsTabView::OnRegionViewClicked(SceneObject& clicked) {
    const Ref<RegionView> view = clicked.GetComponent<RegionView>();
    // The snapshot is taken before the toggle, so it holds the cards that were open before this
    // press. With A open and B closed, a press on B starts expanding B and then finds A in the
    // snapshot and collapses it.
    const auto viewsByStatus = GetViewsByStatusDictionary();
    // A card that is still expanding blocks presses on all cards, since it is not yet in the
    // expanded group and would stay open beside the new one. A collapsing card blocks nothing but
    // its own toggle.
    if (!view->CanToggleDetails() || viewsByStatus.contains(DetailsStatus::Expanding)) return;
    view->ToggleDetails();
    CollapseAllViewsExceptClickedOne(viewsByStatus, *view);
}

void DezivesNestMissionsTabView::CollapseAllViewsExceptClickedOne(
    const std::map<DetailsStatus, std::vector<Ref<RegionView>>>& viewsByStatus, const RegionView& clickedView) {
    const auto expanded = viewsByStatus.find(DetailsStatus::Expanded);
    if (expanded == viewsByStatus.end()) return;
    for (const Ref<RegionView>& view : expanded->second) {
        // These cards were expanded in the snapshot, so toggling them means collapsing. The
        // clicked card is left out because it has had its toggle already.
        if (view && view.Get() != &clickedView) view->ToggleDetails();
    }
}

void DezivesNestMissionsTabView::OnRegionDetailsExpanded(RegionView& /*view*/) {
    RepositionTable();
}

void DezivesNestMissionsTabView::OnRegionDetailsCollapsed(RegionView& /*view*/) {
    RepositionTable();
}

// Called after spawning and after each finished animation. The layout waits briefly instead of
// running at once, and cards whose animations end close together each start a wait of their own.
void DezivesNestMissionsTabView::RepositionTable() {
    // The routine is the tab's own and stops with it, so the table under it is there when the wait ends.
    StartRoutine(core::KarvexUtils::WaitAndExecuteAction(0.05f, [table = _table] { table->Reposition(); }));
}

// Undoes SetupRegionCallbacks for the cards: the event subscriptions and the click callback all
// point back to this tab and must not outlive it.
void DezivesNestMissionsTabView::DestroyRegionViews() {
    for (const Ref<RegionView>& view : _regionViews) {
        if (!view) break;
        // Destruction waits for the end of the frame, so the card is still there to let go of below.
        Destroy(view->GetSceneObject());
        view->RegionDetailsCollapsed.UnsubscribeAll(this);
        view->RegionDetailsExpanded.UnsubscribeAll(this);
        // The same test as at setup, so only cards that can toggle have their callback replaced
        // with the empty one.
        if (view->CanToggleDetails()) view->RemoveCallback();
    }
    _regionViews.clear();
}

}  // namespace karvex::profilehub

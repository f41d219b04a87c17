/*
 * Works out from the league progress whether a hub feature is unlocked and how many points it
 * takes, and draws the hub's tab buttons and highlights. The checkers store no answer: each query
 * reads the progress again, and while there is none the answer is locked and 0 points. One checker
 * goes by the feature's own entry, the gear and pattern checkers by the first best-of-three. The
 * views know no unlocking rule and are handed the result.
 */
#include "game/pvp/hub/screens/feature_availability.h"

#include "base/guard.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "game/pvp/hub/data/hub_fetchers.h"

namespace karvex::pvp {

FeatureAvailabilityCheckerChecker::FeatureAvailabilityCheckerChecker(UnlockableFeature::FeatureType featureType,
                                                                     ILeagueProgressAsyncData& progress)
    : _featureType(featureType), _leagueProgressAsyncData(&progress) {
    _leagueProgressAsyncData->LeagueUnlockedFeatureUpdated.Subscribe(this, [this](const UnlockableFeature& feature) {
        // The signal reports whichever feature was updated, so others are filtered out before
        // AvailabilityChanged is raised.
        if (feature.Feature == _featureType) AvailabilityChanged();
    });
}

FeatureAvailabilityCheckerChecker::~FeatureAvailabilityCheckerChecker() {
    Dispose();
}

// Null when there is no progress or the feature is not listed; with duplicates the first entry
// wins. The pointer leads into the progress's own list, so use it at once and do not keep it.
const UnlockableFeature* FeatureAvailabilityCheckerChecker::Entry() const {
    if (!_leagueProgressAsyncData) return nullptr;
    const auto& progress = _leagueProgressAsyncData->LeagueProgress();
    if (!progress) return nullptr;
    for (const UnlockableFeature& feature : progress->FeatureUnlockedRewards) {
        if (feature.Feature == _featureType) return &feature;
    }
    return nullptr;
}

bool FeatureAvailabilityCheckerChecker::IsAvailable() const {
    const UnlockableFeature* entry = Entry();
    // The collected flag decides, not the points: an entry whose PointsToUnlock has been reached
    // but that is not collected still counts as locked.
    return entry && entry->HasCollected;
}

int FeatureAvailabilityCheckerChecker::GetNecessaryTrophies() const {
    const UnlockableFeature* entry = Entry();
    // 0 also stands for a missing entry, so read it together with IsAvailable, which is false in
    // that case.
    return entry ? entry->PointsToUnlock : 0;
}

void FeatureAvailabilityCheckerChecker::Dispose() {
    if (_leagueProgressAsyncData) _leagueProgressAsyncData->LeagueUnlockedFeatureUpdated.UnsubscribeAll(this);
    AvailabilityChanged.Clear();
}

bool GearsAvailabilityChecker::IsAvailable() const {
    const auto& progress = _leagueProgressAsyncData.LeagueProgress();
    return progress && progress->HasEverReachedFirstBo3();
}

int GearsAvailabilityChecker::GetNecessaryTrophies() const {
    const auto& progress = _leagueProgressAsyncData.LeagueProgress();
    const LeagueReward* bo3 = progress ? progress->GetFirstBestOf3() : nullptr;
    return bo3 ? bo3->PointsToUnlock : 0;
}

bool PatternAndDecalAvailabilityChecker::IsAvailable() const {
    const auto& progress = _leagueProgressAsyncData.LeagueProgress();
    return progress && progress->HasPastFirstMatchOfFirstBo3();
}

int PatternAndDecalAvailabilityChecker::GetNecessaryTrophies() const {
    const auto& progress = _leagueProgressAsyncData.LeagueProgress();
    // The same threshold as for gears, though IsAvailable asks a different question of the
    // progress; the number alone does not tell whether patterns are open.
    const LeagueReward* bo3 = progress ? progress->GetFirstBestOf3() : nullptr;
    return bo3 ? bo3->PointsToUnlock : 0;
}

void FeatureActivationChecker::TryTriggerActions() const {
    // Nothing is queued: a call made while the feature is inactive has no later effect.
    if (_isFeatureActive) Actions();
}

namespace hub {

KARVEX_COMPONENT(SelectableTabButtonView);

void SelectableTabButtonView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields("defaultButtonColor", _defaultButtonColor);
    fields("selectedButtonColor", _selectedButtonColor);
    fields("lockedButtonColor", _lockedButtonColor);
    fields.Required("button", _button);
    // From here on the parts are optional, and SetUp and UpdateSelectedState test those they use.
    fields("buttonBaseImage", _buttonBaseImage);
    fields("uiText", _uiText);
    fields("orangeLine", _orangeLine);
    fields("tooltipArrowReference", _tooltipArrowReference);
    fields("tooltipReference", _tooltipReference);
    fields("unlockedAt", _unlockedAt);
}

void SelectableTabButtonView::OnCreate() {
    ComponentView::OnCreate();
    _button->Clicked.Subscribe(this, &SelectableTabButtonView::OnClick);
}

void SelectableTabButtonView::SetUp(const SetupInfo& info) {
    if (_uiText) {
        _uiText->SetText(info.ButtonText);
        // The lock shows only in the text colour, white when unlocked. The button stays as
        // interactable as it was, so a locked tab can still raise its click.
        _uiText->SetColor(info.IsUnlocked ? Color(1, 1, 1, 1) : _lockedButtonColor);
    }
    UpdateSelectedState(info.IsSelected);
}

void SelectableTabButtonView::UpdateSelectedState(bool isSelected) {
    if (_buttonBaseImage) _buttonBaseImage->SetColor(isSelected ? _selectedButtonColor : _defaultButtonColor);
    if (_orangeLine) _orangeLine->SetActive(isSelected);
}

void SelectableTabButtonView::UpdateButtonInteraction(bool isEnabled) {
    _button->SetInteractable(isEnabled);
}

KARVEX_COMPONENT(ButtonHighlightView);

void ButtonHighlightView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("highlight", _highlight);
}

void ButtonHighlightView::Activate(bool enable) {
    _highlight->SetActive(enable);
}

}  // namespace hub

}  // namespace karvex::pvp

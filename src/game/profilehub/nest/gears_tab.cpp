#include "game/profilehub/nest/gears_tab.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/strings.h"
#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/controls/buttons.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/gear_upgrade.h"
#include "game/gear/geared_character_builder.h"
#include "game/gear/geared_character_views.h"
#include "game/gear/store/special_gears.h"
#include "game/gear/temporary_boost_data.h"
#include "game/menus/widgets/patent_util.h"
#include "game/profile/profile.h"
#include "game/profilehub/nest/groupings.h"
#include "game/profilehub/nest/nest_character.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::profilehub {

using localization::Localization;

KARVEX_COMPONENT(GearBoxView);
KARVEX_COMPONENT(DezivesNestGearsTabView);
KARVEX_COMPONENT(GearsOverlayView);
KARVEX_COMPONENT(AdjustColorToWidget);

namespace {

std::vector<Ref<gear::GearData>> HiddenSpecialGears() {
    return gear::SpecialGearsManager::SpecialGearsCache().GetHiddenSpecialGears();
}

/// Time left of a boost: zero seconds or more counts as still applied.
TimeSpan TimeLeft(const gear::TemporaryBoostData& boost) {
    return boost.ExpiresAt() - App::DateTime().UtcNow();
}

/// "+12%": what a multiplier above one adds, in whole percent.
std::string BonusPercent(float multiplier) {
    return Format(App::GetCurrentCulture(), "+{0:N0}%", (multiplier - 1) * 100);
}

}  // namespace

void GearBoxView::Describe(Fields& fields) {
    DezivesNestInteractiveView::Describe(fields);
    fields.Required("gearTexture", _gearTexture);
    fields("ratingLabel", _ratingLabel);
}

void GearBoxView::SetGearTexture(const Ref<Texture>& texture) {
    // An item without a picture of its own, such as a slot's default, or one whose content has not come yet.
    _gearTexture->SetSprite(texture ? Sprite(texture) : Sprite(DefaultThumbnail));
}

void GearBoxView::SetRating(int rating, int maxRating) {
    // Grouped by the language's rule, as every number the game shows.
    if (_ratingLabel) _ratingLabel->SetText(localization::Number(rating) + "/" + localization::Number(maxRating));
}

void DezivesNestGearsTabView::Describe(Fields& fields) {
    DezivesNestTabView::Describe(fields);
    fields.Required("skinBox", _skinBox);
    fields.Required("faceBox", _faceBox);
    fields.Required("vestBox", _vestBox);
    fields.Required("eyesBox", _eyesBox);
    fields.Required("headBox", _headBox);
    fields.Required("shirtBox", _shirtBox);
    fields.Required("handsBox", _handsBox);
    fields.Required("pantsBox", _pantsBox);
    fields.Required("shoesBox", _shoesBox);
    fields.Required("gearRatingLabelWhenHasUpgrade", _gearRatingLabelWhenHasUpgrade);
    fields.Required("gearRatingLabel", _gearRatingLabel);
    fields.Required("enableWhenHasUpgrade", _enableWhenHasUpgrade);
    fields.Required("enableWhenNotUpgraded", _enableWhenNotUpgraded);
    fields.Required("patternContainer", _patternContainer);
    fields.Required("patternNameLabel", _patternNameLabel);
    fields.Required("patternTimeLabel", _patternTimeLabel);
    fields.Required("enableWhenHasPattern", _enableWhenHasPattern);
    fields.Required("enableWhenNotWithPattern", _enableWhenNotWithPattern);
    fields.Required("decalContainer", _decalContainer);
    fields.Required("decalNameLabel", _decalNameLabel);
    fields.Required("decalTimeLabel", _decalTimeLabel);
    fields.Required("EnableWhenHasDecal", _enableWhenHasDecal);
    fields.Required("EnableWhenNotWithDecal", _enableWhenNotWithDecal);
    fields.Required("characterContainer", _characterContainer);
    // The controls that call these are set on the tab's objects: each box, the pattern area and the decal area.
    fields.Method("OnGearClicked", &DezivesNestGearsTabView::OnGearClicked);
    fields.Method("OnPatternCheckClicked", &DezivesNestGearsTabView::OnPatternCheckClicked);
    fields.Method("OnDecalCheckClicked", &DezivesNestGearsTabView::OnDecalCheckClicked);
    fields.Method("OnPatternClicked", &DezivesNestGearsTabView::OnPatternClicked);
    fields.Method("OnDecalClicked", &DezivesNestGearsTabView::OnDecalClicked);
}

void DezivesNestGearsTabView::OnEnable() {
    // Not while the game is being torn down: there are no bundles to follow then.
    if (!App::IsValid()) return;
    App::Bundles().BundleReady.Subscribe(this, &DezivesNestGearsTabView::OnBundleReady);
}

void DezivesNestGearsTabView::OnDisable() {
    // Nothing to leave as the application closes.
    if (!App::IsValid()) return;
    App::Bundles().BundleReady.UnsubscribeAll(this);
    OnFetchHiddenSpecialGearsFailed();
}

void DezivesNestGearsTabView::OnWillShow() {
    if (_gearLocator.empty()) {
        _gearLocator = {{gear::GearSlot::Face, _skinBox},      {gear::GearSlot::Jaw, _faceBox},
                        {gear::GearSlot::BodyArmor, _vestBox}, {gear::GearSlot::Eyes, _eyesBox},
                        {gear::GearSlot::HeadTop, _headBox},   {gear::GearSlot::Torso, _shirtBox},
                        {gear::GearSlot::Hands, _handsBox},    {gear::GearSlot::Legs, _pantsBox},
                        {gear::GearSlot::Shoes, _shoesBox}};
    }
    UpdateGearContainers();
    UpdateRating();
    UpdateCharacter();
    SetupHiddenSpecialGears();
}

void DezivesNestGearsTabView::SetupHiddenSpecialGears() {
    _specialGearsConfigFetcher = &gear::SpecialGearsManager::SpecialGearsConfigFetcher();
    gear::SpecialGearsConfigFetcher& fetcher = *_specialGearsConfigFetcher;
    if (fetcher.IsDataFetched()) {
        UpdateGearContainers();
        return;
    }
    // A show while an earlier fetch is still out subscribes afresh rather than twice.
    fetcher.FetchSucceeded.UnsubscribeAll(this);
    fetcher.FetchFailed.UnsubscribeAll(this);
    fetcher.FetchSucceeded.Subscribe(this, &DezivesNestGearsTabView::OnFetchHiddenSpecialGearsSucceeded);
    fetcher.FetchFailed.Subscribe(this, &DezivesNestGearsTabView::OnFetchHiddenSpecialGearsFailed);
    fetcher.Fetch();
}

void DezivesNestGearsTabView::OnFetchHiddenSpecialGearsSucceeded() {
    OnFetchHiddenSpecialGearsFailed();
    UpdateGearContainers();
}

// The boxes stay as they are.
void DezivesNestGearsTabView::OnFetchHiddenSpecialGearsFailed() {
    if (!_specialGearsConfigFetcher) return;
    _specialGearsConfigFetcher->FetchSucceeded.UnsubscribeAll(this);
    _specialGearsConfigFetcher->FetchFailed.UnsubscribeAll(this);
}

void DezivesNestGearsTabView::OnBundleReady(const std::string& bundleName) {
    if (bundleName.find(gear::GearManager::BundleName) != std::string::npos) UpdateGearContainers();
}

void DezivesNestGearsTabView::UpdateGearContainers() {
    const std::vector<Ref<gear::GearData>> hidden = HiddenSpecialGears();
    const auto totals = GetGearsBySlot::CountGearsBySlot(&hidden);
    const auto owned = GetGearsBySlot::CountOwnedGearsBySlot(&hidden);
    // The gear manager's equipped set holds only the items put on: a slot with nothing put on is absent from it.
    // Read as it stands, a player who has bought no gear would see nine boxes with no picture and no count, and
    // the Nest says nothing of what each slot holds; so each slot's default stands in for the item it lacks.
    gear::GearSet shown = App::GearManager().GetDefaultGearPerSlot();
    for (const auto& [slot, item] : App::GearManager().EquippedGear()) {
        if (item) shown.insert_or_assign(slot, item);
    }
    for (const auto& [slot, item] : shown) {
        const auto box = _gearLocator.find(slot);
        if (box == _gearLocator.end() || !box->second || !item) continue;
        box->second->SetGearTexture(item->StoreIcon());
        const auto ownedCount = owned.find(slot);
        const auto totalCount = totals.find(slot);
        box->second->SetRating(ownedCount == owned.end() ? 0 : ownedCount->second,
                               totalCount == totals.end() ? 0 : totalCount->second);
        // A callback that does nothing, so that the box shows it can be pressed; its own control opens the close-up.
        box->second->SetClickCallback([](SceneObject&) {});
        box->second->SetSlotNumber(slot);
    }
}

void DezivesNestGearsTabView::UpdateRating() {
    // Without the game's services there is no gear manager to read the rating from.
    if (!App::IsValid()) return;
    const gear::GearManager& gears = App::GearManager();
    const bool upgraded = static_cast<bool>(gears.CurrentAppliedDecal());
    // Grouped by the language's rule, as every number the game shows.
    (upgraded ? _gearRatingLabelWhenHasUpgrade : _gearRatingLabel)->SetText(localization::Number(gears.GearRating()));
    EnableUpgradedGear(upgraded);
}

void DezivesNestGearsTabView::UpdateCharacter() {
    CharacterSpawner->EnableCharacter(_characterContainer->GetTransform());
}

void DezivesNestGearsTabView::EnableUpgradedGear(bool enable) {
    _enableWhenHasUpgrade->SetActive(enable);
    _enableWhenNotUpgraded->SetActive(!enable);
}

void DezivesNestGearsTabView::EnablePattern(bool enable) {
    _enableWhenHasPattern->SetActive(enable);
    _enableWhenNotWithPattern->SetActive(!enable);
}

void DezivesNestGearsTabView::EnableDecal(bool enable) {
    _enableWhenHasDecal->SetActive(enable);
    _enableWhenNotWithDecal->SetActive(!enable);
}

void DezivesNestGearsTabView::OnUpdate() {
    // Without the game's services there is no gear manager to read.
    if (!App::IsValid()) return;
    const gear::GearManager& gears = App::GearManager();
    if (const Ref<gear::PatternData> pattern = gears.CurrentAppliedPattern()) {
        _patternContainer->SetTexture(pattern->GetTexture());
        _patternNameLabel->SetText(pattern->Title());
        const TimeSpan left = TimeLeft(*pattern);
        _patternTimeLabel->SetText(ui::WidgetUtils::FormatTimeSpan(left));
        EnablePattern(left.TotalSeconds() >= 0);
    } else {
        EnablePattern(false);
    }
    if (const Ref<gear::DecalData> decal = gears.CurrentAppliedDecal()) {
        _decalContainer->SetTexture(decal->GetTexture());
        _decalNameLabel->SetText(decal->Title());
        const TimeSpan left = TimeLeft(*decal);
        _decalTimeLabel->SetText(ui::WidgetUtils::FormatTimeSpan(left));
        EnableDecal(left.TotalSeconds() >= 0);
    } else {
        EnableDecal(false);
    }
    for (const auto& [slot, box] : _gearLocator) {
        if (!box) {
            if (const auto downloader = App::GearManager().Downloader()) downloader->Request();
            break;
        }
    }
}

void DezivesNestGearsTabView::OpenOverlay(std::function<void(GearsOverlayView&)> mode) {
    TriggerOverlayShow(DezivesNestOverlayViewTypes::Gears, [this, mode](DezivesNestOverlayView& overlay) {
        auto* gears = dynamic_cast<GearsOverlayView*>(&overlay);
        if (!gears) return;
        mode(*gears);
        // The tab may be gone (the Nest closed) by the time the overlay closes.
        gears->onOverlayClose.push_back([self = Ref<DezivesNestGearsTabView>(this)] {
            if (self) self->UpdateCharacter();
        });
    });
}

void DezivesNestGearsTabView::OnGearClicked(gear::GearSlot slot) {
    OpenOverlay([slot](GearsOverlayView& overlay) { overlay.SetSlotToShow(slot); });
}

void DezivesNestGearsTabView::OnPatternCheckClicked() {
    OpenOverlay([](GearsOverlayView& overlay) { overlay.ShowPattern(); });
}

void DezivesNestGearsTabView::OnDecalCheckClicked() {
    OpenOverlay([](GearsOverlayView& overlay) { overlay.ShowDecal(); });
}

void DezivesNestGearsTabView::OnPatternClicked() {
    if (Callbacks().OnPatternBuyClicked) Callbacks().OnPatternBuyClicked();
}

void DezivesNestGearsTabView::OnDecalClicked() {
    if (Callbacks().OnDecalBuyClicked) Callbacks().OnDecalBuyClicked();
}

void AdjustColorToWidget::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("elemWithColor", _elemWithColor);
    fields.Required("elemToForce", _elemToForce);
}

void AdjustColorToWidget::OnUpdate() {
    const Color from = _elemWithColor->GetColor();
    const Color to = _elemToForce->GetColor();
    const Color difference = from - to;
    const float distance = difference.r * difference.r + difference.g * difference.g + difference.b * difference.b +
                           difference.a * difference.a;
    if (distance >= 1e-10F) _elemToForce->SetColor(from);
}

// The overlay

void SlottedAnchor::Describe(Fields& fields) {
    fields("slot", slot);
    fields("anchor", anchor);
}

void GearsOverlayView::Describe(Fields& fields) {
    DezivesNestOverlayView::Describe(fields);
    fields.Required("characterContainer", _characterContainer);
    fields("positions", _positions);
    fields("patternPosition", _patternPosition);
    fields("decalPosition", _decalPosition);
    fields("moveSpeed", _moveSpeed);
    fields.Required("title", _title);
    fields.Required("description", _description);
    fields.Required("leftTextUpper", _leftTextUpper);
    fields.Required("leftTextLower", _leftTextLower);
    fields.Required("rightTextUpper", _rightTextUpper);
    fields.Required("rightTextLower", _rightTextLower);
    fields.Required("equipButton", _equipButton);
    fields.Required("upgradeButton", _upgradeButton);
    fields.Required("maxedOutButton", _maxedOutButton);
    fields.Required("equippedButton", _equippedButton);
    fields.Required("buyButton", _buyButton);
    fields.Required("needsPremiumButton", _needsPremiumButton);
    fields.Required("needsPatentButton", _needsPatentButton);
    fields.Required("patentContainer", _patentContainer);
    fields.Required("turnTableDispatcher", _turnTableDispatcher);
    fields("damageBonusKey", _damageBonusKey);
    fields("rateKeyBonusKey", _rateKeyBonusKey);
    fields("defensePointsKey", _defensePointsKey);
    fields("maxDefensePointsKey", _maxDefensePointsKey);
    fields("durationKey", _durationKey);
    // The controls that step through the list are set on the overlay's objects.
    fields.Method("ClickButtonNext", &GearsOverlayView::ClickButtonNext);
    fields.Method("ClickButtonPrevious", &GearsOverlayView::ClickButtonPrevious);
}

void GearsOverlayView::OnCreate() {
    for (const Ref<Button>& button : {_equipButton, _upgradeButton, _maxedOutButton, _equippedButton, _buyButton,
                                      _needsPremiumButton, _needsPatentButton}) {
        button->Clicked.Subscribe(this, &GearsOverlayView::OnGearCheckClicked);
    }
}

void GearsOverlayView::OnWillShow() {
    if (!_character) _character = CharacterSpawner->GetManager().GetModel();
    ToggleBackground(true);
    if (!_built) {
        // The first viewpoint of a slot counts.
        for (const SlottedAnchor& position : _positions) _positionDict.try_emplace(position.slot, position.anchor);
        const std::vector<Ref<gear::GearData>> hidden = HiddenSpecialGears();
        _allGearsBySlot = GetGearsBySlot::GetAllGearsBySlot(&hidden);
        _patterns = App::GearManager().AllPatterns();
        _decals = App::GearManager().AllDecals();
        _built = true;
    }
    CharacterSpawner->EnableCharacter(_characterContainer->GetTransform());
    _turnTableDispatcher->SetDispatchTarget(CharacterSpawner->GetManager().GetTurnTable());
}

void GearsOverlayView::OnEnable() {
    if (gear::CharacterModelManager* model = Model()) {
        model->OnCharacterUpdated.Unsubscribe(_characterUpdated);
        _characterUpdated = model->OnCharacterUpdated.Subscribe(this, [this] { OnCharacterUpdated(); });
    }
    // An overlay opened afresh enters its mode right after this, from the tab's request; one that shows again over the
    // returning Nest shows the element it was on.
    if (_modeEntered) ShowCurrentElementAgain();
}

void GearsOverlayView::OnDisable() {
    if (gear::CharacterModelManager* model = Model()) model->OnCharacterUpdated.Unsubscribe(_characterUpdated);
    _characterUpdated = Subscription::None;
}

void GearsOverlayView::OnWillHide() {
    const auto actions = std::exchange(onOverlayClose, {});
    for (const auto& action : actions) {
        if (action) action();
    }
    ResetViewpoint();
    _modeEntered = false;
    // The items looked at come off: back on the tab the character wears the equipped gear, whole and opaque.
    CharacterSpawner->GetManager().SetAllOpaque();
    SetCleanCharacter();
}

// The character is drawn into a picture that the overlay's container holds, so a close-up moves and enlarges that
// container towards the viewpoint's place and scale, which the stage's camera then draws at, rather than carrying the
// character under the viewpoint's node.
void GearsOverlayView::SetChangePosition(const Ref<Transform>& viewpoint) {
    _viewpoint = viewpoint;
    _positionChangeTriggered = bool(viewpoint);
}

void GearsOverlayView::HandOverToTurnTable() {
    gear::CharacterTurnTable& turnTable = *CharacterSpawner->GetManager().GetTurnTable();
    _turnTable = &turnTable;
    _turnTableDispatcher->SetDispatchTarget(_turnTable);
    // The container's turn lies in the screen's plane, the figure's about the stage's upright: the figure settles
    // back to the yaw it arrived with.
    turnTable.SetStartingAngle(turnTable.CurrentAngle());
    turnTable.SetEnabled(true);
}

void GearsOverlayView::ResetViewpoint() {
    _viewpoint = {};
    _positionChangeTriggered = false;
    if (_turnTable) {
        _turnTable->GetTransform().SetLocalRotation(Quaternion::Identity);
        _turnTable->SetEnabled(false);
        _turnTable = {};
    }
    _characterContainer->SetShift(Vector2::Zero);
    _characterContainer->GetTransform().SetLocalScale(Vector3::One);
}

void GearsOverlayView::OnUpdate() {
    if (!_positionChangeTriggered || !_viewpoint) return;
    // A fraction of the way each frame: quick at first, then settling on the viewpoint.
    const float step = std::clamp(_moveSpeed * Time::DeltaTime(), 0.0F, 1.0F);
    const Vector2 target = _viewpoint->LocalPosition().XY();
    const Vector3 targetScale = _viewpoint->LocalScale();
    Transform& container = _characterContainer->GetTransform();
    Vector2 shift = Vector2::Lerp(_characterContainer->Shift(), target, step);
    Vector3 scale = Vector3::Lerp(container.LocalScale(), targetScale, step);
    if ((shift - target).LengthSquared() < 1 && (scale - targetScale).LengthSquared() < 1e-4F) {
        shift = target;
        scale = targetScale;
        _positionChangeTriggered = false;
    }
    _characterContainer->SetShift(shift);
    container.SetLocalScale(scale);
    if (!_positionChangeTriggered) HandOverToTurnTable();
}

void GearsOverlayView::ApplyFade() {
    DezivesNestCharacterManager& character = CharacterSpawner->GetManager();
    const Ref<gear::GearData> item = _typeOfElem == TypeOfElem::Gear ? GetGearFromIndex() : Ref<gear::GearData>();
    if (item && character.Wears(*item)) {
        character.SetAllTransparent();
        character.HighlightMaterials(_currentSlot, true, false, false);
        return;
    }
    // A slot's default item has no model of its own: the figure's body wears its look, and stands out for it.
    gear::CharacterModelManager* model = Model();
    if (item && item->IsDefault() && model && !model->Builder()->ContainsSlot(_currentSlot)) {
        character.SetAllTransparent();
        model->HighlightBody(_currentSlot);
        return;
    }
    // Only a part whose content is in stands out: with the browsed item's model missing, nothing is faded.
    character.SetAllOpaque();
}

void GearsOverlayView::OnCharacterUpdated() {
    if (IsActiveAndEnabled()) ShowCurrentElementAgain();
}

void GearsOverlayView::ShowCurrentElementAgain() {
    // Put on again over the new dressing; then the browsed slot stands out again, or the whole character is opaque.
    EquipNewElementFromIndex();
    if (_typeOfElem == TypeOfElem::Gear) {
        ApplyFade();
    } else {
        CharacterSpawner->GetManager().SetAllOpaque();
    }
}

int GearsOverlayView::Count() const {
    switch (_typeOfElem) {
        case TypeOfElem::Gear: {
            const auto list = _allGearsBySlot.find(_currentSlot);
            return list == _allGearsBySlot.end() ? 0 : static_cast<int>(list->second.size());
        }
        case TypeOfElem::Pattern: return static_cast<int>(_patterns.size());
        case TypeOfElem::Decal: return static_cast<int>(_decals.size());
    }
    return 0;
}

void GearsOverlayView::SetSlotToShow(gear::GearSlot slot) {
    _currentSlot = slot;
    _typeOfElem = TypeOfElem::Gear;
    _modeEntered = true;
    // A slot without a viewpoint of its own is browsed where the character stands.
    if (const auto position = _positionDict.find(slot); position != _positionDict.end())
        SetChangePosition(position->second);
    // A copy: the gear set is made afresh by each call.
    const Ref<gear::GearData> equipped = App::GearManager().EquippedGear().ValueOr(slot);
    const auto list = _allGearsBySlot.find(slot);
    _currentIndex = 0;
    if (equipped && list != _allGearsBySlot.end()) {
        const auto found = std::ranges::find(list->second, equipped);
        // An equipped item that the slot's list lacks shows the list's first.
        if (found != list->second.end()) _currentIndex = static_cast<int>(found - list->second.begin());
    }
    SetCleanCharacter();
    ApplyFade();
    if (const Ref<gear::GearData> item = GetGearFromIndex()) UpdateUiInfo(*item);
}

void GearsOverlayView::ShowPattern() {
    _typeOfElem = TypeOfElem::Pattern;
    _modeEntered = true;
    SetChangePosition(_patternPosition);
    // With no pattern applied, or one the catalogue lacks, browsing starts from the first.
    const auto found = std::ranges::find(_patterns, App::GearManager().CurrentAppliedPattern());
    _currentIndex = found == _patterns.end() ? 0 : static_cast<int>(found - _patterns.begin());
    // The texts and buttons of the applied pattern: the character already wears it.
    CharacterSpawner->GetManager().SetAllOpaque();
    if (const Ref<gear::PatternData> pattern = GetPatternFromIndex()) UpdateBoostInfo(*pattern);
}

void GearsOverlayView::ShowDecal() {
    _typeOfElem = TypeOfElem::Decal;
    _modeEntered = true;
    SetChangePosition(_decalPosition);
    // With no decal applied, or one the catalogue lacks, browsing starts from the first.
    const auto found = std::ranges::find(_decals, App::GearManager().CurrentAppliedDecal());
    _currentIndex = found == _decals.end() ? 0 : static_cast<int>(found - _decals.begin());
    CharacterSpawner->GetManager().SetAllOpaque();
    if (const Ref<gear::DecalData> decal = GetDecalFromIndex()) UpdateBoostInfo(*decal);
}

void GearsOverlayView::ClickButtonNext() {
    const int count = Count();
    // An empty list has nothing to step to: the overlay stays as it is.
    if (count == 0) return;
    _currentIndex = (_currentIndex + 1) % count;
    EquipNewElementFromIndex();
    if (_typeOfElem == TypeOfElem::Gear) ApplyFade();
}

void GearsOverlayView::ClickButtonPrevious() {
    // As above: an empty list has nothing to step to.
    const int count = Count();
    if (count == 0) return;
    _currentIndex = _currentIndex - 1 < 0 ? _currentIndex - 1 + count : (_currentIndex - 1) % count;
    EquipNewElementFromIndex();
    if (_typeOfElem == TypeOfElem::Gear) ApplyFade();
}

Ref<gear::GearData> GearsOverlayView::GetGearFromIndex() const {
    const auto list = _allGearsBySlot.find(_currentSlot);
    if (list == _allGearsBySlot.end() || _currentIndex >= static_cast<int>(list->second.size())) return {};
    return list->second[static_cast<std::size_t>(_currentIndex)];
}

Ref<gear::PatternData> GearsOverlayView::GetPatternFromIndex() const {
    return _currentIndex < static_cast<int>(_patterns.size()) ? _patterns[static_cast<std::size_t>(_currentIndex)]
                                                              : Ref<gear::PatternData>();
}

Ref<gear::DecalData> GearsOverlayView::GetDecalFromIndex() const {
    return _currentIndex < static_cast<int>(_decals.size()) ? _decals[static_cast<std::size_t>(_currentIndex)]
                                                            : Ref<gear::DecalData>();
}

gear::CharacterModelManager* GearsOverlayView::Model() {
    // Taken at the first showing; an overlay enabled before it is set up takes it here.
    if (!_character) _character = CharacterSpawner->GetManager().GetModel();
    return _character.Get();
}

void GearsOverlayView::EquipNewElementFromIndex() {
    switch (_typeOfElem) {
        case TypeOfElem::Gear:
            if (const Ref<gear::GearData> item = GetGearFromIndex()) {
                CharacterSpawner->GetManager().ChangeModelGear(_currentSlot, item);
                UpdateUiInfo(*item);
            }
            break;
        case TypeOfElem::Pattern:
            if (const Ref<gear::PatternData> pattern = GetPatternFromIndex()) {
                if (gear::CharacterModelManager* model = Model()) model->ApplyPattern(*pattern);
                UpdateBoostInfo(*pattern);
            }
            break;
        case TypeOfElem::Decal:
            if (const Ref<gear::DecalData> decal = GetDecalFromIndex()) {
                if (gear::CharacterModelManager* model = Model()) model->ApplyDecal(*decal);
                UpdateBoostInfo(*decal);
            }
            break;
    }
}

GearStatus GearsOverlayView::GetStateOfGear(const gear::GearData& item) {
    if (item.IsUpgradeMaxedOut() && item.BaseRating() > 0) return GearStatus::MaxedOut;
    const Ref<gear::GearData> equipped = App::GearManager().EquippedGear().ValueOr(item.Slot());
    const bool isEquipped = equipped.Get() == &item;
    if (item.Amount() != 0 || isEquipped) {
        if (!isEquipped) return GearStatus::Equip;
        return item.BaseRating() != 0 ? GearStatus::Upgrade : GearStatus::Equipped;
    }
    const subscriptions::MultiplayerSubscriptionInteractor& subscription = App::MultiplayerSubscriptionInteractor();
    if (subscription.IsEnabled() && !subscription.IsSubscriber() && item.IsPremium() && !item.IsOwned())
        return GearStatus::NeedsPremium;
    const pvp::Patent patent = App::User().Patent();
    if (patent < item.PatentRequired() || patent < item.Upgrade().PatentRequired()) return GearStatus::NeedsPatent;
    // The upgrade answers whether the item can be bought: always so for an item not owned. The item's own answer would
    // also refuse a subscribers' item while the subscription is off, which the rule above has let through.
    if (item.Upgrade().CanBuyApply(1) && !item.IsSpecial()) return GearStatus::Buy;
    return GearStatus::NotAvailable;
}

GearStatus GearsOverlayView::GetStateOfPatternOrDecal(const store::BuyableItemData& element) {
    const subscriptions::MultiplayerSubscriptionInteractor& subscription = App::MultiplayerSubscriptionInteractor();
    if (subscription.IsEnabled() && !subscription.IsSubscriber() && element.IsPremium() && element.IsPremiumPlus())
        return GearStatus::NeedsPremium;
    if (App::User().Patent() < element.PatentRequired()) return GearStatus::NeedsPatent;
    if (element.CanBuyApply(1)) return GearStatus::Buy;
    return GearStatus::NotAvailable;
}

void GearsOverlayView::ShowButtons(GearStatus status, bool isGear, pvp::Patent required) {
    _equipButton->GetSceneObject().SetActive(isGear && status == GearStatus::Equip);
    _equippedButton->GetSceneObject().SetActive(isGear && status == GearStatus::Equipped);
    _upgradeButton->GetSceneObject().SetActive(isGear && status == GearStatus::Upgrade);
    _maxedOutButton->GetSceneObject().SetActive(isGear && status == GearStatus::MaxedOut);
    _buyButton->GetSceneObject().SetActive(status == GearStatus::Buy);
    _needsPremiumButton->GetSceneObject().SetActive(status == GearStatus::NeedsPremium);
    _needsPatentButton->GetSceneObject().SetActive(status == GearStatus::NeedsPatent);
    // Shown only beside the patent button: otherwise it would still show the insignia of an item browsed before.
    _patentContainer->GetSceneObject().SetActive(status == GearStatus::NeedsPatent);
    if (status == GearStatus::NeedsPatent) SelectPatent(required);
}

void GearsOverlayView::SelectPatent(pvp::Patent required) {
    _patentContainer->SetTexture(menus::PatentUtil::GetPatentTexture(required));
}

void GearsOverlayView::SetCleanCharacter() {
    CharacterSpawner->ResetCharacter();
}

void GearsOverlayView::UpdateUiInfo(const gear::GearData& item) {
    _title->SetText(item.Title());
    _description->SetText("");
    _leftTextUpper->SetText(ToUpper(Localization::Get(_defensePointsKey)));
    // Grouped by the language's rule, as every number the game shows.
    _leftTextLower->SetText(localization::Number(item.Rating()));
    _rightTextUpper->SetText(ToUpper(Localization::Get(_maxDefensePointsKey)));
    _rightTextLower->SetText(localization::Number(item.MaxRating()));
    if (const Ref<Animator>& light = CharacterSpawner->GetManager().GetLightAnimator())
        light->SetBool(insideNestGear, true);
    // The patent that the item waits for: its own, or its upgrade's when that one is higher.
    const pvp::Patent required = std::max(item.PatentRequired(), item.Upgrade().PatentRequired());
    ShowButtons(GetStateOfGear(item), true, required);
}

void GearsOverlayView::UpdateBoostInfo(const gear::TemporaryBoostData& boost) {
    _title->SetText(boost.Title());
    _description->SetText("");
    const gear::PvpBonusParams& bonus = boost.BonusParams();
    if (bonus.damageBonusMult > 1) {
        _leftTextLower->SetText(BonusPercent(bonus.damageBonusMult));
        _leftTextUpper->SetText(ToUpper(Localization::Get(_damageBonusKey)));
    } else if (bonus.fireRateBonusMult > 1) {
        _leftTextLower->SetText(BonusPercent(bonus.fireRateBonusMult));
        _leftTextUpper->SetText(ToUpper(Localization::Get(_rateKeyBonusKey)));
    }
    _rightTextUpper->SetText(ToUpper(Localization::Get(_durationKey)));
    _rightTextLower->SetText(ui::WidgetUtils::FormatTimeSpanShorter(boost.Duration()));
    ShowButtons(GetStateOfPatternOrDecal(boost), false, boost.PatentRequired());
}

void GearsOverlayView::OnGearCheckClicked() {
    switch (_typeOfElem) {
        case TypeOfElem::Decal:
            if (Callbacks().OnDecalBuyClicked) Callbacks().OnDecalBuyClicked();
            break;
        case TypeOfElem::Pattern:
            if (Callbacks().OnPatternBuyClicked) Callbacks().OnPatternBuyClicked();
            break;
        case TypeOfElem::Gear:
            if (Callbacks().OnGearCheckClicked) Callbacks().OnGearCheckClicked(_currentSlot, GetGearFromIndex());
            break;
    }
}

}  // namespace karvex::profilehub

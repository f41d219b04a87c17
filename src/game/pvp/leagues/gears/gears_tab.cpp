#include "game/pvp/leagues/gears/gears_tab.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/bundles/views/download_util.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/menus/menus_screen.h"
#include "game/pvp/boosts/arena_boost_calculator.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/screens/feature_availability.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(GearTotalDefensePointsView);
KARVEX_COMPONENT(GearStatusPanelView);
KARVEX_COMPONENT(GearUpgradeButtonView);
KARVEX_COMPONENT(GearCharacterView);
KARVEX_COMPONENT(GearEquippedFlagView);
KARVEX_COMPONENT(GearUnequippedFlagView);
KARVEX_COMPONENT(PatternAndDecalHolderView);
KARVEX_COMPONENT(PvpGearsTabView);

namespace {

constexpr float SlideSeconds = 0.5F;

/// A multiplier's bonus in percent; it counts only above 1.
bool Counts(float multiplier) {
    return multiplier > 1;
}

std::string Percent(const char* sign, float multiplier, const char* key) {
    return Format(Culture::Current(), "{0}{1:N0}% {2}", sign, (multiplier - 1) * 100, Localization::Get(key));
}

std::string PercentOnly(float multiplier) {
    return Format(Culture::Current(), "+{0:N0}%", (multiplier - 1) * 100);
}

std::string SlotName(gear::GearSlot slot) {
    switch (slot) {
        case gear::GearSlot::Eyes: return Localization::Get("EyesSlot");
        case gear::GearSlot::Jaw: return Localization::Get("JawSlot");
        case gear::GearSlot::HeadTop: return Localization::Get("HeadTopSlot");
        case gear::GearSlot::BodyArmor: return Localization::Get("BodyArmorSlot");
        case gear::GearSlot::Torso: return Localization::Get("TorsoSlot");
        case gear::GearSlot::Elbowpads: return Localization::Get("ElbowpadsSlot");
        case gear::GearSlot::Hands: return Localization::Get("HandsSlot");
        case gear::GearSlot::Belt: return Localization::Get("BeltSlot");
        case gear::GearSlot::Legs: return Localization::Get("LegsSlot");
        case gear::GearSlot::Kneepads: return Localization::Get("KneepadsSlot");
        case gear::GearSlot::Shoes: return Localization::Get("ShoesSlot");
        case gear::GearSlot::HairStyle: return Localization::Get("HairStyleGear");
        case gear::GearSlot::Face: return Localization::Get("FaceSlot");
    }
    return {};
}

PlayerTemporaryBoost BoostOf(const Ref<gear::TemporaryBoostData>& boost) {
    PlayerTemporaryBoost result;
    if (!boost || !App::IsValid()) return result;
    result.TemporaryBoostData = boost;
    result.TotalDuration = boost->Duration();
    const core::IAppDateTimeKarvex& clock = App::DateTime();
    // Without the trusted time a boost counts as running, as the gear manager counts it.
    result.RemainingDuration =
        clock.Validated() ? std::max(TimeSpan(), boost->ExpiresAt() - clock.UtcNow()) : boost->Duration();
    result.HasTemporaryBoostEquipped = true;
    return result;
}

}  // namespace

int PlayerGears::TotalDefensePoints() const {
    int total = 0;
    for (const auto& [slot, status] : EquippedGears) total += status.DefensePoints;
    return total;
}

PlayerGears PlayerLoadoutProvider::PlayerGear() {
    PlayerGears gears;
    if (!App::IsValid()) return gears;
    const gear::GearManager& manager = App::GearManager();
    std::map<gear::GearSlot, int> best;
    for (const Ref<gear::GearData>& item : manager.AllGearList())
        best[item->Slot()] = std::max(best[item->Slot()], item->MaxRating());
    for (const auto& [slot, item] : manager.EquippedGear()) {
        if (!item) continue;
        GearStatus status;
        status.GearSlot = slot;
        status.Id = item->UniqueId();
        status.DefensePoints = item->Rating();
        status.BestInSlotPoints = best[slot];
        gears.EquippedGears[slot] = status;
    }
    return gears;
}

PlayerTemporaryBoost PlayerLoadoutProvider::PlayerPattern() {
    return App::IsValid() ? BoostOf(App::GearManager().CurrentAppliedPattern().Get()) : PlayerTemporaryBoost();
}

PlayerTemporaryBoost PlayerLoadoutProvider::PlayerDecal() {
    return App::IsValid() ? BoostOf(App::GearManager().CurrentAppliedDecal().Get()) : PlayerTemporaryBoost();
}

GearStoreOpener::GearStoreOpener(ui::ScreenViewPresenter& screenViewPresenter)
    : _screenViewPresenter(&screenViewPresenter) {}

void GearStoreOpener::OpenGearScreenOnDefaultWindow() const {
    if (_screenViewPresenter) _screenViewPresenter->PresentScreenViewController(menus::MenusScreen::GearStoreMain);
}

void GearStoreOpener::OpenGearScreenOnDecalWindow() const {
    if (_screenViewPresenter) _screenViewPresenter->PresentScreenViewController(menus::MenusScreen::GearStorePatterns);
}

void GearStoreOpener::OpenGearScreenOnPatternWindow() const {
    if (_screenViewPresenter) _screenViewPresenter->PresentScreenViewController(menus::MenusScreen::GearStorePatterns);
}

Ref<Texture> PatternInformationProvider::GetTexture(const std::string& patternId) const {
    for (const auto& pattern : _gearManager.AllPatterns()) {
        if (pattern->UniqueId() == patternId) return pattern->GetTexture();
    }
    return &Texture::White();
}

std::string PatternInformationProvider::GetDescription(const gear::TemporaryBoostData& boost) {
    const gear::PvpBonusParams& bonus = boost.BonusParams();
    if (Counts(bonus.damageBonusMult)) return Percent("+", bonus.damageBonusMult, "Damage");
    if (Counts(bonus.fireRateBonusMult)) return Percent("+", bonus.fireRateBonusMult, "FireRate");
    return {};
}

std::string PatternInformationProvider::GetBonusPercentage(const gear::TemporaryBoostData& boost) {
    const gear::PvpBonusParams& bonus = boost.BonusParams();
    if (Counts(bonus.damageBonusMult)) return PercentOnly(bonus.damageBonusMult);
    if (Counts(bonus.fireRateBonusMult)) return PercentOnly(bonus.fireRateBonusMult);
    return {};
}

Ref<Texture> DecalInformationProvider::GetTexture(const std::string& decalId) const {
    for (const auto& decal : _gearManager.AllDecals()) {
        if (decal->UniqueId() == decalId) return decal->GetTexture();
    }
    return &Texture::White();
}

Color DecalInformationProvider::GetTextureTint(const std::string& decalId) const {
    for (const auto& decal : _gearManager.AllDecals()) {
        if (decal->UniqueId() == decalId) return decal->Color();
    }
    return Color::White;
}

std::string DecalInformationProvider::GetDescription(const gear::TemporaryBoostData& boost) {
    const gear::PvpBonusParams& bonus = boost.BonusParams();
    if (Counts(bonus.gearRatingBonusMult)) return Percent("+", bonus.gearRatingBonusMult, "DefensePoints");
    if (Counts(bonus.spawnSpeedBonusMult)) return Percent("+", bonus.spawnSpeedBonusMult, "Respawn");
    return {};
}

std::string DecalInformationProvider::GetBonusPercentage(const gear::TemporaryBoostData& boost) {
    const gear::PvpBonusParams& bonus = boost.BonusParams();
    if (Counts(bonus.gearRatingBonusMult)) return PercentOnly(bonus.gearRatingBonusMult);
    if (Counts(bonus.spawnSpeedBonusMult)) return PercentOnly(bonus.spawnSpeedBonusMult);
    return {};
}

std::string GetSeasonalDescriptionOneLine(const gear::TemporaryBoostData& boost) {
    const gear::PvpBonusParams& bonus = boost.BonusParams();
    std::string text;
    if (Counts(bonus.damageBonusMult)) text += Percent("+", bonus.damageBonusMult, "Damage") + " / ";
    if (Counts(bonus.fireRateBonusMult)) text += Percent("+", bonus.fireRateBonusMult, "FireRate") + " / ";
    if (Counts(bonus.gearRatingBonusMult)) text += Percent("+", bonus.gearRatingBonusMult, "DefensePoints") + " / ";
    if (Counts(bonus.spawnSpeedBonusMult)) text += Percent("-", bonus.spawnSpeedBonusMult, "Respawn") + " / ";
    if (text.ends_with(" / ")) text.resize(text.size() - 3);
    return text;
}

std::string GetSeasonalDescriptionMultiLine(const gear::TemporaryBoostData& boost) {
    std::string text = GetSeasonalDescriptionOneLine(boost);
    for (std::size_t at = text.find(" / "); at != std::string::npos; at = text.find(" / ", at))
        text.replace(at, 3, "\n");
    return text;
}

int TotalDefensePoints(const PlayerGears& playerGears, const PlayerTemporaryBoost& playerDecal,
                       const PlayerTemporaryBoost& playerPattern, float gearRating) {
    ArenaBoostCalculator::Boosts boosts;
    if (playerDecal.TemporaryBoostData) boosts.push_back(playerDecal.TemporaryBoostData);
    if (playerPattern.TemporaryBoostData) boosts.push_back(playerPattern.TemporaryBoostData);
    const float boost = ArenaBoostCalculator::GetBoostedGearRating(boosts, gearRating);
    return playerGears.TotalDefensePoints() + static_cast<int>(std::floor(boost));
}

void SlidingView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("rectTransform", _rectTransform);
}

void SlidingView::PlaceOutsideScreen() {
    const Vector2 at = _rectTransform->AnchoredPosition();
    _rectTransform->SetAnchoredPosition({_outsideX, at.y});
}

void SlidingView::SlideIn(float waitTime, std::function<void()> callback) {
    GetSceneObject().SetActive(true);
    PlaceOutsideScreen();
    _slide.Stop();
    _slide = StartRoutine(Slide(waitTime, std::move(callback)));
}

Routine SlidingView::Slide(float waitTime, std::function<void()> callback) {
    if (waitTime > 0) co_await Seconds(waitTime);
    const float start = _rectTransform->AnchoredPosition().x;
    for (float elapsed = 0;; elapsed += Time::DeltaTime()) {
        const float t = elapsed / SlideSeconds;
        const Vector2 at = _rectTransform->AnchoredPosition();
        _rectTransform->SetAnchoredPosition({start + (0 - start) * std::clamp(t, 0.0F, 1.0F), at.y});
        if (t > 1) break;
        co_await NextFrame();
    }
    if (callback) callback();
}

void GearTotalDefensePointsView::Describe(Fields& fields) {
    SlidingView::Describe(fields);
    fields.Required("totalPointsText", _totalPointsText);
    fields.Required("defenseInfoText", _defenseInfoText);
}

void GearTotalDefensePointsView::Setup(const ViewInfo& info) {
    _totalPointsText->SetText(info.TotalDefensePoints);
    _defenseInfoText->SetText(info.DefenseInfo);
}

void GearStatusPanelView::Describe(Fields& fields) {
    SlidingView::Describe(fields);
    fields.Required("statNames", _statNames);
    fields.Required("statValues", _statValues);
    fields.Required("statSliders", _statSliders);
    fields("skinStatText", _skinStatText);
}

void GearStatusPanelView::Setup(const ViewInfo& info) {
    for (std::size_t bar = 0; bar < std::size(BarSlots); ++bar) {
        const auto found = info.StatBarViewInfo.find(BarSlots[bar]);
        // A slot the player wears nothing in shows its name and nothing more.
        const StatBarViewInfo stat =
            found != info.StatBarViewInfo.end() ? found->second : StatBarViewInfo{SlotName(BarSlots[bar]), "0", 0};
        if (bar < _statNames.size()) _statNames[bar]->SetText(stat.StatName);
        if (bar < _statValues.size()) _statValues[bar]->SetText(stat.StatValue);
        if (bar < _statSliders.size()) _statSliders[bar]->SetValue(stat.StatRatio);
    }
    if (_skinStatText) _skinStatText->SetText(info.SkinStatName);
}

void GearUpgradeButtonView::Describe(Fields& fields) {
    SlidingView::Describe(fields);
    fields("tooltipArrowReference", _tooltipArrowReference);
    fields("tooltipReference", _tooltipReference);
    fields.Required("upgradeButton", _upgradeButton);
    fields.Required("upgradeButtonText", _upgradeButtonText);
    fields.Method("OnClick", &GearUpgradeButtonView::OnClick);
}

void GearUpgradeButtonView::Setup(const std::string& upgradeButtonText) {
    _upgradeButtonText->SetText(upgradeButtonText);
}

void GearUpgradeButtonView::SetButtonActive(bool active) {
    _upgradeButton->SetInteractable(active);
}

bool GearUpgradeButtonView::IsButtonActive() const {
    return _upgradeButton->Interactable();
}

void GearCharacterView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields("arrowTooltipReference", _arrowTooltipReference);
    fields("tooltipReference", _tooltipReference);
}

void GearEquippedFlagView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("titleText", _titleText);
    fields.Required("bonusParent", _bonusParent);
    fields.Required("bonusImage", _bonusImage);
    fields.Required("descriptionText", _descriptionText);
    fields("durationFillImage", _durationFillImage);
    fields.Required("durationText", _durationText);
    fields("bundleDownloadUtilView", _bundleDownloadUtilView);
    fields.Method("OnFlag", &GearEquippedFlagView::OnFlag);
}

void GearEquippedFlagView::Setup(const ViewInfo& info) {
    _bonusParent->SetActive(false);
    _titleText->SetText(info.Title);
    _descriptionText->SetText(info.BonusDescription);
    _countdown.Stop();
    const DateTime end = App::DateTime().UtcNow() + info.RemainingEventDuration;
    _durationText->SetText(ui::WidgetUtils::FormatTimeSpan(info.RemainingEventDuration));
    if (_durationFillImage) {
        const double total = info.TotalEventDuration.TotalSeconds();
        _durationFillImage->SetFillAmount(
            total > 0 ? static_cast<float>(std::clamp(info.RemainingEventDuration.TotalSeconds() / total, 0.0, 1.0))
                      : 0);
    }
    if (GetSceneObject().ActiveInHierarchy()) _countdown = StartRoutine(CountDown(end, info.TotalEventDuration));
}

Routine GearEquippedFlagView::CountDown(DateTime end, TimeSpan total) {
    while (true) {
        // Never below zero.
        const TimeSpan left = std::max(TimeSpan(), end - App::DateTime().UtcNow());
        _durationText->SetText(ui::WidgetUtils::FormatTimeSpan(left));
        if (_durationFillImage && total.TotalSeconds() > 0)
            _durationFillImage->SetFillAmount(static_cast<float>(left.TotalSeconds() / total.TotalSeconds()));
        if (left <= TimeSpan()) co_return;
        co_await RealSeconds(1);
    }
}

std::string GearEquippedFlagView::DurationText() const {
    return _durationText->Text();
}

void GearEquippedFlagView::SetImage(const Ref<Texture>& bonusSprite, Color bonusColor) {
    if (bonusSprite) _bonusImage->SetTexture(bonusSprite);
    _bonusImage->SetColor(bonusColor);
    _bonusParent->SetActive(true);
}

void GearUnequippedFlagView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("titleText", _titleText);
    fields.Required("infoText", _infoText);
    fields.Method("OnFlag", &GearUnequippedFlagView::OnFlag);
}

void GearUnequippedFlagView::Setup(const std::string& title, const std::string& info) {
    _titleText->SetText(title);
    _infoText->SetText(info);
}

void PatternAndDecalHolderView::Describe(Fields& fields) {
    SlidingView::Describe(fields);
    fields("tooltipArrowReference", _tooltipArrowReference);
    fields("tooltipReference", _tooltipReference);
}

void PvpGearsTabView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("gearTotalDefensePointsView", _gearTotalDefensePointsView);
    fields.Required("gearStatusPanelView", _gearStatusPanelView);
    fields.Required("gearUpgradeButtonView", _gearUpgradeButtonView);
    fields.Required("gearCharacterView", _gearCharacterView);
    fields.Required("patternEquippedFlagView", _patternEquippedFlagView);
    fields.Required("patternUnequippedFlagView", _patternUnequippedFlagView);
    fields.Required("decalEquippedFlagView", _decalEquippedFlagView);
    fields.Required("decalUnequippedFlagView", _decalUnequippedFlagView);
    fields.Required("patternAndDecalHolderView", _patternAndDecalHolderView);
}

PvpGearsTabComposer::PvpGearsTabComposer(const CompositionInfo& info) : _info(info) {
    _gearTabView = info.WindowFactory->GetOrCreateView<PvpGearsTabView>("PvpGearsTabView",
                                                                        Ref<Transform>(info.PvpViewContainer), true);
    if (info.ScreenViewPresenter) _gearStoreOpener = std::make_unique<GearStoreOpener>(*info.ScreenViewPresenter);
    _patternInfo = std::make_unique<PatternInformationProvider>(App::GearManager());
    _decalInfo = std::make_unique<DecalInformationProvider>(App::GearManager());
    _gearTabView->UpgradeButtonView().Click.Subscribe(this, &PvpGearsTabComposer::OnUpgradeGearButtonClicked);
    for (Signal<>* flag :
         {&_gearTabView->PatternEquippedFlagView().FlagClick, &_gearTabView->PatternUnequippedFlagView().FlagClick,
          &_gearTabView->DecalEquippedFlagView().FlagClick, &_gearTabView->DecalUnequippedFlagView().FlagClick}) {
        flag->Subscribe(this, &PvpGearsTabComposer::OnFlagClicked);
    }
    _gearTabView->GetSceneObject().SetActive(false);
}

PvpGearsTabComposer::~PvpGearsTabComposer() {
    DisposeFeature();
}

void PvpGearsTabComposer::SetOnboardingSteps(IOnboardingStep* gearTabGear, IOnboardingStep* gearTabPattern) {
    _gearTabGearOnboardingStep = gearTabGear;
    _gearTabPatternDecalOnboardingStep = gearTabPattern;
}

void PvpGearsTabComposer::ActivateTab() {
    if (!_gearTabView) return;
    _gearTabView->GetSceneObject().SetActive(true);
    FillGearStats();
    _gearTabView->UpgradeButtonView().Setup(ToUpper(Localization::Get("PvpUpgradeGear"), Culture::Current()));
    if (_gearTabGearOnboardingStep) _gearTabGearOnboardingStep->Execute();
    if (_gearTabPatternDecalOnboardingStep) _gearTabPatternDecalOnboardingStep->Execute();
}

void PvpGearsTabComposer::DeactivateTab() {
    if (_gearTabView) _gearTabView->GetSceneObject().SetActive(false);
    if (_gearTabGearOnboardingStep) _gearTabGearOnboardingStep->Dismiss();
    if (_gearTabPatternDecalOnboardingStep) _gearTabPatternDecalOnboardingStep->Dismiss();
}

void PvpGearsTabComposer::DisposeFeature() {
    if (!_gearTabView) return;
    DeactivateTab();
    _gearTabView->UpgradeButtonView().Click.UnsubscribeAll(this);
    for (Signal<>* flag :
         {&_gearTabView->PatternEquippedFlagView().FlagClick, &_gearTabView->PatternUnequippedFlagView().FlagClick,
          &_gearTabView->DecalEquippedFlagView().FlagClick, &_gearTabView->DecalUnequippedFlagView().FlagClick}) {
        flag->UnsubscribeAll(this);
    }
    _gearTabGearOnboardingStep = _gearTabPatternDecalOnboardingStep = nullptr;
    for (auto& download : _flagDownloads) {
        if (download) download->Dispose();
        download.reset();
    }
    _gearTabView = nullptr;
}

void PvpGearsTabComposer::FillGearStats() {
    const PlayerGears gears = PlayerLoadoutProvider::PlayerGear();
    const PlayerTemporaryBoost pattern = PlayerLoadoutProvider::PlayerPattern();
    const PlayerTemporaryBoost decal = PlayerLoadoutProvider::PlayerDecal();
    const int total = TotalDefensePoints(gears, decal, pattern, static_cast<float>(App::GearManager().GearRating()));
    _gearTabView->TotalDefensePointsView().Setup(
        {std::to_string(total), Localization::Get("PvpTotalDefenseDescription")});
    GearStatusPanelView::ViewInfo bars;
    for (const auto& [slot, status] : gears.EquippedGears) {
        if (slot == gear::GearSlot::Face) continue;
        bars.StatBarViewInfo[slot] = {SlotName(slot), std::to_string(status.DefensePoints), status.BestInSlotRatio()};
    }
    bars.SkinStatName = SlotName(gear::GearSlot::Face);
    _gearTabView->StatusPanelView().Setup(bars);
    PresentFlag(pattern, true);
    PresentFlag(decal, false);
}

void PvpGearsTabComposer::PresentFlag(const PlayerTemporaryBoost& boost, bool pattern) {
    GearEquippedFlagView& equipped =
        pattern ? _gearTabView->PatternEquippedFlagView() : _gearTabView->DecalEquippedFlagView();
    GearUnequippedFlagView& unequipped =
        pattern ? _gearTabView->PatternUnequippedFlagView() : _gearTabView->DecalUnequippedFlagView();
    const std::string title = ToUpper(Localization::Get(pattern ? "Pattern" : "Decal"), Culture::Current());
    const bool shown = boost.HasTemporaryBoostEquipped && boost.TemporaryBoostData;
    equipped.GetSceneObject().SetActive(shown);
    unequipped.GetSceneObject().SetActive(!shown);
    if (shown) {
        const gear::TemporaryBoostData& data = *boost.TemporaryBoostData;
        equipped.Setup({title,
                        pattern ? PatternInformationProvider::GetDescription(data)
                                : DecalInformationProvider::GetDescription(data),
                        boost.TotalDuration, boost.RemainingDuration});
        const std::string id = data.UniqueId();
        const Ref<GearEquippedFlagView> flag(&equipped);
        const auto showPicture = Guard(this, [this, flag, id, pattern] {
            if (!flag) return;
            if (pattern) {
                flag->SetImage(_patternInfo->GetTexture(id), Color::White);
            } else {
                flag->SetImage(_decalInfo->GetTexture(id), _decalInfo->GetTextureTint(id));
            }
        });
        std::unique_ptr<bundles::BundleDownloadUtilViewController>& download = _flagDownloads[pattern ? 0 : 1];
        if (download) download->Dispose();
        if (equipped.BundleDownloadView()) {
            download = std::make_unique<bundles::BundleDownloadUtilViewController>();
            download->Init(equipped.BundleDownloadView(), App::GearManager().Downloader(), showPicture, {},
                           pattern ? "patternstatusdownloader" : "decalstatuspvp");
        } else {
            showPicture();
        }
    } else {
        unequipped.Setup(title, Localization::Get(pattern ? "PvpNoPatternDescription" : "PvpNoDecalDescription"));
    }
    // Until patterns and decals open, neither flag shows.
    if (_info.PatternAndDecalAvailability && !_info.PatternAndDecalAvailability->IsAvailable()) {
        equipped.GetSceneObject().SetActive(false);
        unequipped.GetSceneObject().SetActive(false);
    }
}

void PvpGearsTabComposer::OnUpgradeGearButtonClicked() {
    if (_gearTabGearOnboardingStep) _gearTabGearOnboardingStep->Complete();
    if (_gearStoreOpener) _gearStoreOpener->OpenGearScreenOnDefaultWindow();
}

void PvpGearsTabComposer::OnFlagClicked() {
    if (_gearTabPatternDecalOnboardingStep) _gearTabPatternDecalOnboardingStep->Complete();
    if (_gearStoreOpener) _gearStoreOpener->OpenGearScreenOnPatternWindow();
}

}  // namespace karvex::pvp

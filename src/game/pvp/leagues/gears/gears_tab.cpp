/*
 * Builds and drives the gear tab of the PvP hub: worn gear per slot, total defense, the applied
 * pattern and decal, the upgrade button and the character figure. PvpGearsTabComposer makes the
 * tab's view, takes the sub-views from its PvpGearViewFactory and joins them to presenters. On
 * activation, FillGearStats reads the gear, pattern and decal once and hands them to the
 * presenters, which turn them into localised texts and ratios for the views. Taps travel back from
 * view to presenter to composer, and from there to the gear store through an availability check.
 * The tab's view must be shown before it is filled, and after teardown the emptied view reference
 * stops later activations.
 */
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
#include "engine/tween/tween.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/views/download_util.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/home/booth/dezive_model.h"
#include "game/menus/menus_screen.h"
#include "game/menus/onboarding/tutorial_tooltip_view.h"
#include "game/pvp/boosts/arena_boost_calculator.h"
#include "game/pvp/hub/booth/dezive_model_presenter.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/onboarding/pvp_onboarding_steps.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(GearTotalDefensePointsView);
KARVEX_COMPONENT(GearStatusPanelView);
KARVEX_COMPONENT(GearUpgradeButtonView);
KARVEX_COMPONENT(GearEquippedFlagView);
KARVEX_COMPONENT(GearUnequippedFlagView);
KARVEX_COMPONENT(PatternAndDecalHolderView);
KARVEX_COMPONENT(PvpGearsTabView);
KARVEX_COMPONENT(PvpGearViewFactory);

namespace {

// Shared by the tween and the Slide routine, so both kinds of movement are timed against the same
// half second.
constexpr float SlideSeconds = 0.5F;

/// A multiplier's bonus in percent; it counts only above 1.
bool Counts(float multiplier) {
    // Percent and PercentOnly subtract 1 before printing, so testing with this first keeps a shown
    // figure from being negative. A multiplier of exactly 1 means no bonus and would otherwise
    // print as "+0%".
    return multiplier > 1;
}

// "+20% Damage" in English ("+{0:N0}% {1}"). The percent sign and the order of number and name go through the
// language's own formats ("PercentFormat", "TextWithValue"): Arabic texts reach our labels already in visual order, so
// the pieces are put together by each language's format rather than joined in reading order.
std::string Percent(const char* sign, float multiplier, const std::string& bonus) {
    // The bonus is the part above 1 times 100: with sign "+" and a multiplier of 1.2, (1.2 - 1) *
    // 100 gives "+20", ToPercent adds the language's percent sign, and TextWithValue sets the name
    // beside it. The sign is passed in because the multiplier itself does not tell whether the
    // text should read as a gain or a cut.
    return Localization::Format(
        "TextWithValue", ui::ToPercent(Format(App::GetCurrentCulture(), "{0}{1:N0}", sign, (multiplier - 1) * 100)),
        bonus);
}

std::string PercentOnly(float multiplier) {
    // The same figure as in Percent without a bonus name, always with a plus: 1.15 reads "+15%" in
    // English.
    return ui::ToPercent(Format(App::GetCurrentCulture(), "+{0:N0}", (multiplier - 1) * 100));
}

std::string SlotName(GearSlotType slot) {
    // The texts are fetched anew on each call, so a caller that wants to follow a change of
    // language must call again rather than keep the result. There is no default case, which lets
    // compilers that check enum switches point at a slot added without a name.
    switch (slot) {
        case GearSlotType::Eye: return PvpRevampLocalization::EyeGear();
        case GearSlotType::Face: return PvpRevampLocalization::FaceGear();
        case GearSlotType::Head: return PvpRevampLocalization::HeadGear();
        case GearSlotType::Vest: return PvpRevampLocalization::VestGear();
        case GearSlotType::Shirt: return PvpRevampLocalization::ShirtGear();
        case GearSlotType::Elbow: return PvpRevampLocalization::ElbowGear();
        case GearSlotType::Hands: return PvpRevampLocalization::HandsGear();
        case GearSlotType::Belt: return PvpRevampLocalization::BeltGear();
        case GearSlotType::Pants: return PvpRevampLocalization::PantsGear();
        case GearSlotType::Knees: return PvpRevampLocalization::KneesGear();
        case GearSlotType::Shoes: return PvpRevampLocalization::ShoesGear();
        case GearSlotType::HairStyle: return PvpRevampLocalization::HairStyleGear();
        case GearSlotType::Skin: return PvpRevampLocalization::SkinGear();
    }
    // Reached only by a value that is none of the slots above; it gets an empty name.
    return {};
}

// Alike for patterns and decals: a seasonal skin may carry bonuses of both kinds.
std::string SeasonalDescriptionOneLine(const gear::TemporaryBoostData& boost) {
    // Unlike the providers' GetDescription, which stops at the first bonus that counts, this
    // gathers all four kinds in a fixed order: damage, fire rate, gear rating, spawn speed.
    const gear::PvpBonusParams& bonus = boost.BonusParams();
    std::string text;
    // Each part brings its own trailing separator, so no part needs to know whether another
    // follows. With damage at 1.2 and spawn speed at 1.25 the text grows to "+20% ... / -25% ... /
    // " before the end is trimmed.
    if (Counts(bonus.damageBonusMult))
        text += Percent("+", bonus.damageBonusMult, PvpRevampLocalization::PatternDamageBonus()) + " / ";
    if (Counts(bonus.fireRateBonusMult))
        text += Percent("+", bonus.fireRateBonusMult, PvpRevampLocalization::PatternFireRateBonus()) + " / ";
    if (Counts(bonus.gearRatingBonusMult))
        text += Percent("+", bonus.gearRatingBonusMult, PvpRevampLocalization::DecalDefenseBonus()) + " / ";
    // Spawn speed is written with a minus here, so a multiplier of 1.25 reads as "-25%" beside the
    // respawn text.
    if (Counts(bonus.spawnSpeedBonusMult))
        text += Percent("-", bonus.spawnSpeedBonusMult, PvpRevampLocalization::DecalRespawnBonus()) + " / ";
    // Cuts the separator left by the last part, three characters long. When no bonus counted the
    // text is empty, the test fails and the empty string is returned as it is.
    if (text.ends_with(" / ")) text.resize(text.size() - 3);
    return text;
}

std::string SeasonalDescriptionMultiLine(const gear::TemporaryBoostData& boost) {
    // Derived from the one-line form, so both forms hold the same bonuses in the same order.
    // Changing the separator there means changing it here too, together with the length 3 in the
    // replacement.
    std::string text = SeasonalDescriptionOneLine(boost);
    // The search goes on from the place just replaced, where a newline now stands, so it moves
    // forward through the text and ends once no separator is left. Three bonuses have two
    // separators and become three lines.
    for (std::size_t at = text.find(" / "); at != std::string::npos; at = text.find(" / ", at))
        text.replace(at, 3, "\n");
    return text;
}

}  // namespace

// The presenter is kept by address and tested before each use; each method below only picks the
// screen to present.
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
    // A linear search over the gear manager's patterns, run each time a picture is asked for. The
    // first pattern with the id wins.
    for (const auto& pattern : _gearManager.AllPatterns()) {
        if (pattern->UniqueId() == patternId) return pattern->GetTexture();
    }
    // An unknown id gives plain white, not null. GearEquippedFlagView::SetImage treats the two
    // differently: white replaces the flag's picture, while null leaves the present one in place.
    return &Texture::White();
}

std::string PatternInformationProvider::GetDescription(const gear::TemporaryBoostData& boost) const {
    const gear::PvpBonusParams& bonus = boost.BonusParams();
    // Only one bonus is described, and damage goes before fire rate: with damage at 1.1 and fire
    // rate at 1.2 the text tells of the 10% damage alone. With neither above 1 the description is
    // empty.
    if (Counts(bonus.damageBonusMult))
        return Percent("+", bonus.damageBonusMult, PvpRevampLocalization::PatternDamageBonus());
    if (Counts(bonus.fireRateBonusMult))
        return Percent("+", bonus.fireRateBonusMult, PvpRevampLocalization::PatternFireRateBonus());
    return {};
}

std::string PatternInformationProvider::GetBonusPercentage(const gear::TemporaryBoostData& boost) const {
    const gear::PvpBonusParams& bonus = boost.BonusParams();
    // The order of the tests must stay that of GetDescription, or the short figure and the full
    // text would speak of different bonuses for the same pattern.
    if (Counts(bonus.damageBonusMult)) return PercentOnly(bonus.damageBonusMult);
    if (Counts(bonus.fireRateBonusMult)) return PercentOnly(bonus.fireRateBonusMult);
    return {};
}

Ref<Texture> DecalInformationProvider::GetTexture(const std::string& decalId) const {
    // The same lookup as for patterns, over the decals; GetTextureTint repeats it by the same id,
    // so the picture and the colour come from the same decal.
    for (const auto& decal : _gearManager.AllDecals()) {
        if (decal->UniqueId() == decalId) return decal->GetTexture();
    }
    return &Texture::White();
}

Color DecalInformationProvider::GetTextureTint(const std::string& decalId) const {
    for (const auto& decal : _gearManager.AllDecals()) {
        if (decal->UniqueId() == decalId) return decal->Color();
    }
    // An unknown decal gets white, the same colour the pattern presenter passes for its untinted
    // pictures.
    return Color::White;
}

std::string DecalInformationProvider::GetDescription(const gear::TemporaryBoostData& boost) const {
    const gear::PvpBonusParams& bonus = boost.BonusParams();
    // Gear rating goes before spawn speed, and only the first that counts is told.
    // GetBonusPercentage below keeps the same order so that the two agree.
    if (Counts(bonus.gearRatingBonusMult))
        return Percent("+", bonus.gearRatingBonusMult, PvpRevampLocalization::DecalDefenseBonus());
    if (Counts(bonus.spawnSpeedBonusMult))
        return Percent("+", bonus.spawnSpeedBonusMult, PvpRevampLocalization::DecalRespawnBonus());
    return {};
}

std::string DecalInformationProvider::GetBonusPercentage(const gear::TemporaryBoostData& boost) const {
    const gear::PvpBonusParams& bonus = boost.BonusParams();
    if (Counts(bonus.gearRatingBonusMult)) return PercentOnly(bonus.gearRatingBonusMult);
    if (Counts(bonus.spawnSpeedBonusMult)) return PercentOnly(bonus.spawnSpeedBonusMult);
    return {};
}

std::string PatternInformationProvider::GetSeasonalDescriptionOneLine(const gear::PatternData& pattern) const {
    // Hands over to the helper shared with decals, so a pattern that also carries gear rating or
    // spawn speed bonuses has them listed as well.
    return SeasonalDescriptionOneLine(pattern);
}

std::string PatternInformationProvider::GetSeasonalDescriptionMultiLine(const gear::PatternData& pattern) const {
    return SeasonalDescriptionMultiLine(pattern);
}

std::string DecalInformationProvider::GetSeasonalDescriptionOneLine(const gear::DecalData& decal) const {
    // The shared helper also lists damage and fire rate, which the decal's own GetDescription
    // leaves out.
    return SeasonalDescriptionOneLine(decal);
}

std::string DecalInformationProvider::GetSeasonalDescriptionMultiLine(const gear::DecalData& decal) const {
    return SeasonalDescriptionMultiLine(decal);
}

// The slots' points plus what the boost calculator returns for the gear rating. The decal and
// pattern parameters have the same type, so a call with them swapped still compiles; the order
// here is decal first.
int TotalDefensePoints(const PlayerGears& playerGears, const PlayerTemporaryBoost& playerDecal,
                       const PlayerTemporaryBoost& playerPattern, float gearRating) {
    ArenaBoostCalculator::Boosts boosts;
    // A boost counts when it has data behind it, so the calculator's list never holds a null. With
    // neither applied the list is empty.
    if (playerDecal.TemporaryBoostData) boosts.push_back(playerDecal.TemporaryBoostData);
    if (playerPattern.TemporaryBoostData) boosts.push_back(playerPattern.TemporaryBoostData);
    const float boost = ArenaBoostCalculator::GetBoostedGearRating(boosts, gearRating);
    // The boost part alone is rounded down before it is added to the whole points: 1200 points and
    // a boost of 37.8 give 1200 + 37 = 1237.
    return playerGears.TotalDefensePoints() + static_cast<int>(std::floor(boost));
}

void SlidingView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    // Not marked as required: when the template leaves it out, OnCreate takes the object's own
    // rect transform instead.
    fields("rectTransform", _rectTransform);
}

void SlidingView::OnCreate() {
    ComponentView::OnCreate();
    // The placing and sliding code uses the reference without a test, so it has to be filled by
    // the end of creation. A derived view that overrides OnCreate must call this one, as
    // GearUpgradeButtonView does.
    if (!_rectTransform) _rectTransform = GetComponent<RectTransform>();
}

void SlidingView::PlaceOutsideScreen() {
    // Only x is changed; the height given by the layout is read back and kept.
    const Vector2 at = _rectTransform->AnchoredPosition();
    _rectTransform->SetAnchoredPosition({_outsideX, at.y});
}

void SlidingView::SlideInAfter(float waitTime, std::function<void()> callback) {
    // The view is shown first and put at its outside position at once, so that during the wait it
    // is active but not yet in its place at x = 0.
    Show();
    PlaceOutsideScreen();
    // Both kinds of movement are ended, whichever ran last, since a second call during a slide
    // would otherwise leave two of them writing the same position.
    _slide.Stop();
    _move.Kill();
    if (_evenSlide) {
        _slide = StartRoutine(Slide(waitTime, std::move(callback)));
        return;
    }
    RectTransform& rect = *_rectTransform;
    // Moves x from the outside position to 0 and reads y anew at each step, so a height changed by
    // the layout during the slide is kept.
    _move = tween::FromTo(this, _outsideX, 0.0F, SlideSeconds,
                          [&rect](float x) { rect.SetAnchoredPosition({x, rect.AnchoredPosition().y}); });
    // Without a wait the tween keeps its own start. The callback is set only when there is one, as
    // callers may pass an empty function.
    if (waitTime > 0) _move.SetDelay(waitTime);
    if (callback) _move.OnComplete(std::move(callback));
}

// Each frame places the view, then waits the frame out and counts its time; the frame after the one that passed the
// end calls back.
Routine SlidingView::Slide(float waitTime, std::function<void()> callback) {
    // The callback is a by-value parameter, so it lives in the routine's own frame and is still
    // there after the waits, when the caller has long returned.
    co_await Seconds(waitTime);
    // The start is read after the wait, so the slide begins from wherever the view stands at that
    // moment.
    const float start = _rectTransform->AnchoredPosition().x;
    const float end = 0;
    float elapsed = 0;
    for (;;) {
        // With frames of 0.25 s and a start of 1000, elapsed runs 0, 0.25, 0.5, 0.75 and t runs 0,
        // 0.5, 1, 1.5, which places x at 1000, 500, 0, 0.
        const float t = elapsed / SlideSeconds;
        const Vector2 at = _rectTransform->AnchoredPosition();
        // The clamp keeps a long frame from carrying the view past its place: at t = 1.5 a start
        // of 1000 would otherwise give x = -500.
        _rectTransform->SetAnchoredPosition({start + (end - start) * std::clamp(t, 0.0F, 1.0F), at.y});
        co_await NextFrame();
        elapsed += Time::DeltaTime();
        // Tests the t of the placement made before the wait, not the new elapsed time, so the loop
        // ends only after a placement at the full distance. A t of exactly 1 takes one more round.
        if (t > 1) break;
    }
    if (callback) callback();
}

void GearTotalDefensePointsView::Describe(Fields& fields) {
    SlidingView::Describe(fields);
    fields.Required("totalPointsText", _totalPointsText);
    fields.Required("defenseInfoText", _defenseInfoText);
}

void GearTotalDefensePointsView::Setup(const ViewInfo& info) {
    // Both texts arrive ready to show; grouping of digits and translation are done by
    // TotalDefensePresenter.
    _totalPointsText->SetText(info.TotalDefensePoints);
    _defenseInfoText->SetText(info.DefenseInfo);
}

void GearStatusPanelView::StatBar::Describe(Fields& fields) {
    // The names are the keys the template uses for each bar's widgets, capital letters included,
    // so renaming a member here does not rename the key.
    fields.Required("StatNameText", StatNameText);
    fields.Required("StateValueText", StateValueText);
    fields.Required("StatSlider", StatSlider);
}

void GearStatusPanelView::StatBar::Fill(const StatBarViewInfo& info) const {
    StatNameText->SetText(info.StatName);
    StateValueText->SetText(info.StatValue);
    // The ratio goes to the slider as it is, with no clamping here; it comes from BestInSlotRatio,
    // or is 0 for an empty slot.
    StatSlider->SetValue(info.StatRatio);
}

void GearStatusPanelView::Describe(Fields& fields) {
    SlidingView::Describe(fields);
    // Each of the eight bars is a group of its own, filled through StatBar::Describe. The skin has
    // a single label in place of a bar.
    fields.Required("eyeStatBar", _eyeStatBar);
    fields.Required("faceBar", _faceBar);
    fields.Required("headBar", _headBar);
    fields.Required("vestBar", _vestBar);
    fields.Required("shirtBar", _shirtBar);
    fields.Required("handsBar", _handsBar);
    fields.Required("pantsBar", _pantsBar);
    fields.Required("shoesBar", _shoesBar);
    fields.Required("SkinStatText", _skinStatText);
}

void GearStatusPanelView::Setup(const ViewInfo& info) {
    // Ties each slot to its bar. Elbow, belt, knees and hair style have no bar on this panel, so
    // entries for them in the given map are passed over without effect.
    const std::pair<GearSlotType, const StatBar*> bars[] = {
        {GearSlotType::Eye, &_eyeStatBar}, {GearSlotType::Face, &_faceBar},   {GearSlotType::Head, &_headBar},
        {GearSlotType::Vest, &_vestBar},   {GearSlotType::Shirt, &_shirtBar}, {GearSlotType::Hands, &_handsBar},
        {GearSlotType::Pants, &_pantsBar}, {GearSlotType::Shoes, &_shoesBar}};
    for (const auto& [slot, bar] : bars) {
        // The loop goes over the bars and not over the given entries, so each bar is written on
        // each call and none keeps the values of gear taken off since.
        const auto found = info.StatBarViewInfo.find(slot);
        // A slot the player wears nothing in shows its name, no points and an empty bar.
        bar->Fill(found != info.StatBarViewInfo.end() ? found->second : StatBarViewInfo{SlotName(slot), "0", 0});
    }
    // The skin's line shows just a name; no points or ratio are passed for it.
    _skinStatText->SetText(info.SkinStatName);
}

void GearUpgradeButtonView::Describe(Fields& fields) {
    SlidingView::Describe(fields);
    fields("tooltipArrowReference", _tooltipArrowReference);
    fields("tooltipReference", _tooltipReference);
    fields.Required("upgradeButton", _upgradeButton);
    fields.Required("upgradeButtonText", _upgradeButtonText);
}

void GearUpgradeButtonView::OnCreate() {
    SlidingView::OnCreate();
    // Turns the button's click into the view's own Click signal, so the presenter needs to know
    // only the view's interface. The button must be wired by the time this runs, as it is used
    // without a test.
    _upgradeButton->Clicked.Subscribe(this, [this] { Click(); });
}

void GearUpgradeButtonView::Setup(const ViewInfo& info) {
    _upgradeButtonText->SetText(info.UpgradeButtonText);
}

void GearUpgradeButtonView::SetButtonActive(bool active) {
    // Only switches whether the button takes taps; showing and hiding the view goes through Show
    // and Dismiss.
    _upgradeButton->SetInteractable(active);
}

void GearEquippedFlagView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("flagButton", _flagButton);
    fields.Required("titleText", _titleText);
    fields.Required("bonusParent", _bonusParent);
    fields.Required("bonusImage", _bonusImage);
    fields.Required("descriptionText", _descriptionText);
    fields.Required("durationFillImage", _durationFillImage);
    fields.Required("durationText", _durationText);
    // Not marked as required: PresentFlag tests for the download widget and, without one, shows
    // the boost's picture at once.
    fields("bundleDownloadUtilView", _bundleDownloadUtilView);
}

void GearEquippedFlagView::OnCreate() {
    ComponentView::OnCreate();
    _flagButton->Clicked.Subscribe(this, [this] { FlagClick(); });
}

void GearEquippedFlagView::Setup(const ViewInfo& info) {
    // The picture is hidden until SetImage brings it back, so while the content of a new boost is
    // still loading the flag does not show the picture of the one before.
    _bonusParent->SetActive(false);
    _titleText->SetText(info.Title);
    _descriptionText->SetText(info.BonusDescription);
    // A boost past its expiry, until the gear manager takes it off, reads as spent rather than a negative time.
    _durationText->SetText(ui::WidgetUtils::FormatTimeSpan(std::max(TimeSpan(), info.RemainingEventDuration)));
    // A boost without a total duration gets an empty bar instead of a division by zero. Otherwise
    // the fill is the share still left, kept within 0 and 1: one hour left of four gives 0.25, and
    // an expired boost gives 0.
    const double total = info.TotalEventDuration.TotalSeconds();
    _durationFillImage->SetFillAmount(
        total > 0 ? static_cast<float>(std::clamp(info.RemainingEventDuration.TotalSeconds() / total, 0.0, 1.0)) : 0);
    // The controls count down on this view, which runs routines only while it is shown; a flag set up while hidden
    // shows its time as it stood.
    if (!GetSceneObject().ActiveInHierarchy()) return;
    // The bar and the text get the same remaining time and start together, going on from the
    // values written just above.
    _timeFill.SetupAndStart({this, _durationFillImage, info.TotalEventDuration, info.RemainingEventDuration});
    _timeText.SetupAndStart({this, _durationText, info.RemainingEventDuration});
}

std::string GearEquippedFlagView::DurationText() const {
    return _durationText->Text();
}

void GearEquippedFlagView::SetImage(const Ref<Texture>& bonusSprite, Color bonusColor) {
    // A skin whose picture is not loaded keeps the template's picture rather than showing none.
    if (bonusSprite) _bonusImage->SetTexture(bonusSprite);
    // Colour and visibility are set even when no new picture came, so the flag still appears with
    // the picture it had.
    _bonusImage->SetColor(bonusColor);
    _bonusParent->SetActive(true);
}

void GearUnequippedFlagView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("flagButton", _flagButton);
    fields.Required("titleText", _titleText);
    fields.Required("infoText", _infoText);
}

void GearUnequippedFlagView::OnCreate() {
    ComponentView::OnCreate();
    // Forwards the tap just as the equipped flag does; each presenter listens to both flags with
    // one handler.
    _flagButton->Clicked.Subscribe(this, [this] { FlagClick(); });
}

void GearUnequippedFlagView::Setup(const ViewInfo& info) {
    _titleText->SetText(info.Title);
    _infoText->SetText(info.Info);
}

void PatternAndDecalHolderView::Describe(Fields& fields) {
    SlidingView::Describe(fields);
    fields("tooltipArrowReference", _tooltipArrowReference);
    fields("tooltipReference", _tooltipReference);
}

void PvpGearViewFactory::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("deziveModelView", _deziveModelView);
    fields.Required("gearTotalDefensePointsView", _gearTotalDefensePointsView);
    fields.Required("gearStatusPanelView", _gearStatusPanelView);
    fields.Required("gearUpgradeButtonView", _gearUpgradeButtonView);
    // The one reference here not marked as required; it is handed on to the figure's presenter
    // together with that presenter's downloader.
    fields("gearDownloadStatusView", _gearDownloadStatusView);
    fields.Required("patternEquippedFlagView", _patternEquippedFlagView);
    fields.Required("patternUnequippedFlagView", _patternUnequippedFlagView);
    fields.Required("decalEquippedFlagView", _decalEquippedFlagView);
    fields.Required("decalUnequippedFlagView", _decalUnequippedFlagView);
    fields.Required("patternAndDecalHolderView", _patternAndDecalHolderView);
    fields.Required("waitAndCaller", _waitAndCaller);
}

// ---- The total defense, the slots' bars and the upgrade button

void TotalDefensePresenter::PresentTotalDefensePoints(const PlayerGears& playerGears,
                                                      const PlayerTemporaryBoost& playerDecal,
                                                      const PlayerTemporaryBoost& playerPattern) {
    // With no game running (the presenter built on its own) there is no gear manager, and the boosts add nothing.
    const float gearRating = App::IsValid() ? static_cast<float>(App::GearManager().GearRating()) : 0;
    // Computed from the same gear, decal and pattern that FillGearStats passes to the other
    // presenters, so the total matches the bars and flags beneath it.
    const int total = TotalDefensePoints(playerGears, playerDecal, playerPattern, gearRating);
    // Grouped by the language, as the game writes every amount on screen ("1,500", "1 500").
    _gearTotalDefensePointsView.Setup({localization::Number(total), PvpRevampLocalization::TotalDefenseDescription()});
    _gearTotalDefensePointsView.Show();
}

GearStatusPresenter::GearStatusPresenter(IGearStatusPanelView& view) : _gearStatusPanelView(view) {
    // Every slot but the skin, which has a line of its own.
    for (const GearSlotType slot : EnumValues<GearSlotType>()) {
        // The names are fetched once, here, and stay in the language of that moment for as long as
        // the presenter lives. The names PresentGear and the panel take from SlotName are fetched
        // at each call.
        if (slot != GearSlotType::Skin) _gearNameLocalizationTable[slot] = SlotName(slot);
    }
}

IGearStatusPanelView::StatBarViewInfo GearStatusPresenter::FormatGearStatus(GearSlotType gearSlot,
                                                                            const PlayerGears& playerGears) const {
    IGearStatusPanelView::StatBarViewInfo info;
    const auto name = _gearNameLocalizationTable.find(gearSlot);
    // The skin is not in the table, so asking for it gives an empty name.
    info.StatName = name != _gearNameLocalizationTable.end() ? name->second : std::string();
    const auto status = playerGears.EquippedGears.find(gearSlot);
    // Asked for a slot the player wears nothing in: its name alone.
    if (status == playerGears.EquippedGears.end()) return info;
    // Grouped like the total above: a slot's points pass 999, and plain digits would print 1200.
    info.StatValue = localization::Number(status->second.DefensePoints);
    // The points stay a text and the ratio a number, since one goes to a label and the other to
    // the slider: 1200 points read "1,200" in English.
    info.StatRatio = status->second.BestInSlotRatio();
    return info;
}

void GearStatusPresenter::PresentGear(const PlayerGears& playerGears) {
    IGearStatusPanelView::ViewInfo bars;
    for (const auto& [slot, status] : playerGears.EquippedGears) {
        // The skin has its own line, not a bar.
        if (slot == GearSlotType::Skin) continue;
        // Only worn slots get an entry. The panel fills in the other bars by itself, so a player
        // with nothing equipped still sees all eight bars.
        bars.StatBarViewInfo[slot] = FormatGearStatus(slot, playerGears);
    }
    bars.SkinStatName = SlotName(GearSlotType::Skin);
    _gearStatusPanelView.Setup(bars);
    _gearStatusPanelView.Show();
}

UpgradeGearButtonPresenter::UpgradeGearButtonPresenter(IGearUpgradeButtonView& view) : _gearUpgradeButtonView(&view) {
    // Passes the view's click on as the presenter's own Clicked, which the composer listens to.
    // The subscription is made under this presenter, which is how Dispose can remove it again.
    view.Click.Subscribe(this, [this] {
        if (Clicked.HasSubscribers()) Clicked();
    });
}

UpgradeGearButtonPresenter::~UpgradeGearButtonPresenter() {
    // The composer also calls Dispose when the hub is torn down, so it can run twice and has to
    // bear that.
    Dispose();
}

void UpgradeGearButtonPresenter::Present() {
    // The view goes with the tab's template; once the tab is torn down there is nothing to present.
    if (!_gearUpgradeButtonView) return;
    _gearUpgradeButtonView->Setup({PvpRevampLocalization::UpgradeGear()});
    _gearUpgradeButtonView->Show();
}

void UpgradeGearButtonPresenter::Dispose() {
    // The reference is tested because the view may have been destroyed before the presenter.
    if (_gearUpgradeButtonView) _gearUpgradeButtonView->Click.UnsubscribeAll(this);
}

void UpgradeGearButtonInteraction::TryOpenGearScreenOnDecalWindow() {
    // Availability is asked at each tap rather than kept, so a change takes effect at the next
    // one. While unavailable the tap does nothing; otherwise the store's main screen opens.
    if (_upgradeGearButtonInteractionAvailability.IsAvailable()) _gearStoreOpener.OpenGearScreenOnDefaultWindow();
}

void DecalFlagInteraction::TryOpenGearScreenOnDecalWindow() {
    // The same check as for the upgrade button, with an availability object that the composer
    // shares between the two flags.
    if (_flagInteractionAvailability.IsAvailable()) _gearStoreOpener.OpenGearScreenOnDecalWindow();
}

void PatternFlagInteraction::TryOpenGearScreenOnPatternWindow() {
    if (_flagInteractionAvailability.IsAvailable()) _gearStoreOpener.OpenGearScreenOnPatternWindow();
}

// ---- The pattern's and the decal's flags

namespace {

/// What tells the pattern's flag from the decal's.
struct FlagKind {
    // Shown on whichever flag is up, the equipped or the unequipped one.
    std::string title;
    // The hint written on the unequipped flag when no boost is applied.
    std::string none;
    // Handed to the download controller's Init. It is a bare pointer and nothing is copied here;
    // both callers pass string literals, which live as long as the program.
    const char* downloadFeature;
};

/// The work the two flags' presenters share: the applied boost on its flag, with its picture once the gear's content
/// is there (`showPicture` is given the flag and the boost's id), or the hint; neither before patterns and decals open.
void PresentFlag(const Tracked* owner, const Ref<IGearEquippedFlagView>& equippedFlagView,
                 const Ref<IGearUnequippedFlagView>& unequippedFlagView,
                 const std::shared_ptr<bundles::IBundleDownloader>& gearsDownloader,
                 const IFeatureAvailabilityChecker* featureAvailabilityChecker,
                 std::unique_ptr<bundles::BundleDownloadUtilViewController>& download,
                 const PlayerTemporaryBoost& boost, const FlagKind& kind, const std::string& description,
                 std::function<void(IGearEquippedFlagView&, const std::string&)> showPicture) {
    // The flags are destroyed with the hub's views; a presentation after that has nothing to show.
    if (!equippedFlagView || !unequippedFlagView) return;
    IGearEquippedFlagView& equipped = *equippedFlagView;
    IGearUnequippedFlagView& unequipped = *unequippedFlagView;
    const std::string& title = kind.title;
    // One said to be equipped with no pattern or decal behind it is shown as none rather than read.
    if (boost.HasTemporaryBoostEquipped && boost.TemporaryBoostData) {
        // Show has to come before Setup, because Setup starts its countdown only on a flag that is
        // active in the scene; the other way round the time would stand still.
        equipped.Show();
        unequipped.Dismiss();
        // A copy, which the ready callback then carries with it, so the picture is looked up by
        // the boost of this presentation even if the content arrives much later.
        const std::string id = boost.TemporaryBoostData->UniqueId();
        equipped.Setup({title, description, boost.TotalDuration, boost.RemainingDuration});
        const Ref<IGearEquippedFlagView> flag(&equipped);
        // The content may become ready long after this call returns. The callback is therefore
        // bound to the presenter through Guard, and tests the flag's reference again before
        // drawing on it.
        const auto onReady = Guard(owner, [flag, id, showPicture] {
            if (flag) showPicture(*flag, id);
        });
        // A new watch of the content for each presentation.
        if (download) download->Dispose();
        // Emptied before the test below, so the old controller does not stay behind when this
        // presentation needs none.
        download.reset();
        if (equipped.BundleDownloadView() && gearsDownloader) {
            download = std::make_unique<bundles::BundleDownloadUtilViewController>();
            // The picture waits for the gear's content, while title, description and time are
            // already on the flag from Setup above.
            download->Init(Ref<ui::IBundleDownloadUtilView>(equipped.BundleDownloadView()), gearsDownloader, onReady,
                           {}, kind.downloadFeature);
        } else {
            // A flag without its download widget, or a tab built without the gears downloader, has nothing to wait
            // on: the picture is shown at once rather than never.
            onReady();
        }
    } else {
        unequipped.Show();
        equipped.Dismiss();
        // Both flags carry the same title, so changing from one to the other alters only what
        // stands beneath it.
        unequipped.Setup({title, kind.none});
    }
    // Until patterns and decals open, neither flag shows.
    if (featureAvailabilityChecker && !featureAvailabilityChecker->IsAvailable()) {
        // Done last, so that it overrides whichever flag the branches above have shown. With a
        // null checker the flag stays as it was chosen.
        equipped.Dismiss();
        unequipped.Dismiss();
    }
}

}  // namespace

PatternStatusPresenter::PatternStatusPresenter(IGearEquippedFlagView& equipped, IGearUnequippedFlagView& unequipped,
                                               const IPatternTextureProvider& patternTextureProvider,
                                               const IPatternDescriptionProvider& patternDescriptionProvider,
                                               std::shared_ptr<bundles::IBundleDownloader> gearsDownloader,
                                               IOnboardingStep* gearTabPatternDecalOnboardingStep,
                                               const IFeatureAvailabilityChecker* featureAvailabilityChecker)
    : _equippedFlagView(&equipped),
      _unequippedFlagView(&unequipped),
      _patternTextureProvider(patternTextureProvider),
      _patternDescriptionProvider(patternDescriptionProvider),
      _gearsDownloader(std::move(gearsDownloader)),
      _gearTabPatternDecalOnboardingStep(gearTabPatternDecalOnboardingStep),
      _featureAvailabilityChecker(featureAvailabilityChecker) {
    // One handler serves both flags, so a tap counts the same whether a pattern is applied or not.
    equipped.FlagClick.Subscribe(this, &PatternStatusPresenter::TriggerFlagClicked);
    unequipped.FlagClick.Subscribe(this, &PatternStatusPresenter::TriggerFlagClicked);
}

PatternStatusPresenter::~PatternStatusPresenter() {
    // The flags can outlive the presenter, and their signals must not keep handlers that point to
    // it.
    Dispose();
}

void PatternStatusPresenter::TriggerFlagClicked() {
    // The step is completed before the signal goes out, because a listener may open the gear
    // store, which tears down the tab. Nothing of this presenter is touched after FlagClicked, and
    // that order has to stay.
    if (_gearTabPatternDecalOnboardingStep) _gearTabPatternDecalOnboardingStep->Complete();
    if (FlagClicked.HasSubscribers()) FlagClicked();
}

void PatternStatusPresenter::Dispose() {
    if (_equippedFlagView) _equippedFlagView->FlagClick.UnsubscribeAll(this);
    if (_unequippedFlagView) _unequippedFlagView->FlagClick.UnsubscribeAll(this);
    // The download watch also goes: it would otherwise keep driving the flag's widget after the hub is torn down.
    if (_download) _download->Dispose();
    // Leaves the pointer empty, so a second Dispose, from the destructor after the composer's own
    // call, finds no watch left to end.
    _download.reset();
}

void PatternStatusPresenter::PresentPattern(const PlayerTemporaryBoost& playerPattern) {
    // May be null when no pattern is applied. The description is then left empty, as the provider
    // takes a reference and cannot be asked without a boost.
    const Ref<gear::TemporaryBoostData> boost = playerPattern.TemporaryBoostData;
    PresentFlag(this, _equippedFlagView, _unequippedFlagView, _gearsDownloader, _featureAvailabilityChecker, _download,
                playerPattern,
                {PvpRevampLocalization::PatternFlagTitle(), PvpRevampLocalization::NoPatternDescription(),
                 "patternstatusdownloader"},
                boost ? _patternDescriptionProvider.GetDescription(*boost) : std::string(),
                [this](IGearEquippedFlagView& flag, const std::string& id) {
                    // White stands for no tint: a pattern's picture is passed without a colour of
                    // its own, unlike a decal's.
                    flag.SetImage(_patternTextureProvider.GetTexture(id), Color::White);
                });
}

DecalStatusPresenter::DecalStatusPresenter(IGearEquippedFlagView& equipped, IGearUnequippedFlagView& unequipped,
                                           const IDecalTextureProvider& decalTextureProvider,
                                           const IDecalDescriptionProvider& decalDescriptionProvider,
                                           std::shared_ptr<bundles::IBundleDownloader> gearsDownloader,
                                           IOnboardingStep* gearTabPatternDecalOnboardingStep,
                                           const IFeatureAvailabilityChecker* featureAvailabilityChecker)
    : _equippedFlagView(&equipped),
      _unequippedFlagView(&unequipped),
      _decalTextureProvider(decalTextureProvider),
      _decalDescriptionProvider(decalDescriptionProvider),
      _gearsDownloader(std::move(gearsDownloader)),
      _gearTabPatternDecalOnboardingStep(gearTabPatternDecalOnboardingStep),
      _featureAvailabilityChecker(featureAvailabilityChecker) {
    // As with the pattern, the equipped and the unequipped flag share one handler.
    equipped.FlagClick.Subscribe(this, &DecalStatusPresenter::TriggerFlagClicked);
    unequipped.FlagClick.Subscribe(this, &DecalStatusPresenter::TriggerFlagClicked);
}

DecalStatusPresenter::~DecalStatusPresenter() {
    Dispose();
}

void DecalStatusPresenter::TriggerFlagClicked() {
    // Completed ahead of FlagClicked for the same reason as in the pattern's presenter: the tap
    // can end in the tab's teardown.
    if (_gearTabPatternDecalOnboardingStep) _gearTabPatternDecalOnboardingStep->Complete();
    if (FlagClicked.HasSubscribers()) FlagClicked();
}

void DecalStatusPresenter::Dispose() {
    if (_equippedFlagView) _equippedFlagView->FlagClick.UnsubscribeAll(this);
    if (_unequippedFlagView) _unequippedFlagView->FlagClick.UnsubscribeAll(this);
    // The download watch also goes: it would otherwise keep driving the flag's widget after the hub is torn down.
    if (_download) _download->Dispose();
    _download.reset();
}

void DecalStatusPresenter::PresentDecal(const PlayerTemporaryBoost& playerDecal) {
    // Held in a local reference while the description is built; a null one gives an empty
    // description, and PresentFlag then shows the hint.
    const Ref<gear::TemporaryBoostData> boost = playerDecal.TemporaryBoostData;
    PresentFlag(
        this, _equippedFlagView, _unequippedFlagView, _gearsDownloader, _featureAvailabilityChecker, _download,
        playerDecal,
        {PvpRevampLocalization::DecalFlagTitle(), PvpRevampLocalization::NoDecalDescription(), "decalstatuspvp"},
        boost ? _decalDescriptionProvider.GetDescription(*boost) : std::string(),
        [this](IGearEquippedFlagView& flag, const std::string& id) {
            // Picture and tint are looked up only when the callback runs, once the gear's content
            // is there, each by the same id.
            flag.SetImage(_decalTextureProvider.GetTexture(id), _decalTextureProvider.GetTextureTint(id));
        });
}

void FillGearStats::Fill() {
    // Each provider is read once, before anything is presented, so the total, the bars and the
    // flags all describe the same state. Reading again for each presenter could mix two states if
    // the gear changed in between.
    const PlayerGears gears = _playerGearProvider.GetPlayerGears();
    const PlayerTemporaryBoost pattern = _playerPatternProvider.GetPlayerPattern();
    const PlayerTemporaryBoost decal = _playerDecalProvider.GetPlayerDecal();
    // Takes the decal before the pattern. Both have the same type, so the compiler would not
    // notice a swap.
    _totalDefensePresenter.PresentTotalDefensePoints(gears, decal, pattern);
    _gearStatusPresenter.PresentGear(gears);
    _patternStatusPresenter.PresentPattern(pattern);
    _decalStatusPresenter.PresentDecal(decal);
}

// ---- The tab

PvpGearsTabComposer::PvpGearsTabComposer(const CompositionInfo& info) : _info(info) {
    _gearTabView = info.WindowFactory->GetOrCreateView<PvpGearsTabView>("PvpGearsView",
                                                                        Ref<Transform>(info.PvpViewContainer), true);
    // The factory sits on the same object as the tab's view and holds its sub-views. It is used
    // without a test from here on, so the template has to carry it.
    _factory = _gearTabView->GetComponent<PvpGearViewFactory>();
    PvpGearViewFactory& views = *_factory;
    // The screen finds its presenter in the scene; a screen opened outside the menus has none, and its taps on the
    // upgrade button and the flags lead nowhere.
    if (info.ScreenViewPresenter) _gearStoreOpener = std::make_unique<GearStoreOpener>(*info.ScreenViewPresenter);
    // May come back empty; the onboarding below is built only when both this window and the menu's
    // onboarding are there.
    _tutorialTooltip = info.WindowFactory->Get<menus::TutorialTooltipView>();
    // A window set without the tooltip window has nothing to point with: the tab runs without its two steps.
    if (info.PvpMenuOnboarding && _tutorialTooltip) {
        // Built from the inside out: the presenter knows the window and the views, the onboarding
        // uses the presenter, and SetStep registers the onboarding under its id. Each holds on to
        // the one before it, so all are kept as members.
        _gearTabGearOnboardingPresenter = std::make_unique<GearTabGearOnboardingPresenter>(
            *_tutorialTooltip, views.GetTotalDefensePointsView(), views.GetStatusPanelView(),
            views.GetUpgradeButtonView(), views.GetGearDeziveModelView());
        _gearTabGearOnboarding = std::make_unique<GearTabGearOnboarding>(*_gearTabGearOnboardingPresenter);
        // Only the address of the step that SetStep returns is kept. It stays null when the
        // onboarding is skipped, which is why each use of it is tested, and teardown clears it.
        _gearTabGearOnboardingStep = &info.PvpMenuOnboarding->SetStep(StepID::GearTabGear, *_gearTabGearOnboarding,
                                                                      std::vector{StepID::GearButton});
        _gearTabPatternDecalOnboardingPresenter = std::make_unique<GearTabPatternDecalOnboardingPresenter>(
            *_tutorialTooltip, views.GetPvpGearWaitAndCaller(), views.GetPatternAndDecalHolderView());
        _gearTabPatternDecalOnboarding =
            std::make_unique<GearTabPatternDecalOnboarding>(*_gearTabPatternDecalOnboardingPresenter);
        _gearTabPatternDecalOnboardingStep = &info.PvpMenuOnboarding->SetStep(
            StepID::GearTabPattern, *_gearTabPatternDecalOnboarding, std::vector{StepID::GearButtonForPattern});
    }
    // Needs the running game, since the gear manager comes from App. The providers are made before
    // the status presenters, which keep references to them.
    _patternInfo = std::make_unique<PatternInformationProvider>(App::GearManager());
    _decalInfo = std::make_unique<DecalInformationProvider>(App::GearManager());
    // One downloader shared by the pattern's and the decal's presenter; each makes its own watch
    // on it in PresentFlag.
    _gearsDownloader = App::BundleDownloaderFactory().CreateGearsDownloader();
    _totalDefensePresenter = std::make_unique<TotalDefensePresenter>(views.GetTotalDefensePointsView());
    _gearStatusPresenter = std::make_unique<GearStatusPresenter>(views.GetStatusPanelView());
    // Follows the league progress, and is asked at each presentation rather than once here. The
    // two presenters get a bare pointer, so the checker has to live as long as they do.
    _patternAndDecalAvailability =
        std::make_unique<PatternAndDecalAvailabilityChecker>(info.PvpInfoService->GetLeagueProgressDataFetcher());
    // The same provider is passed twice, once for pictures and once for descriptions, as it serves
    // both interfaces.
    _patternStatusPresenter = std::make_unique<PatternStatusPresenter>(
        views.GetPatternEquippedFlagView(), views.GetPatternUnequippedFlagView(), *_patternInfo, *_patternInfo,
        _gearsDownloader, _gearTabPatternDecalOnboardingStep, _patternAndDecalAvailability.get());
    _decalStatusPresenter = std::make_unique<DecalStatusPresenter>(
        views.GetDecalEquippedFlagView(), views.GetDecalUnequippedFlagView(), *_decalInfo, *_decalInfo,
        _gearsDownloader, _gearTabPatternDecalOnboardingStep, _patternAndDecalAvailability.get());
    // Holds references to the three data providers from the composition info, which are used again
    // at each activation and so must outlive the tab.
    _fillGearStats = std::make_unique<FillGearStats>(
        *info.PlayerGearProvider, *info.PlayerPatternProvider, *info.PlayerDecalProvider, *_totalDefensePresenter,
        *_gearStatusPresenter, *_patternStatusPresenter, *_decalStatusPresenter);
    // Without an opener the interactions stay null, and the tap handlers below test for that.
    if (_gearStoreOpener) {
        _decalFlagInteraction = std::make_unique<DecalFlagInteraction>(_flagInteractionAvailability, *_gearStoreOpener);
        _patternFlagInteraction =
            std::make_unique<PatternFlagInteraction>(_flagInteractionAvailability, *_gearStoreOpener);
    }
    _upgradeGearButtonPresenter = std::make_unique<UpgradeGearButtonPresenter>(views.GetUpgradeButtonView());
    if (_gearStoreOpener) {
        _upgradeGearButtonInteraction = std::make_unique<UpgradeGearButtonInteraction>(
            _upgradeGearButtonInteractionAvailability, *_gearStoreOpener);
    }
    // The character stands in the booth's own scene, which the gears downloader above does not hold, so its
    // downloader waits for the equipped gear and the booth together.
    _deziveModelPresenter = std::make_unique<DeziveModelPresenter>(
        home::BoothSetupType::PvpRevampGearWindow, views.GetGearDeziveModelView(), views.GetGearDownloadStatusView(),
        *info.DeziveModelProvider, CreateCharacterBoothDownloader());
    // All three tap sources are joined here, after the presenters and interactions they lead to
    // have been made.
    _upgradeGearButtonPresenter->Clicked.Subscribe(this, &PvpGearsTabComposer::OnUpgradeGearButtonClicked);
    // Both flags lead to the patterns screen of the gear store.
    _patternStatusPresenter->FlagClicked.Subscribe(this, [this] {
        if (_decalFlagInteraction) _decalFlagInteraction->TryOpenGearScreenOnDecalWindow();
    });
    _decalStatusPresenter->FlagClicked.Subscribe(this, [this] {
        if (_patternFlagInteraction) _patternFlagInteraction->TryOpenGearScreenOnPatternWindow();
    });
    // The template is laid out shown; the tab stays out of sight until the tab switching selects it.
    _gearTabView->GetSceneObject().SetActive(false);
}

PvpGearsTabComposer::~PvpGearsTabComposer() {
    // A virtual call made in a destructor reaches this class's own version, so a derived class
    // that overrides OnDisposeFeature has to do its own cleaning up before this point.
    OnDisposeFeature();
}

void PvpGearsTabComposer::ActivateTab() {
    // Once the hub is disposed the tab's views are gone; a late switch to the tab shows nothing.
    if (!_gearTabView) return;
    // The view is shown before it is filled, because the flags start their countdowns only when
    // active in the scene, and the constructor leaves the whole tab inactive.
    _gearTabView->Show();
    // The values are read anew at each activation, so gear changed while the tab was hidden shows
    // up when the player returns.
    _fillGearStats->Fill();
    _deziveModelPresenter->Present();
    _upgradeGearButtonPresenter->Present();
    // The steps come last, when the views they were given to point at have been shown and filled.
    if (_gearTabGearOnboardingStep) _gearTabGearOnboardingStep->Execute();
    if (_gearTabPatternDecalOnboardingStep) _gearTabPatternDecalOnboardingStep->Execute();
}

void PvpGearsTabComposer::DeactivateTab() {
    // Each part is tested on its own, so a call after teardown, with the view and both steps
    // cleared, does nothing.
    if (_gearTabView) _gearTabView->Dismiss();
    if (_gearTabGearOnboardingStep) _gearTabGearOnboardingStep->Dismiss();
    if (_gearTabPatternDecalOnboardingStep) _gearTabPatternDecalOnboardingStep->Dismiss();
}

void PvpGearsTabComposer::OnDisposeFeature() {
    // The destructor tears down too; a hub already disposed has nothing left to tear down.
    if (!_gearTabView) return;
    // Has to run while the view and the step pointers are still set, since it uses them to hide
    // the tab and dismiss the steps.
    DeactivateTab();
    // The presenters are only disposed, not destroyed: they stay as members, but stop listening to
    // their views.
    _patternStatusPresenter->Dispose();
    _decalStatusPresenter->Dispose();
    _upgradeGearButtonPresenter->Dispose();
    // The booth also stops watching its download, which would otherwise call back into a torn-down view.
    _deziveModelPresenter->Dispose();
    _gearTabGearOnboardingStep = _gearTabPatternDecalOnboardingStep = nullptr;
    // The presenters keep step pointers of their own, so clearing the composer's is not enough; a
    // late tap would otherwise complete a step that may be gone.
    _patternStatusPresenter->SetOnboardingStep(nullptr);
    _decalStatusPresenter->SetOnboardingStep(nullptr);
    if (_gearTabView) _gearTabView->Dismiss();
    // The empty reference marks the tab as disposed. ActivateTab and this method test it first, so
    // neither a late activation nor the destructor's second call goes any further.
    _gearTabView = nullptr;
}

void PvpGearsTabComposer::OnUpgradeGearButtonClicked() {
    // The step first: opening the gear store tears the hub down at once, this tab and its steps with it, so nothing
    // of the tab may be touched once the store is open.
    if (_gearTabGearOnboardingStep) _gearTabGearOnboardingStep->Complete();
    // Null when the composer had no screen presenter; the tap then still completes the onboarding
    // step but opens nothing.
    if (_upgradeGearButtonInteraction) _upgradeGearButtonInteraction->TryOpenGearScreenOnDecalWindow();
}

}  // namespace karvex::pvp

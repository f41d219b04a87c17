/*
 * Loads and orders the league assets, and fills two league widgets: the popup that lists all
 * leagues with their bonuses, and the button with the player's own league. A presenter gathers
 * data from its providers and hands it to a view as one ViewInfo; the view only copies it into its
 * widgets. Taps travel the other way, from a button through the view's signal to the presenter.
 * Presenters subscribe when constructed and unsubscribe in Dispose, which their destructors call
 * too. The views belong to the scene, so the presenters check that a view is still there before
 * they touch it.
 */
#include "game/pvp/leagues/ui/league_info_popup.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "base/errors.h"
#include "engine/content/resources.h"
#include "engine/scene/global.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/leagues/data/league_providers.h"
#include "game/pvp/leagues/league_interactor.h"

namespace karvex::pvp {

KARVEX_ASSET(LeagueData);
KARVEX_COMPONENT(LeagueInfoPopup);
KARVEX_COMPONENT(PlayerLeagueButtonView);

void LeagueData::Describe(Fields& fields) {
    fields("tier", tier);
    fields("baseName", baseName);
    fields("leagueColor", leagueColor);
    fields("emblem", emblem);
}

// The list is loaded on the first call and kept for later ones. It is stored only after the tier
// check has passed, so a throw leaves the cache empty and the next call loads and checks again. An
// empty folder is looked up anew on every call, since emptiness is what marks the list as not yet
// loaded.
const std::vector<Ref<LeagueData>>& LeagueDataFactory::AllLeagueData() {
    static Global<std::vector<Ref<LeagueData>>> leagues;
    if (leagues->empty()) {
        std::vector<Ref<LeagueData>> loaded = Resources::LoadAll<LeagueData>("Leagues/Emblems");
        std::sort(loaded.begin(), loaded.end(), [](const auto& a, const auto& b) { return a->tier < b->tier; });
        // After the sort equal tiers stand side by side, so comparing neighbours finds any repeat:
        // tiers 0, 1, 1 throw at index 2. Starting at 1 lets an empty list or a single league
        // pass.
        for (std::size_t index = 1; index < loaded.size(); ++index) {
            if (loaded[index]->tier == loaded[index - 1]->tier)
                throw ArgumentError("Leagues should not have repeating tiers");
        }
        *leagues = std::move(loaded);
    }
    return *leagues;
}

Ref<LeagueData> LeagueDataFactory::GetLeagueData(PvpLeague league) {
    const std::string name = LeagueUtils::LeagueNameFromEnum(league);
    for (const Ref<LeagueData>& data : AllLeagueData()) {
        if (data->baseName == name) return data;
    }
    return {};
}

void ScoreMultiplierConfigPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("scoreMultiplier", scoreMultiplier);
}

// The tolerance is relative to the larger multiplier: for values near 0.05 it is about 0.00000005.
// The tiny floor matters when both are 0, as 0 < 0 would otherwise report a change between two
// equal configurations. A NaN on either side fails the comparison and so counts as different.
bool ScoreMultiplierConfig::IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const {
    const auto* other = As<ScoreMultiplierConfig>(otherRemoteConfig);
    if (!other) return true;
    if (Enabled != other->Enabled) return true;
    const float a = ScoreMultiplier;
    const float b = other->ScoreMultiplier;
    const float tolerance =
        std::max(0.000001F * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
    return !(std::abs(a - b) < tolerance);
}

void LeagueInfoPopup::LeagueInfoPopupImageText::Describe(Fields& fields) {
    fields.Required("leagueIcon", leagueIcon);
    fields.Required("leagueText", leagueText);
    fields.Required("leagueTokensBonus", leagueTokensBonus);
    fields.Required("leagueScoreBonus", leagueScoreBonus);
}

void LeagueInfoPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("leagueInfoElements", _leagueInfoElements);
    fields.Required("closeButton", _closeButton);
}

void LeagueInfoPopup::OnCreate() {
    PopupView::OnCreate();
    _closeButton->Clicked.Subscribe(this, &LeagueInfoPopup::OnCloseButtonClicked);
}

void LeagueInfoPopup::OnCloseButtonClicked() {
    if (CloseClick.HasSubscribers()) CloseClick();
}

// Rows and leagues are paired by index, so the caller must pass the leagues in the order of the
// layout's rows. The length check stands before the loop so that no row is half filled when it
// throws.
LeagueInfoPopup& LeagueInfoPopup::Set(const ViewInfo& info) {
    if (RowCount() != info.LeagueInfoData.size()) {
        throw ArgumentError(
            fmt::format("Incompatible Leagues UI and Data Lengths: {0}, {1}", RowCount(), info.LeagueInfoData.size()));
    }
    for (std::size_t index = 0; index < RowCount(); ++index) {
        const LeagueInfoPopupImageText& row = _leagueInfoElements[index];
        const LeagueInfoData& data = info.LeagueInfoData[index];
        // A league without a sprite gets an empty one, so a popup filled a second time does not
        // keep the earlier picture.
        row.leagueIcon->SetSprite(data.LeagueSprite.value_or(Sprite()));
        row.leagueText->SetText(data.LeagueName);
        row.leagueTokensBonus->SetText(data.LeagueBonusTokensPercent);
        row.leagueScoreBonus->SetText(data.LeagueBonusScorePercent);
        row.leagueScoreBonus->GetSceneObject().SetActive(info.showScoreMultiplierInfo);
    }
    return *this;
}

LeagueProgressPopupPresenter::LeagueProgressPopupPresenter(Ref<LeagueInfoPopup> leagueInfoPopup,
                                                           const ILeagueBigSpriteProvider& leagueSpriteProvider,
                                                           const ILeagueLocalization& leagueLocalization)
    : _leagueInfoPopup(std::move(leagueInfoPopup)),
      _leagueSpriteProvider(leagueSpriteProvider),
      _leagueLocalization(leagueLocalization) {
    if (_leagueInfoPopup) _leagueInfoPopup->CloseClick.Subscribe(this, &LeagueProgressPopupPresenter::OnCloseClick);
}

LeagueProgressPopupPresenter::~LeagueProgressPopupPresenter() {
    Dispose();
}

// The factor turns a fraction into percent before rounding: 0.125 becomes 12.5 and shows 12, while
// 0.375 becomes 37.5 and shows 38. The rounding follows the current floating-point mode, which is
// to nearest even by default.
std::string LeagueProgressPopupPresenter::BonusFloatToPercentage(float bonus) {
    const float percent = bonus * 100.0F;
    // "+ " and the language's percent text, as every percentage on screen, so that French puts its no-break space
    // before the sign. The nearest integer, an exact half going to the even one.
    return "+ " + ui::ToPercent(static_cast<int>(std::nearbyint(percent)));
}

void LeagueProgressPopupPresenter::Present() {
    // A popup factory without the popup's template gives none; the taps that open it then do nothing.
    if (!_leagueInfoPopup) return;
    const std::vector<Ref<LeagueData>>& leagues = LeagueDataFactory::AllLeagueData();
    const LeagueRemoteConfig& leagueConfig = LeagueInteractor::GetConfig();
    // Without a configuration the default one is used, which is off with a multiplier of 0, so the
    // score column is hidden.
    const ScoreMultiplierConfig score =
        App::ServicesProvider().GetPvpInfoService().GetScoreMultiplierConfig().value_or(ScoreMultiplierConfig{});
    LeagueInfoPopup::ViewInfo info;
    info.showScoreMultiplierInfo = score.Enabled;
    // The index is the league's position in tier order. It picks the league's entry in the
    // configured bonuses and scales the score bonus: with a multiplier of 0.05 the first league
    // shows 0%, the second 5% and the third 10%. Reordering the leagues would therefore shift both
    // columns.
    for (std::size_t index = 0; index < leagues.size(); ++index) {
        const LeagueType kind = LeagueUtils::GetLeagueType(leagues[index]->baseName);
        // A configuration with fewer bonuses than leagues gives the missing leagues none.
        const LeagueBonus bonus =
            index < leagueConfig.BonusPerLeague.size() ? leagueConfig.BonusPerLeague[index] : LeagueBonus{};
        info.LeagueInfoData.push_back({_leagueSpriteProvider.GetLeagueSprite(kind),
                                       _leagueLocalization.GetLeagueName(kind), bonus.ExtraBattleTokenPercentText(),
                                       BonusFloatToPercentage(score.ScoreMultiplier * static_cast<float>(index))});
    }
    // Set comes first: if the layout has another number of rows it throws, and the popup is not
    // shown.
    _leagueInfoPopup->Set(info).Show();
}

void LeagueProgressPopupPresenter::OnCloseClick() {
    _leagueInfoPopup->Dismiss();
}

void LeagueProgressPopupPresenter::Dispose() {
    if (_leagueInfoPopup) _leagueInfoPopup->CloseClick.Unsubscribe(this, &LeagueProgressPopupPresenter::OnCloseClick);
}

void PlayerLeagueButtonView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("button", _button);
    fields.Required("leagueImage", _leagueImage);
    fields.Required("divisionRoot", _divisionRoot);
    fields.Required("divisionLabel", _divisionLabel);
}

void PlayerLeagueButtonView::OnCreate() {
    ComponentView::OnCreate();
    _button->Clicked.Subscribe(this, [this] {
        if (OnClick.HasSubscribers()) OnClick();
    });
}

// Without a sprite the image is disabled and keeps its old picture unseen; a later call with a
// sprite enables it and replaces that picture.
void PlayerLeagueButtonView::SetLeagueData(const ViewInfo& info) {
    _leagueImage->SetEnabled(info.LeagueSprite.has_value());
    if (info.LeagueSprite) _leagueImage->SetSprite(*info.LeagueSprite);
    _divisionRoot->SetActive(!info.LeagueDivision.empty());
    _divisionLabel->SetText(info.LeagueDivision);
}

// The view interface carries no lifetime of its own, so the cast reaches the Tracked base of the
// object behind it. An implementation has to derive from Tracked as well: otherwise the cast gives
// null, and Present and Dispose treat the view as already gone.
LeagueButtonPresenter::LeagueButtonPresenter(IPlayerLeagueButtonView& playerLeagueButtonView,
                                             const IPlayerLeagueProvider& playerLeagueProvider,
                                             const ILeagueSpriteProvider& leagueSpriteProvider,
                                             const ILeagueLocalization& leagueLocalization)
    : _playerLeagueButtonView(playerLeagueButtonView),
      _viewLife(dynamic_cast<Tracked*>(&playerLeagueButtonView)),
      _playerLeagueProvider(playerLeagueProvider),
      _leagueSpriteProvider(leagueSpriteProvider),
      _leagueLocalization(leagueLocalization) {
    _playerLeagueButtonView.OnClick.Subscribe(this, &LeagueButtonPresenter::OnFlagClick);
}

LeagueButtonPresenter::~LeagueButtonPresenter() {
    Dispose();
}

// Calling an empty std::function throws, so a tap with no handler assigned is dropped here.
void LeagueButtonPresenter::OnFlagClick() {
    if (Clicked) Clicked();
}

void LeagueButtonPresenter::Present() {
    if (!_viewLife) return;
    const PlayerLeague league = _playerLeagueProvider.GetPlayerLeague();
    // The braces fill ViewInfo by position, the division before the sprite.
    _playerLeagueButtonView.SetLeagueData({_leagueLocalization.GetDivisionDescription(league.Division),
                                           _leagueSpriteProvider.GetLeagueSprite(league.League)});
}

void LeagueButtonPresenter::Dispose() {
    if (_viewLife) _playerLeagueButtonView.OnClick.Unsubscribe(this, &LeagueButtonPresenter::OnFlagClick);
}

}  // namespace karvex::pvp

#include "game/pvp/leagues/ui/league_info_popup.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "base/errors.h"
#include "engine/content/resources.h"
#include "engine/scene/global.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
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

namespace {

constexpr const char* LeagueNamesInOrder[] = {"Steel", "Copper", "Silver", "Gold", "Platinum", "Master", "GrandMaster"};

LeagueType LeagueTypeOfName(const std::string& baseName) {
    for (int index = 0; index < 7; ++index) {
        if (baseName == LeagueNamesInOrder[index]) return static_cast<LeagueType>(index);
    }
    return LeagueType::Steel;
}

}  // namespace

void LeagueData::Describe(Fields& fields) {
    fields("tier", tier);
    fields("baseName", baseName);
    fields("leagueColor", leagueColor);
    fields("emblem", emblem);
}

const std::vector<Ref<LeagueData>>& LeagueDataFactory::AllLeagueData() {
    static Global<std::vector<Ref<LeagueData>>> leagues;
    if (leagues->empty()) {
        std::vector<Ref<LeagueData>> loaded = Resources::LoadAll<LeagueData>("Leagues/Emblems");
        std::sort(loaded.begin(), loaded.end(), [](const auto& a, const auto& b) { return a->tier < b->tier; });
        for (std::size_t index = 1; index < loaded.size(); ++index) {
            if (loaded[index]->tier == loaded[index - 1]->tier)
                throw ArgumentError("Leagues should not have repeating tiers");
        }
        *leagues = std::move(loaded);
    }
    return *leagues;
}

Ref<LeagueData> LeagueDataFactory::GetLeagueData(PvpLeague league) {
    const std::string name = LeagueNames::LeagueNameFromEnum(league);
    for (const Ref<LeagueData>& data : AllLeagueData()) {
        if (data->baseName == name) return data;
    }
    return {};
}

void ScoreMultiplierConfigPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("scoreMultiplier", scoreMultiplier);
}

void LeagueInfoPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("leagueIcons", _leagueIcons);
    fields("leagueTexts", _leagueTexts);
    fields("leagueTokensBonuses", _leagueTokensBonuses);
    fields("leagueScoreBonuses", _leagueScoreBonuses);
    fields.Method("OnClose", &LeagueInfoPopup::OnClose);
}

LeagueInfoPopup::LeagueInfoPopupImageText LeagueInfoPopup::Row(std::size_t index) const {
    const auto at = [index](const auto& column) {
        return index < column.size() ? column[index] : std::decay_t<decltype(column[0])>();
    };
    return {at(_leagueIcons), at(_leagueTexts), at(_leagueTokensBonuses), at(_leagueScoreBonuses)};
}

LeagueInfoPopup& LeagueInfoPopup::Set(const ViewInfo& info) {
    if (RowCount() != info.LeagueInfoData.size()) {
        throw ArgumentError("Incompatible Leagues UI and Data Lengths: " + std::to_string(RowCount()) + ", " +
                            std::to_string(info.LeagueInfoData.size()));
    }
    for (std::size_t index = 0; index < RowCount(); ++index) {
        const LeagueInfoPopupImageText row = Row(index);
        const LeagueInfoData& data = info.LeagueInfoData[index];
        if (row.leagueIcon && data.LeagueSprite) row.leagueIcon->SetSprite(*data.LeagueSprite);
        if (row.leagueText) row.leagueText->SetText(data.LeagueName);
        if (row.leagueTokensBonus) row.leagueTokensBonus->SetText(data.LeagueBonusTokensPercent);
        if (row.leagueScoreBonus) {
            row.leagueScoreBonus->SetText(data.LeagueBonusScorePercent);
            row.leagueScoreBonus->GetSceneObject().SetActive(info.showScoreMultiplierInfo);
        }
    }
    return *this;
}

LeagueProgressPopupPresenter::LeagueProgressPopupPresenter(Ref<LeagueInfoPopup> popup,
                                                           const ILeagueBigSpriteProvider& sprites,
                                                           const LeagueLocalization& localization)
    : _popup(std::move(popup)), _sprites(sprites), _localization(localization) {
    if (_popup) _popup->CloseClick.Subscribe(this, [this] { _popup->Dismiss(); });
}

LeagueProgressPopupPresenter::~LeagueProgressPopupPresenter() {
    Dispose();
}

std::string LeagueProgressPopupPresenter::BonusFloatToPercentage(float bonus) {
    const float percent = bonus * 100.0F;
    return "+ " + std::to_string(static_cast<int>(std::nearbyint(percent))) + "%";
}

void LeagueProgressPopupPresenter::Present() {
    if (!_popup) return;
    const std::vector<Ref<LeagueData>>& leagues = LeagueDataFactory::AllLeagueData();
    const LeagueRemoteConfig& leagueConfig = LeagueInteractor::GetConfig();
    const ScoreMultiplierConfig score =
        App::ServicesProvider().GetPvpInfoService().GetScoreMultiplierConfig().value_or(ScoreMultiplierConfig{});
    LeagueInfoPopup::ViewInfo info;
    info.showScoreMultiplierInfo = score.Enabled;
    for (std::size_t index = 0; index < leagues.size(); ++index) {
        const LeagueType kind = LeagueTypeOfName(leagues[index]->baseName);
        // A configuration with fewer bonuses than leagues gives the missing leagues none.
        const float tokens = index < leagueConfig.BonusPerLeague.size() ? leagueConfig.BonusPerLeague[index] : 0.0F;
        info.LeagueInfoData.push_back({_sprites.GetLeagueSprite(kind), _localization.GetLeagueName(kind),
                                       BonusFloatToPercentage(tokens),
                                       BonusFloatToPercentage(score.ScoreMultiplier * static_cast<float>(index))});
    }
    _popup->Set(info).Show();
}

void LeagueProgressPopupPresenter::Dispose() {
    if (_popup) _popup->CloseClick.UnsubscribeAll(this);
}

void PlayerLeagueButtonView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("leagueImage", _leagueImage);
    fields.Required("divisionRoot", _divisionRoot);
    fields.Required("divisionLabel", _divisionLabel);
    fields.Method("OnClick", &PlayerLeagueButtonView::Clicked);
}

void PlayerLeagueButtonView::SetLeagueData(const ViewInfo& info) {
    _leagueImage->GetSceneObject().SetActive(info.LeagueSprite.has_value());
    if (info.LeagueSprite) _leagueImage->SetSprite(*info.LeagueSprite);
    _divisionRoot->SetActive(!info.LeagueDivision.empty());
    _divisionLabel->SetText(info.LeagueDivision);
}

LeagueButtonPresenter::LeagueButtonPresenter(PlayerLeagueButtonView& view, const IPlayerLeagueProvider& league,
                                             const ILeagueSpriteProvider& sprites,
                                             const LeagueLocalization& localization)
    : _view(&view), _league(league), _sprites(sprites), _localization(localization) {
    _view->OnClick.Subscribe(this, [this] {
        if (Clicked) Clicked();
    });
}

LeagueButtonPresenter::~LeagueButtonPresenter() {
    Dispose();
}

void LeagueButtonPresenter::Present() {
    const PlayerLeague league = _league.GetPlayerLeague();
    _view->SetLeagueData(
        {_localization.GetDivisionDescription(league.division), _sprites.GetLeagueSprite(league.league)});
}

void LeagueButtonPresenter::Dispose() {
    if (_view) _view->OnClick.UnsubscribeAll(this);
}

}  // namespace karvex::pvp

#include "game/profilehub/nest/summary_tab.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/localization/numbers.h"
#include "framework/ui/text/animated_numbers.h"
#include "framework/ui/text/label_helpers.h"
#include "game/achievements/achievements_app_delegate.h"
#include "game/achievements/core/achievements.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/views/downloadable_textures.h"
#include "game/campaign/model/region_data.h"
#include "game/clans/flag_picture.h"
#include "game/clans/service/clans_interactor.h"
#include "game/economy/currency/currency_service.h"
#include "game/gear/gear_manager.h"
#include "game/gear/powerscore/power_score_animation.h"
#include "game/gear/powerscore/power_score_config.h"
#include "game/gear/powerscore/power_score_service.h"
#include "game/leaderboards/rankings/player_ranking_handler.h"
#include "game/leaderboards/trophies/legendary_trophies_config.h"
#include "game/menus/widgets/patent_util.h"
#include "game/metagame/core/metagame_initializer.h"
#include "game/metagame/profile/player_holder.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/profilehub/nest/weapons_tab.h"
#include "game/pvp/hub/data/league_progress.h"
#include "game/pvp/leagues/ui/league_info_popup.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::profilehub {

using localization::Localization;

KARVEX_COMPONENT(ProfileView);
KARVEX_COMPONENT(PatentView);
KARVEX_COMPONENT(CurrentCityView);
KARVEX_COMPONENT(WeaponView);
KARVEX_COMPONENT(GearView);
KARVEX_COMPONENT(PvpInfoView);
KARVEX_COMPONENT(SquadView);
KARVEX_COMPONENT(TotalCollectionPowerScoreView);
KARVEX_COMPONENT(LegendaryTrophyView);
KARVEX_COMPONENT(DezivesNestSummaryTabView);

namespace {

/// The achievements card's total while the game holds no achievements.
constexpr int AchievementsShownTotal = 36;

}  // namespace

void ViewLayout::Describe(Fields& fields) {
    fields("target", target);
    fields("enabled", enabled);
    fields("leftAnchorPercentage", leftAnchorPercentage);
    fields("rightAnchorPercentage", rightAnchorPercentage);
}

// A layout entry that names no widget (a slot the template leaves empty) changes nothing.
void ViewLayout::ApplyToTarget() const {
    if (!target) return;
    target->GetSceneObject().SetActive(enabled);
    if (!enabled) return;
    target->SetAnchorMin({leftAnchorPercentage, target->AnchorMin().y});
    target->SetAnchorMax({rightAnchorPercentage, target->AnchorMax().y});
}

void DezivesNestSummaryLayout::Describe(Fields& fields) {
    fields("layoutContainer", layoutContainer);
    fields("topAnchorOffset", topAnchorOffset);
    fields("bottomAnchorOffset", bottomAnchorOffset);
    fields("topLayout", topLayout);
    fields("centerLayout", centerLayout);
    fields("bottomLayout", bottomLayout);
}

void DezivesNestSummaryLayout::ApplyLayout() const {
    for (const ViewLayout& layout : topLayout) layout.ApplyToTarget();
    for (const ViewLayout& layout : centerLayout) layout.ApplyToTarget();
    for (const ViewLayout& layout : bottomLayout) layout.ApplyToTarget();
    SetAnchors();
}

// A layout without a container (one the template leaves empty) only switches its cards.
void DezivesNestSummaryLayout::SetAnchors() const {
    if (!layoutContainer) return;
    layoutContainer->SetOffsetMin({layoutContainer->OffsetMin().x, static_cast<float>(bottomAnchorOffset)});
    layoutContainer->SetOffsetMax({layoutContainer->OffsetMax().x, static_cast<float>(-topAnchorOffset)});
}

// Cards

void ProfileView::Describe(Fields& fields) {
    DezivesNestInteractiveView::Describe(fields);
    fields.Required("levelProgress", _levelProgress);
    fields.Required("playerName", _playerName);
    fields.Required("currentLevel", _currentLevel);
    fields("countryFlag", _countryFlag);
}

void ProfileView::SetProfileInfo(const profile::Profile& user, const Ref<clans::FlagData>& countryFlagData) {
    _playerName->SetText(localization::NameForDisplay(user.PlayerName()));
    const int xp = user.XP();
    const int toNext = user.XPToNextLevel();
    // A profile with no experience and none to the next level has nothing to fill rather than 0 / 0.
    _levelProgress->SetFillAmount(xp + toNext > 0 ? static_cast<float>(xp) / static_cast<float>(xp + toNext) : 0.F);
    _currentLevel->SetText(Localization::Format("XPLevel", user.XPLevel()));
    clans::ShowFlagPicture(_countryFlag, countryFlagData);
}

void PatentView::Describe(Fields& fields) {
    DezivesNestInteractiveView::Describe(fields);
    fields.Required("patentTexture", _patentTexture);
}

void PatentView::SetPatent(pvp::Patent patent) {
    _patentTexture->SetTexture(menus::PatentUtil::GetPatentTexture(patent));
}

void CurrentCityView::Describe(Fields& fields) {
    DezivesNestInteractiveView::Describe(fields);
    fields.Required("cityInfo", _cityInfo);
}

void CurrentCityView::SetCity(const std::string& currentCity) {
    _cityInfo->SetInfo(currentCity);
}

void WeaponView::Describe(Fields& fields) {
    DezivesNestInteractiveView::Describe(fields);
    fields.Required("equippedWeapon", _equippedWeapon);
    fields.Required("damage", _damage);
    fields.Required("downloadableWeaponTexture", _downloadableWeaponTexture);
}

void WeaponView::SetWeapon(const Ref<weapons::WeaponData>& weaponData) {
    _currentWeapon = weaponData;
    _downloadableWeaponTexture->SetWeaponData(weaponData);
    _downloadableWeaponTexture->SetEnabled(true);
    SetDamage();
    SetWeaponName();
}

void WeaponView::SetDamage() {
    // A profile that holds no weapon yet shows an empty card rather than another weapon's numbers.
    if (!_currentWeapon) {
        _damage->SetText("");
        return;
    }
    const int upgraded = static_cast<int>(std::trunc(_currentWeapon->UpgradedParams().Damage()));
    const int maxed = static_cast<int>(std::trunc(_currentWeapon->AbsoluteMaxedParams().Damage()));
    // Grouped by the language's rule, as every number the game shows.
    _damage->SetText(localization::Number(upgraded) + "/" + localization::Number(maxed));
}

void WeaponView::SetWeaponName() {
    _equippedWeapon->SetInfo(_currentWeapon ? _currentWeapon->Title() : std::string(), true);
}

void WeaponView::OnDisable() {
    // Disabled as its scene is torn down, the view may have lost its picture first.
    if (!_downloadableWeaponTexture) return;
    _downloadableWeaponTexture->SetWeaponData({});
    _downloadableWeaponTexture->SetEnabled(false);
}

void GearView::Describe(Fields& fields) {
    DezivesNestInteractiveView::Describe(fields);
    fields.Required("regularGearInfo", _regularGearInfo);
    fields.Required("upgradedGearInfo", _upgradedGearInfo);
}

void GearView::SetGearInfo(int totalGearRating, bool hasTemporaryGearUpgrade) {
    _regularGearInfo->GetSceneObject().SetActive(!hasTemporaryGearUpgrade);
    _upgradedGearInfo->GetSceneObject().SetActive(hasTemporaryGearUpgrade);
    // Grouped by the language's rule, as every number the game shows.
    (hasTemporaryGearUpgrade ? _upgradedGearInfo : _regularGearInfo)->SetInfo(localization::Number(totalGearRating));
}

void PvpInfoView::Describe(Fields& fields) {
    DezivesNestInteractiveView::Describe(fields);
    fields.Required("divisionSprite", _divisionSprite);
    fields.Required("pvpDivisionInfo", _pvpDivisionInfo);
    fields.Required("globalRankingInfo", _globalRankingInfo);
    fields.Required("squadRankingInfo", _squadRankingInfo);
}

void PvpInfoView::SetDivisionTexture(const Sprite& divisionTexture) {
    _divisionSprite->SetSprite(divisionTexture);
}

void PvpInfoView::SetPvpDivision(const std::string& currentDivision) {
    _pvpDivisionInfo->SetInfo(currentDivision, true);
}

void PvpInfoView::SetGlobalRanking(int globalRanking) {
    _globalRankingInfo->SetInfo(globalRanking < 1 ? std::string("-")
                                                  : Format(App::GetCurrentCulture(), "{0:n0}", globalRanking));
}

void PvpInfoView::SetSquadRanking(int squadRanking) {
    // Grouped as every number the game shows is, by its language's rule, where plain digits stood beside grouped ones.
    _squadRankingInfo->SetInfo(squadRanking < 1 ? std::string("-") : localization::Number(squadRanking));
}

void SquadView::Describe(Fields& fields) {
    DezivesNestInteractiveView::Describe(fields);
    fields.Required("squadLabel", _squadLabel);
    fields("joinSquadColor", _joinSquadColor);
}

// The squad's name is shown in the label's own colour, kept here from the template: the card is kept for the window's
// life, and a player who joins a squad after seeing the join text would otherwise read the squad's name in the join
// colour.
void SquadView::OnCreate() {
    _squadColor = _squadLabel->Information().GetColor();
}

void SquadView::SetCurrentSquad(bool hasSquad, const std::string& squadName) {
    if (hasSquad) {
        _squadLabel->SetInfo(squadName, true);
        _squadLabel->SetInfoColor(_squadColor);
    } else {
        _squadLabel->SetInfo(Localization::Get("DezivesNestJoinSquad"), true);
        _squadLabel->SetInfoColor(_joinSquadColor);
    }
}

void TotalCollectionPowerScoreView::Describe(Fields& fields) {
    DezivesNestInteractiveView::Describe(fields);
    fields.Required("scoreLabel", _scoreLabel);
}

void TotalCollectionPowerScoreView::SetTotalCollectionPowerScoreText(std::int64_t score, bool shouldAnimate) {
    if (shouldAnimate) {
        _scoreLabel->SetValue(score, gear::PowerScoreAnimation::GetAnimationTime(score - _lastScore));
    } else {
        _scoreLabel->SetNonAnimatedValue(score);
    }
    _lastScore = score;
}

void LegendaryTrophyView::Describe(Fields& fields) {
    DezivesNestInteractiveView::Describe(fields);
    fields.Required("scoreLabel", _scoreLabel);
}

void LegendaryTrophyView::SetLegendaryTrophyScoreText(std::int64_t score) {
    _scoreLabel->SetInfo(core::FormattedString(score));
}

void LegendaryTrophyView::LocalizeTitle() {
    _scoreLabel->SetLocalizedLabel("legendaryTrophies", true);
}

// The tab

void DezivesNestSummaryTabView::Describe(Fields& fields) {
    DezivesNestTabView::Describe(fields);
    fields.Required("weaponView", _weaponView);
    fields.Required("pvpInfo", _pvpInfo);
    fields.Required("legendaryTrophyView", _legendaryTrophyView);
    fields.Required("powerScoreView", _powerScoreView);
    fields.Required("squadView", _squadView);
    fields.Required("profileView", _profileView);
    fields.Required("gearView", _gearView);
    fields.Required("achievementsInfo", _achievementsInfo);
    fields.Required("cityView", _cityView);
    fields.Required("patentView", _patentView);
    fields("simplifiedSummaryLayout", _simplifiedSummaryLayout);
    fields("defaultSummaryLayout", _defaultSummaryLayout);
    fields("defaultWithPowerScoreSummaryLayout", _defaultWithPowerScoreSummaryLayout);
    fields("defaultWithTrophiesSummaryLayout", _defaultWithTrophiesSummaryLayout);
    fields("completeSummaryLayout", _completeSummaryLayout);
    fields("characterContainerLayout", _characterContainerLayout);
}

// Listened to once however often the tab is enabled, and not at all while the application is being torn down.
void DezivesNestSummaryTabView::OnEnable() {
    if (_listeningToPowerScore || !App::IsValid()) return;
    _listeningToPowerScore = true;
    App::ServicesProvider().GetPowerScoreService().TotalPowerScoreUpdated.Subscribe(
        this, &DezivesNestSummaryTabView::UpdatePowerScoreWithAnimation);
}

void DezivesNestSummaryTabView::OnDisable() {
    // Nothing to leave for a tab disabled before it listened, or as the application closes.
    if (!std::exchange(_listeningToPowerScore, false) || !App::IsValid()) return;
    App::ServicesProvider().GetPowerScoreService().TotalPowerScoreUpdated.UnsubscribeAll(this);
}

void DezivesNestSummaryTabView::OnWillShow() {
    UpdateViews();
}

void DezivesNestSummaryTabView::UpdateViews() {
    ChooseLayout();
    UpdatePvpView();
    UpdateWeaponView();
    UpdateLegendaryTrophyView();
    UpdatePowerScoreView();
    UpdateSquadView();
    UpdateProfileView();
    UpdateGearView();
    UpdateCurrentCity();
    UpdateAchivements();
    UpdatePatent();
    UpdateCharacter();
}

void DezivesNestSummaryTabView::ChooseLayout() {
    const int tier = App::User().CurrentProgressTier();
    const bool power = gear::PowerScoreConfig::Get().enabled;
    const bool trophies = leaderboards::trophies::LegendaryTrophiesConfig::Get().Enabled;
    const DezivesNestSummaryLayout* layout = &_defaultSummaryLayout;
    if (tier < 2) {
        layout = &_simplifiedSummaryLayout;
    } else if (power && trophies) {
        layout = &_completeSummaryLayout;
    } else if (power) {
        layout = &_defaultWithPowerScoreSummaryLayout;
    } else if (trophies) {
        layout = &_defaultWithTrophiesSummaryLayout;
    }
    layout->ApplyLayout();
    _characterContainerLayout.ApplyToTarget();
}

void DezivesNestSummaryTabView::UpdatePvpView() {
    _pvpInfo->SetClickCallback([this](SceneObject&) { TriggerTabChange(DezivesNestTabViewTypes::PvpArena); });
    // Nothing is asked while the application is being torn down; the card keeps what it showed.
    if (!App::IsValid()) return;
    pvp::AbstractMultiplayerClient& rankings = App::PvpManager().Client();
    const Ref<PvpInfoView> view = _pvpInfo;
    // The card may be gone (the Nest closed) before the rankings answer; an answer without the player's entry changes
    // nothing, as a failed one does.
    // The answers may come after the tab went with its screen.
    rankings.GetGlobalMember([view](const leaderboards::IGetPlayerMemberResponse& answer) {
        if (!view || !answer.Success() || !answer.CurrentPlayer()) return;
        const leaderboards::RankedPlayer& player = *answer.CurrentPlayer();
        // A league number the server should never send still names a league that exists, the nearest one.
        const auto ladder = static_cast<pvp::PvpLeague>(
            std::clamp(player.currentLeague, 0, static_cast<int>(pvp::PvpLeague::GrandMaster)));
        if (const Ref<pvp::LeagueData> league = pvp::LeagueDataFactory::GetLeagueData(ladder)) {
            view->SetPvpDivision(Localization::Get(league->baseName + "Short"));
            view->SetDivisionTexture(league->EmblemTexture());
        }
        view->SetGlobalRanking(player.rank);
    });
    rankings.GetSquadMember([view](const leaderboards::IGetSquadMemberResponse& answer) {
        if (!view || !answer.Success() || !answer.CurrentSquad()) return;
        view->SetSquadRanking(answer.CurrentSquad()->rank);
    });
}

void DezivesNestSummaryTabView::UpdateWeaponView() {
    Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    if (!weapon) weapon = Ref<weapons::WeaponData>(&App::User().FirstWeapon());
    _weaponView->SetWeapon(weapon);
    _weaponView->SetClickCallback([this](SceneObject&) {
        const Ref<weapons::WeaponData> shown = _weaponView->CurrentWeapon();
        TriggerTabChange(DezivesNestTabViewTypes::Weapons, [shown](DezivesNestTabView& view) {
            auto* weaponsTab = dynamic_cast<DezivesNestWeaponsTabView*>(&view);
            if (weaponsTab && shown) weaponsTab->TriggerRegionChange(shown->MinTier());
        });
    });
}

void DezivesNestSummaryTabView::UpdateLegendaryTrophyView() {
    _legendaryTrophyView->LocalizeTitle();
    _legendaryTrophyView->SetLegendaryTrophyScoreText(
        App::ServicesProvider().GetCurrencyService().GetCurrencyValue("legacyTrophies"));
    _legendaryTrophyView->SetClickCallback([this](SceneObject&) {
        if (Callbacks().OnLegendaryTrophiesClicked) Callbacks().OnLegendaryTrophiesClicked();
    });
}

void DezivesNestSummaryTabView::UpdatePowerScoreView() {
    UpdatePowerScoreValue(false);
    _powerScoreView->SetClickCallback([this](SceneObject&) {
        if (Callbacks().OnTotalPowerScoreClicked) Callbacks().OnTotalPowerScoreClicked();
    });
}

void DezivesNestSummaryTabView::UpdatePowerScoreValue(bool animate) {
    // A score update that arrives while the application is being torn down is not shown.
    if (!App::IsValid()) return;
    _powerScoreView->SetTotalCollectionPowerScoreText(
        App::ServicesProvider().GetPowerScoreService().GetTotalPowerScore(), animate);
}

void DezivesNestSummaryTabView::UpdateSquadView() {
    const clans::ClanPlayerDataFull& player = App::ClansInteractor().ClanPlayer();
    _squadView->SetCurrentSquad(player.HasMembershipInClan(), player.Clan().name);
    _squadView->SetClickCallback([this](SceneObject&) {
        if (Callbacks().OnSquadClicked) Callbacks().OnSquadClicked();
    });
}

void DezivesNestSummaryTabView::UpdateProfileView() {
    UpdateProfileInfo();
    _profileView->SetClickCallback([this](SceneObject&) {
        if (Callbacks().OnChangeNameClicked) Callbacks().OnChangeNameClicked();
        // A second click before the name changes still refreshes the card once.
        App::MetagamePlayerHolder().NameChanged.UnsubscribeAll(this);
        App::MetagamePlayerHolder().NameChanged.Subscribe(
            this, &DezivesNestSummaryTabView::UpdateProfileInfoFromEventCallback);
    });
}

void DezivesNestSummaryTabView::UpdateProfileInfo() {
    _profileView->SetProfileInfo(App::User(), pvp::MultiplayerManager::GetUserFlagByRegion());
}

void DezivesNestSummaryTabView::UpdateProfileInfoFromEventCallback() {
    App::MetagamePlayerHolder().NameChanged.UnsubscribeAll(this);
    UpdateProfileInfo();
}

void DezivesNestSummaryTabView::UpdateGearView() {
    const auto* gears = app::Holdings::Find<gear::GearManager>();
    if (!gears) return;
    _gearView->SetGearInfo(gears->GearRating(), static_cast<bool>(gears->CurrentAppliedDecal()));
    _gearView->SetClickCallback([this](SceneObject&) { TriggerTabChange(DezivesNestTabViewTypes::Gears); });
}

void DezivesNestSummaryTabView::UpdateCurrentCity() {
    const Ref<campaign::RegionData> top = App::User().Regions().Top();
    _cityView->SetCity(top ? top->Title() : std::string());
    _cityView->SetClickCallback([this](SceneObject&) { TriggerTabChange(DezivesNestTabViewTypes::Missions); });
}

void DezivesNestSummaryTabView::UpdateAchivements() {
    // The badges won of all there are, as the achievements tab counts them, rather than a fixed "0/36" beside it: the
    // game holds achievements now, and a card that always read none won of a number the game does not have would
    // show the player a wrong figure. The fixed total stays for a game whose achievements are not there.
    const auto* delegate = app::Holdings::Find<achievements::AchievementsAppDelegate>();
    const auto* all = delegate && delegate->IsInitialized() ? &delegate->GetAchievements().All() : nullptr;
    if (!all || all->empty()) {
        _achievementsInfo->SetLocalizedInfo("{0}/{1}", false, 0, AchievementsShownTotal);
        return;
    }
    const auto conquered = std::ranges::count_if(*all, [](const auto& each) { return each->IsEntirelyCollected(); });
    _achievementsInfo->SetLocalizedInfo("{0}/{1}", false, static_cast<int>(conquered), static_cast<int>(all->size()));
}

void DezivesNestSummaryTabView::UpdatePatent() {
    _patentView->SetPatent(App::User().Patent());
    _patentView->SetClickCallback([this](SceneObject&) { TriggerOverlayShow(DezivesNestOverlayViewTypes::Patent); });
}

// A tab shown before the screen hands it the character spawner, or a template without a character container, shows no
// character.
void DezivesNestSummaryTabView::UpdateCharacter() {
    if (CharacterSpawner && _characterContainerLayout.Target())
        CharacterSpawner->EnableCharacter(_characterContainerLayout.Target()->GetTransform());
}

}  // namespace karvex::profilehub

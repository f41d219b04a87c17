#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/views/component_view.h"
#include "framework/ui/views/time_displays.h"
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_providers.h"

namespace karvex {
class Button;
class CanvasGroup;
class Image;
class Label;
}  // namespace karvex

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::bundles {
class BundleDownloadUtilView;
class BundleDownloadUtilViewController;
}  // namespace karvex::bundles

namespace karvex::pvp {

class ClanSpriteProvider;
class LeagueLocalization;
class LeagueSpriteProvider;
class RankingSpriteProvider;
class DiamondUiMultiplier;
class ViewPresetSelectorSwitcher;
class ViewPresetSwitcherGroup;

/// A player's row of the weekly ranking.
class PvpWeeklyCompetitionRankingElementIndividualView : public Component {
public:
    struct ViewInfo {
        std::optional<Sprite> PositionMedalSprite;
        int Position = 0;
        clans::FlagData CountrySprite;
        std::optional<Sprite> LeagueSprite;
        std::string Division;
        std::string PlayerName;
        std::optional<Sprite> SquadIconSprite;
        std::string SquadName;
        std::int64_t DiamondPrize = 0;
        int PvPTokenPrize = 0;
        std::string PointsNextTier;
        Ref<weapons::WeaponData> RewardWeaponData;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);
    /// The prize weapon's flat thumbnail, or its ordinary one; once its bundle is in.
    void SetWeaponImage();
    const Ref<bundles::BundleDownloadUtilView>& BundleDownloadView() const { return _bundleDownloadView; }
    const Ref<weapons::WeaponData>& RewardWeapon() const { return _rewardWeapon; }

private:
    Ref<Image> _medal;
    Ref<Label> _position;
    Ref<Label> _country;
    Ref<Image> _league;
    Ref<Label> _division;
    Ref<Label> _name;
    Ref<SceneObject> _squad;
    Ref<Image> _squadIcon;
    Ref<Label> _squadName;
    Ref<SceneObject> _reward;
    Ref<Label> _diamonds;
    Ref<Label> _tokens;
    Ref<Label> _points;
    Ref<Image> _weaponThumbnail;
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadView;
    Ref<weapons::WeaponData> _rewardWeapon;
};

/// A prize group's header row.
class PvpWeeklyCompetitionRankingElementGroupView : public Component {
public:
    struct ViewInfo {
        std::string GroupPosition;
        std::int64_t DiamondPrize = 0;
        int PvPTokenPrize = 0;
        std::string PointsNextTier;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);

private:
    Ref<Label> _group;
    Ref<Label> _diamonds;
    Ref<Label> _tokens;
    Ref<Label> _points;
};

/// A squad's row of the weekly ranking.
class PvpWeeklyCompetitionRankingElementSquadView : public Component {
public:
    struct ViewInfo {
        std::optional<Sprite> PositionMedalSprite;
        int Position = 0;
        clans::FlagData CountrySprite;
        std::optional<Sprite> SquadIconSprite;
        std::string SquadName;
        std::int64_t DiamondPrize = 0;
        int PvPTokenPrize = 0;
        std::string PointsNextTier;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);

private:
    Ref<Image> _medal;
    Ref<Label> _position;
    Ref<Label> _country;
    Ref<Image> _squadIcon;
    Ref<Label> _squadName;
    Ref<SceneObject> _reward;
    Ref<Label> _diamonds;
    Ref<Label> _tokens;
    Ref<Label> _points;
};

/// The two lists of the weekly competition, each laid out around the player's own prize tier.
class PvpWeeklyCompetitionRankingView : public ui::ComponentView {
public:
    struct ViewDependencies {
        const LeagueSpriteProvider* LeagueSprites = nullptr;
        const ClanSpriteProvider* ClanSprites = nullptr;
        const LeagueLocalization* LeagueTexts = nullptr;
        const RankingSpriteProvider* RankingSprites = nullptr;
        const DiamondUiMultiplier* Multiplier = nullptr;
    };

    PvpWeeklyCompetitionRankingView();
    ~PvpWeeklyCompetitionRankingView() override;

    void Describe(Fields& fields) override;
    void Setup(const ViewDependencies& dependencies) { _dependencies = dependencies; }
    void OnGlobalTabClick();
    void OnSquadTabClick();
    void ClearGlobalRank();
    void SpawnGlobalTopRank(const std::array<PlayerRank, 3>& players, int playerRewardTier, int pointsForNextTier);
    void SpawnGlobalGroupsRank(const std::vector<Ref<profilehub::RankingReward>>& rewards, int pointsForNextTier);
    void SpawnGlobalAroundRank(const std::vector<std::optional<PlayerRank>>& players);
    void ClearSquadRank();
    void SpawnSquadTopRank(const std::array<SquadRank, 3>& squads, int squadRewardTier, int pointsForNextTier);
    void SpawnSquadGroupsRank(const std::vector<Ref<profilehub::RankingReward>>& rewards, int pointsForNextTier);
    void SpawnSquadAroundRank(const std::vector<std::optional<SquadRank>>& squads);
    bool IsGlobalFilled() const;
    bool IsSquadFilled() const;

private:
    std::optional<Sprite> Medal(int position) const;
    std::optional<Sprite> SquadSprite(clans::ClanEmblem emblem) const;
    void SpawnGroups(const Ref<SceneObject>& root, const std::vector<Ref<profilehub::RankingReward>>& rewards,
                     int pointsForNextTier, bool squads);

    Ref<SceneObject> _globalRoot;
    Ref<SceneObject> _squadRoot;
    Ref<SceneObject> _globalList;
    Ref<SceneObject> _squadList;
    /// Each holds the row's template of either layout preset.
    Ref<ViewPresetSelectorSwitcher> _individualTemplate;
    Ref<ViewPresetSelectorSwitcher> _groupTemplate;
    Ref<ViewPresetSelectorSwitcher> _squadTemplate;
    ViewDependencies _dependencies;
    /// The top rows' prize thumbnails on their way, until the global list is filled again.
    std::vector<std::unique_ptr<bundles::BundleDownloadUtilViewController>> _weaponDownloads;
};

/// The global and squad buttons of the weekly competition.
class PvpWeeklyCompetitionTabsView : public ui::ComponentView {
public:
    enum class Tab { Global, Squad };

    Signal<> GlobalTabClick;
    Signal<> SquadTabClick;

    void Describe(Fields& fields) override;
    void Setup(const std::string& globalTabTitle, const std::string& squadTabTitle);
    void SetSelected(Tab tab);

private:
    void OnGlobal() { GlobalTabClick(); }
    void OnSquad() { SquadTabClick(); }

    Ref<Button> _globalTabButton;
    Ref<Button> _squadButton;
    Ref<Label> _globalTabText;
    Ref<Label> _squadTabText;
    Ref<SceneObject> _selectionLineGlobalObject;
    Ref<SceneObject> _selectionLineSquadObject;
};

/// The time left in the weekly PvP event; its info button swaps it for the competition's rules a while.
class PvpWeeklyCompetitionTimerView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    void Setup(const std::string& timerDescription, const std::string& timerInfo, const std::string& competitionInfo,
               MultiplayerManager& manager);
    void Fill();

private:
    void InfoClicked();

    Ref<Label> _timerDescriptionText;
    Ref<Label> _timerInfoText;
    Ref<Label> _competitionInfoText;
    Ref<Label> _timerCountText;
    Ref<CanvasGroup> _timerGroup;
    Ref<CanvasGroup> _competitionInfoGroup;
    float _timeToChangeInfo = 1;
    float _infoStartingAlpha = 1;
    Sequence _infoClickedSequence;
    bool _sequenceBuilt = false;
    ui::ViewTimeTextControl _countdown;
    Ref<MultiplayerManager> _manager;
};

/// The player's own global place and own squad place under the lists.
class PvpWeeklyCompetitionPlayerElementView : public ui::ComponentView {
public:
    struct ViewInfo {
        const PvpGlobalPlayerRankingProvider* GlobalRanking = nullptr;
        const PvpSquadRankingProvider* SquadRanking = nullptr;
        const ClanSpriteProvider* ClanSprites = nullptr;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info) { _info = info; }
    void Fill();
    void OnGlobalTabClick();
    void OnSquadTabClick();

private:
    Ref<SceneObject> _globalRank;
    Ref<Label> _globalPositionText;
    Ref<Label> _globalCountryText;
    Ref<Label> _playerNameText;
    Ref<SceneObject> _globalSquadLine;
    Ref<Image> _globalSquadIconImage;
    Ref<Label> _globalSquadNameText;
    Ref<SceneObject> _squadRank;
    Ref<Label> _squadPositionText;
    Ref<Label> _squadCountryText;
    Ref<Image> _squadIconImage;
    Ref<Label> _squadNameText;
    ViewInfo _info;
};

/// The weekly competition tab's root, with its four parts and its two layouts, the second leaving room for the PvP
/// loadout.
class PvpWeeklyCompetitionTabView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    void ShowLoading(bool loading);
    /// Preset B while the loadout panel is on, else A; the lists' rows follow.
    void AdjustLayoutIfPvpLoadoutIsEnabled(bool isPvpLoadoutEnabled);

    PvpWeeklyCompetitionTabsView& GetTabsView() const { return *_tabsView; }
    PvpWeeklyCompetitionRankingView& GetRankingView() const { return *_rankingView; }
    PvpWeeklyCompetitionTimerView& GetTimerView() const { return *_timerView; }
    PvpWeeklyCompetitionPlayerElementView& GetPlayerElementView() const { return *_playerElementView; }

private:
    Ref<Label> _loading;
    Ref<ViewPresetSwitcherGroup> _pvpLoadoutViewPresetSwitcher;
    Ref<PvpWeeklyCompetitionTabsView> _tabsView;
    Ref<PvpWeeklyCompetitionRankingView> _rankingView;
    Ref<PvpWeeklyCompetitionTimerView> _timerView;
    Ref<PvpWeeklyCompetitionPlayerElementView> _playerElementView;
};

}  // namespace karvex::pvp

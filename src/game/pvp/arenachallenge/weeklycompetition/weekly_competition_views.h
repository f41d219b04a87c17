#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/math/gradient.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/widgets/handlers.h"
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

namespace karvex::ui {
class CustomRotatedGradient;
}  // namespace karvex::ui

namespace karvex::pvp {

class IClanSpriteProvider;
class ILeagueLocalization;
class ILeagueSpriteProvider;
class IRankingSpriteProvider;
class IDiamondUiMultiplier;
class ViewPresetSelectorSwitcher;
class ViewPresetSwitcherGroup;

/// A player's row of the weekly ranking.
class PvpWeeklyCompetitionRankingElementIndividualView : public Component {
public:
    struct ViewInfo {
        std::optional<Sprite> PositionMedalSprite;
        int Position = 0;
        std::optional<Sprite> CountrySprite;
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
    /// The theme's colours of the place: beside a medal, and on a row without one.
    std::string _topColor = "accent";
    std::string _aroundColor = "text";
    Ref<Image> _country;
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
        std::optional<Sprite> CountrySprite;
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
    /// The theme's colours of the place: beside a medal, and on a row without one.
    std::string _topColor = "accent";
    std::string _aroundColor = "text";
    Ref<Image> _country;
    Ref<Image> _squadIcon;
    Ref<Label> _squadName;
    Ref<SceneObject> _reward;
    Ref<Label> _diamonds;
    Ref<Label> _tokens;
    Ref<Label> _points;
};

/// The two lists of the weekly competition: rows of the top places, of prize groups and of the player's own tier.
class IPvpWeeklyCompetitionRankingView {
public:
    struct ViewDependencies {
        const ILeagueSpriteProvider* LeagueSprites = nullptr;
        const IClanSpriteProvider* ClanSprites = nullptr;
        const ILeagueLocalization* LeagueTexts = nullptr;
        const IRankingSpriteProvider* RankingSprites = nullptr;
        const IDiamondUiMultiplier* Multiplier = nullptr;
    };

    virtual ~IPvpWeeklyCompetitionRankingView() = default;
    virtual void Show() = 0;
    virtual void Dismiss() = 0;
    virtual void Setup(const ViewDependencies& dependencies) = 0;
    virtual void OnGlobalTabClick() = 0;
    virtual void OnSquadTabClick() = 0;
    virtual void ClearGlobalRank() = 0;
    /// The top row just above the player's tier carries the points still needed, when there are any.
    virtual void SpawnGlobalTopRank(const std::array<PlayerRank, 3>& playersRankData, int playerRewardTier,
                                    int pointsForNextTier) = 0;
    /// A header for each group that is not a single place; the last but one carries the points still needed.
    virtual void SpawnGlobalGroupsRank(const std::vector<Ref<profilehub::RankingReward>>& rewards,
                                       int pointsForNextTier) = 0;
    virtual void SpawnGlobalAroundRank(const std::vector<std::optional<PlayerRank>>& playersRankData) = 0;
    virtual void ClearSquadRank() = 0;
    virtual void SpawnSquadTopRank(const std::array<SquadRank, 3>& squadsRankData, int squadRewardTier,
                                   int pointsForNextTier) = 0;
    virtual void SpawnSquadGroupsRank(const std::vector<Ref<profilehub::RankingReward>>& rewards,
                                      int pointsForNextTier) = 0;
    virtual void SpawnSquadAroundRank(const std::vector<std::optional<SquadRank>>& squadsRankData) = 0;
    virtual bool IsGlobalFilled() const = 0;
    virtual bool IsSquadFilled() const = 0;
};

/// The two lists of the weekly competition, each laid out around the player's own prize tier. The template wires what
/// a tab's choice and the top rows' arrival do besides.
class PvpWeeklyCompetitionRankingView : public ui::ComponentView, public IPvpWeeklyCompetitionRankingView {
public:
    PvpWeeklyCompetitionRankingView();
    ~PvpWeeklyCompetitionRankingView() override;

    void Describe(Fields& fields) override;
    void Show() override { ComponentView::Show(); }
    void Dismiss() override { ComponentView::Dismiss(); }
    void Setup(const ViewDependencies& dependencies) override { _dependencies = dependencies; }
    void OnGlobalTabClick() override;
    void OnSquadTabClick() override;
    void ClearGlobalRank() override;
    void SpawnGlobalTopRank(const std::array<PlayerRank, 3>& playersRankData, int playerRewardTier,
                            int pointsForNextTier) override;
    void SpawnGlobalGroupsRank(const std::vector<Ref<profilehub::RankingReward>>& rewards,
                               int pointsForNextTier) override;
    void SpawnGlobalAroundRank(const std::vector<std::optional<PlayerRank>>& playersRankData) override;
    void ClearSquadRank() override;
    void SpawnSquadTopRank(const std::array<SquadRank, 3>& squadsRankData, int squadRewardTier,
                           int pointsForNextTier) override;
    void SpawnSquadGroupsRank(const std::vector<Ref<profilehub::RankingReward>>& rewards,
                              int pointsForNextTier) override;
    void SpawnSquadAroundRank(const std::vector<std::optional<SquadRank>>& squadsRankData) override;
    bool IsGlobalFilled() const override;
    bool IsSquadFilled() const override;

protected:
    /// The global list is the one shown first.
    void OnCreate() override;

private:
    std::optional<Sprite> Medal(int position) const;
    std::optional<Sprite> SquadSprite(clans::ClanEmblem emblem) const;
    void SpawnGroups(const Ref<SceneObject>& root, const std::vector<Ref<profilehub::RankingReward>>& rewards,
                     int pointsForNextTier, bool squads);

    /// The rows' containers.
    Ref<SceneObject> _globalTabElementsRoot;
    Ref<SceneObject> _squadTabElementsRoot;
    /// The scroll lists around the containers: a tab switch shows and hides these, so that a list's scrollbar and
    /// frame go with its rows.
    Ref<SceneObject> _globalList;
    Ref<SceneObject> _squadList;
    /// Each holds the row's template of either layout preset.
    Ref<ViewPresetSelectorSwitcher> _individualTemplate;
    Ref<ViewPresetSelectorSwitcher> _groupTemplate;
    Ref<ViewPresetSelectorSwitcher> _squadTemplate;
    ViewDependencies _dependencies;
    Handlers _globalTabClicked;
    Handlers _squadTabClicked;
    Handlers _globalTopRankSpawned;
    Handlers _squadTopRankSpawned;
    /// The top rows' prize thumbnails on their way, until the global list is filled again.
    std::vector<std::unique_ptr<bundles::BundleDownloadUtilViewController>> _weaponDownloads;
};

/// The global and squad buttons of the weekly competition.
class IPvpWeeklyCompetitionTabsView {
public:
    enum class Tab { Global, Squad };

    virtual ~IPvpWeeklyCompetitionTabsView() = default;
    Signal<> GlobalTabClick;
    Signal<> SquadTabClick;
    virtual void Show() = 0;
    virtual void Dismiss() = 0;
    virtual void Setup(const std::string& globalTabTitle, const std::string& squadTabTitle) = 0;
    virtual void SetSelected(Tab tab) = 0;
};

class PvpWeeklyCompetitionTabsView : public ui::ComponentView, public IPvpWeeklyCompetitionTabsView {
public:
    void Describe(Fields& fields) override;
    void Show() override { ComponentView::Show(); }
    void Dismiss() override { ComponentView::Dismiss(); }
    void Setup(const std::string& globalTabTitle, const std::string& squadTabTitle) override;
    void SetSelected(Tab tab) override;

protected:
    /// Wires the two buttons and marks the global tab, the one shown first.
    void OnCreate() override;

private:
    Ref<Button> _globalTabButton;
    Ref<Button> _squadButton;
    Ref<Label> _globalTabText;
    Ref<Label> _squadTabText;
    Ref<ui::CustomRotatedGradient> _globalTabGradient;
    Ref<ui::CustomRotatedGradient> _squadTabGradient;
    Gradient _selectedTabGradient = Gradient::Between(Color::White, Color::White);
    Gradient _unselectedTabGradient = Gradient::Between(Color::White, Color::White);
    Ref<SceneObject> _selectionLineGlobalObject;
    Ref<SceneObject> _selectionLineSquadObject;
};

/// The time left in the weekly PvP event.
class IPvpWeeklyCompetitionTimerView {
public:
    virtual ~IPvpWeeklyCompetitionTimerView() = default;
    virtual void Show() = 0;
    virtual void Dismiss() = 0;
    virtual void Setup(const std::string& timerDescription, const std::string& timerInfo,
                       const std::string& competitionInfo, MultiplayerManager& manager) = 0;
    /// Counts down from the time left now, to zero and never below.
    virtual void Fill() = 0;
};

/// The time left in the weekly PvP event; its info button swaps it for the competition's rules a while.
class PvpWeeklyCompetitionTimerView : public ui::ComponentView, public IPvpWeeklyCompetitionTimerView {
public:
    void Describe(Fields& fields) override;
    void Show() override { ComponentView::Show(); }
    void Dismiss() override { ComponentView::Dismiss(); }
    void Setup(const std::string& timerDescription, const std::string& timerInfo, const std::string& competitionInfo,
               MultiplayerManager& manager) override;
    void Fill() override;
    /// The info button: the rules in the clock's place a while, then the clock again.
    void InfoClicked();

private:
    Ref<Label> _timerDescriptionText;
    Ref<Label> _timerInfoText;
    Ref<Label> _competitionInfoText;
    Ref<Label> _timerCountText;
    Ref<Button> _infoButton;
    Ref<CanvasGroup> _timerGroup;
    /// The competition info text fades through a group of its own: our labels have no transparency apart from their
    /// colour.
    Ref<CanvasGroup> _competitionInfoGroup;
    float _timeToChangeInfo = 1;
    float _infoStartingAlpha = 1;
    Sequence _infoClickedSequence;
    bool _sequenceBuilt = false;
    /// Made by `Setup`, afresh at each start of the hub; none before.
    std::optional<ui::ViewTimeTextControl> _countdown;
    Ref<MultiplayerManager> _manager;
};

/// The player's own global place and own squad place.
class IPvpWeeklyCompetitionPlayerElementView {
public:
    struct ViewInfo {
        const IPvpGlobalPlayerRankingProvider* PvpGlobalPlayerRankingProvider = nullptr;
        const IPvpSquadRankingProvider* PvpSquadRankingProvider = nullptr;
        const IClanSpriteProvider* ClanSpriteProvider = nullptr;
    };

    virtual ~IPvpWeeklyCompetitionPlayerElementView() = default;
    virtual void Show() = 0;
    virtual void Dismiss() = 0;
    virtual void Setup(const ViewInfo& info) = 0;
    virtual void Fill() = 0;
    virtual void OnGlobalTabClick() = 0;
    virtual void OnSquadTabClick() = 0;
};

/// The player's own global place and own squad place under the lists.
class PvpWeeklyCompetitionPlayerElementView : public ui::ComponentView, public IPvpWeeklyCompetitionPlayerElementView {
public:
    void Describe(Fields& fields) override;
    void Show() override { ComponentView::Show(); }
    void Dismiss() override { ComponentView::Dismiss(); }
    void Setup(const ViewInfo& info) override { _info = info; }
    void Fill() override;
    void OnGlobalTabClick() override;
    void OnSquadTabClick() override;

private:
    Ref<SceneObject> _globalRank;
    Ref<Label> _globalPositionText;
    Ref<Image> _globalCountryIconImage;
    Ref<Label> _playerNameText;
    /// The squad line that goes with the name. It stands after the name in the block's row, which lays the two out
    /// side by side; as a child of the name label it would be drawn over the name. So the template names it, rather
    /// than it being found as the name label's first child.
    Ref<SceneObject> _globalSquadLine;
    Ref<Image> _globalSquadIconImage;
    Ref<Label> _globalSquadNameText;
    Ref<SceneObject> _squadRank;
    Ref<Label> _squadPositionText;
    Ref<Image> _squadCountryIconImage;
    Ref<Image> _squadIconImage;
    Ref<Label> _squadNameText;
    ViewInfo _info;
};

/// The weekly competition tab's root, with its two layouts, the second leaving room for the PvP loadout.
class PvpWeeklyCompetitionTabView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    /// Preset B while the loadout panel is on, else A; the lists' rows follow.
    void AdjustLayoutIfPvpLoadoutIsEnabled(bool isPvpLoadoutEnabled);

private:
    Ref<ViewPresetSwitcherGroup> _pvpLoadoutViewPresetSwitcher;
};

/// Beside the tab view on its object: the tab's four parts, as their presenters see them.
class PvpWeeklyCompetitionViewFactory : public Component {
public:
    void Describe(Fields& fields) override;

    IPvpWeeklyCompetitionTabsView& GetTabsView() const { return *_tabsView; }
    IPvpWeeklyCompetitionRankingView& GetRankingView() const { return *_rankingView; }
    IPvpWeeklyCompetitionTimerView& GetTimerView() const { return *_timerView; }
    IPvpWeeklyCompetitionPlayerElementView& GetPlayerElementView() const { return *_playerElementView; }

private:
    Ref<PvpWeeklyCompetitionTabsView> _tabsView;
    Ref<PvpWeeklyCompetitionRankingView> _rankingView;
    Ref<PvpWeeklyCompetitionTimerView> _timerView;
    Ref<PvpWeeklyCompetitionPlayerElementView> _playerElementView;
};

}  // namespace karvex::pvp

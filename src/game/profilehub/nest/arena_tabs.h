#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time_span.h"
#include "engine/routines/routine_handle.h"
#include "game/clans/service/clan_rank_controller.h"
#include "game/menus/shell/dependent.h"
#include "game/profilehub/nest/nest_frame.h"

namespace karvex {
class Image;
class Label;
class RectTransform;
class Sprite;
class Texture;
}  // namespace karvex

namespace karvex::mods {
class ModItem;
class ModManager;
}  // namespace karvex::mods

namespace karvex::ui {
class TitleInfoSetter;
class UIDistributeEven;
class ViewContainer;
}  // namespace karvex::ui

namespace karvex::profilehub {

class PlayerMetrics;

/// The seven PvP figures that the game server keeps.
class PvpArenaMetricsPopulator final : public Component {
public:
    void Describe(Fields& fields) override;
    void PopulateMetrics(PlayerMetrics& metrics);
    static std::string LeagueNameFromMetricResult(int value);

private:
    Ref<Label> _roundsLabel;
    Ref<Label> _winsLabel;
    Ref<Label> _shotsLabel;
    Ref<Label> _headshotsLabel;
    Ref<Label> _killsLabel;
    Ref<Label> _maxKillStreakLabel;
    Ref<Label> _maxLeagueLabel;
};

/// The Nest's PvP arena: league, ranks, squad, patent, weapon and gear, the season's time left and the PvP figures.
/// Its presenter fills it.
class DezivesNestPvpArenaTabView final : public DezivesNestTabView {
public:
    void Describe(Fields& fields) override;

    void SetPvpTabInfoAvailable(bool available);
    void SetPvpArenaMetrics(PlayerMetrics& metrics);
    void SetPvpLeague(const Sprite& leagueIcon, const std::string& league, const std::string& division, int trophies);
    void SetSquadLeague(const Sprite& squadIcon, const std::string& squadName, int pvpPoints);
    void SetUnexistantSquad(int pvpPoints);
    void SetGlobalRanking(int globalRanking);
    void SetSquadRanking(std::optional<int> squadRanking);
    void SetApparelStats(int curWeaponDamage, int maxWeaponDamage, int gearRating, bool hasTemporaryUpgrade);
    void SetPatent(const Ref<Texture>& patentIcon, const std::string& patentName);
    void SetSeasonRemaningTime(std::function<TimeSpan()> getter) { _seasonRemainingTimeGetter = std::move(getter); }

private:
    void OnEnable() override;
    void OnUpdate() override;

    Ref<SceneObject> _availablePvpContainer;
    Ref<SceneObject> _unavailablePvpContainer;
    Ref<PvpArenaMetricsPopulator> _pvpArenaMetricsPopulator;
    Ref<Image> _leagueTexture;
    Ref<SceneObject> _leagueLoadingObj;
    /// The league's name as its title, the division as its information.
    Ref<ui::TitleInfoSetter> _leagueInfo;
    Ref<Image> _patentTexture;
    Ref<Image> _squadTexture;
    Ref<Label> _patentLabel;
    Ref<Label> _squadLabel;
    Ref<Label> _trophiesLabel;
    Ref<Label> _pvpPointsLabel;
    Ref<Label> _globalRankingLabel;
    Ref<Label> _weaponDamageLabel;
    Ref<Label> _squadRankingLabel;
    Ref<Label> _gearRatingLabel;
    Ref<Label> _seasonResetLabel;
    /// A label here holds only its text, so the keys that the damage and the season's end are formatted from sit
    /// beside them.
    std::string _weaponDamageKey = "NestWeaponDamage";
    std::string _seasonResetKey = "NestSeasonEnds";
    std::function<TimeSpan()> _seasonRemainingTimeGetter;
};

/// Fills the PvP arena tab each time it shows: the lock, the league and the ranks, the squad, the figures, the weapon
/// and gear, the patent and the season's time left.
class DezivesNestPvpArenaTabViewPresenter final : public Component,
                                                  public menus::IDependent<clans::ClanRankController> {
public:
    void Describe(Fields& fields) override;

    /// Keeps the squads' PvP ranking and fetches it; the squad's rank is asked once it has been fetched.
    void Inject(clans::ClanRankController& controller) override;
    clans::ClanRankController* GetDependency() const override;
    /// A ranking was injected, has been fetched, and its latest answer was a success.
    bool IsPvpClanInfoAvailable() const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Present();
    Routine AskSquadRankingWhenAvailable();

    Ref<DezivesNestPvpArenaTabView> _pvpArenaView;
    /// A new one at each showing, held until the next: the server's figures arrive after the showing has passed.
    std::shared_ptr<PlayerMetrics> _metrics;
    Ref<clans::ClanRankController> _clanRankController;
    bool _clanRankFetched = false;
    RoutineHandle _squadRanking;
};

/// The seven zivaz-aru figures that the game server keeps.
class ZivazAruMetricsPopulator final : public Component {
public:
    void Describe(Fields& fields) override;
    void PopulateMetrics(PlayerMetrics& metrics);

private:
    Ref<Label> _headshotsLabel;
    Ref<Label> _killsLabel;
    Ref<Label> _bronzeRoundsLabel;
    Ref<Label> _silverRoundsLabel;
    Ref<Label> _goldRoundsLabel;
    Ref<Label> _platinumRoundsLabel;
    Ref<Label> _diamondRoundsLabel;
};

/// What a mod tile shows.
struct ModLayoutInfo {
    int Level = 0;
    int Amount = 0;
    std::function<void(const Ref<Image>&)> ModIconSetter;
    std::function<void(const Ref<Image>&)> ModBackgroundSetter;
};

/// One mod's tile.
class ModLayout final : public Component {
public:
    void Describe(Fields& fields) override;
    void SetLayout(const ModLayoutInfo& info);

private:
    Ref<Image> _background;
    Ref<Image> _icon;
    Ref<SceneObject> _levelContainer;
    Ref<Label> _levelLabel;
    Ref<SceneObject> _amountContainer;
    Ref<Label> _amountLabel;
};

/// The Nest's zivaz aru: the week's points, the ranks, the time left, the figures and the player's mods. Its presenter
/// fills it.
class DezivesNestZivazAruTabView final : public DezivesNestTabView {
public:
    void Describe(Fields& fields) override;

    void InitializeModSlots(int equippableSlots, int availableSlots, int lockedModSlots);
    std::vector<Ref<SceneObject>> SpawnModSlots(int amount, RectTransform& parent);
    void PopulatePlayerPerformance(std::optional<int> skullPoints, std::optional<int> globalRanking);
    void SetSquadRanking(std::optional<int> squadRanking);
    void SetZivazAruMetrics(PlayerMetrics& metrics);
    /// Asked every frame for the time left.
    void SetNextZivazAruLabel(std::function<std::string()> remainingTime) {
        _remainingZivazAruTime = std::move(remainingTime);
    }
    void PopulateEquippedMods(const std::vector<ModLayoutInfo>& infos);
    void PopulateAvailableMods(const std::vector<ModLayoutInfo>& infos);
    void ClearModsList(std::vector<Ref<ModLayout>>& mods);
    Ref<ModLayout> SpawnModLayout(ui::ViewContainer& parent, const ModLayoutInfo& info);
    /// What the mods list holds, which the tests count.
    int SpawnedAvailableMods() const { return static_cast<int>(_spawnedAvailableMods.size()); }
    int ModSlots() const { return static_cast<int>(_equippedModsSlots.size() + _availableModsSlots.size()); }
    const std::string& MoreModsText() const;

private:
    void OnUpdate() override;
    void Populate(const std::vector<ModLayoutInfo>& infos, const std::vector<Ref<SceneObject>>& slots,
                  std::vector<Ref<ModLayout>>& spawned);

    Ref<ZivazAruMetricsPopulator> _metricsPopulator;
    Ref<Label> _skullPointsLabel;
    Ref<Label> _globalRankingLabel;
    Ref<Label> _squadRankingLabel;
    /// A label here holds only its text, so the key that its text is formatted from sits beside it.
    Ref<Label> _nextZivazAruLocalizer;
    std::string _nextZivazAruKey = "NestZivazAruEnds";
    Ref<RectTransform> _equippedModsContainer;
    Ref<ui::UIDistributeEven> _equippedModsDistributor;
    Ref<RectTransform> _playerModsContainer;
    Ref<ui::UIDistributeEven> _playerModsDistributor;
    Ref<SceneObject> _lockedModSlotTemplate;
    Ref<SceneObject> _modSlotTemplate;
    Ref<SceneObject> _moreModsContainer;
    Ref<Label> _moreModsLabel;
    Ref<SceneObject> _modLayoutTemplate;
    std::vector<Ref<SceneObject>> _equippedModsSlots;
    std::vector<Ref<SceneObject>> _availableModsSlots;
    std::vector<Ref<ModLayout>> _spawnedEquippedMods;
    std::vector<Ref<ModLayout>> _spawnedAvailableMods;
    std::function<std::string()> _remainingZivazAruTime;
};

/// Fills the zivaz-aru tab each time it shows: the lock, the ranks, the figures, the time left and the mods.
class DezivesNestZivazAruTabViewPresenter final : public Component,
                                                  public menus::IDependent<clans::ClanRankController> {
public:
    void Describe(Fields& fields) override;

    /// Makes the mod slots, once.
    void TryToInitializeModsSlots();
    static ModLayoutInfo Convert(const mods::ModItem& mod);
    /// Keeps the squads' zivaz-aru ranking and fetches it.
    void Inject(clans::ClanRankController& controller) override;
    clans::ClanRankController* GetDependency() const override;

private:
    void OnEnable() override;
    void Present();
    mods::ModManager& Mods();

    Ref<DezivesNestZivazAruTabView> _zivazAruView;
    int _maxAvailableSlotsToDisplay = 5;
    Ref<SceneObject> _zivazAruContainer;
    Ref<SceneObject> _unavailableZivazAruContainer;
    bool _modsSlotsInitialized = false;
    mods::ModManager* _modManager = nullptr;
    /// A new one at each showing, held until the next: the server's figures arrive after the showing has passed.
    std::shared_ptr<PlayerMetrics> _metrics;
    Ref<clans::ClanRankController> _clanRankController;
};

/// The locked zivaz aru's text: what unlocks it.
class SetZivazAruTabUnlockInfo final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;

    std::string _key = "NestZivazAruUnlock";
    std::string _keyForChina = "NestZivazAruUnlockChina";
    Ref<Label> _label;
};

}  // namespace karvex::profilehub

#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/core/save/saveable.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/gear/gear_interfaces.h"
#include "game/gear/gear_types.h"

namespace karvex::store {
class IBuyable;
enum class Currency;
}  // namespace karvex::store

namespace karvex::gear {

class GearGlobalConfigData;
class GearListData;
class StoreGearPackData;
class TemporaryBoostManager;

/// The gear catalogue, what the player wears of it, and the pattern and decal that are painted over that.
class GearManager final : public Component, public core::ISaveable, public IGearManager {
public:
    using GearList = std::vector<Ref<GearData>>;
    /// Ids by slot number in two hexadecimal digits, as the match servers take them.
    using EncodedGear = OrderedMap<std::string, std::string>;

    static constexpr std::string_view BundleName = "GearsBundle";
    static constexpr std::string_view SharedBundleName = "gears-shared";
    /// The bundles of the patterns' and decals' textures: the one "PatternsAndDecalsBundle".
    static constexpr std::array<std::string_view, 1> SkinsBundleName{bundles::BundleNames::PatternsAndDecals};
    /// The resource folders of the patterns' and the decals' assets.
    static constexpr std::string_view PatternsBasePath = "PatternDatas/";
    static constexpr std::string_view DecalsBasePath = "DecalDatas/";

    Signal<int> GearRatingChanged;
    /// The item is empty when the slot's item was taken off; its default may be on already.
    Signal<GearSlot, Ref<GearData>> EquippedGearChanged;
    Signal<GearSlot, GearData&> GearEquipped;
    Signal<GearData&> OwnedGearChanged;
    Signal<GearData&, store::Currency> GearBought;
    Signal<GearEthnicity> EthnicityChanged;
    Signal<> CharacterChanged;
    Signal<Ref<PatternData>, Ref<DecalData>> OnBoostChanged;

    GearManager();
    ~GearManager() override;

    /// The text key that names a slot.
    class GearLocalization {
    public:
        gear::GearSlot GearSlot() const { return _gearSlot; }
        const std::string& LocalizationKey() const { return _localizationKey; }

        void Describe(Fields& fields);

    private:
        gear::GearSlot _gearSlot = gear::GearSlot::HeadTop;
        std::string _localizationKey;
    };

    void Describe(Fields& fields) override;
    /// Registers everything that can be bought here.
    void InitStore();

    // The catalogue.
    const GearList& AllGearList() const override;
    GearList OwnedGear() const;
    /// Anything beyond the basic gear.
    bool OwnsAny() const;
    GearList GetDefaultGears() const;
    /// Also makes them owned.
    GearSet GetDefaultGearPerSlot() const;
    /// Takes the ids of the first catalogue too.
    Ref<GearData> GetGearFromId(const std::string& id) const;
    // The catalogue names no top item and no item list per tier, so both answer none.
    Ref<GearData> GetTopGear() const { return nullptr; }
    GearList GetAllTierGear(int /*tier*/) const { return {}; }
    GearList GetGearDataByIdBulk(const std::vector<std::string>& ids) const;
    void AddOwnedGear(GearData& gear);
    void RemoveOwnedGear(GearData& gear);
    void AwardGear(const Ref<GearData>& gear) override;
    void UpdateEthnicVariantsAmount(const GearData& gear);
    /// One that is not owned, by drop rate, among those of the lowest patent from the player's on that has any.
    Ref<GearData> PickRandomGear(const GearList& gearList) const;
    std::string GearSlotToLocalizationKey(GearSlot slot) const;

    // Equipment.
    /// Whether gear has been introduced to the player.
    bool ShouldShow() const;
    /// The defaults, until gear is shown.
    GearSet EquippedGear() const override;
    bool IsEquipped(const GearData& gear) const;
    /// Ignores what is not owned.
    void EquipGear(const Ref<GearData>& gear) override;
    /// Puts the slot's default on instead.
    void UnequipGear(const GearData& gear);
    /// Leaves the slot empty.
    void UnequipGear(GearSlot slot);
    void SetDefaultGear();
    void PopulateMissingGears(GearSet& equippedGear) const;
    int GearRating() const;
    // Raise the events for other parts.
    void TriggerEquippedGearChanged(GearSlot slot, const Ref<GearData>& gear) { EquippedGearChanged(slot, gear); }
    void TriggerGearRatingChanged() override { GearRatingChanged(GearRating()); }
    void TriggerOwnedGearChanged(GearData& gear) { OwnedGearChanged(gear); }
    void TriggerEthnicityChanged() { EthnicityChanged(_currentEthnicity); }
    /// The slot's change and then the rating.
    void OnGearChanged(GearSlot slot, const Ref<GearData>& gear);
    int BoostedGearRating() const;
    static EncodedGear EncodeGear(const GearSet& equippedGear);
    EncodedGear EncodedEquippedGear() const { return EncodeGear(EquippedGear()); }
    GearSet DecodeGear(const EncodedGear& encoded) const;

    // Boosts.
    const std::vector<Ref<PatternData>>& AllPatterns() const;
    const std::vector<Ref<DecalData>>& AllDecals() const;
    /// The patterns, then the decals.
    std::vector<Ref<TemporaryBoostData>> AllTemporaryBoosts() const;
    Ref<TemporaryBoostData> GetBoostById(std::string_view id) const;
    Ref<PatternData> GetPatternById(std::string_view id) const;
    Ref<DecalData> GetDecalById(std::string_view id) const;
    /// None for an empty id, else the loaded one with that id.
    Ref<PatternData> FetchPattern(std::string_view uniqueId) const;
    Ref<DecalData> FetchDecal(std::string_view uniqueId) const;
    /// Loads one asset from its folder, without keeping it.
    static Ref<PatternData> LoadPattern(const std::string& name);
    static Ref<DecalData> LoadDecal(const std::string& name);
    Ref<IPattern> CurrentAppliedPatternInterface() const override { return _currentPattern; }
    void SetCurrentAppliedPatternInterface(const Ref<IPattern>& pattern) override;
    Ref<IDecal> CurrentAppliedDecalInterface() const override { return _currentDecal; }
    void SetCurrentAppliedDecalInterface(const Ref<IDecal>& decal) override;
    Ref<PatternData> CurrentAppliedPattern() const override;
    void SetCurrentAppliedPattern(const Ref<PatternData>& pattern) override;
    Ref<DecalData> CurrentAppliedDecal() const override;
    void SetCurrentAppliedDecal(const Ref<DecalData>& decal) override;
    void SetCurrentPatternSilent(const Ref<PatternData>& pattern);
    void SetCurrentDecalSilent(const Ref<DecalData>& decal);
    /// Made on first use. Named with "Get", as a member named after its class would hide that class in this one.
    TemporaryBoostManager& GetTemporaryBoostManager();
    /// Each uses a unit and starts its time, unless that boost is applied already.
    void EquipPattern(const Ref<PatternData>& pattern);
    void EquipDecal(const Ref<DecalData>& decal);
    /// The boost manager's events.
    Signal<IPattern&>& PatternEquipped();
    Signal<IDecal&>& DecalEquipped();
    /// Drops those that have expired.
    void CheckTemporaryBoosts();

    // The character.
    GearEthnicity CurrentEthnicity() const { return _currentEthnicity; }
    void SetCurrentEthnicity(GearEthnicity ethnicity);
    static GearEthnicity RandomEthnicity();
    PvpCharacter CurrentPvpCharacter() const { return _currentPvpCharacter; }
    void SetCurrentPvpCharacter(PvpCharacter character);
    /// Moves on by itself once gear is shown.
    GearTutorialSteps CurrentTutorialStep();
    void SetCurrentTutorialStep(GearTutorialSteps step) { _currentTutorialStep = step; }

    /// Of the gear's and the boosts' content; `Request` is also the request of the bundles.
    std::shared_ptr<bundles::CompositeBundleDownloader> Downloader();
    /// The names of the downloader's bundles.
    std::vector<std::string> DownloaderBundleNames();
    bool IsBundleReady();
    bool IsBundleCached();
    /// Downloads the content to keep.
    void Cache();
    /// Asks for the content now, and answers whether it is there.
    bool Request();
    /// The same request, by the name that the bundle holders of the screens use.
    bool RequestBundle() { return Request(); }

    /// For balancing: a line for each patent, with its number and the highest rating that it allows; also logged.
    std::string MaxGearRatingForPatent() const;
    /// A developers' tool that does nothing: no gear is equipped or upgraded toward a rating.
    void EquipAndUpgradeGearsToGR(int /*targetGearRating*/) {}
    /// The tables as authored on the manager; the upgrades read their own shared copy, `GearUpgrade::GlobalConfigData`.
    const Ref<GearGlobalConfigData>& GlobalGearGearConfig() const { return _globalGearConfig; }

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    /// The keys of the save section.
    KARVEX_ENUM(SaveTag, OwnedGear, EquippedGear, GearTutorial, BoostData, Gender);

    void OnStart() override;
    void OnItemBought(store::IBuyable& item, int quantity, store::Currency currency);
    Ref<GearData> FindGear(std::string_view id) const;
    bool PutOn(const Ref<GearData>& gear);
    void SetOwned(GearData& gear, bool owned);
    void DressNewCharacter();
    void LoadBoosts(const core::SaveObject& boosts, const core::SaveDocument& document);

    Ref<GearGlobalConfigData> _globalGearConfig;
    Ref<GearListData> _gearListData;
    /// The designers' list of the gear's names, which nothing reads.
    std::vector<std::string> _allGearNamesList;
    std::vector<Ref<StoreGearPackData>> _allGearPacks;
    std::vector<GearLocalization> _slotsLocalization;
    std::vector<std::string> _allPatternsNamesList;
    std::vector<std::string> _allDecalsNamesList;

    GearSet _equippedGear;
    mutable std::vector<Ref<PatternData>> _allPatterns;
    mutable std::vector<Ref<DecalData>> _allDecals;
    Ref<IPattern> _currentPattern;
    Ref<IDecal> _currentDecal;
    GearEthnicity _currentEthnicity = GearEthnicity::None;
    GearTutorialSteps _currentTutorialStep = GearTutorialSteps::notStarted;
    PvpCharacter _currentPvpCharacter = PvpCharacter::Man;
    std::shared_ptr<bundles::CompositeBundleDownloader> _bundleDownloader;
    std::unique_ptr<TemporaryBoostManager> _temporaryBoostManagerCache;
};

}  // namespace karvex::gear

#pragma once

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "game/gear/gear_types.h"
#include "game/profilehub/nest/interactive_view.h"
#include "game/profilehub/nest/nest_frame.h"
#include "game/pvp/arena_rank.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
class Texture;
class Widget;
}  // namespace karvex

namespace karvex::store {
class BuyableItemData;
}

namespace karvex::ui {
class ColliderPressDispatcher;
}

namespace karvex::gear {
class CharacterModelManager;
class CharacterTurnTable;
class SpecialGearsConfigFetcher;
}  // namespace karvex::gear

namespace karvex::profilehub {

KARVEX_ENUM(GearStatus, Equip, Equipped, Buy, Upgrade, None, MaxedOut, NeedsPatent, NeedsPremium, NotAvailable);
KARVEX_ENUM(TypeOfElem, Gear, Pattern, Decal);

/// One slot's box: the equipped item's icon and how many of the slot's items the player owns.
class GearBoxView final : public DezivesNestInteractiveView {
public:
    /// The picture of an item that has none of its own.
    static constexpr const char* DefaultThumbnail = "GearDefaultThumbnail";

    void Describe(Fields& fields) override;
    void SetGearTexture(const Ref<Texture>& texture);
    void SetRating(int rating, int maxRating);
    void SetSlotNumber(gear::GearSlot slot) { _slot = slot; }
    gear::GearSlot Slot() const { return _slot; }

private:
    Ref<Image> _gearTexture;
    Ref<Label> _ratingLabel;
    gear::GearSlot _slot = gear::GearSlot::HeadTop;
};

/// The Nest's gear: the character in what it wears, a box a slot, the gear rating, and the applied pattern and decal
/// with their time left. A box or the pattern or decal opens the gears overlay.
class DezivesNestGearsTabView final : public DezivesNestTabView {
public:
    void Describe(Fields& fields) override;

    void OnWillShow() override;
    void UpdateGearContainers();
    void UpdateRating();
    void UpdateCharacter();
    void OnGearClicked(gear::GearSlot slot);
    void OnPatternCheckClicked();
    void OnDecalCheckClicked();
    void OnPatternClicked();
    void OnDecalClicked();
    const std::map<gear::GearSlot, Ref<GearBoxView>>& Boxes() const { return _gearLocator; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnBundleReady(const std::string& bundleName);
    void SetupHiddenSpecialGears();
    void OnFetchHiddenSpecialGearsSucceeded();
    void OnFetchHiddenSpecialGearsFailed();
    void EnableUpgradedGear(bool enable);
    void EnablePattern(bool enable);
    void EnableDecal(bool enable);
    void OpenOverlay(std::function<void(class GearsOverlayView&)> mode);

    Ref<GearBoxView> _skinBox;
    Ref<GearBoxView> _faceBox;
    Ref<GearBoxView> _vestBox;
    Ref<GearBoxView> _eyesBox;
    Ref<GearBoxView> _headBox;
    Ref<GearBoxView> _shirtBox;
    Ref<GearBoxView> _handsBox;
    Ref<GearBoxView> _pantsBox;
    Ref<GearBoxView> _shoesBox;
    Ref<Label> _gearRatingLabelWhenHasUpgrade;
    Ref<Label> _gearRatingLabel;
    Ref<SceneObject> _enableWhenHasUpgrade;
    Ref<SceneObject> _enableWhenNotUpgraded;
    Ref<Image> _patternContainer;
    Ref<Label> _patternNameLabel;
    Ref<Label> _patternTimeLabel;
    Ref<SceneObject> _enableWhenHasPattern;
    Ref<SceneObject> _enableWhenNotWithPattern;
    Ref<Image> _decalContainer;
    Ref<Label> _decalNameLabel;
    Ref<Label> _decalTimeLabel;
    Ref<SceneObject> _enableWhenHasDecal;
    Ref<SceneObject> _enableWhenNotWithDecal;
    Ref<RectTransform> _characterContainer;
    std::map<gear::GearSlot, Ref<GearBoxView>> _gearLocator;
    /// Taken at each showing.
    gear::SpecialGearsConfigFetcher* _specialGearsConfigFetcher = nullptr;
};

/// Keeps one widget in the colour of another, whatever sets the other's: a picture dimmed with its tinted name.
class AdjustColorToWidget final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    Ref<Widget> _elemWithColor;
    Ref<Widget> _elemToForce;
};

/// A close-up viewpoint of one gear slot.
struct SlottedAnchor {
    gear::GearSlot slot = gear::GearSlot::HeadTop;
    /// Its position is where the character's container is shifted to, its scale how far it is enlarged.
    Ref<Transform> anchor;

    void Describe(Fields& fields);
};

/// A close-up of the character, stepping through every visible item of one slot (or every pattern, or every decal),
/// each put on the character with its figures and status, and a way to the gear store to act on it.
class GearsOverlayView final : public DezivesNestOverlayView {
public:
    /// The Nest light's switch for a gear item looked at; nothing here switches it back. The animator takes its
    /// parameters by name, so the name stands where a hash of it would.
    static constexpr std::string_view insideNestGear = "InsideNestGear";

    void Describe(Fields& fields) override;

    /// Run once when the overlay hides.
    std::vector<std::function<void()>> onOverlayClose;

    void OnWillShow() override;
    void OnWillHide() override;
    void SetSlotToShow(gear::GearSlot slot);
    void ShowPattern();
    void ShowDecal();
    void ClickButtonNext();
    void ClickButtonPrevious();
    void OnGearCheckClicked();
    static GearStatus GetStateOfGear(const gear::GearData& gear);
    static GearStatus GetStateOfPatternOrDecal(const store::BuyableItemData& element);
    Ref<gear::GearData> GetGearFromIndex() const;
    Ref<gear::PatternData> GetPatternFromIndex() const;
    Ref<gear::DecalData> GetDecalFromIndex() const;
    /// The mode and the browsed element's place in its list, which the tests read.
    TypeOfElem Mode() const { return _typeOfElem; }
    int CurrentIndex() const { return _currentIndex; }
    /// Whether the character's container is still on its way to the viewpoint.
    bool IsMovingToViewpoint() const { return _positionChangeTriggered; }
    /// Whether the character's turn table is the overlay's, as it is from the close-up's arrival to hiding.
    bool HoldsTurnTable() const { return static_cast<bool>(_turnTable); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    /// Moves the character's container towards that viewpoint, a little each frame.
    void SetChangePosition(const Ref<Transform>& viewpoint);
    /// The character in its equipped gear again.
    void SetCleanCharacter();
    /// Shows the insignia of the patent the item asks for. Given the patent rather than the item: a gear item waits
    /// for the higher of its own patent and its upgrade's, which its caller works out.
    void SelectPatent(pvp::Patent required);
    void ResetViewpoint();
    void HandOverToTurnTable();
    /// Fades the character but the browsed item, when its model is on; else shows it all opaque.
    void ApplyFade();
    void OnCharacterUpdated();
    void ShowCurrentElementAgain();
    /// Shows the element at the index: puts it on the character, then its texts and buttons.
    void EquipNewElementFromIndex();
    gear::CharacterModelManager* Model();
    void UpdateUiInfo(const gear::GearData& gear);
    void UpdateBoostInfo(const gear::TemporaryBoostData& boost);
    void ShowButtons(GearStatus status, bool isGear, pvp::Patent required);
    int Count() const;

    Ref<RectTransform> _characterContainer;
    std::vector<SlottedAnchor> _positions;
    Ref<Transform> _patternPosition;
    Ref<Transform> _decalPosition;
    float _moveSpeed = 6;
    Ref<Label> _title;
    Ref<Label> _description;
    Ref<Label> _leftTextUpper;
    Ref<Label> _leftTextLower;
    Ref<Label> _rightTextUpper;
    Ref<Label> _rightTextLower;
    Ref<Button> _equipButton;
    Ref<Button> _upgradeButton;
    Ref<Button> _maxedOutButton;
    Ref<Button> _equippedButton;
    Ref<Button> _buyButton;
    Ref<Button> _needsPremiumButton;
    Ref<Button> _needsPatentButton;
    Ref<Image> _patentContainer;
    std::string _damageBonusKey = "Damage";
    std::string _rateKeyBonusKey = "FireRate";
    std::string _defensePointsKey = "DefensePoints";
    std::string _maxDefensePointsKey = "MaxDefensePoints";
    std::string _durationKey = "NestBoostDuration";
    std::map<gear::GearSlot, Ref<Transform>> _positionDict;
    std::map<gear::GearSlot, std::vector<Ref<gear::GearData>>> _allGearsBySlot;
    std::vector<Ref<gear::PatternData>> _patterns;
    std::vector<Ref<gear::DecalData>> _decals;
    /// The character's dressed model, taken from the spawner once it is there.
    Ref<gear::CharacterModelManager> _character;
    /// Hands the player's drags over the character to its turn table, once the close-up has arrived.
    Ref<ui::ColliderPressDispatcher> _turnTableDispatcher;
    /// The character's turn table, taken over once the close-up has arrived and released on hiding.
    Ref<gear::CharacterTurnTable> _turnTable;
    gear::GearSlot _currentSlot = gear::GearSlot::HeadTop;
    TypeOfElem _typeOfElem = TypeOfElem::Gear;
    int _currentIndex = 0;
    bool _positionChangeTriggered = false;
    /// The viewpoint the stage moves towards (see `SetChangePosition`).
    Ref<Transform> _viewpoint;
    Subscription _characterUpdated = Subscription::None;
    /// The lists and the viewpoints' map are built at the first showing.
    bool _built = false;
    /// From entering a mode to hiding: there is a current element to show again.
    bool _modeEntered = false;
};

}  // namespace karvex::profilehub

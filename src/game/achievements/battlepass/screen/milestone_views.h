#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/routines/routine_handle.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/views/component_view.h"
#include "game/bundles/remote/asset_bundle_system.h"
#include "game/challenges/hitlist/hit_list_records.h"

namespace karvex {
class Animator;
class Button;
class Image;
class Label;
class RectTransform;
}  // namespace karvex
namespace karvex::ui {
class ImageProgress;
}

namespace karvex::achievements {

class BattlePassData;
class MilestoneData;

using challenges::hitlist::GlobalIconProviderType;
using challenges::hitlist::HitListMissionRewardEntry;

/// A kind of reward drawn larger than the rest.
struct RewardViewTweak {
    GlobalIconProviderType Type = GlobalIconProviderType::Currency;
    float sizeMultiplier = 1;

    void Describe(Fields& fields);
};

/// A milestone's reward: its icon, fetched through the hit list's icon providers, and its amount.
class MilestoneRewardView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;

    void Init(const HitListMissionRewardEntry& item);
    /// Gems show their display value; every other reward its plain amount.
    static std::int64_t ItemAmount(const HitListMissionRewardEntry& item);

    const std::optional<HitListMissionRewardEntry>& Item() const { return _item; }
    bool IsIconApplied() const { return _isIconApplied; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    Routine InitRoutine();

    std::string _globalIconProviderPath = "GlobalIconProvider";
    Ref<Image> _iconImage;
    Ref<Image> _iconRawImage;
    /// Keeps the picture's rectangle at the icon's ratio.
    Ref<RectTransform> _iconRawAspectRatioFitter;
    Ref<Label> _amountText;
    std::string _amountFormat = "x{0}";
    Ref<ui::ImageProgress> _downloadProgress;
    Ref<SceneObject> _downloadProgressParent;
    std::vector<RewardViewTweak> _tweaks;

    std::optional<HitListMissionRewardEntry> _item;
    bundles::AssetHandler _assetHandler;
    RoutineHandle _initRoutine;
    bool _isIconApplied = false;
    std::optional<RewardViewTweak> _currentAppliedTweak;
};

/// The looks of a full milestone card by its state. Here and in the compact card and the progress bar, a look is
/// applied from the state alone: the game has no scene editor, so there is no preview of a look by its name.
struct MilestoneSkin {
    std::string name;
    Color rewardAmountTextColor = Color::White;
    std::string timerTextLocalizationKey;
    Color timerTextColor = Color::White;

    void Describe(Fields& fields);
};

/// A milestone card of the battle-pass screen: texts, the skin of its state, its animator's flags, the grand
/// reward's countdown, and its taps.
class MilestoneSkinBehaviour : public Component {
public:
    void Describe(Fields& fields) override;

    void Setup(std::shared_ptr<MilestoneData> milestone, std::shared_ptr<BattlePassData> battlePass);
    void ApplySkinForMilestone(const MilestoneData& milestone);
    void ApplySkin(const MilestoneSkin& skin);
    void SetUpperTextString(const std::string& localizationKey);
    /// Shows or hides the label and gives it the colour, and the key when one is given.
    static void SetupText(const Ref<Label>& label, const std::string& localizationKey, Color color, bool isEnabled);
    /// The skin's position in the list for a milestone's state; none for a milestone of no type.
    static std::optional<int> SkinPosition(const MilestoneData& milestone, bool premiumActive);

    void SetAsInstant();
    void SetAsFree();
    void SetAsPremium();
    void SetAsGrand(bool isPaid);
    void SetPremiumLayout();
    void SetAsCollected();
    void SetAsReached();
    void CheckAndSetAsReached();
    void SetAsReady();
    void ResetAnimator();
    void SetupInfoButton(const HitListMissionRewardEntry& entry);
    void SetAnimatorFlag(std::string_view name, bool value);
    bool AnimatorFlag(std::string_view name) const;

    void OnClick();
    void OnClickInfo();

    const std::shared_ptr<MilestoneData>& Milestone() const { return _milestone; }
    const Ref<RectTransform>& VisibilityRectTransform() const { return _visibilityRectTransform; }
    // Read by the tests.
    int AppliedSkin() const { return _appliedSkin; }

private:
    void OnStart() override;
    void OnDestroy() override;
    Routine UpdateTimer();

    Ref<Label> _upperText;
    Ref<Label> _rewardAmountText;
    Ref<Label> _timerText;
    Ref<Label> _pointsToReachText;
    Ref<Label> _trackBagNumberText;
    Ref<MilestoneRewardView> _rewardView;
    Ref<RectTransform> _visibilityRectTransform;
    Ref<Animator> _animator;
    Ref<Button> _button;
    Ref<Button> _infoButton;
    std::vector<MilestoneSkin> _skins;

    std::shared_ptr<MilestoneData> _milestone;
    std::shared_ptr<BattlePassData> _battlePass;
    RoutineHandle _updateTimerRoutine;

public:
    Signal<MilestoneSkinBehaviour&> Clicked;
    Signal<MilestoneSkinBehaviour&> InfoClicked;

private:
    int _appliedSkin = -1;
    /// The flags as last set, whatever the animator's controller knows of them.
    OrderedMap<std::string, bool> _flags;
};

/// The compact card of the hit list's side bar: frame, background, amount colour and a lock.
class MilestoneSimplerSkinBehaviour : public Component {
public:
    /// The looks of a compact card; nested, as the full card's looks bear the same name.
    struct MilestoneSkin {
        std::string name;
        Sprite frame;
        Sprite background;
        Color rewardAmountTextColor = Color::White;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    void Setup(const MilestoneData& milestone);
    void ApplySkinForMilestone(const MilestoneData& milestone);
    void ApplySkin(const MilestoneSkin& skin);
    static void ApplySpriteOrDisableImage(const Ref<Image>& image, const Sprite& sprite);
    static void SetupText(const Ref<Label>& label, Color color, bool isEnabled);

    // Read by the tests.
    int AppliedSkin() const { return _appliedSkin; }

private:
    Ref<Label> _rewardAmountText;
    Ref<Image> _frame;
    Ref<Image> _background;
    Ref<SceneObject> _lockedObject;
    Ref<MilestoneRewardView> _rewardView;
    std::vector<MilestoneSkin> _skins;
    int _appliedSkin = -1;
};

struct SliderSkin {
    std::string name;
    Sprite background;
    Sprite fill;

    void Describe(Fields& fields);
};

/// The common and the premium look of the pass's progress bars.
class SliderSkinBehaviour : public Component {
public:
    void Describe(Fields& fields) override;

    void SetPremiumSkin();
    void SetCommonSkin();
    void ApplySkin(const SliderSkin& skin);
    static void ApplySpriteOrDisableImage(const Ref<Image>& image, const Sprite& sprite);

private:
    Ref<Image> _background;
    Ref<Image> _fill;
    Ref<SceneObject> _premiumDetail;
    std::vector<SliderSkin> _skins;
};

}  // namespace karvex::achievements

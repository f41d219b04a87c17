#pragma once

#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "framework/ui/views/listings.h"
#include "game/bundles/remote/asset_bundle_asset_helper.h"
#include "game/bundles/remote/asset_bundle_system.h"
#include "game/challenges/hitlist/hit_list_records.h"

namespace karvex {
class Button;
class Image;
class Label;
class LayoutElement;
class RectTransform;
}  // namespace karvex

namespace karvex::challenges::hitlist {

class HitListMissionRewardEntryView;

using HitListMissionRewardListing = ui::SceneObjectListing<HitListMissionRewardEntryView, HitListMissionRewardEntry>;

/// One reward of a challenge: its icon and its amount.
class HitListMissionRewardEntryView : public Component, public ui::IListingItem<HitListMissionRewardEntry> {
public:
    void Describe(Fields& fields) override;

    void Init(const HitListMissionRewardEntry& item) override;
    const HitListMissionRewardEntry& Item() const { return _item; }
    bool IsIconApplied() const { return _isIconApplied; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    Routine InitRoutine();

    std::string _globalIconProviderPath;
    Ref<Image> _iconImage;
    Ref<Image> _iconRawImage;
    /// Keeps the picture's rectangle at the icon's ratio.
    Ref<RectTransform> _iconRawAspectRatioFitter;
    Ref<Label> _amountText;
    std::string _amountFormat = "x{0}";
    HitListMissionRewardEntry _item;
    bool _hasItem = false;
    bundles::AssetHandler _assetHandler;
    RoutineHandle _initRoutine;
    bool _isIconApplied = false;
};

/// One challenge in the hit list's window: its icon, its text with a decoding reveal, its progress, its rewards, the
/// battle pass's experience, and the collect and subscribe buttons.
class HitListMissionEntryView : public Component, public ui::IListingItem<Challenge> {
public:
    Signal<const Challenge&, HitListMissionEntryView&> OnClaimReward;
    Signal<const Challenge&> OnShowSubscriptionPopup;

    void Describe(Fields& fields) override;

    void Init(const Challenge& item) override;
    void SetupClaimAndPremiumButtonAndTexts();
    void PlayDecodeMission();
    std::string EncodeMission(const std::string& missionName) const;
    void PlayProgressBarFill(float target);
    void PlayEntryAnimation();
    void OnClickCollectReward();
    void OnClickGetSubscription();

    /// The full text step of the entry and the toast: `missionName` comes in as the type's localized text and leaves
    /// as the mission's text, not yet upper-cased; a text that cannot be built stays as it came.
    static void FillMissionParams(std::string& missionName, const Challenge& challenge);

    /// The challenge shown. Named with "Get": a member called `Challenge` would hide the record's type inside the
    /// class.
    const Challenge& GetChallenge() const { return _challenge; }
    float EntryDelay = 0;
    float DecodeStartDelay = 1;
    float EntryDuration = 1;
    float DecodeDelay = 0.125F;

private:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;
    Routine StartRoutineSteps();
    Routine DecodeRoutine();
    Routine InitRoutine();

    Ref<Image> _missionIcon;
    Ref<Image> _premiumMissionIcon;
    Ref<Label> _progressText;
    std::string _numericProgressFormat = "{0}/{1}";
    Ref<Image> _progressBar;
    Ref<Button> _collectRewardButton;
    Ref<Image> _imcompletedButtonState;
    Ref<Image> _completedButtonState;
    Ref<Image> _collectedButtonState;
    Ref<Button> _getPremiumButton;
    Ref<Label> _getPremiumButtonText;
    /// The reward listing is the entry's own (`_rewardListing`), not a component of its template: the template names
    /// where its entries go and the entry they are made from.
    Ref<Transform> _rewardListingParent;
    Ref<HitListMissionRewardEntryView> _rewardEntryTemplate;
    Ref<Label> _xpText;
    Ref<SceneObject> _xpContainer;
    Color _defaultCompletedButtonStateColor = Color::White;
    Color _premiumCompletedButtonStateColor = Color::White;
    Color _premiumCompletedPressedButtonStateColor = Color::White;
    Color _defaultTextColor = Color::White;
    Color _premiumTextColor = Color::White;
    Ref<Label> _missionNameText;
    std::string _encodedTokens = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    /// The rectangle that slides in. There is no `ParentLayoutElement` to take out of the layout while it moves: the
    /// slide is the rectangle's shift, which its list does not see (see PlayEntryAnimation).
    Ref<RectTransform> _parentRectTransform;
    Ref<Transform> _startPosition;
    Ease _entryEase = Ease::Linear;
    /// Loaders the view asset may carry for its pictures; whatever they hold goes with the entry.
    bundles::AssetBundleAssetHelper _rewardIconAssetHelper;
    bundles::AssetBundleAssetHelper _missionIconAssetHelper;
    std::string _globalIconProviderPath;

    HitListMissionRewardListing _rewardListing;
    Challenge _challenge;
    bool _hasChallenge = false;
    std::string _decodedMissionName;
    RoutineHandle _decodeMissionRoutine;
    RoutineHandle _initRoutine;
    bool _isInitialized = false;
    bool _progressBarFillTweenIsCompleted = false;
    bool _isIconApplied = false;
    Tween _entryTween;
    Tween _fillTween;
};

using HitListMissionListing = ui::SceneObjectListing<HitListMissionEntryView, Challenge>;

/// A challenge as the home card and the battle pass list it: a bar of its progress.
class HitListHomeScreenMissionEntryView : public Component, public ui::IListingItem<Challenge> {
public:
    void Describe(Fields& fields) override;

    void Init(const Challenge& item) override;
    /// Named with "Get", as on the window's entry: `Challenge` would hide the record's type.
    const Challenge& GetChallenge() const { return _challenge; }

private:
    Ref<Image> _progressImage;
    Challenge _challenge;
};

using HomeScreenMissionListing = ui::SceneObjectListing<HitListHomeScreenMissionEntryView, Challenge>;

/// The buttons of a developer's panel of the hit list. It does nothing of its own, and no layout of the game places
/// it: the released game has no hit-list debug panel, and a developer's layout may carry one for its own scripts.
class HitListCheatView : public Component {
public:
    void Describe(Fields& fields) override;

private:
    Ref<Button> _openButton;
    Ref<Button> _closeButton;
    Ref<Button> _deleteButton;
    Ref<Button> _forceHitlist;
    Ref<Button> _testToasterButton;
    Ref<Button> _expireDailyChallengesButton;
    Ref<Button> _expireWeeklyChallengesButton;
    Ref<Button> _prepareDailyDealResetButton;
    Ref<SceneObject> _buttonsGroup;
    int _openClickCount = 0;
};

/// A button that opens the hit list's window.
class HitListOpenWindowButton : public Component {
public:
    void Describe(Fields& fields) override;
    void OnClickHitList();

private:
    void OnStart() override;

    Ref<Button> _button;
};

}  // namespace karvex::challenges::hitlist

/*
 * Draws the milestones of a battle pass as full cards, compact cards and progress bars, with a
 * reward view that both kinds of card use for the prize. A card's Setup hands the milestone's
 * reward entry to the reward view, which loads the icon in a routine of its own, and then picks a
 * skin by position from the milestone's state. On the full card, later changes re-pick the skin
 * from the same shared milestone, so the data must change before the card is told. Skin lists are
 * read by index, so their order in the templates has to match the numbers used here.
 */
#include "game/achievements/battlepass/screen/milestone_views.h"

#include "base/errors.h"
#include "base/format.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/animation/animator.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/layout/widget_helpers.h"
#include "framework/ui/text/widget_utils.h"
#include "game/achievements/battlepass/battle_pass_data.h"
#include "game/app/app.h"
#include "game/challenges/hitlist/hit_list_constants.h"
#include "game/challenges/hitlist/icon_providers.h"
#include "game/menus/menu_music.h"
#include "game/store/multipliers.h"

namespace karvex::achievements {

using challenges::hitlist::GlobalIconProvider;
using challenges::hitlist::HitListExtensions;
using localization::Localization;

KARVEX_COMPONENT(MilestoneRewardView);
KARVEX_COMPONENT(MilestoneSkinBehaviour);
KARVEX_COMPONENT(MilestoneSimplerSkinBehaviour);
KARVEX_COMPONENT(SliderSkinBehaviour);

namespace {

// Width divided by height, the same sense as the ratio computed from a texture in InitRoutine: 3
// means a picture 300 wide for 100 high.
constexpr float WeaponIconAspectRatio = 3;

// An empty reference is skipped, so template parts that Describe does not require can be passed
// without a check at each call.
template <class T>
void SetActive(const Ref<T>& component, bool active) {
    if (component) component->GetSceneObject().SetActive(active);
}

/// Sets the sprite and shows the image only when there is one; shared by the compact card and the bars.
void SetSpriteOrHide(const Ref<Image>& image, const Sprite& sprite) {
    if (!image) return;
    if (sprite) image->SetSprite(sprite);
    // A hidden image keeps its last sprite, and a later skin that has one shows it again, so skins
    // can be swapped in any order.
    image->GetSceneObject().SetActive(static_cast<bool>(sprite));
}

}  // namespace

// One entry of a reward view's tweak list: Init compares Type with the reward's type and scales
// the view's size by sizeMultiplier.
void RewardViewTweak::Describe(Fields& fields) {
    fields("Type", Type);
    fields("sizeMultiplier", sizeMultiplier);
}

// Reward views.

void MilestoneRewardView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields("GlobalIconProviderPath", _globalIconProviderPath);
    fields("IconImage", _iconImage);
    fields("IconRawImage", _iconRawImage);
    fields("IconRawAspectRatioFitter", _iconRawAspectRatioFitter);
    fields("AmountText", _amountText);
    fields("AmountFormat", _amountFormat);
    fields("DownloadProgress", _downloadProgress);
    fields("DownloadProgressParent", _downloadProgressParent);
    fields("tweaks", _tweaks);
}

// Gem amounts pass through the display multiplier, so the number on the card can differ from the
// stored amount; other rewards show theirs unchanged.
std::int64_t MilestoneRewardView::ItemAmount(const HitListMissionRewardEntry& item) {
    if (item.Id == challenges::hitlist::HitListConstants::GemCurrencyName)
        return App::UiHardCurrencyMultiplier().GetDisplayValue(item.Amount);
    return item.Amount;
}

// May be called again on a view already in use: it first undoes what the earlier entry left
// (images, running load, resize), then applies the new one. It also works on an inactive view,
// where the icon waits for OnEnable.
void MilestoneRewardView::Init(const HitListMissionRewardEntry& item) {
    _item = item;
    // Both images stay hidden until InitRoutine has a picture, so the earlier entry's icon never
    // stands beside the new amount.
    SetActive(_iconImage, false);
    SetActive(_iconRawImage, false);
    if (_amountText) _amountText->SetText(Format(_amountFormat, core::FormattedString(ItemAmount(item))));
    // A new entry loads its own icon.
    _initRoutine.Stop();
    _isIconApplied = false;
    // The load starts here only on a view active in the hierarchy. Otherwise the stored entry and
    // the cleared flag let OnEnable start it later.
    if (GetSceneObject().ActiveInHierarchy()) _initRoutine = StartRoutine(InitRoutine());
    auto& rect = GetSceneObject().GetOrAddComponent<RectTransform>();
    // A tweak of 0 would have shrunk the view to nothing, with no size left to undo.
    if (_currentAppliedTweak && _currentAppliedTweak->sizeMultiplier != 0)
        rect.SetSize(rect.Size() / _currentAppliedTweak->sizeMultiplier);
    // Cleared once undone, so that an entry without a tweak does not make the next Init divide
    // again. With a width of 100, a tweak of 1.5 gives 150; a next entry with 0.5 first returns to
    // 100, then gives 50, where skipping the undo would give 75.
    _currentAppliedTweak.reset();
    for (const RewardViewTweak& tweak : _tweaks) {
        // The first tweak of the matching type wins; later duplicates are never reached.
        if (tweak.Type != item.Type) continue;
        _currentAppliedTweak = tweak;
        rect.SetSize(rect.Size() * tweak.sizeMultiplier);
        break;
    }
}

void MilestoneRewardView::OnEnable() {
    ComponentView::OnEnable();
    // Picks up a load that Init could not start, that OnDisable cut short, or that ended without a
    // picture. The running check keeps a second routine from starting beside the one Init has just
    // begun.
    if (_item && !_isIconApplied && !_initRoutine.IsRunning()) _initRoutine = StartRoutine(InitRoutine());
}

void MilestoneRewardView::OnDisable() {
    // A load stopped halfway leaves _isIconApplied false, so the next enabling begins it again
    // from the start.
    _initRoutine.Stop();
}

void MilestoneRewardView::OnDestroy() {
    // The exchange empties the member while handing its handle over, so the same handle cannot be
    // released twice.
    if (_assetHandler.Handler) bundles::AssetBundleSystem::Release(std::exchange(_assetHandler, {}));
    _initRoutine.Stop();
}

// Waits twice, first for the shared provider and then for the icon, and only then touches the
// images. An exit without a picture leaves _isIconApplied false.
Routine MilestoneRewardView::InitRoutine() {
    // Started on enabling as well, before any entry has been given: there is nothing to load yet.
    if (!_item) co_return;
    // The routine works on its own copy, so one and the same entry decides the request and the way
    // its answer is drawn.
    const HitListMissionRewardEntry item = *_item;
    Ref<GlobalIconProvider> provider;
    co_await GlobalIconProvider::LoadShared(_globalIconProviderPath,
                                            [&provider](const Ref<GlobalIconProvider>& loaded) { provider = loaded; });
    if (!provider) {
        Log::Error("[MilestoneRewardView:InitRoutine] Unable to load GlobalIconProvider from resource at path " +
                   _globalIconProviderPath);
        co_return;
    }
    // Shown only once the provider is at hand, so the early return above has no progress display
    // to hide.
    SetActive(_downloadProgressParent, true);
    std::any icon;
    co_await provider->GetAsync(
        item.Type, item.Id, [&icon](const std::any& loaded) { icon = loaded; }, _downloadProgress);
    SetActive(_downloadProgressParent, false);
    // The provider's answer comes from a downloaded bundle and may be empty or of another kind (a bundle without the
    // picture, a failed download), and a card may lack the image of a kind: the card then keeps no icon.
    switch (item.Type) {
        case GlobalIconProviderType::Gear:
        case GlobalIconProviderType::Weapon:
        case GlobalIconProviderType::PatternDecal:
        case GlobalIconProviderType::SpecialBullet: {
            // The pointer form of any_cast gives null for an empty answer or one of another type,
            // where the value form would throw out of the routine.
            const auto* handle = std::any_cast<bundles::AssetHandler>(&icon);
            if (!handle || !handle->AssetObject) break;
            // A view given a new entry lets go of its earlier icon's handle first, so that the bundle's count of uses
            // stays right.
            if (_assetHandler.Handler) bundles::AssetBundleSystem::Release(std::exchange(_assetHandler, {}));
            // Stored before the texture is checked: even when the steps below give up, the handle
            // is still released by the next bundle icon or by OnDestroy.
            _assetHandler = *handle;
            const Ref<Texture> texture = handle->Asset<Texture>();
            if (!texture) break;
            // A special bullet's picture goes to the sprite image, the rest to the raw one; both draw the whole
            // texture, as our images need no sprite cut from it.
            const Ref<Image> image = item.Type == GlobalIconProviderType::SpecialBullet ? _iconImage : _iconRawImage;
            if (!image) break;
            image->SetTexture(texture);
            // A weapon's picture is drawn wide whatever its texture; the rest keep their own shape.
            if (image == _iconRawImage && _iconRawAspectRatioFitter && texture->Height() > 0) {
                // A texture of 256 by 128 gets 2, a weapon's gets 3 whatever its size. Without the
                // casts the division would be in whole numbers, and 128 by 256 would give 0
                // instead of 0.5.
                _iconRawAspectRatioFitter->SetAspectRatio(item.Type == GlobalIconProviderType::Weapon
                                                              ? WeaponIconAspectRatio
                                                              : static_cast<float>(texture->Width()) /
                                                                    static_cast<float>(texture->Height()));
            }
            image->GetSceneObject().SetActive(true);
            // Set only after the picture is on the image; the breaks above skip it, which lets
            // OnEnable try again.
            _isIconApplied = true;
            break;
        }
        // The currency provider hands out the currency's sprite, where a texture would be drawn by the raw image;
        // that image draws a sprite as well.
        case GlobalIconProviderType::Lootbox:
        case GlobalIconProviderType::Currency: {
            const Sprite* sprite = std::any_cast<Sprite>(&icon);
            const Ref<Image> image = item.Type == GlobalIconProviderType::Lootbox ? _iconImage : _iconRawImage;
            // The order matters: the pointer is null when the answer is of another kind, and only
            // after that test may the sprite itself be asked whether it is empty.
            if (!sprite || !*sprite || !image) break;
            image->SetSprite(*sprite);
            image->GetSceneObject().SetActive(true);
            _isIconApplied = true;
            break;
        }
        // No picture is drawn for this type, so both images stay hidden as Init left them.
        case GlobalIconProviderType::HitListMission: break;
    }
}

// Full cards.

void MilestoneSkin::Describe(Fields& fields) {
    fields("name", name);
    fields("rewardAmountTextColor", rewardAmountTextColor);
    fields("timerTextLocalizationKey", timerTextLocalizationKey);
    fields("timerTextColor", timerTextColor);
}

void MilestoneSkinBehaviour::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("upperText", _upperText);
    fields.Required("rewardAmountText", _rewardAmountText);
    // Not required, so UpdateTimer and SetupText check for it before writing.
    fields("timerText", _timerText);
    fields.Required("pointsToReachText", _pointsToReachText);
    fields.Required("trackBagNumberText", _trackBagNumberText);
    fields.Required("rewardView", _rewardView);
    fields.Required("visibilityRectTransform", _visibilityRectTransform);
    fields.Required("animator", _animator);
    fields.Required("button", _button);
    fields.Required("infoButton", _infoButton);
    fields("skins", _skins);
}

// Our templates carry no click bindings, so the card binds its two buttons itself.
void MilestoneSkinBehaviour::OnStart() {
    _button->Clicked.Subscribe(this, &MilestoneSkinBehaviour::OnClick);
    _infoButton->Clicked.Subscribe(this, &MilestoneSkinBehaviour::OnClickInfo);
}

void MilestoneSkinBehaviour::OnDestroy() {
    _updateTimerRoutine.Stop();
}

// The value is recorded beside the animator so that AnimatorFlag can answer without asking it. A
// flag set directly on the animator would be missing from that record.
void MilestoneSkinBehaviour::SetAnimatorFlag(std::string_view name, bool value) {
    _flags.insert_or_assign(std::string(name), value);
    _animator->SetBool(name, value);
}

// A flag that was never set reads as false.
bool MilestoneSkinBehaviour::AnimatorFlag(std::string_view name) const {
    const bool* value = _flags.Find(name);
    return value && *value;
}

// The milestone must not be null, as it is read at once; the pass may be null, which counts as
// premium not bought and leaves the card without a countdown.
void MilestoneSkinBehaviour::Setup(std::shared_ptr<MilestoneData> milestone,
                                   std::shared_ptr<BattlePassData> battlePass) {
    _milestone = std::move(milestone);
    _battlePass = std::move(battlePass);
    const MilestoneData& data = *_milestone;
    if (const auto entry = data.GetHitListRewardEntry()) {
        _rewardView->Init(*entry);
        SetupInfoButton(*entry);
    } else {
        // A milestone without a reward shows no prize.
        _rewardView->GetSceneObject().SetActive(false);
        SetActive(_infoButton, false);
    }
    _pointsToReachText->SetText(core::FormattedString(data.PointsToReach));
    // Zero points marks an instant reward. This flag is independent of the type flags set below: a
    // free milestone at 0 points raises both IsInstant and IsFree.
    if (data.PointsToReach == 0) SetAsInstant();
    switch (data.Type) {
        case MilestoneData::MilestoneType::Free: SetAsFree(); break;
        case MilestoneData::MilestoneType::Premium: SetAsPremium(); break;
        case MilestoneData::MilestoneType::GrandReward:
            // The type alone does not tell which lane a grand reward is on, so the paid flag comes
            // from the lane.
            SetAsGrand(data.Lane == MilestoneData::MilestoneLane::Premium);
            break;
        // None is accepted and leaves the type flags as they were, while a value outside the
        // enumeration throws before a skin is applied.
        case MilestoneData::MilestoneType::None: break;
        default: throw OutOfRangeError("milestone.Type");
    }
    ApplySkinForMilestone(data);
    if (_battlePass && _battlePass->PaidForPremium) SetPremiumLayout();
    if (data.Collected) {
        SetAnimatorFlag("IsCollected", true);
        ApplySkinForMilestone(data);
    }
    // Only the flag is needed here, since the skin applied above already took Reached into
    // account.
    if (data.Reached) SetAsReached();
}

// Collected outranks reached, and reached outranks an active premium. Free cards use positions 0,
// 1, 2 and 6, premium cards 3, 4, 5 and 7: a premium milestone not yet reached gives 3, or 7 once
// premium is bought, then 4 when reached and 5 when collected. Grand rewards count from 0 to 2 in
// a list of their own, and other types have no position.
std::optional<int> MilestoneSkinBehaviour::SkinPosition(const MilestoneData& milestone, bool premiumActive) {
    using Type = MilestoneData::MilestoneType;
    switch (milestone.Type) {
        case Type::Premium: return milestone.Collected ? 5 : milestone.Reached ? 4 : premiumActive ? 7 : 3;
        case Type::Free: return milestone.Collected ? 2 : milestone.Reached ? 1 : premiumActive ? 6 : 0;
        case Type::GrandReward: return milestone.Collected ? 2 : milestone.Reached ? 1 : 0;
        default: return std::nullopt;
    }
}

void MilestoneSkinBehaviour::ApplySkinForMilestone(const MilestoneData& milestone) {
    // Instant rewards come before the numbered track: their numbers (0 and below) would read as a place on it, so
    // their cards show none.
    _trackBagNumberText->SetText(milestone.Number > 0 ? std::to_string(milestone.Number) : "");
    const std::optional<int> position = SkinPosition(milestone, _battlePass && _battlePass->PaidForPremium);
    if (!position) return;
    // Recorded before the list's size is checked, so it tells the state's position even when the
    // asset has no such look to draw.
    _appliedSkin = *position;
    // A card asset may list fewer looks than the states it is given (the grand reward's has three).
    if (*position < static_cast<int>(_skins.size())) ApplySkin(_skins[static_cast<std::size_t>(*position)]);
    if (milestone.Type == MilestoneData::MilestoneType::GrandReward) {
        // Only the grand reward counts down. The earlier routine is stopped first because this
        // method runs again on each state change, and two routines would write to the same label.
        _updateTimerRoutine.Stop();
        if (!milestone.Collected) _updateTimerRoutine = StartRoutine(UpdateTimer());
    }
}

void MilestoneSkinBehaviour::ApplySkin(const MilestoneSkin& skin) {
    // The empty key recolours the amount and leaves its text alone; only the timer takes a text
    // from the skin.
    SetupText(_rewardAmountText, {}, skin.rewardAmountTextColor, true);
    SetupText(_timerText, skin.timerTextLocalizationKey, skin.timerTextColor, true);
}

void MilestoneSkinBehaviour::SetupText(const Ref<Label>& label, const std::string& localizationKey, Color color,
                                       bool isEnabled) {
    if (!label) return;
    label->GetSceneObject().SetActive(isEnabled);
    label->SetColor(color);
    if (!localizationKey.empty()) label->SetKey(localizationKey);
}

void MilestoneSkinBehaviour::SetUpperTextString(const std::string& localizationKey) {
    _upperText->SetKey(localizationKey);
}

Routine MilestoneSkinBehaviour::UpdateTimer() {
    while (_battlePass && _milestone) {
        const TimeSpan remaining = _battlePass->EndDate - app::App::DateTime().UtcNow();
        // Strictly below zero: with exactly nothing left the label is still drawn as a normal
        // time, and the pass a second later writes the ended text and stops.
        if (remaining < TimeSpan()) {
            if (_timerText)
                _timerText->SetText(
                    ToUpper(Localization::Format("PvpEndsInFormat", ui::WidgetUtils::FormatTimeSpan({}))));
            co_return;
        }
        // The milestone is shared, so it may become collected while this waits; the countdown then
        // ends by itself, even if the card has not been told.
        if (_milestone->Collected) co_return;
        if (_timerText) _timerText->SetText(ToUpper(ui::WidgetUtils::FormatTimeSpan(remaining)));
        co_await RealSeconds(1);
    }
}

void MilestoneSkinBehaviour::SetAsInstant() {
    SetAnimatorFlag("IsInstant", true);
}

void MilestoneSkinBehaviour::SetAsFree() {
    SetAnimatorFlag("IsFree", true);
    SetAnimatorFlag("IsPremium", false);
    SetAnimatorFlag("IsGrand", false);
}

void MilestoneSkinBehaviour::SetAsPremium() {
    SetAnimatorFlag("IsFree", false);
    SetAnimatorFlag("IsPremium", true);
    SetAnimatorFlag("IsGrand", false);
}

void MilestoneSkinBehaviour::SetAsGrand(bool isPaid) {
    SetAnimatorFlag("IsFree", false);
    SetAnimatorFlag("IsPremium", false);
    SetAnimatorFlag("IsGrand", true);
    SetAnimatorFlag("IsPaid", isPaid);
}

// Raises the flag only. The skin depends on the pass's PaidForPremium and is not picked again
// here.
void MilestoneSkinBehaviour::SetPremiumLayout() {
    SetAnimatorFlag("PremiumActive", true);
}

// The skin comes from the milestone's own data, not from the flag, so Collected must already be
// true on it. A premium milestone then gets position 5; otherwise it would still get the look of
// its earlier state.
void MilestoneSkinBehaviour::SetAsCollected() {
    SetAnimatorFlag("IsCollected", true);
    if (_milestone) ApplySkinForMilestone(*_milestone);
}

void MilestoneSkinBehaviour::SetAsReached() {
    SetAnimatorFlag("IsReached", true);
}

void MilestoneSkinBehaviour::CheckAndSetAsReached() {
    // Only once reached; a card not yet set up has no milestone to ask.
    if (!_milestone || !_milestone->Reached) return;
    SetAnimatorFlag("IsReached", true);
    // Re-picks the look for the new state: a free card not yet collected moves from position 0, or
    // 6 with premium, to 1.
    ApplySkinForMilestone(*_milestone);
}

void MilestoneSkinBehaviour::SetAsReady() {
    SetAnimatorFlag("IsReady", true);
}

void MilestoneSkinBehaviour::ResetAnimator() {
    _animator->SetTrigger("Reset");
}

void MilestoneSkinBehaviour::SetupInfoButton(const HitListMissionRewardEntry& entry) {
    // Of the reward types, only a lootbox offers the info button.
    SetActive(_infoButton, entry.Type == GlobalIconProviderType::Lootbox);
}

// A card shown apart from the menus, with no application running, has no menu music to play the press on.
void MilestoneSkinBehaviour::OnClick() {
    if (app::App::IsValid()) app::App::MenuMusic().PlayButtonPressClip();
    // Subscribers receive the card itself, so one handler can serve many cards and read the
    // milestone from the one pressed.
    Clicked(*this);
}

void MilestoneSkinBehaviour::OnClickInfo() {
    if (app::App::IsValid()) app::App::MenuMusic().PlayButtonPressClip();
    InfoClicked(*this);
}

// Compact cards.

void MilestoneSimplerSkinBehaviour::MilestoneSkin::Describe(Fields& fields) {
    fields("name", name);
    fields("frame", frame);
    fields("background", background);
    fields("rewardAmountTextColor", rewardAmountTextColor);
}

void MilestoneSimplerSkinBehaviour::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("rewardAmountText", _rewardAmountText);
    fields("frame", _frame);
    fields("background", _background);
    fields.Required("lockedObject", _lockedObject);
    fields.Required("rewardView", _rewardView);
    fields("skins", _skins);
}

void MilestoneSimplerSkinBehaviour::Setup(const MilestoneData& milestone) {
    // A milestone whose reward lists nothing shows no prize, as on the full card; a reused card shows it again.
    if (const auto entry = milestone.GetHitListRewardEntry()) {
        // Shown before Init, which starts loading only on an active view. If the card as a whole
        // is inactive, the load waits for OnEnable.
        _rewardView->GetSceneObject().SetActive(true);
        _rewardView->Init(*entry);
    } else {
        _rewardView->GetSceneObject().SetActive(false);
    }
    ApplySkinForMilestone(milestone);
}

void MilestoneSimplerSkinBehaviour::ApplySkinForMilestone(const MilestoneData& milestone) {
    _lockedObject->SetActive(!milestone.Unlocked);
    // Two looks only: 1 for reached and unlocked, 0 for the rest. A milestone reached but still
    // locked keeps look 0 with the lock over it, and being collected changes nothing here.
    _appliedSkin = milestone.Reached && milestone.Unlocked ? 1 : 0;
    if (_appliedSkin < static_cast<int>(_skins.size())) ApplySkin(_skins[static_cast<std::size_t>(_appliedSkin)]);
}

void MilestoneSimplerSkinBehaviour::ApplySkin(const MilestoneSkin& skin) {
    // A skin without a sprite for a part hides that part instead of leaving the previous skin's
    // picture there.
    ApplySpriteOrDisableImage(_frame, skin.frame);
    ApplySpriteOrDisableImage(_background, skin.background);
    SetupText(_rewardAmountText, skin.rewardAmountTextColor, true);
}

void MilestoneSimplerSkinBehaviour::SetupText(const Ref<Label>& label, Color color, bool isEnabled) {
    // No check for an empty label, unlike the full card's version: its one caller passes the
    // amount text, which Describe requires.
    label->GetSceneObject().SetActive(isEnabled);
    label->SetColor(color);
}

void MilestoneSimplerSkinBehaviour::ApplySpriteOrDisableImage(const Ref<Image>& image, const Sprite& sprite) {
    SetSpriteOrHide(image, sprite);
}

// Bars.

void SliderSkin::Describe(Fields& fields) {
    fields("name", name);
    fields("background", background);
    fields("fill", fill);
}

void SliderSkinBehaviour::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("background", _background);
    fields("fill", _fill);
    fields.Required("premiumDetail", _premiumDetail);
    fields("skins", _skins);
}

void SliderSkinBehaviour::ApplySkin(const SliderSkin& skin) {
    ApplySpriteOrDisableImage(_background, skin.background);
    ApplySpriteOrDisableImage(_fill, skin.fill);
}

void SliderSkinBehaviour::ApplySpriteOrDisableImage(const Ref<Image>& image, const Sprite& sprite) {
    SetSpriteOrHide(image, sprite);
}

// Position 1 holds the premium look and 0 the common one. With a single skin listed the bar keeps
// its present sprites, but the premium detail still appears.
void SliderSkinBehaviour::SetPremiumSkin() {
    if (_skins.size() > 1) ApplySkin(_skins[1]);
    _premiumDetail->SetActive(true);
}

void SliderSkinBehaviour::SetCommonSkin() {
    if (!_skins.empty()) ApplySkin(_skins[0]);
    // Switched off outside the size check, so a bar going back to common loses the detail even
    // when it lists no skins.
    _premiumDetail->SetActive(false);
}

}  // namespace karvex::achievements

#include "game/challenges/hitlist/hit_list_entries.h"

#include "base/format.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/math/random.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/achievements/battlepass/battle_pass_service.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/challenges/hitlist/hit_list_constants.h"
#include "game/challenges/hitlist/hit_list_window.h"
#include "game/challenges/hitlist/icon_providers.h"

namespace karvex::challenges::hitlist {

using localization::Localization;

KARVEX_COMPONENT(HitListMissionRewardEntryView);
KARVEX_COMPONENT(HitListMissionEntryView);
KARVEX_COMPONENT(HitListHomeScreenMissionEntryView);
KARVEX_COMPONENT(HitListOpenWindowButton);
KARVEX_COMPONENT(HitListCheatView);

namespace {

constexpr float WeaponIconAspectRatio = 4;

void SetActive(const Ref<SceneObject>& object, bool active) {
    object->SetActive(active);
}

template <class T>
void SetActive(const Ref<T>& component, bool active) {
    component->GetSceneObject().SetActive(active);
}

bool BattlePassEnabled() {
    return app::App::IsValid() && app::App::ServicesProvider().GetBattlePassService().IsEnabled();
}

}  // namespace

// Reward entries.

void HitListMissionRewardEntryView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("GlobalIconProviderPath", _globalIconProviderPath);
    fields.Required("IconImage", _iconImage);
    fields.Required("IconRawImage", _iconRawImage);
    fields.Required("IconRawAspectRatioFitter", _iconRawAspectRatioFitter);
    fields.Required("AmountText", _amountText);
    fields("AmountFormat", _amountFormat);
}

void HitListMissionRewardEntryView::Init(const HitListMissionRewardEntry& item) {
    _item = item;
    _hasItem = true;
    SetActive(_iconImage, false);
    SetActive(_iconRawImage, false);
    _amountText->SetText(Format(_amountFormat, core::FormattedString(item.Amount)));
    if (GetSceneObject().ActiveInHierarchy() && !_initRoutine) _initRoutine = StartRoutine(InitRoutine());
}

void HitListMissionRewardEntryView::OnEnable() {
    if (_hasItem && !_isIconApplied && !_initRoutine) _initRoutine = StartRoutine(InitRoutine());
}

void HitListMissionRewardEntryView::OnDisable() {
    _initRoutine.Stop();
}

void HitListMissionRewardEntryView::OnDestroy() {
    if (_assetHandler.Handler) bundles::AssetBundleSystem::Release(std::exchange(_assetHandler, {}));
    _initRoutine.Stop();
}

Routine HitListMissionRewardEntryView::InitRoutine() {
    if (!_hasItem) co_return;
    Ref<GlobalIconProvider> provider;
    co_await GlobalIconProvider::LoadShared(_globalIconProviderPath,
                                            [&provider](const Ref<GlobalIconProvider>& loaded) { provider = loaded; });
    if (!provider) {
        Log::Error(
            "[HitListMissionRewardEntryView:InitRoutine] Unable to load GlobalIconProvider from resource at path " +
            _globalIconProviderPath);
        co_return;
    }
    std::any icon;
    co_await provider->GetAsync(_item.Type, _item.Id, [&icon](const std::any& loaded) { icon = loaded; }, {});
    Ref<Image> used;
    switch (_item.Type) {
        case GlobalIconProviderType::Currency:
            // The currency icons are the atlas's sprites rather than loose textures; the texture image draws them.
            if (const Sprite* sprite = std::any_cast<Sprite>(&icon); sprite && *sprite) {
                _iconRawImage->SetSprite(*sprite);
                used = _iconRawImage;
            }
            break;
        case GlobalIconProviderType::Gear:
        case GlobalIconProviderType::Weapon:
        case GlobalIconProviderType::PatternDecal:
        case GlobalIconProviderType::SpecialBullet:
            if (const auto* handle = std::any_cast<bundles::AssetHandler>(&icon); handle && handle->AssetObject) {
                _assetHandler = *handle;
                // A bullet's handle holds the texture that its sprite is drawn from (bundles keep pictures as
                // textures); it goes into the sprite image as the bullet's picture.
                const Ref<Image> image =
                    _item.Type == GlobalIconProviderType::SpecialBullet ? _iconImage : _iconRawImage;
                if (const Ref<Texture> texture = handle->Asset<Texture>(); texture) {
                    image->SetTexture(texture);
                    used = image;
                    // A weapon's picture is drawn wide whatever its texture; the rest keep their own shape. Any other
                    // texture of no height has no shape to keep, and leaves the fitter as it is.
                    if (image == _iconRawImage &&
                        (_item.Type == GlobalIconProviderType::Weapon || texture->Height() > 0)) {
                        _iconRawAspectRatioFitter->SetAspectRatio(_item.Type == GlobalIconProviderType::Weapon
                                                                      ? WeaponIconAspectRatio
                                                                      : static_cast<float>(texture->Width()) /
                                                                            static_cast<float>(texture->Height()));
                    }
                }
            }
            break;
        case GlobalIconProviderType::HitListMission:
        case GlobalIconProviderType::Lootbox: break;
    }
    if (used) {
        used->GetSceneObject().SetActive(true);
        _isIconApplied = true;
    }
}

// Mission entries.

void HitListMissionEntryView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("MissionIcon", _missionIcon);
    fields.Required("premiumMissionIcon", _premiumMissionIcon);
    fields.Required("ProgressText", _progressText);
    fields("NumericProgressFormat", _numericProgressFormat);
    fields.Required("ProgressBar", _progressBar);
    fields.Required("CollectRewardButton", _collectRewardButton);
    fields.Required("ImcompletedButtonState", _imcompletedButtonState);
    fields.Required("CompletedButtonState", _completedButtonState);
    fields.Required("CollectedButtonState", _collectedButtonState);
    fields.Required("getPremiumButton", _getPremiumButton);
    fields.Required("getPremiumButtonText", _getPremiumButtonText);
    fields("RewardListingParent", _rewardListingParent);
    fields("RewardEntryTemplate", _rewardEntryTemplate);
    fields.Required("xpText", _xpText);
    fields.Required("xpContainer", _xpContainer);
    fields("defaultCompletedButtonStateColor", _defaultCompletedButtonStateColor);
    fields("premiumCompletedButtonStateColor", _premiumCompletedButtonStateColor);
    fields("premiumCompletedPressedButtonStateColor", _premiumCompletedPressedButtonStateColor);
    fields("defaultTextColor", _defaultTextColor);
    fields("premiumTextColor", _premiumTextColor);
    fields.Required("MissionNameText", _missionNameText);
    fields("DecodeStartDelay", DecodeStartDelay);
    fields("DecodeDelay", DecodeDelay);
    fields("encodedTokens", _encodedTokens);
    fields.Required("ParentRectTransform", _parentRectTransform);
    fields.Required("StartPosition", _startPosition);
    fields("EntryDuration", EntryDuration);
    fields("EntryDelay", EntryDelay);
    fields("EntryEase", _entryEase);
    fields("RewardIconAssetHelper", _rewardIconAssetHelper);
    fields("MissionIconAssetHelper", _missionIconAssetHelper);
    fields("GlobalIconProviderPath", _globalIconProviderPath);
}

void HitListMissionEntryView::FillMissionParams(std::string& missionName, const Challenge& challenge) {
    const std::string base = missionName;
    try {
        if (HitListConstants::ApplyMissionNameSpecialization(missionName, challenge)) return;
        // The target is grouped by the player's language ("1,000"), as every number the game shows, rather than bare.
        std::vector<FormatArgument> arguments{FormatArgument(challenge.DisplayValue())};
        if (challenge.metadata) {
            for (const auto& [key, value] : *challenge.metadata) arguments.emplace_back(value);
        }
        missionName = FormatList(Localization::CurrentCulture(), localization::GroupWholeNumberPlaces(base, arguments),
                                 arguments);
    } catch (const std::exception& error) {
        Log::Exception(error, "[HitListMissionEntryView:FillMissionParams]");
        missionName = base;
    }
}

void HitListMissionEntryView::Init(const Challenge& item) {
    _challenge = item;
    _hasChallenge = true;
    SetActive(_imcompletedButtonState, false);
    SetActive(_completedButtonState, false);
    SetActive(_collectedButtonState, false);
    std::string text = Localization::Get(Format(HitListConstants::LocalizationPrefixFormat, item.type));
    FillMissionParams(text, item);
    if (item.ValueAsFloat > 0) {
        // Shown again here: an entry refreshed in place may have hidden its numbers for an earlier state. Both
        // numbers are grouped as the language writes them, as every amount on screen is: a target of minutes or
        // points can pass 999.
        SetActive(_progressText, true);
        _progressText->SetText(Format(_numericProgressFormat, localization::Number(item.DisplayProgress()),
                                      localization::Number(item.DisplayValue())));
    } else {
        SetActive(_progressText, false);
    }
    if (_isInitialized && _progressBarFillTweenIsCompleted) _progressBar->SetFillAmount(item.NormalizedProgress());
    SetupClaimAndPremiumButtonAndTexts();
    if (item.claimed) SetActive(_collectedButtonState, true);
    if (!item.IsCompleted() && !item.claimed) SetActive(_imcompletedButtonState, true);
    // A layout that gives the entry no place or template for rewards lists none.
    if (_rewardEntryTemplate && _rewardListingParent) {
        _rewardListing.Template = _rewardEntryTemplate;
        _rewardListing.Parent = _rewardListingParent;
        _rewardListing.GenerateList(HitListExtensions::ToRewardEntries(item.reward));
    }
    _decodedMissionName = ToUpper(text);
    _missionNameText->SetText(_decodedMissionName);
    _isInitialized = true;
    if (GetSceneObject().ActiveInHierarchy() && !_initRoutine) _initRoutine = StartRoutine(InitRoutine());
    if (BattlePassEnabled() && item.reward.xpPoints > 0) {
        SetActive(_xpContainer, true);
        _xpText->SetText(Localization::Format("XPRewardFormat", core::FormattedString(item.reward.xpPoints)));
    } else {
        SetActive(_xpContainer, false);
    }
}

void HitListMissionEntryView::SetupClaimAndPremiumButtonAndTexts() {
    const Challenge& challenge = _challenge;
    const bool premium = challenge.IsPremium();
    const bool premiumPlus = challenge.IsPremiumPlus();
    const bool isPremiumPlayer = Challenge::IsPlayerPremium();
    const bool isPremiumPlusPlayer = Challenge::IsPlayerPremiumPlus();
    // The toolkit's buttons have no highlighted or selected look: normal, pressed and disabled are all they draw.
    const auto colourCollect = [this] {
        _collectRewardButton->SetStateColor(ControlState::Normal, _premiumCompletedPressedButtonStateColor);
        _collectRewardButton->SetStateColor(ControlState::Pressed, _premiumCompletedPressedButtonStateColor);
        _collectRewardButton->SetStateColor(ControlState::Disabled, Color{0, 0, 0, 0});
    };
    const auto setOfferText = [this](const std::string& text) { _getPremiumButtonText->SetText(text); };
    if (!challenge.IsCompleted() || challenge.claimed) {
        SetActive(_completedButtonState, false);
        SetActive(_getPremiumButton, false);
    } else if (premium || premiumPlus) {
        const bool mayCollect = premium ? (isPremiumPlayer || isPremiumPlusPlayer) : isPremiumPlusPlayer;
        SetActive(_completedButtonState, mayCollect);
        SetActive(_getPremiumButton, !mayCollect);
        setOfferText(mayCollect ? Localization::Get("HitListCollect")
                                : ToUpper(Localization::Get(premium ? "ButtonSubscribe" : "ButtonSubscribePlus")));
        colourCollect();
    } else {
        SetActive(_completedButtonState, true);
        SetActive(_getPremiumButton, false);
    }
    if (premium && !isPremiumPlayer) {
        SetActive(_getPremiumButton, true);
        setOfferText(ToUpper(Localization::Get("ButtonSubscribe")));
    } else if (premiumPlus && !isPremiumPlusPlayer) {
        SetActive(_getPremiumButton, true);
        setOfferText(ToUpper(Localization::Get("ButtonSubscribePlus")));
    }
    SetActive(_premiumMissionIcon, premium || premiumPlus);
    SetActive(_missionIcon, !(premium || premiumPlus));
    _completedButtonState->SetColor(premium || premiumPlus ? _premiumCompletedButtonStateColor
                                                           : _defaultCompletedButtonStateColor);
    const Color textColor = premium || premiumPlus ? _premiumTextColor : _defaultTextColor;
    _missionNameText->SetColor(textColor);
    _progressText->SetColor(textColor);
}

void HitListMissionEntryView::OnStart() {
    _collectRewardButton->Clicked.Subscribe(this, &HitListMissionEntryView::OnClickCollectReward);
    _getPremiumButton->Clicked.Subscribe(this, &HitListMissionEntryView::OnClickGetSubscription);
    StartRoutine(StartRoutineSteps());
}

Routine HitListMissionEntryView::StartRoutineSteps() {
    PlayEntryAnimation();
    co_await Seconds(EntryDuration);
    PlayDecodeMission();
    PlayProgressBarFill(_challenge.NormalizedProgress());
}

// A click before the first Init has no challenge to name, and raises nothing.
void HitListMissionEntryView::OnClickCollectReward() {
    if (_hasChallenge) OnClaimReward(_challenge, *this);
}

void HitListMissionEntryView::OnClickGetSubscription() {
    if (_hasChallenge) OnShowSubscriptionPopup(_challenge);
}

void HitListMissionEntryView::PlayEntryAnimation() {
    // A shift moves it without its list seeing it: the list keeps its place for it while it slides there. The marker
    // is read from its anchors, since the entry starts before its first layout.
    const Ref<RectTransform> marker = _startPosition->GetComponent<RectTransform>();
    const Vector2 from = marker ? marker->AnchoredPosition() : _startPosition->LocalPosition().XY();
    _parentRectTransform->SetShift(from);
    _entryTween = tween::FromTo(this, from, Vector2::Zero, EntryDuration,
                                [this](Vector2 shift) { _parentRectTransform->SetShift(shift); })
                      .SetEase(_entryEase)
                      .SetDelay(EntryDelay);
}

void HitListMissionEntryView::PlayDecodeMission() {
    if (!GetSceneObject().ActiveInHierarchy()) return;
    _missionNameText->SetText(EncodeMission(_decodedMissionName));
    _decodeMissionRoutine = StartRoutine(DecodeRoutine());
}

Routine HitListMissionEntryView::DecodeRoutine() {
    co_await Seconds(EntryDuration + DecodeStartDelay);
    // Each step starts from what the label shows then: a name refreshed in place meanwhile is already clear, and is
    // not covered again with the noise that the reveal began with. It goes by whole characters, whatever the script.
    for (std::size_t index = 0;; ++index) {
        std::u32string shown = ToUtf32(_missionNameText->Text());
        const std::u32string clear = ToUtf32(_decodedMissionName);
        if (index >= shown.size() || index >= clear.size()) break;
        shown[index] = clear[index];
        _missionNameText->SetText(ToUtf8(shown));
        co_await Seconds(DecodeDelay);
    }
    // A name refreshed in place to a longer one has characters past the noise's end: they show clear at the end too.
    _missionNameText->SetText(_decodedMissionName);
}

std::string HitListMissionEntryView::EncodeMission(const std::string& missionName) const {
    const std::u32string tokens = ToUtf32(_encodedTokens);
    // A layout that gives no tokens has nothing to draw noise from: the name stays clear.
    if (tokens.empty()) return missionName;
    // By whole characters, so that a name in any script turns into noise of its own length.
    std::u32string encoded = ToUtf32(missionName);
    for (char32_t& character : encoded) {
        if (character == U' ') continue;
        character = tokens[static_cast<std::size_t>(Random::Range(0, static_cast<int>(tokens.size())))];
    }
    return ToUtf8(encoded);
}

// The fill runs over the entry's duration; the view asset's own fill duration is not read.
void HitListMissionEntryView::PlayProgressBarFill(float target) {
    _fillTween = tween::FromTo(this, _progressBar->FillAmount(), target, EntryDuration,
                               [this](float fill) { _progressBar->SetFillAmount(fill); })
                     .SetDelay(EntryDelay + 1)
                     .OnComplete([this] { _progressBarFillTweenIsCompleted = true; });
}

Routine HitListMissionEntryView::InitRoutine() {
    if (!_hasChallenge) co_return;
    Ref<GlobalIconProvider> provider;
    co_await GlobalIconProvider::LoadShared(_globalIconProviderPath,
                                            [&provider](const Ref<GlobalIconProvider>& loaded) { provider = loaded; });
    if (!provider) {
        Log::Error("[HitListMissionEntryView:InitRoutine] Unable to load GlobalIconProvider from resource at path " +
                   _globalIconProviderPath);
        co_return;
    }
    std::any icon;
    co_await provider->GetAsync(GlobalIconProviderType::HitListMission, _challenge.type,
                                [&icon](const std::any& loaded) { icon = loaded; }, {});
    // The premium icon keeps its own picture: only the ordinary one shows the mission's.
    const Sprite* sprite = std::any_cast<Sprite>(&icon);
    _missionIcon->SetSprite(sprite ? *sprite : Sprite());
    _isIconApplied = true;
}

void HitListMissionEntryView::OnEnable() {
    if (_hasChallenge && !_isIconApplied && !_initRoutine) _initRoutine = StartRoutine(InitRoutine());
}

// The reveal and the icon routines run on the entry itself, not on the App's helper: stopping their handles ends
// them and clears the handles.
void HitListMissionEntryView::OnDisable() {
    _decodeMissionRoutine.Stop();
    _initRoutine.Stop();
    _missionNameText->SetText(_decodedMissionName);
}

void HitListMissionEntryView::OnDestroy() {
    _rewardIconAssetHelper.Release();
    _missionIconAssetHelper.Release();
    _decodeMissionRoutine.Stop();
    _initRoutine.Stop();
}

// Home entries.

void HitListHomeScreenMissionEntryView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("ProgressImage", _progressImage);
}

void HitListHomeScreenMissionEntryView::Init(const Challenge& item) {
    _challenge = item;
    _progressImage->SetFillAmount(item.NormalizedProgress());
}

// The developer's panel.

void HitListCheatView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("OpenButton", _openButton);
    fields("CloseButton", _closeButton);
    fields("DeleteButton", _deleteButton);
    fields("ForceHitlist", _forceHitlist);
    fields("TestToasterButton", _testToasterButton);
    fields("ExpireDailyChallengesButton", _expireDailyChallengesButton);
    fields("ExpireWeeklyChallengesButton", _expireWeeklyChallengesButton);
    fields("PrepareDailyDealResetButton", _prepareDailyDealResetButton);
    fields("ButtonsGroup", _buttonsGroup);
    fields("openClickCount", _openClickCount);
}

// The button.

void HitListOpenWindowButton::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("Button", _button);
}

void HitListOpenWindowButton::OnStart() {
    _button->Clicked.Subscribe(this, &HitListOpenWindowButton::OnClickHitList);
}

void HitListOpenWindowButton::OnClickHitList() {
    HitListViewController::OpenWindow();
    Log::Info("Open Hit List");
}

}  // namespace karvex::challenges::hitlist

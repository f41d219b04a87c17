#include "game/offers/vault/dezives_vault_mini_card.h"

#include <algorithm>
#include <cmath>

#include "base/fields.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/math/scalar.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/pools/scene_object_pool.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/offers/piggybank/piggy_bank_glow.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/offers/vault/dezives_vault_popup.h"
#include "game/offers/vault/mini_card_hider.h"

namespace karvex::offers {
namespace {

constexpr float EffectSeconds = 1.4F;

int Percent(float ratio) {
    return static_cast<int>(std::clamp(ratio, 0.0F, 1.0F) * 100);
}

}  // namespace

KARVEX_COMPONENT(DezivesVaultMiniCard);

DezivesVaultMiniCard::DezivesVaultMiniCard() = default;

DezivesVaultMiniCard::~DezivesVaultMiniCard() {
    if (_rewardReceiveParticlePool) _rewardReceiveParticlePool->Dispose();
    if (_rewardExplodingParticlePool) _rewardExplodingParticlePool->Dispose();
}

void DezivesVaultMiniCard::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("uiContainer", _uiContainer);
    fields.Required("emptyPiggyBgContainer", _emptyPiggyBgContainer);
    fields.Required("halfPiggyBgContainer", _halfPiggyBgContainer);
    fields.Required("fullPiggyBgContainer", _fullPiggyBgContainer);
    fields.Required("labelsGrid", _labelsGrid);
    fields.Required("expiresLabel", _expiresLabel);
    fields.Required("timeLeftLabel", _timeLeftLabel);
    fields.Required("miniCardButton", _miniCardButton);
    fields.Required("progressBarSprite", _progressBarSprite);
    fields.Required("progressBarContainer", _progressBarContainer);
    fields.Required("progressBarPercentageLabel", _progressBarPercentageLabel);
    fields("speed", _speed);
    fields.Required("glow", _glow);
    fields.Required("rewardReceiveEffect", _rewardReceiveEffect);
    fields.Required("rewardExplodingEffect", _rewardExplodingEffect);
    fields.Required("vaultIcon", _vaultIcon);
    fields("hider", _cachedMiniCardHider);
}

DezivesVaultInteractor& DezivesVaultMiniCard::Interactor() const {
    // Found again should the one found have gone with a restart of the game.
    if (!_cachedInteractor) _cachedInteractor = &App::DezivesVaultInteractor();
    return *_cachedInteractor;
}

MiniCardHider* DezivesVaultMiniCard::Hider() {
    if (!_cachedMiniCardHider) _cachedMiniCardHider = GetComponent<MiniCardHider>();
    return _cachedMiniCardHider.Get();
}

Ref<DezivesVaultPopup> DezivesVaultMiniCard::PiggyBankPopup() {
    if (!_piggyBankPopup) _piggyBankPopup = DezivesVaultPopup::Of(*this);
    return _piggyBankPopup;
}

// The mini card's place among the screen's

bool DezivesVaultMiniCard::ShouldShowMiniCardUi() const {
    return App::IsValid() && Interactor().IsUnlocked();
}

void DezivesVaultMiniCard::SetupMiniCard(float height, bool keepShowingWhenFull) {
    ContainerMiniCardView::SetupMiniCard(height, keepShowingWhenFull);
    SetKeepShowingWhenFull(keepShowingWhenFull);
}

void DezivesVaultMiniCard::SetKeepShowingWhenFull(bool keepShowing) {
    _hideMiniCard = !keepShowing;
    if (MiniCardHider* hider = Hider()) hider->OnScreenChanged(_hideMiniCard);
}

// Its life

void DezivesVaultMiniCard::OnCreate() {
    WindowView::OnCreate();
    _rewardReceiveParticlePool = std::make_unique<core::SceneObjectPool>(Ref(&_vaultIcon->GetSceneObject()));
    _rewardExplodingParticlePool = std::make_unique<core::SceneObjectPool>(Ref(&_vaultIcon->GetSceneObject()));
    _miniCardButton->Clicked.Subscribe(this, &DezivesVaultMiniCard::OnClick);
    _rewardReceiveEffect->GetSceneObject().SetActive(false);
    _rewardExplodingEffect->GetSceneObject().SetActive(false);
}

void DezivesVaultMiniCard::OnWillShow() {
    if (!ShouldShowMiniCardUi()) return;
    WindowView::OnWillShow();
    Subscribe();
}

void DezivesVaultMiniCard::OnWillDismiss() {
    WindowView::OnWillDismiss();
    Unsubscribe();
}

void DezivesVaultMiniCard::OnLateEnable() {
    WindowView::OnLateEnable();
    if (!ShouldShowMiniCardUi()) {
        Dismiss(false);
        return;
    }
    if (_hideMiniCard) {
        if (MiniCardHider* hider = Hider()) hider->Hide();
    }
    UpdateUi();
}

void DezivesVaultMiniCard::OnDisable() {
    _progressBarSprite->SetValue(0);
    // A card hidden with its screen, not dismissed, would otherwise still take the vault's events: its hider, which
    // runs no frames while hidden, would keep each slide's refresh and play it, with its burst of points, long after
    // the deposit, when the screen comes back. Its window subscribes anew when it is shown again.
    Unsubscribe();
    WindowView::OnDisable();
}

void DezivesVaultMiniCard::Subscribe() {
    // A window shown again without being dismissed in between would otherwise follow each event twice.
    if (_subscribed) return;
    _subscribed = true;
    DezivesVaultInteractor& vault = Interactor();
    vault.FillPointsChangedNormalized.Subscribe(this, &DezivesVaultMiniCard::OnFillPointsChanged);
    vault.AttemptedDepositAlreadyFull.Subscribe(this, &DezivesVaultMiniCard::OnAttemptedDepositAlreadyFull);
    vault.BrokeVault.Subscribe(this, [this](const DezivesVaultRewardToDeliver&) {
        if (MiniCardHider* hider = Hider()) {
            hider->Show(Guard(this, [this] { UpdateUi(); }));
        } else {
            UpdateUi();
        }
    });
}

void DezivesVaultMiniCard::Unsubscribe() {
    // A card dismissed while the vault was locked never followed it; a card disabled as the application closes has no
    // vault left to leave.
    if (!_subscribed || !App::IsValid()) return;
    _subscribed = false;
    DezivesVaultInteractor& vault = Interactor();
    vault.FillPointsChangedNormalized.UnsubscribeAll(this);
    vault.AttemptedDepositAlreadyFull.UnsubscribeAll(this);
    vault.BrokeVault.UnsubscribeAll(this);
}

// What it shows

void DezivesVaultMiniCard::UpdateUi() {
    DezivesVaultInteractor& vault = Interactor();
    const bool isFull = vault.IsFull();
    const bool openable = !isFull && vault.CanOpen();
    _fullPiggyBgContainer->SetActive(isFull);
    _halfPiggyBgContainer->SetActive(openable);
    _emptyPiggyBgContainer->SetActive(!isFull && !openable);
    _glow->UpdateGlow(openable || isFull, isFull);
    _progressBarContainer->SetActive(!isFull);
    // The language's own percent form ("50 %" in French), as every percentage the game shows.
    _progressBarPercentageLabel->SetText(ui::ToPercent(Percent(vault.CurrentFillNormalized())));
    _expiresLabel->GetSceneObject().SetActive(isFull);
    _timeLeftLabel->GetSceneObject().SetActive(isFull);
    UpdateExpireTimeCount();
    _labelsGrid->Reposition();
}

void DezivesVaultMiniCard::UpdateExpireTimeCount() {
    const TimeSpan left = Interactor().ExpirationTime() - core::TrustedClock::UtcNow();
    if (left.TotalSeconds() > 0) {
        _timeLeftLabel->SetText(ui::WidgetUtils::FormatTimeSpanShorter(left));
    } else {
        _timeLeftLabel->SetText(ToUpper(localization::Localization::Get("PiggyBankLastChance")));
        _expiresLabel->GetSceneObject().SetActive(false);
        _labelsGrid->Reposition();
    }
}

void DezivesVaultMiniCard::OnUpdate() {
    if (!App::IsValid()) return;  // the vault is the application's: while it goes there is nothing to follow
    _rewardReceiveParticlePool->Process();
    _rewardExplodingParticlePool->Process();
    DezivesVaultInteractor& vault = Interactor();
    if (!vault.HasCurrentVaultItem()) return;
    UpdateExpireTimeCount();
    if (vault.IsLastChance()) ShowPopupAfterStackClear();
    if (!vault.IsUnlocked()) return;
    const float target = std::clamp(vault.CurrentFillNormalized(), 0.0F, 1.0F);
    const float fill = _progressBarSprite->Value();
    if (std::abs(fill - target) > 0.001F) {
        _progressBarSprite->SetValue(fill + (target - fill) * std::clamp(Time::DeltaTime() * _speed, 0.0F, 1.0F));
    }
}

void DezivesVaultMiniCard::ShowPopupAfterStackClear() {
    if (const Ref<DezivesVaultPopup> popup = PiggyBankPopup()) {
        if (!popup->GetSceneObject().ActiveInHierarchy()) popup->ShowAfterStackClear();
    }
}

// The vault's events

void DezivesVaultMiniCard::OnFillPointsChanged(float oldFill, float newFill) {
    const auto refresh = Guard(this, [this, oldFill, newFill] {
        try {
            UpdateUi();
            // A routine cannot run on a card that its screen has just hidden; the bar still shows the new fill.
            if (GetSceneObject().ActiveInHierarchy()) StartRoutine(PointsReceivedEffect(oldFill, newFill));
        } catch (const std::exception& error) {
            Log::Error("The vault's mini card could not show the points received: {}", error.what());
        }
    });
    // A card laid out without a hider beside it does not slide: it is refreshed where it stands.
    if (MiniCardHider* hider = Hider()) {
        hider->Show(refresh);
    } else {
        refresh();
    }
}

void DezivesVaultMiniCard::OnAttemptedDepositAlreadyFull() {
    const auto burst = Guard(this, [this] {
        try {
            SpawnEffect(*_rewardExplodingParticlePool, _rewardExplodingEffect);
        } catch (const std::exception& error) {
            Log::Warning("The vault's mini card could not show the points lost: {}", error.what());
        }
    });
    if (MiniCardHider* hider = Hider()) {
        hider->Show(burst);
    } else {
        burst();
    }
}

Ref<VaultRewardEffect> DezivesVaultMiniCard::SpawnEffect(core::SceneObjectPool& pool,
                                                         const Ref<VaultRewardEffect>& original) {
    const Ref<SceneObject> instance = pool.Instantiate(Ref(&original->GetSceneObject()));
    instance->GetTransform().SetParent(_vaultIcon->GetTransform(), false);
    instance->SetActive(true);
    pool.Destroy(instance, EffectSeconds);
    return instance->GetComponent<VaultRewardEffect>();
}

Routine DezivesVaultMiniCard::PointsReceivedEffect(float oldFill, float newFill) {
    if (newFill <= oldFill) co_return;
    const int weapons = Interactor().CurrentVaultItem()->Reward().WeaponAmount();
    const int added = static_cast<int>(std::floor(static_cast<float>(weapons) * newFill)) -
                      static_cast<int>(std::floor(static_cast<float>(weapons) * oldFill));
    if (const Ref<VaultRewardEffect> effect = SpawnEffect(*_rewardReceiveParticlePool, _rewardReceiveEffect))
        effect->SetParams(added);
    co_await Seconds(EffectSeconds);
    if (Approximately(newFill, 1.0F)) {
        if (const Ref<DezivesVaultPopup> popup = PiggyBankPopup()) popup->ShowAfterStackClear();
    }
}

void DezivesVaultMiniCard::OnClick() {
    DezivesVaultInteractor& vault = Interactor();
    if (!_screenManager) _screenManager = menus::MenusUiControl::Find();
    // A card shown outside the menus' screens, as on its own in a test scene, names the screen the presenter has.
    vault.OnMiniCardClicked(_screenManager ? _screenManager->CurrentScreenName() : App::CurrentScreenName());
    if (const Ref<DezivesVaultPopup> popup = PiggyBankPopup()) popup->Show();
}

}  // namespace karvex::offers

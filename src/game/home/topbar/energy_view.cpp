/*
 * Shows the energy of the current game mode and decides what a tap on it opens. A change of energy
 * type reaches two listeners separately: the view fades out, switches to the new energy and fades
 * in, while the controller looks up the subscription that belongs to the type. In between, the
 * view follows the energy's status signals and draws the amount or, at zero, the recharge time. A
 * tap passes the view's tutorial check and reaches the controller, which tries the subscription
 * first and the refill second. Both look energies up by type again at use, since the service may
 * replace them.
 */
#include "game/home/topbar/energy_view.h"

#include <set>

#include "base/errors.h"
#include "base/format.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/scene/global.h"
#include "engine/scene/transform.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/color_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/economy/energy/energy.h"
#include "game/economy/energy/energy_service.h"
#include "game/economy/energy/popups/energy_buy_popup_controller.h"
#include "game/metagame/records/energy_types.h"
#include "game/profile/profile.h"
#include "game/profile/tutorial.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::home {

KARVEX_COMPONENT(PointsView);
KARVEX_COMPONENT(EnergyView);

using core::KarvexUtils::GetColorHex;
using metagame::EnergyTypes;

namespace {

/// The energy types for which the energy button has offered the subscription since the game started. Shared by every
/// `TopBarEnergyViewController`, as a static of the class would be; it lives in an engine slot so that it lasts as
/// long as the process's engine and a new engine starts with it empty.
struct DisplayedSubscriptions {
    // A type is added when its popup is about to be shown; the set is emptied as a whole, for all
    // types at once.
    std::set<std::string, std::less<>> types;
};

Global<DisplayedSubscriptions> energyTypesDisplayed;

// Null when the application is not valid, so each caller has to check the result.
economy::IEnergy* FindEnergy(std::string_view type) {
    return App::IsValid() ? App::ServicesProvider().GetEnergyService().GetEnergy(type) : nullptr;
}

// Replaces {0}, {1} and so on by the values in turn: "{0}/{1}" with "7" and "20" gives "7/20". A
// place without a value stays as it is. The places are filled one index after another, so a value
// must not itself contain the place of a later one.
std::string Fill(std::string_view format, std::initializer_list<std::string> values) {
    std::string text(format);
    int index = 0;
    for (const std::string& value : values) {
        const std::string place = "{" + std::to_string(index++) + "}";
        // The search goes on behind the inserted text; starting again at the same spot would never
        // end for a value that contains its own place.
        for (std::size_t at = text.find(place); at != std::string::npos; at = text.find(place, at + value.size()))
            text.replace(at, place.size(), value);
    }
    return text;
}

}  // namespace

void TopBarConfig::Describe(Fields& fields) {
    fields("ShowSubsPopupOncePerSession", ShowSubsPopupOncePerSession);
    fields("SubsPopupLifetimeLimit", SubsPopupLifetimeLimit);
}

void PointsView::Describe(Fields& fields) {
    fields.Required("energyPoints", _energyPoints);
    fields("pointsLabelFormat", _pointsLabelFormat);
}

// The check at the top lets through just the types that the two lookups below know, as those throw
// for others. A new mode with a score needs a branch in all three methods. The score is read once
// here and stays on screen until the next call.
void PointsView::Setup(const economy::IEnergy& newEnergy) {
    const std::string& type = newEnergy.EnergyType();
    if (type != EnergyTypes::Arena && type != EnergyTypes::ZivazAru) {
        _energyPoints->GetSceneObject().SetActive(false);
        return;
    }
    // Needed because an earlier energy without a score may have hidden the label.
    _energyPoints->GetSceneObject().SetActive(true);
    _energyPoints->SetText(Format(_pointsLabelFormat, GetColorHex(newEnergy.Config().Color()),
                                  core::FormattedString(ScoreTypeFromEnergy(type)), GetLocalizationForEnergy(type)));
}

std::int64_t PointsView::ScoreTypeFromEnergy(const std::string& energyType) {
    if (energyType == EnergyTypes::Arena) return App::PvpManager().Player().rankPoints;
    if (energyType == EnergyTypes::ZivazAru) return App::TournamentManager().PlayerScore();
    throw ArgumentError(energyType + " doesn't have a matching score.");
}

std::string PointsView::GetLocalizationForEnergy(const std::string& energyType) {
    if (energyType == EnergyTypes::Arena) return localization::Localization::Get("PvpPoints");
    if (energyType == EnergyTypes::ZivazAru) return localization::Localization::Get("skullsLabel");
    throw ArgumentError(energyType + " doesn't have a matching localization.");
}

void EnergyView::Describe(Fields& fields) {
    fields.Required("borderGradient", _borderGradient);
    fields.Required("energyIconImage", _energyIconImage);
    fields.Required("energyText", _energyText);
    fields.Required("deltaEnergyText", _deltaEnergyText);
    fields("separatorColor", _separatorColor);
    fields("maximumEnergyColor", _maximumEnergyColor);
    fields("energyLabelFormat", _energyLabelFormat);
    fields("rechargeTimerFormat", _rechargeTimerFormat);
    fields("changeEnergyAnimationDuration", _changeEnergyAnimationDuration);
    fields("deltaEnergyAnimationDuration", _deltaEnergyAnimationDuration);
    fields.Required("canvasGroup", _canvasGroup);
    fields.Required("buyMoreEnergyButton", _buyMoreEnergyButton);
    fields.Required("pointsView", _pointsView);
}

void EnergyView::OnCreate() {
    _buyMoreEnergyButton->Clicked.Subscribe(this, &EnergyView::OnClickBuyMoreEnergyButton);
    // The label's own colour shows wherever the format sets none, which in the default format is
    // the slash between the amounts.
    _energyText->SetColor(_separatorColor);
    // Read before an animation has moved the label. Each animation ends at this height, and
    // reading it later could catch the label halfway.
    _deltaRestHeight = _deltaEnergyText->GetTransform().LocalPosition().y;
}

// The first energy is drawn at once, without the fade that later changes of type go through.
void EnergyView::OnStart() {
    if (economy::IEnergy* energy = FindEnergy(EnergyTypes::CurrentEnergyType())) ChangeTopBar(*energy);
    EnergyTypes::OnEnergyTypeChanged().Subscribe(this, &EnergyView::OnEnergyTypeChanged);
}

void EnergyView::OnDestroy() {
    EnergyTypes::OnEnergyTypeChanged().UnsubscribeAll(this);
    Unfollow();
}

// The kept pointer may be stale, so it is only compared with what the service returns now and
// handed out when both are the same. Use this instead of the field wherever the energy is
// dereferenced.
economy::IEnergy* EnergyView::CachedEnergy() const {
    // The service may have replaced its energies since.
    return _cachedEnergy && FindEnergy(_cachedEnergyType) == _cachedEnergy ? _cachedEnergy : nullptr;
}

// Does nothing when the service has replaced the energy, because the old pointer must not be
// followed to reach its signals.
void EnergyView::Unfollow() {
    if (economy::IEnergy* energy = CachedEnergy()) {
        energy->Status().EnergyChanged().UnsubscribeAll(this);
        energy->Status().EnergyRechargeTimeChanged().UnsubscribeAll(this);
    }
}

void EnergyView::OnClickBuyMoreEnergyButton() {
    if (!App::Tutorial().IsCompleted()) {
        Log::Warning("Buying energy is prevented during the tutorial");
        return;
    }
    OnEnergyViewClicked();
}

// Half of the duration fades out and half fades in: with 0.5 seconds, the content changes after
// 0.25. A type for which no energy is found leaves the view, and a fade already running, as they
// are.
void EnergyView::ChangeEnergy(const std::string& newEnergy) {
    economy::IEnergy* energy = FindEnergy(newEnergy);
    if (!energy) return;
    // An earlier change still under way would otherwise go on setting the same alpha and switch
    // the bar to its own type.
    _energyChangeSequence.Kill();
    const float half = _changeEnergyAnimationDuration / 2;
    // The tweens end with the view, but the faded parts, objects of its tree, may go before it as it is torn down.
    const Ref<CanvasGroup> group = _canvasGroup;
    const auto fade = [this, group](float from, float to, float seconds) {
        return tween::FromTo<float>(this, from, to, seconds,
                                    [group](float alpha) {
                                        if (group) group->SetAlpha(alpha);
                                    })
            .SetEase(Ease::Linear);
    };
    _energyChangeSequence = Sequence(this);
    // Starts from the present alpha rather than 1, so a change that interrupts another one does
    // not flash.
    _energyChangeSequence.Append(fade(group->Alpha(), 0, half))
        .AppendCallback(Guard(this,
                              [this, type = newEnergy] {
                                  // Looked up again by type, since the energy found at the start
                                  // may have been replaced during the fade.
                                  if (economy::IEnergy* found = FindEnergy(type)) ChangeTopBar(*found);
                              }))
        .Append(fade(0, 1, half));
    _energyChangeSequence.SetRealTime();
}

// Returns at once when this type is already followed and its energy is still the service's own. A
// replaced energy of the same type passes the check, and the view subscribes to the new object.
void EnergyView::ChangeTopBar(economy::IEnergy& newEnergy) {
    if (CachedEnergy() && _cachedEnergyType == newEnergy.EnergyType()) return;
    // Must come before the two cached fields are overwritten: it finds the old energy through
    // them, and the old signals would otherwise keep calling this view.
    Unfollow();
    _pointsView->Setup(newEnergy);
    _cachedEnergy = &newEnergy;
    _cachedEnergyType = newEnergy.EnergyType();
    newEnergy.Status().EnergyChanged().Subscribe(this, &EnergyView::StatusOnEnergyChanged);
    newEnergy.Status().EnergyRechargeTimeChanged().Subscribe(this, &EnergyView::StatusOnEnergyRechargeTimeChanged);
    _deltaEnergyText->SetColor(Color(1, 1, 1, 0));
    if (newEnergy.Status().Energy() >= 1) {
        UpdateEnergyLabel(newEnergy);
    } else {
        // An empty time draws no text until the first recharge signal brings one. The call relies
        // on the cached fields set above, as it reads the energy through them.
        UpdateEnergyTimer(TimeSpan());
    }
}

void EnergyView::StatusOnEnergyChanged(int oldValue, int newValue) {
    // Only a loss is animated: from 20 to 15 the label shows -5, while a gain just changes the
    // amount.
    if (newValue < oldValue) ShowEnergyDeltaAnimation(newValue - oldValue);
    economy::IEnergy* energy = CachedEnergy();
    if (!energy) return;
    if (newValue != 0) {
        UpdateEnergyLabel(*energy);
    } else {
        // At zero the bar fades for the type it already shows. The time itself is written by
        // UpdateEnergyTimer when the recharge signal arrives.
        ChangeEnergy(_cachedEnergyType);
    }
}

void EnergyView::SetBorderColor(Color color) {
    // Clamps to the range 0 to 1 and snaps to steps of 1/255, with halves going to the even step:
    // 0.5 becomes 127.5 and then 128.
    const auto channel = [](float value) { return RoundHalfEven(std::clamp(value, 0.0F, 1.0F) * 255) / 255; };
    _borderGradient->SetGradient(Color(channel(color.r), channel(color.g), channel(color.b), channel(color.a)));
}

void EnergyView::UpdateEnergyLabel(economy::IEnergy& energyToShow) {
    const Color color = energyToShow.Config().Color();
    const int amount = energyToShow.Status().Energy();
    const int maximum = energyToShow.Status().MaxEnergy();
    _energyIconImage->SetColor(color);
    SetBorderColor(color);
    // Plain is against bold here, not against grouping: like every amount on screen, a large one is grouped by the
    // language's rule.
    const std::string digits = localization::Number(amount);
    // Bold marks an amount above the maximum: with a maximum of 20, 25 is bold and 20 is plain.
    const std::string shown = amount <= maximum ? digits : "<b>" + digits + "</b>";
    // The order of the values is that of the places in the format: energy colour, amount,
    // maximum's colour, maximum.
    _energyText->SetText(Fill(_energyLabelFormat, {GetColorHex(color), shown, GetColorHex(_maximumEnergyColor),
                                                   localization::Number(maximum)}));
    // Invisible until the loss animation raises the alpha. That animation changes nothing else of
    // the colour, so the tint has to be set here.
    _deltaEnergyText->SetColor(Color(color.r, color.g, color.b, 0));
}

void EnergyView::UpdateEnergyTimer(TimeSpan time) {
    economy::IEnergy* energy = CachedEnergy();
    // Recharge times that arrive while some energy is left are ignored, as they would overwrite
    // the amount.
    if (!energy || energy->Status().Energy() != 0) return;
    const Color color = energy->Config().Color();
    _energyIconImage->SetColor(Color::White);
    SetBorderColor(color);
    // A time of zero or less gives empty text.
    _energyText->SetText(Fill(_rechargeTimerFormat,
                              {GetColorHex(color), time > TimeSpan() ? ui::WidgetUtils::FormatTimeSpan(time) : ""}));
}

// Fades the change in while it rises from local height 0 to its rest height, then fades it out.
// The fade in takes half the duration and the rise all of it: 0.25 and 0.5 seconds by default.
void EnergyView::ShowEnergyDeltaAnimation(int deltaValue) {
    // A second loss in quick succession replaces the first animation, so that two do not move the
    // same label.
    _energyDeltaSequence.Kill();
    _deltaEnergyText->SetText(localization::Number(deltaValue));
    const float duration = _deltaEnergyAnimationDuration;
    // Checked in the tween for the same reason as the energy fade.
    const Ref<Label> text = _deltaEnergyText;
    const float rest = _deltaRestHeight;
    const auto alpha = [this, text](float from, float to, float seconds) {
        return tween::FromTo<float>(this, from, to, seconds,
                                    [text](float value) {
                                        if (text) text->SetAlpha(value);
                                    })
            .SetEase(Ease::Linear);
    };
    const Tween rise = tween::FromTo<float>(this, 0.0F, rest, duration, [text](float height) {
        if (!text) return;
        // Read afresh at each step, so that just the height is changed and the other coordinates
        // keep their values.
        Vector3 position = text->GetTransform().LocalPosition();
        position.y = height;
        text->GetTransform().SetLocalPosition(position);
    });
    _energyDeltaSequence = Sequence(this);
    _energyDeltaSequence.Append(alpha(0, 1, duration / 2)).Join(rise).Append(alpha(1, 0, duration / 2));
    _energyDeltaSequence.SetRealTime();
}

// The input's popup repository is dereferenced here, so it must already exist when the controller
// is made.
TopBarEnergyViewController::TopBarEnergyViewController(
    const ui::ScreenViewControllerInput& input, Ref<subscriptions::SubscriptionPopup> singlePlayerSubscriptionPopup,
    Ref<subscriptions::MultiplayerSubscriptionPopup> multiplayerSubscriptionPopup, Ref<EnergyView> energyView)
    : _singlePlayerSubscriptionPopup(std::move(singlePlayerSubscriptionPopup)),
      _multiplayerSubscriptionPopup(std::move(multiplayerSubscriptionPopup)),
      _energyView(std::move(energyView)),
      _energyBuyPopupController(std::make_unique<economy::EnergyBuyPopupController>(*input.PopupRepository())) {}

// Covers a controller destroyed while still presented; after an earlier dismissal this call
// returns at once.
TopBarEnergyViewController::~TopBarEnergyViewController() {
    OnDismiss();
}

economy::IEnergy* TopBarEnergyViewController::Energy() const {
    // Asked of the service by type at each use rather than kept: the service may have replaced its energies since.
    return FindEnergy(_energyType);
}

// A type for which no energy is found keeps the former type and interactor together. Otherwise the
// interactor is cleared first, so an energy without a plan ends up with none and its taps offer no
// subscription.
void TopBarEnergyViewController::SetEnergyType(const std::string& energyTypeValue) {
    if (!FindEnergy(energyTypeValue)) return;
    _energyType = energyTypeValue;
    const economy::IEnergy* energy = Energy();
    _subscriptionInteractor = nullptr;
    if (energy && energy->Config().HasSubscriptionPlan()) {
        _subscriptionInteractor =
            &subscriptions::Subscriptions::GetSubscriptionInteractor(energy->Config().SubscriptionPlan());
    }
}

void TopBarEnergyViewController::OnPresent() {
    // Read at each presentation, because changes of type are not heard while dismissed.
    SetEnergyType(EnergyTypes::CurrentEnergyType());
    // Its destruction lets go of the events too: each is held once while presented.
    if (!std::exchange(_isPresented, true)) {
        EnergyTypes::OnEnergyTypeChanged().Subscribe(this, &TopBarEnergyViewController::OnEnergyTypeChanged);
        _energyView->OnEnergyViewClicked.Subscribe(this, &TopBarEnergyViewController::EnergyViewClicked);
    }
    // Clears the marks of all energy types, for every controller, since the set is shared.
    if (!TopBarConfig::Get().ShowSubsPopupOncePerSession) ResetSubscriptionPopupTriggered();
}

void TopBarEnergyViewController::OnDismiss() {
    if (!std::exchange(_isPresented, false)) return;
    EnergyTypes::OnEnergyTypeChanged().UnsubscribeAll(this);
    if (_energyView) _energyView->OnEnergyViewClicked.UnsubscribeAll(this);
}

void TopBarEnergyViewController::OnEnergyTypeChanged(const std::string&, const std::string& currentEnergyType) {
    SetEnergyType(currentEnergyType);
}

// Opens one popup at most. The refill is tried only when the subscription may not be offered, not
// when ShowSubscriptionPopup returns without showing one.
void TopBarEnergyViewController::EnergyViewClicked() {
    if (CanDisplaySubscriptionPopup()) {
        ShowSubscriptionPopup();
    } else if (CanDisplayBuyEnergyPopup()) {
        ShowEnergyBuyPopup();
    }
}

// Full energy overrides both the session mark and the lifetime limit, as there is nothing to
// refill then. With a maximum of 20 and the offer already made, a tap at 12 leads to the refill
// and a tap at 20 to the subscription again.
bool TopBarEnergyViewController::CanDisplaySubscriptionPopup() const {
    if (!_subscriptionInteractor || !_subscriptionInteractor->CanSubscribe()) return false;
    economy::IEnergy* energy = Energy();
    const bool full = energy && energy->Status().Energy() >= energy->Status().MaxEnergy();
    return (!HasSubscriptionBeenDisplayedForCurrentGameMode() && !HasReachedLifetimeLimit()) || full;
}

// With a limit of 3, a counter of 2 still allows an offer and 3 does not.
bool TopBarEnergyViewController::HasReachedLifetimeLimit() const {
    const int limit = TopBarConfig::Get().SubsPopupLifetimeLimit;
    return limit > 0 && _subscriptionInteractor &&
           _subscriptionInteractor->LifetimeShowSubscriptionPopupCounter() >= limit;
}

bool TopBarEnergyViewController::HasSubscriptionBeenDisplayedForCurrentGameMode() const {
    return energyTypesDisplayed->types.contains(_energyType);
}

void TopBarEnergyViewController::ResetSubscriptionPopupTriggered() {
    energyTypesDisplayed->types.clear();
}

bool TopBarEnergyViewController::CanDisplayBuyEnergyPopup() const {
    economy::IEnergy* energy = Energy();
    return energy && energy->Status().Energy() < energy->Status().MaxEnergy();
}

// Null, for a plan without a popup here or a missing energy, makes ShowSubscriptionPopup stop
// before it counts an offer.
Ref<subscriptions::SubscriptionPopup> TopBarEnergyViewController::GetSubscriptionPopup() const {
    const economy::IEnergy* energy = Energy();
    if (EnergyTypes::CurrentEnergyType().empty() || !energy) return nullptr;
    switch (energy->Config().SubscriptionPlan()) {
        case subscriptions::SubscriptionType::Premium: return _singlePlayerSubscriptionPopup;
        case subscriptions::SubscriptionType::PremiumPlus: return _multiplayerSubscriptionPopup;
        default: return nullptr;
    }
}

// Needs an interactor, which CanDisplaySubscriptionPopup has checked on the way from a tap;
// another caller must make that check first.
void TopBarEnergyViewController::ShowSubscriptionPopup() {
    if (App::IsInGame() && subscriptions::SubscriptionPerksRemoteConfig::Get().NewPerksEnabled()) return;
    // Lets go of the popup shown before, so that its dismissal is not handled twice when the same
    // one is shown again.
    UnsubscribeSubscriptionPopup();
    const Ref<subscriptions::SubscriptionPopup> popup = GetSubscriptionPopup();
    if (!popup) return;
    _subscriptionInteractor->SetLifetimeShowSubscriptionPopupCounter(
        _subscriptionInteractor->LifetimeShowSubscriptionPopupCounter() + 1);
    energyTypesDisplayed->types.insert(_energyType);
    _currentSubscriptionPopup = popup;
    // Subscribed before the popup is shown, so that even an immediate dismissal is heard.
    popup->Dismissed.Subscribe(this, &TopBarEnergyViewController::OnSubscriptionPopupDismissed);
    popup->ShowFromEnergyButton();
}

// Follows a declined subscription with the refill: at 12 of 20 without a subscription the refill
// opens, while at 20 of 20, or once subscribed, nothing more does.
void TopBarEnergyViewController::OnSubscriptionPopupDismissed(ui::WindowView&) {
    UnsubscribeSubscriptionPopup();
    const bool subscribed = _subscriptionInteractor && _subscriptionInteractor->IsSubscriber();
    if (!subscribed && CanDisplayBuyEnergyPopup()) ShowEnergyBuyPopup();
}

// May be called with no popup held, so callers need not check.
void TopBarEnergyViewController::UnsubscribeSubscriptionPopup() {
    if (_currentSubscriptionPopup) _currentSubscriptionPopup->Dismissed.UnsubscribeAll(this);
    _currentSubscriptionPopup = nullptr;
}

void TopBarEnergyViewController::ShowEnergyBuyPopup() {
    // Takes the type from EnergyTypes and not from the controller's own field, which keeps the
    // former type when no energy is found for a new one.
    _energyBuyPopupController->Setup(EnergyTypes::CurrentEnergyType(), false);
    _energyBuyPopupController->Show();
}

}  // namespace karvex::home

#pragma once

// The bodies of the seasonal end screen's composer and screen, for the files that instantiate them for their mode.

#include "base/format.h"
#include "base/guard.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/seasonal/end_match.h"
#include "game/metagame/records/energy_types.h"
#include "game/profile/profile.h"
#include "game/pvp/arenachallenge/arena_challenge_presenters.h"
#include "game/store/multipliers.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/store/shortfall/not_enough_currency_popup.h"
#include "game/store/store.h"

namespace karvex::liveevents::seasonal {

template <class Mode>
SeasonalLiveEventEndMatchComposer<Mode>::SeasonalLiveEventEndMatchComposer(ui::PopupFactory& popupFactory,
                                                                           Hub& eventHub)
    : _popupFactory(&popupFactory) {
    if constexpr (Mode::offerAfterServerPoints) _eventHub = &eventHub;
    // The result popup is the presenter's, which shows and fills it.
    Ref<MatchFinishPopupView> matchFinishPopup;
    if (const auto resources = Mode::UIResources::Get()) {
        if (const Ref<SceneObject> popup =
                popupFactory.GetViewSpawner().InstantiateView(resources->GetMatchFinishPopup())) {
            matchFinishPopup = popup->template GetComponent<MatchFinishPopupView>();
        }
        if (const Ref<SceneObject> popup =
                popupFactory.GetViewSpawner().InstantiateView(Mode::KeepStreakPopupTemplate(*resources))) {
            _keepStreakPopupView = popup->template GetComponent<typename Mode::KeepStreakPopupView>();
        }
    }
    _endMatchPresenter = std::make_unique<Presenter>(eventHub, matchFinishPopup);
}

template <class Mode>
SeasonalLiveEventEndMatchComposer<Mode>::~SeasonalLiveEventEndMatchComposer() = default;

template <class Mode>
Ref<ui::ILoadingAndErrorPopup> SeasonalLiveEventEndMatchComposer<Mode>::LoadingAndErrorPopup() const {
    return ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(*_popupFactory);
}

template <class Mode>
void SeasonalLiveEventEndMatchComposer<Mode>::OnStartFeature() {
    ShowEndMatchPresenter();
    const auto& data = Mode::StaticData::Data();
    // Outside the mode's match there is no player to have died; without the play data there is no streak to keep.
    const auto level = Mode::CurrentLevel();
    if (!level || !level->GetPlayerStatus().IsDead() || !data || data->winStreak < 1) return;
    if constexpr (Mode::offerAfterServerPoints) {
        // The offer waits for the server's points. Started again (the screen presented a second time), the screen
        // still makes the offer once.
        _eventHub->MatchResultReceived.UnsubscribeAll(this);
        _eventHub->MatchResultReceived.Subscribe(this,
                                                 [this](const Result& result) { ShowKeepWinStreakPopup(result); });
    } else {
        ShowKeepWinStreakPopup();
    }
}

template <class Mode>
void SeasonalLiveEventEndMatchComposer<Mode>::ShowEndMatchPresenter() {
    _endMatchPresenter->Start();
    if (const auto level = Mode::CurrentLevel()) level->MatchFinish().ReportMatchFinish();
}

template <class Mode>
void SeasonalLiveEventEndMatchComposer<Mode>::ShowKeepWinStreakPopup(const Result& /*resultData*/)
    requires(Mode::offerAfterServerPoints)
{
    _eventHub->MatchResultReceived.UnsubscribeAll(this);
    ShowKeepWinStreakPopup();
}

template <class Mode>
void SeasonalLiveEventEndMatchComposer<Mode>::ShowKeepWinStreakPopup() {
    const auto& data = Mode::StaticData::Data();
    const auto& event = Mode::StaticData::Event();
    // Without the holder's data and event (cleared already) there is no price to ask; without the popup (its bundle's
    // template missing) nowhere to ask it.
    if (!data || !event || !_keepStreakPopupView) return;
    const int price = data->GetWinStreakCost();
    const int displayPrice = static_cast<int>(App::UiHardCurrencyMultiplier().GetDisplayValue(price));
    _keepStreakPopupView->ShowKeepStreak(
        {.LiveEventLocalizationString = event->localizationKey,
         .WinStreakBars = data->winStreakTierBucket,
         .WinStreak = data->GetFormattedWinStreak(data->winStreak),
         .Tier = data->GetWinStreakTier() + 1,
         .Price = displayPrice,
         .Multiplier = data->GetWinStreakMultiplier(),
         .IsLastTier = data->IsOnLastTier()},
        Guard(this, [this, price, displayPrice] { CheckEnoughCurrency(price, displayPrice); }));
    LiveEventsAnalytics::LogWinStreakLostPopup(*event, true, price);
}

template <class Mode>
void SeasonalLiveEventEndMatchComposer<Mode>::CheckEnoughCurrency(int price, int displayPrice) {
    if (App::User().HardCurrency() < price) {
        // The shortfall presenter that the arena challenge shares: it hands the shown price to the store's
        // not-enough-currency flow, named away from the PvP hub as keeping a live event's streak, and tells when the
        // gems are bought.
        if (!_notEnoughCurrencyPresenter) {
            _notEnoughCurrencyPresenter =
                std::make_unique<pvp::NotEnoughCurrencyPresenter>(*_popupFactory->Get<store::NotEnoughCurrencyPopup>());
        }
        _notEnoughCurrencyPresenter->Present(false, displayPrice);
        // The price of this offer, not of an earlier one that was closed without buying.
        _notEnoughCurrencyPresenter->Bought.UnsubscribeAll(this);
        _notEnoughCurrencyPresenter->Bought.Subscribe(
            this, [this, price, displayPrice] { KeepWinStreak(price, displayPrice); });
        return;
    }
    KeepWinStreak(price, displayPrice);
}

template <class Mode>
void SeasonalLiveEventEndMatchComposer<Mode>::KeepWinStreak(int price, int displayPrice) {
    using localization::Localization;
    // The confirmation is preloaded with the menus' popups; a scene without it offers no purchase.
    const Ref<store::BuyConfirmationGeneric> confirmation = _popupFactory->Get<store::BuyConfirmationGeneric>();
    if (!confirmation) return;
    confirmation->Show(Localization::Get("ConfirmPurchaseTitle"), Localization::Get(Mode::keyDontLoseWinStreak),
                       // Grouped by the language, as the keep-streak popup shows the same price.
                       localization::Number(displayPrice), false,
                       Guard(this,
                             [this, price](bool confirmed) {
                                 if (!confirmed) return;
                                 _keepWinStreakPrice = price;
                                 LoadingAndErrorPopup()->ShowLoading(true);
                                 if (const auto level = Mode::CurrentLevel()) {
                                     level->MatchFinish().KeepWinStreak(
                                         Guard(this, [this](const std::string& code) { OnKeepWinStreakResult(code); }));
                                 } else {
                                     // With the match gone there is no handler to ask: the purchase fails as an
                                     // unanswered request does, and nothing is taken.
                                     OnKeepWinStreakResult("KVX-000");
                                 }
                                 const auto& event = Mode::StaticData::Event();
                                 if (event && !Mode::logKeptStreakOnAnswer) {
                                     LiveEventsAnalytics::LogBoughtKeepWinStreak(*event, price);
                                 }
                             }),
                       std::string(Mode::keyKeepIt));
}

template <class Mode>
void SeasonalLiveEventEndMatchComposer<Mode>::OnKeepWinStreakResult(const std::string& code) {
    if (!code.empty()) {
        LoadingAndErrorPopup()->ShowError(code);
        return;
    }
    if (const auto& event = Mode::StaticData::Event(); event && Mode::logKeptStreakOnAnswer) {
        LiveEventsAnalytics::LogBoughtKeepWinStreak(*event, _keepWinStreakPrice);
    }
    store::ProfileRewardApplier().GiveDiamonds(-_keepWinStreakPrice);
    Mode::OnWinStreakKept(*_endMatchPresenter);
    if (_keepStreakPopupView) _keepStreakPopupView->Dismiss();
    LoadingAndErrorPopup()->Dismiss(false);
}

template <class Mode>
void SeasonalLiveEventEndMatchComposer<Mode>::OnDisposeFeature() {
    // An offer still waiting for the server's points is not shown over a screen that has gone.
    if constexpr (Mode::offerAfterServerPoints) _eventHub->MatchResultReceived.UnsubscribeAll(this);
    _endMatchPresenter->Dispose();
}

template <class Mode>
SeasonalLiveEventEndMatchScreenViewController<Mode>::SeasonalLiveEventEndMatchScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : ScreenViewController(Mode::endMatchScreen) {
    // The in-game top bar, every button off, under the energy that the mode spends (the current one, not the game
    // mode's); the screen's windows keep it.
    AddWindowViewController(home::TopBarViewControllerFactory::GetInGameTopBarViewController(
        App::CurrentGameMode(), metagame::EnergyTypes::CurrentEnergyType(), input));
    _eventHub = std::make_unique<typename Mode::Hub>();
    _endMatchComposer = std::make_shared<typename Mode::EndMatchComposer>(*input.PopupRepository(), *_eventHub);
}

template <class Mode>
SeasonalLiveEventEndMatchScreenViewController<Mode>::~SeasonalLiveEventEndMatchScreenViewController() = default;

template <class Mode>
void SeasonalLiveEventEndMatchScreenViewController<Mode>::OnPresent() {
    ScreenViewController::OnPresent();
    _eventHub->Start();
    _endMatchComposer->StartFeature();
}

template <class Mode>
void SeasonalLiveEventEndMatchScreenViewController<Mode>::OnDismiss() {
    ScreenViewController::OnDismiss();
    _eventHub->Dispose();
    _endMatchComposer->DisposeFeature();
}

}  // namespace karvex::liveevents::seasonal

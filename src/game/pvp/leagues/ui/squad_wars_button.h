#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "framework/ui/views/component_view.h"
#include "framework/ui/views/view.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/liveevents/model/events_hub_config.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex

namespace karvex::ui {
class CustomRotatedGradient;
class ScreenViewPresenter;
}  // namespace karvex::ui

namespace karvex::clans {
class ClanWarClient;
class ISquadWarsLiveEventData;
}  // namespace karvex::clans

namespace karvex::pvp {

class IFeatureAvailabilityChecker;

/// Counts a label down once a second, writing the time left into a format text; it counts from the span given, never
/// from the clock.
class ViewTimeFormattedTextControl {
public:
    struct SetupInfo {
        Component* RoutineHost = nullptr;
        std::string TextFormat;
        Ref<Label> ProgressText;
        TimeSpan RemainingEventDuration;
    };

    void SetupAndStart(SetupInfo info);
    /// Stops the countdown started before, on its host, and starts a new one there.
    void StartFillRateRoutine();
    /// Counts down from the remaining time given at setup, a text a second, to the zero text.
    Routine RefreshFillImage();

private:
    Ref<Component> _routineHost;
    std::string _textFormat;
    Ref<Label> _progressText;
    TimeSpan _remainingEventDuration;
    RoutineHandle _refreshFillImageRoutine;
};

/// The player's squad's war, fetched once the live events are in.
class SquadWarsDataFetcher final : public app::IDataFetcher, public Tracked {
public:
    /// The squad-war client is the data service's, built over the game server's squad-wars handler.
    explicit SquadWarsDataFetcher(std::shared_ptr<clans::ClanWarClient> client);
    ~SquadWarsDataFetcher() override;

    /// A second fetch before the answer sends nothing.
    void Fetch() override;
    void Dispose() override;
    bool IsDataFetched() const override { return _isDataFetched; }
    /// Back to idle: the next fetch asks again.
    void Invalidate();
    /// None before an answer and after a failure.
    const std::shared_ptr<clans::ISquadWarsLiveEventData>& ClanWarInfo() const { return _clanWarInfo; }

private:
    void FetchWarInformation();

    std::shared_ptr<clans::ClanWarClient> _client;
    bool _isDataFetched = false;
    bool _isFetching = false;
    std::shared_ptr<clans::ISquadWarsLiveEventData> _clanWarInfo;
    /// The live events' fetch, taken at each fetch.
    app::IDataFetchStatusReportWithError* _liveEventsDataFetcher = nullptr;
    /// Empties when the live-events fetcher goes, so that no unsubscription reaches into it afterwards.
    Ref<Tracked> _liveEventsLife;
};

/// The squad-wars button's questions.
class ISquadWarsStateProvider {
public:
    virtual ~ISquadWarsStateProvider() = default;

    virtual bool IsPlayerInWar() const = 0;
    virtual bool IsDataFetched() const = 0;
    virtual bool PlayerHasClan() const = 0;
    virtual float GetPlayerSquadCurrentWarWinProgressRatio() const = 0;
    virtual TimeSpan GetSquadWarsRemainingDuration() const = 0;
    virtual TimeSpan GetSquadWarsStartInDuration() const = 0;
    Signal<> AvailabilityChanged;
    virtual std::optional<liveevents::ViewDeepLink> GetDeepLink() const = 0;
    virtual void Dispose() = 0;
};

/// The questions answered from the squad war's fetcher.
class SquadWarsStateProvider final : public ISquadWarsStateProvider, public Tracked {
public:
    explicit SquadWarsStateProvider(SquadWarsDataFetcher& fetcher);
    ~SquadWarsStateProvider() override;

    bool IsPlayerInWar() const override;
    bool IsDataFetched() const override;
    bool PlayerHasClan() const override;
    /// The squad's share of the war's score: a half while neither has scored, and within 0 to 1.
    float GetPlayerSquadCurrentWarWinProgressRatio() const override;
    static float CalculateClanProgress(std::int64_t clanScore, std::int64_t opponentScore);
    TimeSpan GetSquadWarsRemainingDuration() const override;
    TimeSpan GetSquadWarsStartInDuration() const override;
    std::optional<liveevents::ViewDeepLink> GetDeepLink() const override;
    void Dispose() override;

private:
    void OnAvailabilityChanged();

    /// Empties when the data service's fetcher goes: the questions then answer as before a fetch.
    Ref<Tracked> _fetcherLife;
    SquadWarsDataFetcher* _squadWarsDataFetcher;
};

/// The button's face while the squad's war is under way.
class IEnabledSquadWarsButtonView : public ui::pvp::IView {
public:
    struct ViewInfo {
        std::string SquadWars;
        float PlayerCurrentWarWinProgressRatio = 0.5F;
        std::string TimeLeftFormat;
        TimeSpan TimeLeftTimer;
    };

    Signal<> Click;

    virtual void SetData(const ViewInfo& info) = 0;
    virtual void DisableButton() = 0;
};

/// The button's face between two wars.
class IDisabledSquadWarsButtonView : public ui::pvp::IView {
public:
    struct ViewInfo {
        std::string SquadWars;
        std::string StartInMessageFormat;
        TimeSpan TimeLeftTimer;
    };

    Signal<> Click;

    virtual void SetData(const ViewInfo& info) = 0;
    virtual void DisableButton() = 0;
};

/// The button's face while the war's data comes.
class ILoadingSquadWarsInfoButtonView : public ui::pvp::IView {
public:
    struct ViewInfo {
        std::string SquadWars;
        std::string LoadingSquad;
    };

    virtual void SetData(const ViewInfo& info) = 0;
};

/// The button's face while squads are locked, or for a player without a squad.
class IPlayerWithoutClanButtonView : public ui::pvp::IView {
public:
    struct ViewInfo {
        std::string SquadWars;
        std::string JoinSquad;
    };

    Signal<> Click;

    virtual void SetData(const ViewInfo& info) = 0;
};

/// A war under way: the squad's share of the score, and the time left.
class EnabledSquadWarsButtonView : public ui::ComponentView, public IEnabledSquadWarsButtonView {
public:
    /// The bar's two colours: the squad's over its share of the score, the enemy's over the rest.
    struct SquadWarProgressViewInfo {
        Color MyClanColor = Color::Green;
        Color OpponentClanColor = Color::Red;
        Ref<ui::CustomRotatedGradient> CustomRotatedGradient;
        float progress = 0.5F;

        SquadWarProgressViewInfo& SetProgress(float value) {
            progress = value;
            return *this;
        }
        /// Hands the gradient of the share to the effect.
        void Update() const;
        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    void Show() override;
    void Dismiss() override { ComponentView::Dismiss(); }
    void SetData(const ViewInfo& info) override;
    void DisableButton() override;
    bool IsButtonInteractable() const;
    /// The gradient's keys for a share: own colour to it, the enemy's 0.01 after it.
    static Gradient ProgressGradient(Color mine, Color opponent, float progress);

protected:
    /// Listens to its button.
    void OnCreate() override;

private:
    Ref<Label> _squadWarsLabel;
    Ref<Label> _timeLeftTimerLabel;
    Ref<Button> _button;
    SquadWarProgressViewInfo _squadWarProgressViewInfo;
    ViewTimeFormattedTextControl _viewTimeFormattedTextControl;
};

/// No war now: the time to the next one.
class DisabledSquadWarsButtonView : public ui::ComponentView, public IDisabledSquadWarsButtonView {
public:
    void Describe(Fields& fields) override;
    void Show() override;
    void Dismiss() override { ComponentView::Dismiss(); }
    void SetData(const ViewInfo& info) override;
    void DisableButton() override;
    bool IsButtonInteractable() const;

protected:
    /// Listens to its button.
    void OnCreate() override;

private:
    Ref<Label> _squadWarsLabel;
    Ref<Label> _timeLeftTimerLabel;
    Ref<Button> _button;
    ViewTimeFormattedTextControl _viewTimeFormattedTextControl;
};

class LoadingSquadWarsInfoButtonView : public ui::ComponentView, public ILoadingSquadWarsInfoButtonView {
public:
    void Describe(Fields& fields) override;
    void OnCreate() override;
    void Show() override;
    void Dismiss() override { ComponentView::Dismiss(); }
    void SetData(const ViewInfo& info) override;

private:
    Ref<Label> _squadWarsLabel;
    Ref<Label> _loadingLabel;
    Ref<Button> _button;
};

/// Squads still locked, or a player without a squad.
class PlayerWithoutClanButtonView : public ui::ComponentView, public IPlayerWithoutClanButtonView {
public:
    void Describe(Fields& fields) override;
    void Show() override;
    void Dismiss() override { ComponentView::Dismiss(); }
    void SetData(const ViewInfo& info) override;

protected:
    /// Listens to its button.
    void OnCreate() override;

private:
    Ref<Button> _button;
    Ref<Label> _squadWarsLabel;
    Ref<Label> _joinSquadLabel;
};

/// Picks the squad-wars button's face: locked squads, no squad, loading, a war under way or the next one.
class SquadWarsButtonPresenter : public Tracked {
public:
    SquadWarsButtonPresenter(IEnabledSquadWarsButtonView& enabled, IDisabledSquadWarsButtonView& disabled,
                             IPlayerWithoutClanButtonView& withoutClan, ILoadingSquadWarsInfoButtonView& loading,
                             std::unique_ptr<ISquadWarsStateProvider> state,
                             const IFeatureAvailabilityChecker& squadFeatureAvailabilityChecker);
    ~SquadWarsButtonPresenter() override;

    std::function<void()> ActiveWarButtonClicked;
    std::function<void()> InactiveWarButtonClicked;
    std::function<void()> PlayerWithoutClanButtonClicked;
    std::function<void()> SquadUnavailableButtonClicked;

    void Present();
    std::optional<liveevents::ViewDeepLink> GetDeepLink() const;
    void Dispose();

private:
    void OnWithoutClanClicked();

    const IFeatureAvailabilityChecker& _squadFeatureAvailabilityChecker;
    /// The faces go with the hub's scene and may be gone before the presenter.
    Ref<IEnabledSquadWarsButtonView> _enabledSquadWarsButtonView;
    Ref<IDisabledSquadWarsButtonView> _disabledSquadWarsButtonView;
    Ref<ILoadingSquadWarsInfoButtonView> _loadingSquadWarsInfoButtonView;
    Ref<IPlayerWithoutClanButtonView> _playerWithoutClanButtonView;
    std::unique_ptr<ISquadWarsStateProvider> _squadWarsStateProvider;
};

class ISquadWarsScreenChanger {
public:
    virtual ~ISquadWarsScreenChanger() = default;
    virtual void ShowSquadWarsProgressScreen(const std::optional<liveevents::ViewDeepLink>& deepLink) = 0;
    virtual void ShowOptInScreen(const std::optional<liveevents::ViewDeepLink>& deepLink) = 0;
};

/// Opens the squad-wars screens by the war's deep link; none opens nothing.
class SquadWarsScreenChanger final : public ISquadWarsScreenChanger {
public:
    explicit SquadWarsScreenChanger(ui::ScreenViewPresenter& screenViewPresenter);
    void ShowSquadWarsProgressScreen(const std::optional<liveevents::ViewDeepLink>& deepLink) override;
    void ShowOptInScreen(const std::optional<liveevents::ViewDeepLink>& deepLink) override;

private:
    Ref<ui::ScreenViewPresenter> _screenViewPresenter;
};

}  // namespace karvex::pvp

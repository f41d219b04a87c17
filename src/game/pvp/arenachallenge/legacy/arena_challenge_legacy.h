#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/pvp/legacy/arena_window.h"

namespace karvex::pvp {

class ArenaChallengeAnalytics;
class ArenaChallengeView;
class ArenaPopupPresenter;

/// The remote switch of the older arena window's challenge tab.
struct ArenaChallengeConfig : remoteconfig::ClientConfig<ArenaChallengeConfig, "ArenaChallengeConfig"> {
    bool IsEnabled = false;

    void Describe(Fields& fields);
};

/// On the challenge tab's button: shows it only while the switch is on, and closes the gap in the tab bar.
class ArenaChallengeTabDisabler : public Component {
public:
    void Apply();

private:
    void OnCreate() override;
    void OnDestroy() override;
};

/// The challenge tab of the older arena window: fills, shows and hides it, and relays the client's events.
class ArenaChallengePresenter : public Component, public IArenaTabViewPresenter {
public:
    ArenaChallengePresenter();
    ~ArenaChallengePresenter() override;

    void Describe(Fields& fields) override;

    bool IsFilled() const override { return _isFilled; }
    void FillTabView(std::function<void(bool success)> callback) override;
    void ShowTabView() override;
    void HideTabView() override;
    void ResetFill() override;
    bool IsChallengeInProgress() const;
    void SetMissionStartButtonStatus(bool enabled);
    void UpdateUi(const ArenaChallengeDataPointer& holder);
    ArenaChallengeView& View() const { return *_arenaChallengeView; }
    /// Made on first use.
    ArenaChallengeAnalytics& Analytics();

private:
    void OnSync(const ArenaChallengeDataPointer& holder);
    void OnSyncError();
    void OnActionError();
    void OnDestroy() override;

    /// The arena window's popups: a refused action brings its try-again error.
    Ref<ArenaPopupPresenter> _arenaPopupPresenter;
    Ref<ArenaChallengeView> _arenaChallengeView;
    std::unique_ptr<ArenaChallengeAnalytics> _analytics;
    std::function<void(bool)> _onFilledTabViewCallback;
    bool _isFilled = false;
    bool _subscribed = false;
};

}  // namespace karvex::pvp

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/views/component_view.h"
#include "framework/ui/views/composer.h"
#include "framework/ui/windows/window_view.h"
#include "game/clans/game_countries.h"

namespace karvex {
class Camera;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
class Texture;
class Transform;
}  // namespace karvex
namespace karvex::menus {
class DialogPopup;
}
namespace karvex::ui {
class PopupFactory;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::pvp {

class ArenaLevelController;
class IPatentTextureProvider;
class PatentTextureProvider;
class PvpAudioArenaBriefingController;
struct ArenaPlayerInfo;
struct ConnectionErrorInfo;

/// The seconds left of the match's countdown, and the engine's time when they were told.
struct CountdownInfo {
    float Duration = 0;
    float Timestamp = 0;
};

/// One player of the match as the briefing lists him; the name may hold the widgets' colour and style tags.
struct OpponentInfo {
    std::string Id;
    std::string Name;
    /// Null without the PvP manager.
    Ref<clans::FlagData> Flag;
    int Patent = 0;
};

struct OpponentInfos {
    std::vector<OpponentInfo> Infos;
    int Count = 0;
};

/// Turns the match's events into the briefing's own.
class ArenaBriefingEventHub : public Tracked {
public:
    /// The briefing's record of a lost connection. It lives in the hub because the match's own record, which the hub
    /// turns into this one, already holds the name `pvp::ConnectionErrorInfo`.
    struct ConnectionErrorInfo {
        std::string ContentKey;
        std::function<void()> OnClose;
    };

    Signal<> MissionStarted;
    Signal<const CountdownInfo&> CountdownUpdated;
    Signal<const OpponentInfos&> OpponentsInfoChanged;
    Signal<const ConnectionErrorInfo&> ConnectionError;

    /// Listens to the match at once; without one, only to the countdown.
    explicit ArenaBriefingEventHub(const Ref<ArenaLevelController>& match);
    ~ArenaBriefingEventHub() override;

    void TriggerMissionStarted();
    void TriggerCountdownUpdate(TimeSpan left);
    void TriggerOpponentsInfoChanged(const std::vector<ArenaPlayerInfo>& arenaPlayersInfo);
    void TriggerConnectionError(const pvp::ConnectionErrorInfo& errorInfo);
    void Dispose();

private:
    Ref<ArenaLevelController> _match;
};

/// A player's line in the briefing's list.
class IArenaBriefingOpponentListItemView {
public:
    struct ViewInfo {
        std::string PlayerName;
        Ref<Texture> Patent;
        std::optional<Sprite> CountryFlag;
    };

    virtual ~IArenaBriefingOpponentListItemView() = default;
    virtual void SetData(const ViewInfo& viewInfo) = 0;
    virtual void FadeIn(float duration, float delay) = 0;
};

class ArenaBriefingOpponentListItemView : public ui::ComponentView, public IArenaBriefingOpponentListItemView {
public:
    void Describe(Fields& fields) override;
    void SetData(const ViewInfo& viewInfo) override;
    void FadeIn(float duration, float delay) override;
    float Alpha() const;

private:
    Ref<CanvasGroup> _canvasGroup;
    Ref<Label> _playerName;
    Ref<Image> _patentIcon;
    Ref<Image> _countryIcon;
    Tween _fade;
};

/// The countdown's caption and its number, which drops in and out each second.
class ArenaBriefingCountdownView : public Component {
public:
    static constexpr float MoveRange = 50;
    static constexpr float MoveSeconds = 0.3F;
    static constexpr float FadeSeconds = 0.2F;
    static constexpr float HoldSeconds = 0.7F;

    void Describe(Fields& fields) override;
    void SetText(const std::string& text);
    void ToggleVisibility(bool isVisible, bool isImmediate);
    void DoFadeInAnimation(int seconds);
    void StartCountdownFX(int seconds);
    bool IsVisible() const { return _visible; }

private:
    Routine CountdownFX(int duration);

    Ref<RectTransform> _rect;
    Ref<Label> _label;
    Ref<Label> _secondsLabel;
    Ref<CanvasGroup> _fadeController;
    RoutineHandle _countdown;
    Tween _fade;
    Tween _drop;
    Sequence _number;
    bool _visible = true;
};

/// Turns the camera slowly about the arena's middle while the briefing waits.
class ArenaBriefingCameraAnimator : public Component {
public:
    void Describe(Fields& fields) override;
    void StartCameraAnimation(Transform& mainCameraTransform);
    void StopCameraAnimation();
    bool IsAnimating() const { return _doCameraAnimation; }

private:
    void OnUpdate() override;

    Ref<Transform> _mainCameraTransform;
    bool _doCameraAnimation = false;
    float _animationSpeed = -1;
};

class IArenaBriefingView {
public:
    struct LocalizationInfo {
        std::string LoadingText;
        std::string CountdownText;
        std::string HitListText;
    };

    virtual ~IArenaBriefingView() = default;
    virtual void StartCameraAnimation(Camera& mainCamera) = 0;
    virtual void StopCameraAnimation() = 0;
    virtual void AddOpponentsToList(const std::vector<IArenaBriefingOpponentListItemView::ViewInfo>& opponentInfos) = 0;
    virtual void AnimateOpponentList() = 0;
    virtual void ShowCountdown(float duration) = 0;
    virtual void Localize(const LocalizationInfo& info) = 0;
};

/// Over the arena before a match: the loading text, the opponents fading in one by one, and the countdown.
class ArenaBriefingView : public ui::ComponentView, public IArenaBriefingView {
public:
    static constexpr float ListFadeSeconds = 0.5F;
    static constexpr float ListStepSeconds = 0.25F;

    void Describe(Fields& fields) override;
    void StartCameraAnimation(Camera& mainCamera) override;
    void StopCameraAnimation() override;
    void AddOpponentsToList(const std::vector<IArenaBriefingOpponentListItemView::ViewInfo>& opponentInfos) override;
    void AnimateOpponentList() override;
    void ShowCountdown(float duration) override;
    void Localize(const LocalizationInfo& info) override;

    ArenaBriefingCountdownView& Countdown() const { return *_briefingCountdown; }
    bool IsCameraAnimating() const { return _cameraAnimator && _cameraAnimator->IsAnimating(); }

protected:
    void OnCreate() override;

private:
    Ref<Transform> _opponentListContainer;
    Ref<CanvasGroup> _hitListTitleCanvasGroup;
    Ref<Label> _hitListTitleLabel;
    Ref<Label> _startInfoText;
    Ref<ArenaBriefingCountdownView> _briefingCountdown;
    Ref<ArenaBriefingOpponentListItemView> _opponentListItemTemplate;
    Ref<ArenaBriefingCameraAnimator> _cameraAnimator;
    std::vector<Ref<ArenaBriefingOpponentListItemView>> _opponentViews;
    bool _isCountDownActive = false;
    std::unique_ptr<PvpAudioArenaBriefingController> _briefingAudio;
    Tween _titleFade;
    Tween _startInfoFade;
    Tween _startInfoDrop;
};

/// The briefing's window. A window view rather than a component view: the window factory makes it and the briefing
/// screen's controller shows and dismisses it as one of its windows.
class ArenaBriefingContainerCanvas : public ui::WindowView {
public:
    void Describe(Fields& fields) override;
    // Named as the view it returns; the type is written in full, since inside this class the bare name is the
    // accessor.
    pvp::ArenaBriefingView& ArenaBriefingView() const { return *_arenaBriefingView; }

private:
    Ref<pvp::ArenaBriefingView> _arenaBriefingView;
};

/// Reacts to the briefing's events: lists each player once, counts down, stops the camera at the start and tells a
/// lost connection.
class ArenaBriefingPresenter : public Tracked {
public:
    ArenaBriefingPresenter(IArenaBriefingView& view, ArenaBriefingEventHub& eventHub, menus::DialogPopup& popup,
                           const IPatentTextureProvider& patentTextureProvider);
    ~ArenaBriefingPresenter() override;

    void Dispose();
    void StartCameraAnimation();
    void StopCameraAnimation();
    void ShowOpponentList();

private:
    void OnMissionStart();
    void OnCountdownUpdate(const CountdownInfo& info);
    void OnOpponentsInfoChange(const OpponentInfos& infos);
    void OnConnectionError(const ArenaBriefingEventHub::ConnectionErrorInfo& info);

    IArenaBriefingView& _view;
    /// Empty once the view is gone.
    Ref<Tracked> _viewLife;
    ArenaBriefingEventHub& _eventHub;
    Ref<menus::DialogPopup> _popup;
    const IPatentTextureProvider& _patentTextureProvider;
    Ref<Camera> _mainCamera;
    std::vector<std::string> _opponentIds;
    bool _isOpponentListPresented = false;
};

/// Puts the briefing together for one match.
class ArenaBriefingComposer : public ui::Composer {
public:
    struct CompositionInfo {
        ui::WindowFactory* WindowFactory = nullptr;
        ui::PopupFactory* PopupFactory = nullptr;
    };

    explicit ArenaBriefingComposer(const CompositionInfo& info);
    ~ArenaBriefingComposer() override;

    ArenaBriefingContainerCanvas& Canvas() const { return *_canvas; }

protected:
    void OnStartFeature() override {}
    void OnDisposeFeature() override;

private:
    // The presenter is declared after the hub it listens to: members are destroyed in the reverse order, and the
    // presenter lets go of the hub's events as it goes, so the hub must still be there.
    Ref<ArenaBriefingContainerCanvas> _canvas;
    std::unique_ptr<ArenaBriefingEventHub> _arenaBriefingEventHub;
    std::unique_ptr<PatentTextureProvider> _patentTextureProvider;
    std::unique_ptr<ArenaBriefingPresenter> _briefingPresenter;
};

}  // namespace karvex::pvp

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/time_span.h"
#include "engine/routines/routine.h"
#include "game/home/slots/base_slot_controller.h"
#include "game/home/slots/slot_table.h"

namespace karvex {
class Label;
class ProgressBar;
}  // namespace karvex

namespace karvex::home {
class ImageComponentView;
class LoadingComponentView;
class LockComponentView;
class OfflineComponentView;
}  // namespace karvex::home

namespace karvex::clans {

class ClanWarClient;
class ISquadWarsLiveEventData;
struct SquadWarsLiveEventData;

/// The squad-wars card of the home screen: locked until squads are unlocked, an invitation to join a squad, then the
/// time to join the next war or left in the one under way, an invitation to join it, a note that the squad sits it out
/// or that there is no war, or the squad's share of the war.
class SquadWarsSlotView : public home::BaseSlotView {
public:
    void Describe(Fields& fields) override;

    void Setup(std::function<bool()> isUnlocked, std::function<void()> onButtonClicked, bool isMetagameConnected);
    void OnConnected();
    void OnDisconnected();
    struct State {
        bool isAvailable = false;
        bool playerHasClan = false;
        bool isPlayerInWar = false;
        bool isParticipating = false;
        bool isDeepLinkValid = false;
        TimeSpan warTimeSpan;
        TimeSpan participationTimeSpan;
        int trophiesCount = 0;
        float warShare = 0.5f;
    };
    void OnDataFetched(const State& state);
    void SetTimerValue(TimeSpan warTimeSpan, TimeSpan participationTimeSpan, bool isPlayerInWar);
    void WiggleLock();
    /// What the card says now, for tests.
    std::string ShownText() const;

private:
    Ref<home::OfflineComponentView> _offlineComponentView;
    Ref<home::LoadingComponentView> _loadingComponentView;
    Ref<home::LockComponentView> _lockComponentView;
    Ref<home::ImageComponentView> _imageComponentView;
    Ref<Label> _bannerText;
    Ref<SceneObject> _banner;
    Ref<Label> _noteText;
    Ref<Label> _timerText;
    Ref<SceneObject> _slideRoot;
    Ref<ProgressBar> _slideFill;
};

class SquadWarsSlotController : public home::BaseSlotController<SquadWarsSlotView> {
public:
    SquadWarsSlotController(const std::string& slotID, const home::SlotInputs& inputs);
    ~SquadWarsSlotController() override;

    void Present() override;
    void Dismiss() override;
    core::IRoutineHelper& RoutineHelper() const override { return *_routineHelper; }
    std::vector<app::IDataFetcher*> DataFetchers() const override;

protected:
    void OnButtonClick() override;

private:
    void OnConnected();
    void OnDisconnected();
    void OnAllDataFetched();
    void OnWarData(const std::shared_ptr<SquadWarsLiveEventData>& data);
    Routine UpdateTimers();
    bool SquadFeatureAvailable() const;
    int NecessaryTrophies() const;

    core::IRoutineHelper* _routineHelper;
    std::shared_ptr<ClanWarClient> _clanWarClient;
    std::shared_ptr<ISquadWarsLiveEventData> _clanWarInfo;
    SquadWarsSlotView::State _state;
};

}  // namespace karvex::clans

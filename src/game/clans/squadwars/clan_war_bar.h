#pragma once

#include <functional>
#include <memory>

#include "base/date_time.h"
#include "engine/scene/component.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class Image;
class Label;
class ProgressBar;
}  // namespace karvex

namespace karvex::menus {
class Hub;
}

namespace karvex::clans {

class ClanWarClient;
class ISquadWarsLiveEventData;

/// The squad-war bar of the menus: the clock to the start of the next war or the end of the one under way, both
/// squads' badges, names and tags, and the split of the war's points. A tap runs what its owner set.
class ClanWarInfoBarView : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    /// False when there is nothing to show.
    bool SetupUI(const std::shared_ptr<ISquadWarsLiveEventData>& info);
    bool SetupClan(const ISquadWarsLiveEventData* info);
    void SetupWithOpponent(const ISquadWarsLiveEventData& info);
    void SetupWithoutOpponent(const ISquadWarsLiveEventData& info);
    void SetOnClick(std::function<void()> action) { _onClick = std::move(action); }
    void ResetOnClick() { _onClick = {}; }
    void OnClicked();
    float ClanProgress() const { return _clanProgress; }
    std::string TitleText() const;

private:
    void OnUpdate() override;

    Ref<Label> _timerTitle;
    Ref<Label> _labelTimeValue;
    Ref<Image> _playerClanEmblem;
    Ref<Image> _enemyClanEmblem;
    Ref<Label> _labelPlayerClanName;
    Ref<Label> _labelEnemyClanName;
    Ref<ProgressBar> _progressWarPlayer;
    DateTime _timerEndDate;
    bool _isWarStarting = false;
    bool _counting = false;
    float _clanProgress = 0.5f;
    std::shared_ptr<ISquadWarsLiveEventData> _shown;
    std::function<void()> _onClick;
};

/// Shows the squad-war bar while the menus' hub is up, and opens the war's screen when the bar is tapped.
class ClanWarMenusUiView : public Component {
public:
    /// The menus scene's one wiring, made when there is none.
    static void Ensure();

protected:
    void OnDestroy() override;

private:
    void Start(const Ref<menus::Hub>& hub, const Ref<ClanWarInfoBarView>& bar);
    void OnHubShown();
    void OnHubDismissed();
    void OnBarClicked();

    Ref<menus::Hub> _hub;
    Ref<ClanWarInfoBarView> _bar;
    std::shared_ptr<ClanWarClient> _client;
    bool _canShow = false;
};

}  // namespace karvex::clans

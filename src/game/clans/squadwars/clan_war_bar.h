#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class Image;
class Label;
class ProgressBar;
class SceneObject;
}  // namespace karvex

namespace karvex::clans {

class ISquadWarsLiveEventData;
class SquadWarsLiveEventInfo;

/// What a tap on the squad-war bar runs. Its owner keeps the pointer, so that it can take back only its own action.
using ClanWarClickAction = std::shared_ptr<const std::function<void()>>;

/// The squad-war bar as the menus' wiring sees it.
class IClanWarInfoBarUI {
public:
    virtual ~IClanWarInfoBarUI() = default;

    /// Ends with the bar, which the scene may take down before those who hold it.
    virtual const Tracked& Lifetime() const = 0;
    virtual SceneObject& BarObject() = 0;
    /// False when there is nothing to show.
    virtual bool SetupUI(const std::shared_ptr<ISquadWarsLiveEventData>& info) = 0;
    virtual void SetOnClick(ClanWarClickAction action) = 0;
    /// Forgets the action only when it is the one set.
    virtual void ResetOnClick(const ClanWarClickAction& action) = 0;
    // Show and dismiss, named apart from the window's own `Show` and `Dismiss`, which the bar also has: these two
    // leave a bar that is already up, or already gone, as it is.
    virtual void ShowBar() = 0;
    virtual void DismissBar() = 0;
};

/// The bar's clock and badges: the time to the start of the next war or to the end of the one under way, or that the
/// war has ended, with the player's squad's badge and the enemy's.
class ClanWarInfoBarBaseCanvas : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    /// False without a war to show.
    virtual bool SetupUI(const std::shared_ptr<ISquadWarsLiveEventData>& info);
    virtual void SetupWithOpponent(const ISquadWarsLiveEventData& info);
    virtual void SetupWithoutOpponent(const ISquadWarsLiveEventData& info);
    virtual bool SetupClan(const std::shared_ptr<ISquadWarsLiveEventData>& info);

    /// What the bar shows, for the squad-war tests.
    std::string TitleText() const;
    bool IsTimeShown() const;

protected:
    void OnUpdate() override;

private:
    Ref<Label> _timerTitle;
    Ref<Label> _labelTimeValue;
    Ref<Image> _playerClanEmblem;
    Ref<Image> _enemyClanEmblem;
    DateTime _timerEndDate;
    bool _isWarStarting = false;
};

/// The squad-war bar of the menus: the clock and badges, both squads' names and short ids, and the split of the war's
/// points on two sliders. A tap runs what its owner set. The game draws all its widgets with one toolkit, so this one
/// class, with its base, serves where a bar of each of two toolkits would otherwise stand side by side.
class ClanWarInfoBarUICanvas final : public ClanWarInfoBarBaseCanvas, public IClanWarInfoBarUI {
public:
    void Describe(Fields& fields) override;

    bool SetupUI(const std::shared_ptr<ISquadWarsLiveEventData>& info) override;
    void SetupWithOpponent(const ISquadWarsLiveEventData& info) override;
    void SetupWithoutOpponent(const ISquadWarsLiveEventData& info) override;
    bool SetupClan(const std::shared_ptr<ISquadWarsLiveEventData>& info) override;

    const Tracked& Lifetime() const override { return *this; }
    SceneObject& BarObject() override { return GetSceneObject(); }
    void SetOnClick(ClanWarClickAction action) override { _onClick = std::move(action); }
    void ResetOnClick(const ClanWarClickAction& action) override;
    void ShowBar() override;
    void DismissBar() override;

    void OnClicked();
    /// The sliders' shares and the info shown, for the squad-war tests.
    float ClanProgress() const { return _clanProgress; }
    float OpponentProgress() const;
    const std::shared_ptr<SquadWarsLiveEventInfo>& Info() const { return _squadWarsLiveEventInfo; }

private:
    void ShowProgress(std::int64_t clanScore, std::int64_t opponentScore);

    Ref<ProgressBar> _progressWarPlayer;
    Ref<ProgressBar> _progressWarOpponent;
    Ref<Label> _labelPlayerClanName;
    Ref<Label> _labelPlayerClanId;
    Ref<Label> _labelEnemyClanName;
    Ref<Label> _labelEnemyClanId;
    float _clanProgress = 0.5F;
    /// The info last set up; the war's info has this one kind.
    std::shared_ptr<SquadWarsLiveEventInfo> _squadWarsLiveEventInfo;
    ClanWarClickAction _onClick;
};

}  // namespace karvex::clans

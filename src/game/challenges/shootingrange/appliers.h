#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "framework/ui/windows/lazy_view.h"
#include "framework/ui/windows/window_view.h"
#include "game/challenges/shootingrange/model.h"

namespace karvex::home {
class TopBarView;
}

namespace karvex::shootingrange {

class ICostApplyer {
public:
    virtual ~ICostApplyer() = default;
    virtual void Apply(const CostData& costData, std::function<void()> onFinish) = 0;
};

class IRewardCreator {
public:
    virtual ~IRewardCreator() = default;
    virtual Reward CreateReward(const ShootingRangeChallenge& challenge) const = 0;
};

class IRewardApplyer {
public:
    virtual ~IRewardApplyer() = default;
    virtual void ApplyReward(const Reward& reward) = 0;
};

/// Mirrors the server's gem charge on the profile and shows it on the top bar, hiding the bar again after
/// `timeToHideTopBar` in the level.
class CostApplyer final : public ICostApplyer, public Tracked {
public:
    static constexpr float timeToHideTopBar = 3;

    CostApplyer(Component& routineHost, ui::LazyViewReference<home::TopBarView> topBarView, bool hideTopBarAtEnd);
    void Apply(const CostData& costData, std::function<void()> onFinish) override;

private:
    ui::LazyViewReference<home::TopBarView> _topBarView;
    Ref<Component> _routineHost;
    bool _hideTopBarAtEnd = false;
    std::function<void()> _onFinish;
};

class RewardCreator final : public IRewardCreator {
public:
    Reward CreateReward(const ShootingRangeChallenge& challenge) const override;
};

class RewardApplyer final : public IRewardApplyer {
public:
    void ApplyReward(const Reward& reward) override;
};

/// The scene's top bar as a lazy reference, looked up when it is first read: the window factory's typed lookup of the
/// scene's presenter, which the challenge's roots reach from outside the menus' screens.
ui::LazyViewReference<home::TopBarView> TopBarReference();

}  // namespace karvex::shootingrange

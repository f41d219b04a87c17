#pragma once

#include <memory>

#include "engine/routines/routine_handle.h"
#include "framework/ui/views/base_view_controller.h"
#include "framework/ui/views/component_view.h"

namespace karvex {
class Image;
class Label;
class Slider;
}  // namespace karvex

namespace karvex::achievements {

class BattlePassData;
class MilestoneSimplerSkinBehaviour;
class SliderSkinBehaviour;

/// The card's operations.
class IHitListCardView {
public:
    virtual ~IHitListCardView() = default;

    virtual void Setup(std::shared_ptr<BattlePassData> battlePass) = 0;
    virtual void StartTimer() = 0;
    virtual void SetupMilestone() = 0;
};

/// The next milestone of the pass, with the progress towards it.
class HitListCardMilestoneView : public Component {
public:
    void Describe(Fields& fields) override;
    void Setup(const BattlePassData& battlePass);

private:
    Ref<MilestoneSimplerSkinBehaviour> _milestone;
    Ref<Slider> _progressSlider;
    Ref<SliderSkinBehaviour> _progressSliderSkin;
};

/// The battle pass's card in the side bar of the hit list's tabs: the next milestone, its progress, the time left.
class HitListCardView : public ui::ComponentView, public IHitListCardView {
public:
    void Describe(Fields& fields) override;

    void Setup(std::shared_ptr<BattlePassData> battlePass) override;
    void StartTimer() override;
    void SetupMilestone() override;

private:
    Routine Countdown();

    Ref<Label> _timerText;
    Ref<Image> _border;
    Ref<Image> _premiumBorder;
    Ref<HitListCardMilestoneView> _milestoneView;
    std::shared_ptr<BattlePassData> _battlePass;
    RoutineHandle _timer;
};

/// Presents the card while it follows the pass's experience and its premium lane. It is built over the card view
/// itself rather than over its interface: the base controller shows and dismisses its view through the view's own
/// interface, which the card's operations do not carry; of the card it calls only those three operations.
class HitListCardViewController : public ui::BaseViewController<HitListCardView> {
public:
    HitListCardViewController(std::shared_ptr<BattlePassData> battlePass, const Ref<HitListCardView>& view);

protected:
    void OnPresent() override;
    void OnDismiss() override;

private:
    std::shared_ptr<BattlePassData> _battlePass;
};

/// Waits for the card to download into the side bar, then hands it to its controller; the card survives dismissal.
class HitListCardRemoteViewController : public ui::RemoteViewController {
public:
    HitListCardRemoteViewController(const Ref<ui::IRemoteView>& remoteView, std::shared_ptr<BattlePassData> battlePass);

protected:
    void OnLoad(SceneObject& loaded) override;
    void OnPresent() override;
    void OnDismiss() override;

private:
    std::shared_ptr<BattlePassData> _battlePass;
    std::unique_ptr<ui::IViewController> _hitListCardViewController;
};

}  // namespace karvex::achievements

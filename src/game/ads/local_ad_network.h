#pragma once

#include <functional>
#include <string>

#include "engine/sdk/commerce.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
}

namespace karvex::ads {

/// What the local network's video ends in, as the "ads" settings say: "earned" (the reward is earned once the
/// countdown ends; closing earlier skips it), "skipped" or "failed" (nothing is shown).
struct LocalAdSettings {
    bool localNetwork = false;
    std::string outcome = "earned";
    int seconds = 5;

    void Describe(Fields& fields);
    static LocalAdSettings Read();
};

/// A network of our own for playing without a vendor: its "video" is a full-screen placeholder with a countdown and
/// a close button, drawn by the current scene's popups.
class LocalAdNetwork final : public sdk::Ads {
public:
    static bool IsSwitchedOn();
    /// One for the engine's life.
    static LocalAdNetwork& Shared();

    bool IsReady(sdk::AdFormat format) const override;
    void Show(sdk::AdFormat format, std::string_view placement, std::function<void(sdk::AdResult)> onClosed) override;

private:
    void Raise(sdk::AdEvent::Kind kind, const std::string& placement, std::string error = {});

    bool _showing = false;
};

/// The placeholder video.
class LocalAdVideo : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;

    /// `earnOnEnd`: whether the end of the countdown earns the reward. `done` is called once, with whether it did.
    void Play(int seconds, bool earnOnEnd, std::function<void(bool earned)> done);
    /// The close button.
    void OnClose();

    int SecondsLeft() const { return _secondsLeft; }

private:
    Routine CountDown();
    void ShowCountdown();
    void Finish();

    Ref<Label> _countdown;
    std::function<void(bool)> _done;
    RoutineHandle _routine;
    int _secondsLeft = 0;
    bool _earnOnEnd = true;
    bool _earned = false;
};

}  // namespace karvex::ads

#pragma once

#include "framework/core/audio/audio_clip_info.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
}

namespace karvex::menus {

/// What the two shared dialogs have in common: a title, a message, their sounds, and a time for which they stay up.
/// It is a popup and nothing more; the two derive from it so that those fields and their opening step are written
/// once. The yes-or-no question has none of them and derives from the popup directly.
class MessagePopup : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void SetTexts(const std::string& title, const std::string& content);
    /// It plays on after the popup has gone.
    static void PlaySound(const core::AudioClipInfo& sound);
    float MinViewTime() const { return _minViewTime; }

private:
    Routine HoldForMinimumTime();

    Ref<Label> _title;
    Ref<Label> _content;
    float _minViewTime = 0;
    core::AudioClipInfo _openSound;

protected:
    core::AudioClipInfo _okSound;
};

}  // namespace karvex::menus

#include "game/profile/cloud/ui_profile_progress.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget.h"
#include "framework/localization/numbers.h"
#include "game/profile/cloud/cloud_save_metadata.h"

namespace karvex::profile {

KARVEX_COMPONENT(UIProfileProgress);

void UIProfileProgress::Describe(Fields& fields) {
    fields.Required("_panel", _panel);
    fields.Required("level", _level);
    fields.Required("appVersion", _appVersion);
    fields.Required("restoreProfileFailedMessage", _restoreProfileFailedMessage);
}

void UIProfileProgress::OnCreate() {
    _childUIs = GetComponentsInChildren<Widget>(true);
}

void UIProfileProgress::OnEnable() {
    StartRoutine(RefreshAfterActivation());
}

Routine UIProfileProgress::RefreshAfterActivation() {
    FlipChildUIs();
    // Switched back however the routine ends: closed within the frame, the widgets would otherwise stay off, and every
    // later opening would show them the wrong way round.
    struct FlipBack {
        Ref<UIProfileProgress> self;
        ~FlipBack() {
            if (self) self->FlipChildUIs();
        }
    } flipBack{this};
    co_await NextFrame();
    _restoreProfileFailedMessage->SetActive(!_isRestored);
}

void UIProfileProgress::FlipChildUIs() {
    for (const Ref<Widget>& widget : _childUIs) {
        if (widget) widget->SetEnabled(!widget->Enabled());
    }
}

void UIProfileProgress::OnProfileRestored(const CloudSaveProfileMetadata* metadata, bool isRemoteMetadata) {
    _isRestored = metadata != nullptr;
    _panel->SetActive(_isRestored);
    _restoreProfileFailedMessage->SetActive(!_isRestored);
    // Nothing may be restored from a save that could not be read, whatever was shown before.
    if (!metadata) {
        _restoredFromRemoteMetadata = false;
        return;
    }
    // Grouped, as the game writes every quantity on the screen.
    _level->SetText(localization::Number(metadata->Level));
    _appVersion->SetText(metadata->AppVersion);
    _restoredFromRemoteMetadata = isRemoteMetadata;
    OnProfileUIUpdated(isRemoteMetadata);
}

void UIProfileProgress::Hide() {
    _isRestored = false;
    _panel->SetActive(false);
    _restoreProfileFailedMessage->SetActive(false);
}

}  // namespace karvex::profile

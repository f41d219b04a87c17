#include "game/profile/cloud/ui_profile_progress.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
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

void UIProfileProgress::OnEnable() {
    StartRoutine(RefreshAfterActivation());
}

// The widgets below it are not switched off and on again around the wait to have them laid out afresh: ours lay
// themselves out again whenever what they show changes.
Routine UIProfileProgress::RefreshAfterActivation() {
    co_await NextFrame();
    _restoreProfileFailedMessage->SetActive(!_isRestored);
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

#pragma once

#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::profile {

struct CloudSaveProfileMetadata;

/// The options' panel that tells what the cloud holds for one linked account.
class UIProfileProgress : public Component {
public:
    /// Whether the metadata is another profile's.
    Signal<bool> OnProfileUIUpdated;

    void Describe(Fields& fields) override;

    /// Null shows that it could not be read.
    void OnProfileRestored(const CloudSaveProfileMetadata* metadata, bool isRemoteMetadata);
    /// Clears the panel and its failure message when the account is logged out, so that a logged-out row shows
    /// neither the old account's save nor a failure that no longer applies.
    void Hide();
    bool IsRestored() const { return _isRestored; }
    /// The widget sets both flags itself when the cloud-save popup hands it a save; nothing else changes them.
    void SetIsRestored(bool value) { _isRestored = value; }
    bool RestoredFromRemoteMetadata() const { return _restoredFromRemoteMetadata; }
    void SetRestoredFromRemoteMetadata(bool value) { _restoredFromRemoteMetadata = value; }

private:
    void OnEnable() override;
    /// Our widgets lay themselves out again after every change, so the refresh only settles the failure message: it
    /// keeps no list of the widgets below to switch off and on again for a fresh layout.
    Routine RefreshAfterActivation();

    /// The level and version show in this child, not in the widget's own object: the widget stays active so that its
    /// failure message, a sibling of the panel, can show while the panel is hidden.
    Ref<SceneObject> _panel;
    Ref<Label> _level;
    Ref<Label> _appVersion;
    Ref<SceneObject> _restoreProfileFailedMessage;
    bool _isRestored = false;
    bool _restoredFromRemoteMetadata = false;
};

}  // namespace karvex::profile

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
    void Hide();
    bool IsRestored() const { return _isRestored; }
    bool RestoredFromRemoteMetadata() const { return _restoredFromRemoteMetadata; }

private:
    void OnEnable() override;
    /// Our widgets lay themselves out again after every change, so the refresh only settles the failure message: it
    /// keeps no list of the widgets below to switch off and on again for a fresh layout.
    Routine RefreshAfterActivation();

    Ref<SceneObject> _panel;
    Ref<Label> _levelLabel;
    Ref<Label> _versionLabel;
    Ref<SceneObject> _failureMessage;
    bool _isRestored = false;
    bool _restoredFromRemoteMetadata = false;
};

}  // namespace karvex::profile

#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex {
class Label;
class Widget;
}  // namespace karvex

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
    void OnCreate() override;
    void OnEnable() override;
    /// Switches the widgets below off for a frame and on again, so that they are laid out afresh, and settles the
    /// failure message meanwhile.
    Routine RefreshAfterActivation();
    void FlipChildUIs();

    /// The level and version show in this child, not in the widget's own object: the widget stays active so that its
    /// failure message, a sibling of the panel, can show while the panel is hidden.
    Ref<SceneObject> _panel;
    Ref<Label> _level;
    Ref<Label> _appVersion;
    Ref<SceneObject> _restoreProfileFailedMessage;
    bool _isRestored = false;
    bool _restoredFromRemoteMetadata = false;
    /// Every widget below it, collected at creation.
    std::vector<Ref<Widget>> _childUIs;
};

}  // namespace karvex::profile

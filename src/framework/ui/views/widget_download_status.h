#pragma once

#include <cstdint>
#include <string>

#include "framework/ui/views/component_view.h"

namespace karvex {
class Label;
class ProgressBar;
}  // namespace karvex

namespace karvex::ui {

/// What the controller of a download needs of the view that shows it.
class IBundleDownloadUtilView {
public:
    virtual ~IBundleDownloadUtilView() = default;

    /// Raised in every frame. Named for what happened, since a component's own per-frame call is already `OnUpdate`
    /// and a member of the view cannot share that name.
    virtual Signal<>& Updated() = 0;
    virtual Signal<>& OnClick() = 0;

    virtual void Activate() = 0;
    virtual void DisableView() = 0;
    virtual void ShowProgress(std::int64_t availableSize, std::int64_t totalSize) = 0;
    virtual void ShowFailed() = 0;
};

/// A bar and a percentage while content downloads, or a message when that has failed.
class WidgetDownloadStatus : public ComponentView, public IBundleDownloadUtilView {
public:
    static std::string FormatProgressText(std::int64_t availableSize, std::int64_t totalSize);

    void Describe(Fields& fields) override;

    Signal<>& Updated() override { return _updated; }
    Signal<>& OnClick() override { return _onClick; }
    void Activate() override;
    void DisableView() override { _root->SetActive(false); }
    void ShowProgress(std::int64_t availableSize, std::int64_t totalSize) override;
    void ShowFailed() override;
    void Click() { _onClick(); }

private:
    void OnUpdate() override { _updated(); }

    Ref<SceneObject> _root;
    Ref<SceneObject> _progressRoot;
    Ref<ProgressBar> _progressBar;
    Ref<Label> _progressLabel;
    Ref<SceneObject> _errorRoot;
    Ref<Label> _errorDownloadLabel;
    Signal<> _updated;
    Signal<> _onClick;
};

}  // namespace karvex::ui

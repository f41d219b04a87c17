#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/signal.h"
#include "engine/scene/scene_object.h"
#include "framework/ui/views/base_view_controller.h"

/// How controllers nest on a composed screen: a screen controller owns one controller per sub-view, presents
/// them with itself, and swaps a placeholder for a real controller once a sub-view's content arrives.
namespace karvex::ui::example {

/// What the sub-features share.
class SubFeatureService : public Tracked {
public:
    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool enabled) { _isEnabled = enabled; }

    Signal<> ThisHappened;

private:
    bool _isEnabled = true;
};

/// Brings an object out of a content bundle, later.
class IBundleDownloader {
public:
    virtual ~IBundleDownloader() = default;

    virtual void Download(const std::string& objectName, std::function<void(SceneObject&)> onLoaded) = 0;
};

/// A downloader that never completes.
class BundleDownloader : public Tracked, public IBundleDownloader {
public:
    void Download(const std::string& objectName, std::function<void(SceneObject&)> onLoaded) override;
};

/// A view that only activates and deactivates its object.
class ObjectView : public Component, public IView {
public:
    void Show() override { GetSceneObject().SetActive(true); }
    void Dismiss() override { GetSceneObject().SetActive(false); }
};

class FeatureAScreenView : public ObjectView {};
class SubFeatureAView : public ObjectView {};
class SubFeatureBView : public ObjectView {};

/// The screen controllers' base: presenting and dismissing only reach the hooks.
class ScreenViewController : public Tracked, public IViewController {
public:
    void Present() override { OnPresent(); }
    void Dismiss() override { OnDismiss(); }

protected:
    virtual void OnPresent() {}
    virtual void OnDismiss() {}
};

/// Listens to the service while its view is on the screen.
class SubFeatureAViewController : public BaseViewController<SubFeatureAView> {
public:
    SubFeatureAViewController(const Ref<SubFeatureAView>& view, const Ref<SubFeatureService>& service);

    /// How often the service's event reached this controller.
    int HappenedCount() const { return _happenedCount; }

protected:
    void OnPresent() override;
    void OnDismiss() override;

private:
    void OnThisHappened() { ++_happenedCount; }

    Ref<SubFeatureService> _service;
    int _happenedCount = 0;
};

/// The screen of feature A, with sub-view A always there and sub-view B arriving from a bundle.
class FeatureAScreenViewController : public ScreenViewController {
public:
    static constexpr const char* SubFeatureBObject = "subFeatureB";

    FeatureAScreenViewController(const Ref<FeatureAScreenView>& view, const Ref<SubFeatureService>& service,
                                 const Ref<IBundleDownloader>& bundleDownloader);

    SubFeatureAViewController& SubFeatureA() { return *_subFeatureA; }
    IViewController& SubFeatureB() { return *_subFeatureB; }

protected:
    void OnPresent() override;
    void OnDismiss() override;

private:
    void OnSubFeatureBLoaded(SceneObject& loaded);

    Ref<FeatureAScreenView> _view;
    Ref<SubFeatureService> _service;
    Ref<IBundleDownloader> _bundleDownloader;
    std::unique_ptr<SubFeatureAViewController> _subFeatureA;
    std::unique_ptr<IViewController> _subFeatureB;
};

}  // namespace karvex::ui::example

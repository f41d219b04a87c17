/*
 * Drives view controllers against fakes that record what reaches them, and a small scene holding a
 * screen with one sub-view inside it. The fixture builds that scene switched off; each test then
 * makes a controller, presents or dismisses it, and reads the active flags, the service's
 * subscriber count and the recorded requests. The downloader keeps the callback it was given, so a
 * test decides when content arrives: before a dismissal, or after the controller has been
 * destroyed.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui/views/example/feature_a.h"
#include "support/engine/engine_test.h"

namespace karvex::ui::example {

namespace {

/// Hands out the requested objects when the test says so.
class HeldDownloader : public Tracked, public IBundleDownloader {
public:
    void Download(const std::string& objectName, std::function<void(SceneObject&)> onLoaded) override {
        // Each name is kept, but only the latest callback: a second request replaces the first
        // one's.
        requested.push_back(objectName);
        _onLoaded = std::move(onLoaded);
    }
    // Needs an earlier Download, since calling an empty std::function throws. The callback is not
    // cleared, so it can be run more than once.
    void Complete(SceneObject& loaded) { _onLoaded(loaded); }

    std::vector<std::string> requested;

private:
    std::function<void(SceneObject&)> _onLoaded;
};

/// Counts what its controller asks of it.
class CountingView : public Component, public IView {
public:
    void Show() override { ++shown; }
    void Dismiss() override { ++dismissed; }

    int shown = 0;
    int dismissed = 0;
};

KARVEX_COMPONENT(CountingView);

/// Counts its own hooks.
class CountingController : public DefaultViewController {
public:
    using DefaultViewController::DefaultViewController;

    int presented = 0;
    int dismissed = 0;

protected:
    void OnPresent() override { ++presented; }
    void OnDismiss() override { ++dismissed; }
};

class MiniFrameworkExample : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        screen = &SceneObject::Create("FeatureA");
        screen->AddComponent<FeatureAScreenView>();
        subA = &SceneObject::Create("SubFeatureA", screen->GetTransform());
        subA->AddComponent<SubFeatureAView>();
        // Both start switched off, so an active object later on can only be the work of a
        // controller.
        screen->SetActive(false);
        subA->SetActive(false);
    }

    SceneObject* screen = nullptr;
    SceneObject* subA = nullptr;
    SubFeatureService service;
    HeldDownloader downloader;
};

// A second presentation is ignored, while every dismissal reaches the view and the hook, presented or not.
TEST_F(MiniFrameworkExample, AControllerPresentsItsViewOnceAndDismissesItEveryTime) {
    auto& view = SceneObject::Create("View").AddComponent<CountingView>();
    CountingController controller{Ref<IView>(&view)};
    controller.Dismiss();
    EXPECT_EQ(std::pair(view.dismissed, controller.dismissed), std::pair(1, 1));
    controller.Present();
    controller.Present();
    EXPECT_EQ(std::pair(view.shown, controller.presented), std::pair(1, 1));
    controller.Dismiss();
    controller.Dismiss();
    // One dismissal before the first presentation and two after it make 3.
    EXPECT_EQ(std::pair(view.dismissed, controller.dismissed), std::pair(3, 3));
    // A dismissal ends the presented state, so this presentation counts again and brings both
    // totals to 2.
    controller.Present();
    EXPECT_EQ(std::pair(view.shown, controller.presented), std::pair(2, 2));
    EXPECT_THROW(CountingController{Ref<IView>()}, ArgumentError);
}

TEST_F(MiniFrameworkExample, ScreenPresentsItsSubViewsAndTakesThemOffAgain) {
    // Both passes share the screen, the service and the downloader, so the second one also relies
    // on the first having cleaned up after itself. While the service is disabled, sub-view A stays
    // hidden and nothing subscribes.
    for (const bool enabled : {true, false}) {
        service.SetEnabled(enabled);
        FeatureAScreenViewController controller(screen->GetComponent<FeatureAScreenView>(), &service, &downloader);
        controller.Present();
        EXPECT_TRUE(screen->ActiveSelf());
        EXPECT_EQ(subA->ActiveSelf(), enabled);
        EXPECT_EQ(service.ThisHappened.SubscriberCount(), enabled ? 1U : 0U);
        service.ThisHappened();
        EXPECT_EQ(controller.SubFeatureA().HappenedCount(), enabled ? 1 : 0);

        // Sub-view B has not arrived: its placeholder's dismissal does nothing.
        controller.Dismiss();
        EXPECT_FALSE(screen->ActiveSelf());
        EXPECT_FALSE(subA->ActiveSelf());
        EXPECT_FALSE(service.ThisHappened.HasSubscribers());
        // Raised once more after the dismissal: the count must stay at its earlier value, 1 or 0,
        // because the controller no longer listens.
        service.ThisHappened();
        EXPECT_EQ(controller.SubFeatureA().HappenedCount(), enabled ? 1 : 0);
    }
    // Sub-view B is asked for once by each controller, whether the service is enabled or not.
    EXPECT_EQ(downloader.requested, (std::vector<std::string>{"subFeatureB", "subFeatureB"}));
}

TEST_F(MiniFrameworkExample, ArrivingSubViewReplacesThePlaceholderAndIsPresented) {
    FeatureAScreenViewController controller(screen->GetComponent<FeatureAScreenView>(), &service, &downloader);
    controller.Present();
    auto& loaded = SceneObject::Create("subFeatureB");
    auto& subB = SceneObject::Create("View", loaded.GetTransform());
    subB.AddComponent<SubFeatureBView>();
    // The view sits on an inactive child of the loaded object, so the controller has to search
    // below the root and among inactive objects.
    subB.SetActive(false);
    // The controller is already presented, so the arriving view has to be shown at once, with no
    // second Present.
    downloader.Complete(loaded);
    EXPECT_TRUE(subB.ActiveSelf());
    controller.Dismiss();
    EXPECT_FALSE(subB.ActiveSelf());
}

TEST_F(MiniFrameworkExample, LateOrEmptyContentIsIgnored) {
    auto& empty = SceneObject::Create("subFeatureB");
    {
        FeatureAScreenViewController controller(screen->GetComponent<FeatureAScreenView>(), &service, &downloader);
        controller.Present();
        downloader.Complete(empty);  // no sub-view B on it
        controller.Dismiss();
        EXPECT_FALSE(screen->ActiveSelf());
        // Leaves the controller presented when the scope ends; its destruction does not dismiss
        // the screen, which is why the last check finds it active.
        controller.Present();
    }
    // The downloader still holds the callback of a destroyed controller, and running it must have
    // no effect.
    downloader.Complete(empty);  // the controller is gone
    EXPECT_TRUE(screen->ActiveSelf());
}

TEST_F(MiniFrameworkExample, ShippedDownloaderNeverCompletesAndAMissingViewIsRefused) {
    BundleDownloader never;
    FeatureAScreenViewController controller(screen->GetComponent<FeatureAScreenView>(), &service, &never);
    controller.Present();
    EXPECT_TRUE(screen->ActiveSelf());
    EXPECT_NO_THROW(controller.Dismiss());
    EXPECT_THROW(FeatureAScreenViewController(nullptr, &service, &never), ArgumentError);
    // The Step lets the destruction take effect before the next controller looks for its sub-view.
    // The screen's own view is still there, so the refusal comes from the missing sub-view.
    Destroy(*subA->GetComponent<SubFeatureAView>());
    Step();
    EXPECT_THROW(FeatureAScreenViewController(screen->GetComponent<FeatureAScreenView>(), &service, &never),
                 ArgumentError);
}

}  // namespace

}  // namespace karvex::ui::example

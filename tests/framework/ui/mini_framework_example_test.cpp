#include <functional>
#include <string>
#include <vector>

#include "framework/ui/views/example/feature_a.h"
#include "support/engine/engine_test.h"

namespace karvex::ui::example {

namespace {

/// Hands out the requested objects when the test says so.
class HeldDownloader : public Tracked, public IBundleDownloader {
public:
    void Download(const std::string& objectName, std::function<void(SceneObject&)> onLoaded) override {
        requested.push_back(objectName);
        _onLoaded = std::move(onLoaded);
    }
    void Complete(SceneObject& loaded) { _onLoaded(loaded); }

    std::vector<std::string> requested;

private:
    std::function<void(SceneObject&)> _onLoaded;
};

class MiniFrameworkExample : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        screen = &SceneObject::Create("FeatureA");
        screen->AddComponent<FeatureAScreenView>();
        subA = &SceneObject::Create("SubFeatureA", screen->GetTransform());
        subA->AddComponent<SubFeatureAView>();
        screen->SetActive(false);
        subA->SetActive(false);
    }

    SceneObject* screen = nullptr;
    SceneObject* subA = nullptr;
    SubFeatureService service;
    HeldDownloader downloader;
};

TEST_F(MiniFrameworkExample, ScreenPresentsItsSubViewsAndTakesThemOffAgain) {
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
        service.ThisHappened();
        EXPECT_EQ(controller.SubFeatureA().HappenedCount(), enabled ? 1 : 0);
    }
    EXPECT_EQ(downloader.requested, (std::vector<std::string>{"subFeatureB", "subFeatureB"}));
}

TEST_F(MiniFrameworkExample, ArrivingSubViewReplacesThePlaceholderAndIsPresented) {
    FeatureAScreenViewController controller(screen->GetComponent<FeatureAScreenView>(), &service, &downloader);
    controller.Present();
    auto& loaded = SceneObject::Create("subFeatureB");
    auto& subB = SceneObject::Create("View", loaded.GetTransform());
    subB.AddComponent<SubFeatureBView>();
    subB.SetActive(false);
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
        controller.Present();
    }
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
    Destroy(*subA->GetComponent<SubFeatureAView>());
    Step();
    EXPECT_THROW(FeatureAScreenViewController(screen->GetComponent<FeatureAScreenView>(), &service, &never),
                 ArgumentError);
}

}  // namespace

}  // namespace karvex::ui::example

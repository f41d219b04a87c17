/*
 * Drives DeziveModelPresenter against two recording fakes, one in place of the picture and one in
 * place of the model provider. The picture's aspect ratio goes from the view through the presenter
 * to the provider, and the crop in the returned handler comes back to the view as its setup. Both
 * tests call Present once and then read what the fakes have recorded.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/tracked.h"
#include "game/home/booth/dezive_model.h"
#include "game/pvp/hub/booth/dezive_model_presenter.h"

namespace karvex::pvp {
namespace {

/// Records what the presenter asks of the picture.
struct RecordedView : Tracked, home::IDeziveModelView {
    float ratio = 1.5F;
    std::vector<std::string> calls;
    std::optional<ViewInfo> setup;

    float ViewAspectRatio() const override { return ratio; }
    void Setup(const ViewInfo& info) override {
        // One list holds the names in call order, so comparing it whole also catches an extra or a
        // swapped call.
        calls.push_back("Setup");
        setup = info;
    }
    void Show() override { calls.push_back("Show"); }
    void Dismiss() override { calls.push_back("Dismiss"); }
};

/// Answers a show with a known crop, or fails as a table without the pose's row does.
struct RecordedProvider : home::IDeziveModelProvider {
    bool missing = false;
    std::vector<home::BoothSetupType> poses;
    std::vector<float> ratios;

    ModelHandler ShowDeziveModel(home::BoothSetupType pose, float textureViewRatio, bool isTransparentBackground,
                                 LayerMask) override {
        poses.push_back(pose);
        ratios.push_back(textureViewRatio);
        EXPECT_FALSE(isTransparentBackground);
        // Thrown only after the pose and the ratio are recorded, so the case without a booth can
        // still check what was asked for.
        if (missing) throw InvalidOperationError("Booth Setup PvpRevampGearWindow is missing from the table");
        return {nullptr, Rect{0.1F, 0, 0.8F, 1}, nullptr};
    }
};

TEST(CharacterBoothPresenter, ShowsTheBoothCroppedToThePicturesShapeAndHidesThePictureWhenThePoseHasNoBooth) {
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "no booth for the pose" : "a booth for the pose");
        RecordedView view;
        RecordedProvider provider;
        provider.missing = missing;
        // Without a download to wait for, the model shows at once.
        DeziveModelPresenter presenter(home::BoothSetupType::PvpRevampGearWindow, view, nullptr, provider, nullptr);
        presenter.Present();
        ASSERT_EQ(provider.poses.size(), 1u);
        EXPECT_EQ(provider.poses[0], home::BoothSetupType::PvpRevampGearWindow);
        EXPECT_FLOAT_EQ(provider.ratios[0], 1.5F);
        if (missing) {
            EXPECT_EQ(view.calls, (std::vector<std::string>{"Show", "Dismiss"}));
            EXPECT_FALSE(view.setup);
        } else {
            EXPECT_EQ(view.calls, (std::vector<std::string>{"Show", "Setup"}));
            // Stops the test here when no setup came, since the next lines read through the
            // optional.
            ASSERT_TRUE(view.setup);
            EXPECT_FLOAT_EQ(view.setup->RawImageUvRect.x, 0.1F);
            EXPECT_FLOAT_EQ(view.setup->RawImageUvRect.width, 0.8F);
        }
    }
}

TEST(CharacterBoothPresenter, APictureThatIsGoneIsLeftAlone) {
    RecordedProvider provider;
    // Held by pointer so that the view can be destroyed while the presenter built on it lives on.
    // Present then has to notice this before it asks the provider for a model.
    auto view = std::make_unique<RecordedView>();
    DeziveModelPresenter presenter(home::BoothSetupType::PvpRevampGearWindow, *view, nullptr, provider, nullptr);
    view.reset();
    presenter.Present();
    EXPECT_TRUE(provider.poses.empty());
}

}  // namespace
}  // namespace karvex::pvp

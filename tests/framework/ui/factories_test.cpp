#include "base/errors.h"
#include "engine/content/resources.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "support/framework/ui_fixture.h"

namespace karvex::ui {

namespace {

class Factories : public UiTest {
protected:
    Factories() {
        AddResource("Note", R"({ "base": "ui/PopupFrame", "PopupView": {} })");
        AddResource("Page", R"({ "base": "ui/ScreenFrame", "WindowView": {} })");
        Popups().PopupCreated.Subscribe([this](PopupView&) { ++_announced; });
    }

    int _announced = 0;
};

TEST_F(Factories, PopupsAreReusedOnlyWhileFreeAndAnnouncedOnceEach) {
    const auto first = Popups().Get<PopupView>("Note");
    EXPECT_EQ(Popups().Get<PopupView>("Note"), first);
    EXPECT_EQ(_announced, 1);

    first->Show();
    Settle();
    const auto second = Popups().Get<PopupView>("Note");
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetTransform().Parent(), first->GetTransform().Parent());
    EXPECT_EQ(_announced, 2);
    second->Show();
    Settle();
    first->Dismiss();
    second->Dismiss();
    Settle();
    EXPECT_EQ(Popups().Get<PopupView>("Note"), first);

    // Views and spawned templates stay out of the stack's reuse, and a template is spawned once.
    const auto view = Popups().GetOrCreateView<PopupView>("Note");
    EXPECT_EQ(Popups().GetOrCreateView<PopupView>("Note"), view);
    EXPECT_EQ(_announced, 2);
    const Ref<SceneObject> noteTemplate = Resources::Load<SceneObject>("Note");
    const Ref<SceneObject> spawned = Popups().GetViewSpawner().InstantiateView(noteTemplate);
    EXPECT_EQ(Popups().GetViewSpawner().InstantiateView(noteTemplate), spawned);
    EXPECT_EQ(_announced, 3);
    EXPECT_FALSE(spawned->ActiveSelf());
}

TEST_F(Factories, LazyViewsAreMadeOnFirstReadAndDismissingMakesNone) {
    int made = 0;
    Ref<PopupView> given;
    const auto make = [&] {
        ++made;
        return given;
    };
    LazyViewReference<PopupView> reference(make);
    LazyView<PopupView> view(make);
    EXPECT_FALSE(reference.Initialized());
    // Nothing given is not kept: the next read asks again.
    EXPECT_FALSE(reference.Value());
    view.Dismiss();
    EXPECT_EQ(made, 1);
    given = Popups().Get<PopupView>("Note");
    EXPECT_EQ(reference.Value(), given);
    EXPECT_EQ(reference.Value(), given);
    EXPECT_TRUE(reference.Initialized());
    EXPECT_EQ(made, 2);
    view.Show();
    view.Show();
    Settle();
    EXPECT_EQ(made, 3);
    EXPECT_TRUE(given->IsShowing());
    view.Dismiss();
    Settle();
    EXPECT_FALSE(given->IsShowing());
}

TEST_F(Factories, WindowsHaveOneInstanceAndTheToastRootComesBackWhenDestroyed) {
    const auto page = Windows().Get<WindowView>("Page");
    page->Show();
    Settle();
    EXPECT_EQ(Windows().Get<WindowView>("Page"), page);

    const Ref<SceneObject> pageTemplate = Resources::Load<SceneObject>("Page");
    EXPECT_NE(Windows().GetRootViewSpawner().InstantiateView(pageTemplate),
              Windows().GetRootViewSpawner().InstantiateView(pageTemplate));

    // The first caller decides where a cached view lives.
    const auto view = Windows().GetOrCreateView<RectTransform>("Note", &page->GetTransform());
    EXPECT_EQ(Windows().GetOrCreateView<RectTransform>("Note", &Windows().GetTransform()), view);
    EXPECT_EQ(view->GetTransform().Parent(), &page->GetTransform());
    EXPECT_NE(Windows().GetOrCreateView<RectTransform>("Note", {}, false), view);

    Transform& toasts = Windows().GetOrCreateToastsRoot();
    EXPECT_EQ(&Windows().GetOrCreateToastRoot(), &toasts) << "the two names are one operation";
    DestroyImmediate(toasts.GetSceneObject());
    EXPECT_TRUE(Windows().GetOrCreateToastsRoot().GetSceneObject().ActiveSelf());
}

TEST_F(Factories, PreloadedWindowsAreOnlyThoseTheSceneListsAndNoneIsMade) {
    SceneObject& root = Spawn(R"({ "Rect": {}, "children": { "Windows": { "Rect": {},
        "WindowFactory": { "windowTemplates": "ui/ViewTemplates", "preloadedWindows": { "windows": ["Sheet", "Status"] } },
        "children": {
          "Sheet": { "base": "ui/ScreenFrame", "active": false, "WindowView": {} },
          "Status": { "Rect": {}, "active": false, "Image": {}, "WindowView": {} },
          "Page": { "base": "ui/ScreenFrame", "active": false, "WindowView": {} } } } } })");
    WindowFactory& windows = *root.GetTransform().Find("Windows")->GetComponent<WindowFactory>();
    const auto placed = [&](const std::string& name) {
        return root.GetTransform().Find("Windows/" + name)->GetSceneObject().GetComponent<WindowView>();
    };
    const int children = windows.GetTransform().ChildCount();

    // By the name of its object, or by the one listed window whose own class it is.
    EXPECT_EQ(windows.GetPreloaded<WindowView>("Sheet"), placed("Sheet"));
    EXPECT_EQ(windows.GetPreloaded<Image>(), root.GetTransform().Find("Windows/Status")->GetComponent<Image>());
    // The window on the object of a listed part that is no window itself.
    EXPECT_EQ(windows.GetPreloaded<WindowView>("Status"), placed("Status"));
    // A window placed but not listed, a class that no listed window has, and a template that no scene placed all
    // answer nothing, and nothing is made for them.
    EXPECT_FALSE(windows.GetPreloaded<WindowView>("Page"));
    EXPECT_FALSE(windows.GetPreloaded<PopupView>());
    EXPECT_FALSE(windows.GetPreloaded<WindowView>("ui/ScreenBackgroundView"));
    EXPECT_EQ(windows.GetTransform().ChildCount(), children);
    // The cached windows still take what the scene placed under the factory first, and else make one.
    EXPECT_EQ(windows.Get<WindowView>("Page"), placed("Page"));
    EXPECT_TRUE(windows.Get<WindowView>("ui/ScreenBackgroundView"));
    EXPECT_EQ(windows.GetTransform().ChildCount(), children + 1);
}

TEST_F(Factories, TemplatesComeFromTheLocalBundleSetOnEachFactory) {
    AddResource("views/Sheet", R"({ "base": "ui/ScreenFrame", "WindowView": {} })");
    AddResource("views/Card", R"({ "base": "ui/PopupFrame", "PopupView": {} })");
    // A data asset of the same bare name does not stand in for the template.
    AddResource("data/Card", R"({ "type": "LocalAssetBundle" })");
    AddResource("local/Views", R"({ "type": "LocalAssetBundle", "assetBasePath": "views" })");
    SceneObject& root = Spawn(R"({ "Rect": {}, "children": {
        "Windows": { "Rect": {}, "WindowFactory": { "windowTemplates": "local/Views" } },
        "Popups": { "Rect": {}, "PopupFactory": { "popupTemplates": "local/Views" } },
        "Bare": { "Rect": {}, "PopupFactory": {} } } })");
    const Ref<WindowFactory> windows = root.GetTransform().Find("Windows")->GetComponent<WindowFactory>();
    const Ref<PopupFactory> popups = root.GetTransform().Find("Popups")->GetComponent<PopupFactory>();
    const Ref<PopupFactory> bare = root.GetTransform().Find("Bare")->GetComponent<PopupFactory>();
    ASSERT_TRUE(windows && popups && bare);

    EXPECT_TRUE(windows->Get<WindowView>("Sheet"));
    EXPECT_TRUE(popups->Get<PopupView>("Card"));
    // Only what lies below the bundle's folder is found through it.
    EXPECT_THROW(windows->Get<WindowView>("Page"), MissingReferenceError);
    // A factory that the scene gave no bundle knows no template at all.
    EXPECT_THROW(bare->Get<PopupView>("Note"), MissingReferenceError);
    // The interface's own factories find templates all over the shipped resources, by bare name or by path.
    EXPECT_TRUE(Windows().Get<WindowView>("Page"));
    EXPECT_TRUE(Popups().Get<PopupView>("views/Card"));
}

}  // namespace

}  // namespace karvex::ui

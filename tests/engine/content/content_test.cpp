/*
 * Loads small JSON resources written in the tests and checks the scene objects and assets built
 * from them, then checks what is logged or reported when the content is wrong. The component and
 * asset types declared first give that content fields, references and handlers to fill. Most tests
 * spawn or load by name and follow the references from there. Errors expected in the log are taken
 * out with TakeLogged, so that an empty LoggedErrors afterwards proves there were no others.
 */
#include <gmock/gmock.h>

#include "engine/content/content_check.h"
#include "engine/content/content_source.h"
#include "engine/content/loader.h"
#include "engine/scene/layers.h"
#include "engine/scene/scenes.h"
#include "engine/widgets/handlers.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Refers to its own type through next and to a scene object through product, which lets the tests
// build chains and circles of files.
struct Recipe : Asset {
    void Describe(Fields& fields) override {
        fields("cost", cost);
        fields("time", time);
        fields("next", next);
        fields("product", product);
    }

    int cost = 0;
    int time = 0;
    Ref<Recipe> next;
    Ref<SceneObject> product;
};
KARVEX_ASSET(Recipe);

struct Sign : Component {
    void Describe(Fields& fields) override {
        fields("text", text);
        fields("size", size);
        fields("recipe", recipe);
        fields("target", target);
    }
    // Runs for the content check, not on loading. An empty text passes, as the sound files of the
    // last test show; a key without an English text is reported.
    void CheckContent(ContentReport& report) override { report.RequireText(text); }

    std::string text;
    int size = 0;
    Ref<Recipe> recipe;
    Ref<SceneObject> target;
};
KARVEX_COMPONENT(Sign);

struct Post : Component {
    // The check reports a Post whose sign is left out, unless a Sign sits on the same object,
    // which then fills the reference.
    void Describe(Fields& fields) override { fields.Required("sign", sign); }

    Ref<Sign> sign;
};
KARVEX_COMPONENT(Post);

struct Bell : Component {
    void Describe(Fields& fields) override {
        fields("onRing", onRing);
        // Describing the method under a name is what lets content list "Ring" as a handler.
        fields.Method("Ring", &Bell::Ring);
    }
    void CheckContent(ContentReport& report) override { onRing.Check(*this, report); }
    void Ring() {}

    Handlers onRing;
};
KARVEX_COMPONENT(Bell);

// The whole content of a .stick file becomes the name of one child of the template. The recipe is
// a second asset of the same file, reached as "Cane#Carving" when the file is Cane.stick.
void LoadStick(LoadContext& context) {
    SceneObject::Create(context.Bytes(), context.CreateTemplate().GetTransform());
    context.Create<Recipe>("Carving").cost = 3;
}
KARVEX_LOADER(".stick", LoadStick);

// Gives the direct children only, in their order, so that a test can check positions as well as
// names.
std::vector<std::string> ChildNames(const SceneElement& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent.GetTransform().Children()) names.push_back(child->Name());
    return names;
}

class Content : public EngineTest {
protected:
    Content() {
        // The sign is given by the bare name "Board", although that node lies a level down, under
        // Pole. Tests leave out the "Test/" folder when they name this resource.
        AddResource("Test/Signpost", R"({"Post": {"sign": "Board"}, "children": {
            "Pole": {"children": {"Board": {"Sign": {"size": 5}}, "Nest": {}}}, "Foot": {}}})");
    }
};

TEST_F(Content, AnHeirOverridesAppendsAndRemovesWithoutTouchingItsBase) {
    // An override finds its node by name at any depth or by path, and null removes the node. Index
    // 0 puts Lamp before the inherited children, while Foot, which the base already has, is
    // changed in place and not added again.
    const Post& post = Spawn<Post>(R"({"base": "Signpost", "layer": "UI",
        "override": {"Board": {"Sign": {"text": "north"}}, "Pole/Nest": null},
        "children": {"Lamp": {"index": 0}, "Foot": {"active": false}}})");
    EXPECT_EQ(post.sign->text, "north");
    EXPECT_EQ(post.sign->size, 5);
    EXPECT_EQ(post.sign->GetSceneObject().Layer(), Layers::Ui);
    EXPECT_THAT(ChildNames(post), ElementsAre("Lamp", "Pole", "Foot"));
    EXPECT_THAT(ChildNames(*post.GetTransform().Find("Pole")), ElementsAre("Board"));
    // The override must change the heir's copy alone: the template loaded from the base still has
    // no text.
    EXPECT_EQ(Resources::Load<Post>("Signpost")->sign->text, "");
    EXPECT_THAT(LoggedErrors(), IsEmpty());
}

TEST_F(Content, ReferencesFindTheNearestNodeThenAResource) {
    // The references start from Left. Both Left and Right hold a Board, and the one under Left
    // wins as the nearest; "Right/Foot" is found from further up. "Signpost" matches no node and
    // so falls through to the resource, while "@" with "#" names a node inside a resource.
    const std::pair<std::string, std::string> cases[] = {{"Board", "Root/Left/Pole/Board"},
                                                         {"Right/Foot", "Root/Right/Foot"},
                                                         {".", "Root/Left"},
                                                         {"/", "Root"},
                                                         {"../Right", "Root/Right"},
                                                         {"Signpost", "Signpost"},
                                                         {"@Signpost#Nest", "Signpost/Pole/Nest"}};
    for (const auto& [reference, path] : cases) {
        const Sign& sign = Spawn<Sign>(R"({"children": {"Left": {"base": "Signpost", "Sign": {"target": ")" +
                                       reference + R"("}}, "Right": {"base": "Signpost"}}})");
        // The paths compared below begin with the root's name, so it gets a known one.
        sign.GetTransform().Root().SetName("Root");
        EXPECT_EQ(sign.target->GetTransform().Path(), path);
    }
}

TEST_F(Content, FilesMayReferToOneAnotherInACircle) {
    // Two circles: Hen leads to Egg, Egg to Chick, and Chick is built on Hen; Egg also leads to
    // BigEgg, which is built on Egg. BigEgg gives its own cost of 4 and takes the time of 9 from
    // Egg.
    AddResource("Test/Hen", R"({"Sign": {"size": 2, "recipe": "Egg"}})");
    AddResource("Test/Egg", R"({"type": "Recipe", "cost": 1, "time": 9, "product": "Chick", "next": "BigEgg"})");
    AddResource("Test/BigEgg", R"({"base": "Egg", "cost": 4})");
    AddResource("Test/Chick", R"({"base": "Hen", "Sign": {"text": "peep"}})");

    // "hen" finds Test/Hen whatever the case, and the full path with its extension must give the
    // very same Egg, not a second copy.
    const Ref<Recipe> egg = Resources::Load<Sign>("hen")->recipe;
    EXPECT_EQ(egg, Resources::Load<Recipe>("Test/Egg.json"));
    EXPECT_EQ(egg->product->GetComponent<Sign>()->size, 2);
    EXPECT_EQ(egg->next->cost, 4);
    EXPECT_EQ(egg->next->time, 9);
    EXPECT_THAT(LoggedErrors(), IsEmpty());
}

TEST_F(Content, LoadsInlineAssetsForeignFormatsVariantsAndTexts) {
    AddResource("Test/Cane.stick", "Knob");
    // A file may have the name of its own base: "Cane" here means the .stick file, not this one.
    // The inline recipe takes its cost of 3 from Carving and sets only the time.
    AddResource("Test/Cane",
                R"({"base": "Cane", "override": {"Knob": {"Sign": {"recipe": {"base": "Cane#Carving", "time": 2}}}}})");
    const Ref<Recipe> recipe = Resources::Load<SceneObject>("Cane")->GetComponentInChildren<Sign>()->recipe;
    EXPECT_EQ(recipe->cost, 3);
    EXPECT_EQ(recipe->time, 2);

    AddResource("Test/Note.txt", "any");
    AddResource("Test/Note_android.txt", "phone");
    // The plain name gives the _android variant here, in preference to the file without a suffix.
    EXPECT_EQ(Resources::Load<TextAsset>("Note")->Text(), "phone");
    // An existing resource of another type gives an empty reference, as does a name that climbs
    // out with "..".
    EXPECT_FALSE(Resources::Load<Recipe>("Signpost"));
    EXPECT_FALSE(Resources::Load<TextAsset>("../layers"));
}

TEST_F(Content, AMountedBundleGivesScenesAndUnmountsWithOrWithoutItsAssets) {
    const std::map<std::string, std::string> files{
        {"Stew.json", R"({"type": "Recipe", "product": "Signpost"})"},
        {"scenes/Field.json", R"({"children": {"Gate": {"Sign": {"recipe": "Stew"}}}})"},
        {"scenes/Fair.json", R"({"base": "Field", "children": {"Stall": {"Post": {"sign": "Gate"}}}})"}};
    // The map is copied into each source, so the second round mounts the same files again under
    // the same name.
    for (const bool destroyLoaded : {false, true}) {
        ContentLibrary& bundle = ContentLibrary::Mount("fair", std::make_unique<MemorySource>(files));
        Scenes::Load("Fair");
        const Ref<Recipe> stew = FindObjectOfType<Post>()->sign->recipe;
        // Content of the bundle can refer to the game's own resources, but its assets are not
        // found through Resources.
        EXPECT_EQ(stew->product, Resources::Load<SceneObject>("Signpost"));
        EXPECT_FALSE(Resources::Exists("Stew"));
        bundle.Unmount(destroyLoaded);
        // The reference turns empty when its asset is destroyed; otherwise the asset outlives the
        // bundle it came from.
        EXPECT_EQ(!stew, destroyLoaded);
        EXPECT_FALSE(Scenes::CanLoad("Fair"));
    }
}

TEST_F(Content, LoadingMalformedContentLogsItsFileAndPlace) {
    AddResource("Test/Torn", "{\n\"Sign\": {\"size\": }}");
    EXPECT_FALSE(Resources::Load<Sign>("Torn"));
    EXPECT_EQ(TakeLogged("resources/Test/Torn.json: parse error at line 2"), 1);

    // A field of the wrong type is logged and keeps its default, and the fields after it are still
    // read.
    AddResource("Test/Mistyped", R"({"Sign": {"size": "big", "text": "kept"}})");
    const Ref<Sign> sign = Resources::Load<Sign>("Mistyped");
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->size, 0);
    EXPECT_EQ(sign->text, "kept");
    EXPECT_EQ(TakeLogged("resources/Test/Mistyped.json: Mistyped:Sign.size"), 1);
    EXPECT_THAT(LoggedErrors(), IsEmpty());
}

TEST_F(Content, TheCheckNamesEachFaultWithItsFileAndPlace) {
    // Each pair is a faulty file and a part of the message it must cause. The place in the list
    // gives the file its number: the entry based on "Fault8" must stay at index 8 to be built on
    // itself.
    const std::pair<std::string, std::string> faults[] = {
        {R"({"Sing": {}})", "there is no component Sing"},
        {R"({"Sign": {"sise": 1}})", ":Sign.sise: is not a known field"},
        {R"({"Sign": {"size": "big"}})", ":Sign.size"},
        {R"({"children": {"Inner": {"Post": {}}}})", "/Inner:Post.sign: is required"},
        {R"({"Post": {"sign": "Nothing"}})", "\"Nothing\" names no Sign"},
        {R"({"Post": {"sign": "Board"}, "children": {"A": {"base": "Signpost"}, "B": {"base": "Signpost"}}})",
         "several nodes"},
        {R"({"Sign": {"text": "no.such.text"}})", "no English text"},
        {R"({"base": "Signpost", "override": {"Roof": {}}})", "no such node"},
        {R"({"base": "Fault8"})", "built on this file"},
        {"{\n\"Sign\": }", "line 2"},
        {R"({"type": "Receipt"})", "no asset class"},
        {R"({"children": {"Tower": {"Bell": {"onRing": ["Ring", "Toll"]}}}})",
         "/Tower:Bell: no component around it describes \"Toll\""},
        {R"({"Sign": {"size": 1, "text": "", "size": 2}})", "\"size\" is given twice in one object"},
        {R"({"children": {"A": {}, "B": {"Sign": {}}, "A": {}}})", "\"A\" is given twice in one object"}};
    for (std::size_t index = 0; index < std::size(faults); ++index) {
        AddResource("Test/Fault" + std::to_string(index), faults[index].first);
    }
    // Abstract content may leave a required field open, since an heir can still fill it.
    AddResource("Test/SoundAbstract", R"({"abstract": true, "Post": {}})");
    // A key may come again in another object.
    AddResource("Test/SoundSiblings", R"({"children": {"A": {"Sign": {"size": 1}}, "B": {"Sign": {"size": 1}}}})");
    AddResource("Test/SoundSelfBound", R"({"Post": {}, "Sign": {}})");
    // The text holds )" after SetActive(false, which would end a plain raw string, hence the json
    // delimiter.
    AddResource("Test/SoundBell",
                R"json({"Bell": {}, "children": {"Rope": {"Bell": {"onRing": ["Ring", "SetActive(false)"]}}}})json");

    const std::vector<std::string> problems = CheckAllContent().Problems();
    for (std::size_t index = 0; index < std::size(faults); ++index) {
        // The file name and the message must stand in the same problem. Ending the name with
        // ".json" keeps Fault1 from matching Fault10.
        const std::string file = "resources/Test/Fault" + std::to_string(index) + ".json";
        EXPECT_THAT(problems, Contains(AllOf(HasSubstr(file), HasSubstr(faults[index].second))));
    }
    EXPECT_THAT(problems, Not(Contains(HasSubstr("Test/Sound"))));
}

}  // namespace
}  // namespace karvex

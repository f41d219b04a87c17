/*
 * Drives the core scene helpers against a test engine: singletons, object pools, bundle-backed
 * references, music, the screen overlay, and utilities for transforms, colliders and cameras. The
 * suite names are aliases of one fixture, EngineTest, apart from the plain TEST cases, which need
 * no scene. A typical case registers a JSON template or spawns a scene from JSON, moves time on
 * with Step, StepFrames or StepSeconds, and reads the objects back. A SceneObjectPool is advanced
 * by explicit calls to Process besides the frames. A Ref turns false once its object is destroyed,
 * and that is how the cases observe destruction.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "base/fields.h"
#include "base/json.h"
#include "engine/audio/audio_source.h"
#include "engine/math/gradient.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/core/audio/audio_clip_info.h"
#include "framework/core/audio/music.h"
#include "framework/core/components/followers.h"
#include "framework/core/pools/object_pool.h"
#include "framework/core/pools/scene_object_pool.h"
#include "framework/core/scene/extension_methods.h"
#include "framework/core/scene/render_extensions.h"
#include "framework/core/scene/scene_extensions.h"
#include "framework/core/scene/screen_overlay.h"
#include "framework/core/utils/collection_utils.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/core/utils/scene_utils.h"
#include "framework/remoteconfig/remote_config.h"
#include "support/engine/engine_test.h"

namespace karvex::core {
namespace {

using ::testing::ElementsAre;

// One bare class for each way of providing an instance, so the cases see the behaviour of the base
// alone. Harbour has to be registered as a component because its template names it in JSON.
class Lighthouse : public AutoCreateManager<Lighthouse> {};
class Harbour : public AppSingleton<Harbour> {};
KARVEX_COMPONENT(Harbour);
class Beacon : public Singleton<Beacon> {};
KARVEX_COMPONENT(Beacon);
class Buoy : public AutoLoadSingleton<Buoy> {};
KARVEX_COMPONENT(Buoy);

using Singletons = EngineTest;

TEST_F(Singletons, AManagerSurvivesLoadsRefusesDuplicatesAndIsNotMadeAfterQuitting) {
    // IsValid has to be asked before Instance, because it only reports, while Instance creates the
    // manager when there is none.
    EXPECT_FALSE(Lighthouse::IsValid());
    const Ref<Lighthouse> first = Lighthouse::Instance();
    // Adding one by hand makes the duplicate. It is refused with a single log entry, and after the
    // scene load below the first is still the instance while this Ref has gone false.
    const Ref<Lighthouse> second = &Add<Lighthouse>();
    EXPECT_EQ(TakeLogged("Duplicated manager"), 1);
    AddScene("Void", "{}");
    Scenes::Load("Void");
    EXPECT_EQ(Lighthouse::Instance(), first);
    EXPECT_FALSE(second);

    // The notice has to come before the destruction. Without it the next Instance call would
    // create a manager again, as the first call of this case did.
    Application::NotifyQuit();
    DestroyImmediate(first);
    EXPECT_FALSE(Lighthouse::Instance());
}

TEST_F(Singletons, AreFoundInTheSceneAndForgottenWhenDestroyed) {
    // Unlike Lighthouse, a Beacon is looked up and not created, so with none in the scene Instance
    // stays empty.
    EXPECT_FALSE(Beacon::Instance());
    EXPECT_FALSE(Beacon::IsValid());
    const Ref<Beacon> beacon = &Add<Beacon>();
    // Adding the component does not make it known: IsValid stays false until a call to Instance
    // has searched the scene and kept what it found.
    EXPECT_FALSE(Beacon::IsValid());
    EXPECT_EQ(Beacon::Instance(), beacon);
    EXPECT_TRUE(Beacon::IsValid());
    DestroyImmediate(beacon->GetSceneObject());
    EXPECT_FALSE(Beacon::IsValid());
    // The destroyed beacon leaves no stale entry behind, so the next lookup searches again and
    // finds the new one.
    const Ref<Beacon> next = &Add<Beacon>();
    EXPECT_EQ(Beacon::Instance(), next);

    // Without a template named after it, none is made, silently.
    EXPECT_FALSE(Buoy::Instance());
    EXPECT_EQ(TakeLogged("Buoy"), 0);
}

TEST_F(Singletons, TheApplicationIsMadeOnceUntilUnlocked) {
    AddResource("Harbour", R"({"Harbour": {}})");
    // CreateAsync is a routine and needs a component to run on. DestroyObj serves here merely as
    // that host, and one frame is enough for the instance to exist.
    Add<DestroyObj>().StartRoutine(Harbour::CreateAsync());
    Step();
    ASSERT_TRUE(Harbour::IsValid());
    EXPECT_EQ(Harbour::Instance()->Name(), "Harbour");
    // Creation is granted once. After the instance is destroyed Instance stays empty, although the
    // template is still there, until UnlockCreate allows another.
    DestroyImmediate(Harbour::Instance()->GetSceneObject());
    EXPECT_FALSE(Harbour::Instance());
    Harbour::UnlockCreate();
    EXPECT_TRUE(Harbour::Instance());
}

// Counts what a pool does to an instance: one reset for each return, and one start for each time
// it is put to use. The pool passed to SetPool is ignored, since the cases hold the pool
// themselves.
struct Spark : Component, SceneObjectPool::IPoolable {
    void SetPool(SceneObjectPool&) override {}
    void PoolReset(SceneObject&) override { ++resets; }
    void OnStart() override { ++starts; }

    int resets = 0;
    int starts = 0;
};
KARVEX_COMPONENT(Spark);

using Pools = EngineTest;

TEST_F(Pools, AnInstanceReturnsAfterItsDelayAndStartsAgainWhenReused) {
    AddResource("TestSpark", R"({"Spark": {}})");
    const Ref<Spark> original = Resources::Load<Spark>("TestSpark");
    SceneObjectPool pool;
    const Ref<Spark> spark = pool.Instantiate(original);
    pool.Destroy(&spark->GetSceneObject(), 0.5F);
    // The delay is 0.5 and a frame is 0.2. The checks run at 0, 0.2 and 0.4 seconds, all too
    // early; the third step reaches 0.6, so the Process call after it takes the instance back.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(pool.Contains(original));
        Step(0.2F);
        pool.Process();
    }
    // The reset happens on the way back into the pool, before anyone asks for the instance again.
    EXPECT_EQ(spark->resets, 1);
    // The same object comes out again, this time through the overload that takes a pose. It needs
    // a Process call and a frame before its second start is counted.
    EXPECT_EQ(pool.Instantiate(original, {1, 2, 3}, Quaternion::Identity), spark);
    pool.Process();
    Step();
    EXPECT_EQ(spark->starts, 2);
    // An object that this pool did not hand out is refused with an exception instead of being
    // adopted.
    EXPECT_THROW(pool.DestroyImmediate(&SceneObject::Create()), ArgumentError);
    // Disposal is final: a disposed pool throws on Process, so whoever drives a pool every frame
    // must stop doing so first.
    pool.Dispose();
    EXPECT_THROW(pool.Process(), InvalidOperationError);
}

TEST_F(Pools, CollidersComeOnTwoAtATime) {
    // The suffix after the hash sign keeps the JSON keys distinct, which lets one object carry
    // three colliders of the same type.
    AddResource("TestCrate", R"({"BoxCollider": {}, "BoxCollider#2": {}, "BoxCollider#3": {}})");
    const Ref<SceneObject> original = Resources::Load<SceneObject>("TestCrate");
    // The second argument turns the collider queues on. Colliders of an instance are then enabled
    // over several Process calls instead of all at once.
    SceneObjectPool pool({}, true);
    pool.PreparePool(original, 1);
    const auto colliders = pool.Instantiate(original)->GetComponents<Collider>();
    // The count is read before each Process call: 0 straight after Instantiate, 2 after one call,
    // and 3 after the next, since only one collider was left to enable. Code that needs to hit the
    // object at once must allow for this delay.
    for (const int expected : {0, 2, 3}) {
        EXPECT_EQ(std::ranges::count_if(colliders, [](const auto& collider) { return collider->Enabled(); }), expected);
        pool.Process();
    }
}

TEST_F(Pools, EntriesWrittenInContentPrepareTheirTemplates) {
    AddResource("TestCrate", R"({"BoxCollider": {}})");
    // The keys carry a leading underscore, and the template is given by its resource name, which
    // the entry resolves to the same object that Resources::Load returns.
    const auto entries = FromJsonText<std::vector<PoolPrepareEntry>>(R"([{"_template": "TestCrate", "_count": 2}])");
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].Count(), 2);
    const Ref<SceneObject> original = Resources::Load<SceneObject>("TestCrate");
    EXPECT_EQ(entries[0].Template(), original);
    SceneObjectPool pool;
    // The count is 2, so two instances wait in the pool. Contains tells whether one is still free:
    // true after the first is taken, false after the second.
    pool.PreparePool(entries);
    const Ref<SceneObject> first = pool.Instantiate(original);
    EXPECT_TRUE(pool.Contains(original));
    const Ref<SceneObject> second = pool.Instantiate(original);
    EXPECT_FALSE(pool.Contains(original));
    EXPECT_NE(first, second);
}

TEST_F(Pools, AnInstanceHandedOutAgainIsNotTakenFromItsNewUser) {
    AddResource("TestCrate", R"({"BoxCollider": {}, "BoxCollider#2": {}, "BoxCollider#3": {}})");
    const Ref<SceneObject> original = Resources::Load<SceneObject>("TestCrate");

    // Each way leaves a return of the first user's pending while the instance goes back and out again.
    for (const bool useCollidersQueues : {true, false}) {
        SCOPED_TRACE(useCollidersQueues ? "given back while its colliders go off" : "a late second return");
        // With the queues on, the first return is still switching colliders off when
        // DestroyImmediate completes it. With them off, the object is already back when a second
        // return is asked for with a delay of 0.5. Both leave old work that must not touch the
        // next user.
        SceneObjectPool pool({}, useCollidersQueues);
        const Ref<SceneObject> first = pool.Instantiate(original);
        pool.Destroy(first, 0);
        Step();
        pool.Process();
        if (useCollidersQueues) {
            pool.DestroyImmediate(first);
        } else {
            pool.Destroy(first, 0.5F);
        }
        const Ref<SceneObject> second = pool.Instantiate(original);
        // The case proves something only if the same object comes out again, hence an assertion
        // that ends the test here.
        ASSERT_EQ(second, first);
        // Five frames of 0.2 add up to a full second, well beyond the late return at 0.5, so
        // anything left pending has had its chance to strike.
        for (int frame = 0; frame < 5; ++frame) {
            Step(0.2F);
            pool.Process();
        }
        // Had the old return gone through, the template would have a free instance and the object
        // would be inactive under its new user. With none free, the Instantiate call below has to
        // make a different object.
        EXPECT_FALSE(pool.Contains(original));
        EXPECT_TRUE(second->ActiveSelf());
        EXPECT_NE(pool.Instantiate(original), second);
    }
}

TEST_F(Pools, ASpawnerPlacesItsTemplateAndGivesItBackWithThePooledObjectItIsIn) {
    AddResource("TestSpark", R"({"scale": [2, 2, 2], "Spark": {}})");
    // The spawner sits on Slot, one unit above the shelf, and names its template by resource.
    AddResource("TestShelf",
                R"({"children": {"Slot": {"position": [0, 1, 0], "TemplateSpawner": {"_template": "TestSpark"}}}})");
    const Ref<SceneObject> spark = Resources::Load<SceneObject>("TestSpark");
    const Ref<SceneObject> shelf = Resources::Load<SceneObject>("TestShelf");

    // First the route without a pool. The shelf stands at x = 5 and Slot adds y = 1, so the spark
    // lands at (5, 1, 0). It keeps the scale of 2 from its own template and is found under the
    // template's name.
    SceneObject& placed = Spawn(R"({"position": [5, 0, 0], "base": "TestShelf"})");
    Step();
    const Ref<Transform> plain = placed.GetTransform().Find("Slot/TestSpark");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Position(), Vector3(5, 1, 0));
    EXPECT_EQ(plain->LocalScale(), Vector3(2, 2, 2));

    SceneObjectPool pool;
    const Ref<SceneObject> first = pool.Instantiate(shelf);
    // Instantiating the shelf already puts a spark into the same pool. The spawner takes it during
    // the next frame, after which no spark is free.
    EXPECT_TRUE(pool.Contains(spark));
    Step();
    const Ref<Transform> pooled = first->GetTransform().Find("Slot/TestSpark");
    ASSERT_TRUE(pooled);
    EXPECT_FALSE(pool.Contains(spark));

    // Returning the shelf returns the spark it contains as well. That needs a frame and a Process
    // call to show, and the spark is taken out of Slot, so a reused shelf does not end up with
    // two.
    pool.DestroyImmediate(first);
    Step();
    pool.Process();
    EXPECT_TRUE(pool.Contains(spark));
    EXPECT_FALSE(first->GetTransform().Find("Slot/TestSpark"));

    // The second round hands out the very same shelf and puts the very same spark back into Slot,
    // so nothing was created anew.
    EXPECT_EQ(pool.Instantiate(shelf), first);
    pool.Process();
    Step();
    EXPECT_EQ(first->GetTransform().Find("Slot/TestSpark"), pooled);
}

TEST_F(Pools, AnElementPoolDoublesAndItsElementsReturnThemselves) {
    AddResource("TestPuff", R"({"ObjectPoolElement": {"returnObjectAfterSeconds": 2}})");
    ObjectPool& pool = Spawn<ObjectPool>(R"({"ObjectPool": {"templateToPool": "TestPuff"}})");
    pool.GetObject();
    pool.GetObject();
    // Two requests leave four children: the pool grows by doubling, not by one element for each
    // request.
    EXPECT_EQ(pool.GetTransform().ChildCount(), 4);
    // Steps of 0.25 are exact in binary, so eight of them sum to exactly 2 seconds. At that moment
    // both elements are still out, and the next frame takes them back.
    StepSeconds(2, 0.25F);
    EXPECT_EQ(pool.GetActiveObjectCount(), 2);
    Step();
    EXPECT_EQ(pool.GetActiveObjectCount(), 0);

    // An element given back twice is still handed to one user at a time.
    const Ref<SceneObject> puff = pool.GetObject();
    pool.ReturnObject(*puff);
    pool.ReturnObject(*puff);
    std::vector<Ref<SceneObject>> handed;
    // Five requests exceed the four children counted above, so every free element is handed out,
    // including the one returned twice. After sorting, a repeated element would stand next to
    // itself, which is what adjacent_find looks for.
    for (int user = 0; user < 5; ++user) handed.push_back(pool.GetObject());
    std::ranges::sort(handed);
    EXPECT_EQ(std::ranges::adjacent_find(handed), handed.end());
}

TEST_F(Pools, ACapDestroysItsOldestObjectsBeyondItsMaximumAndATimedObjectGoesAtItsTime) {
    auto& cap = Add<SimpleSceneObjectPool>().WithMaxObjects(3);
    std::vector<Ref<SceneObject>> added;
    for (int each = 0; each < 4; ++each) {
        added.emplace_back(&SceneObject::Create());
        // The fourth object exceeds the maximum of 3, so the one added first is destroyed. The
        // result is read after a frame.
        cap.AddObject(added.back());
    }
    Step();
    EXPECT_FALSE(added[0]);
    EXPECT_TRUE(added[1] && added[2] && added[3]);

    // Lowering the maximum trims what is already tracked, oldest first: of the three left, two go
    // and the newest stays. No further AddObject is needed to trigger it.
    cap.SetMaxObjects(1);
    Step();
    EXPECT_FALSE(added[1] || added[2]);
    EXPECT_TRUE(added[3]);

    // Below zero nothing is tracked, so a later maximum of 0 takes only the one that was.
    cap.SetMaxObjects(-1);
    const Ref<SceneObject> untracked = &SceneObject::Create();
    cap.AddObject(untracked);
    cap.SetMaxObjects(0);
    Step();
    EXPECT_FALSE(added[3]);
    EXPECT_TRUE(untracked);

    // With its default time, DestroyObj leaves its object alive at 0.25 seconds and has destroyed
    // it by 0.5.
    const Ref<SceneObject> timed = &Add<DestroyObj>().GetSceneObject();
    Step(0.25F);
    EXPECT_TRUE(timed);
    Step(0.25F);
    EXPECT_FALSE(timed);
}

// A provider whose answers the test sets through public fields. The status decides readiness, and
// the asset is returned for any bundle, name or type, so a mismatch of types has to be caught by
// the caller. Nothing here raises the ready signal: the cases change the status and let frames
// pass, so a pending request has to notice the change itself.
class FakeBundles : public Tracked, public IBundleProvider {
public:
    using Status = BundlesDownloadState::Status;

    Signal<const std::string&>& BundleReady() override { return ready; }
    bool IsReady(const std::string& name) override {
        // IsCached and Request go through here too, so this list records every readiness question
        // by name, in order.
        asked.push_back(name);
        return status == Status::Cached;
    }
    bool IsCached(const std::string& name) override { return IsReady(name); }
    bool Request(const std::string& name) override { return IsReady(name); }
    BundlesDownloadState GetDownloadState(const std::vector<std::string>&) override { return {status}; }
    Ref<Object> LoadAssetSync(const std::string&, const std::string&, ObjectType) override { return asset; }
    Ref<Object> LoadAsset(const std::string&, const std::string&, ObjectType) override { return asset; }

    Signal<const std::string&> ready;
    // A case that does not set a status starts with a failure. The asset likewise starts empty,
    // which stands for a ready bundle that lacks the asset.
    Status status = Status::ErrorNoInternetConnection;
    Ref<Object> asset;
    std::vector<std::string> asked;
};

using WeakReferences = EngineTest;

TEST_F(WeakReferences, AFailedDownloadIsTriedAgain) {
    FakeBundles bundles;
    BundleProvider::Set(&bundles);
    std::vector<std::string> answers;
    // Exactly one of the two callbacks reports each load: the asset's text, "none" for an empty
    // asset, or the error's name.
    const auto load = [&answers] {
        WeakReferenceController::LoadAssetAsync<TextAsset>(
            "kit", "Note", [&answers](const Ref<TextAsset>& text) { answers.push_back(text ? text->Text() : "none"); },
            [&answers](const std::string& error) { answers.push_back(error); });
    };
    // The first load fails at once. The second stays silent for three frames while downloading,
    // then finds the bundle ready but the asset empty. The third answers inside the call. Neither
    // the failure nor the empty result may be remembered, or the last answer could not be "found".
    load();
    bundles.status = FakeBundles::Status::Downloading;
    load();
    StepFrames(3);
    bundles.status = FakeBundles::Status::Cached;
    Step();
    bundles.asset = CreateAsset<TextAsset>("found");
    load();
    EXPECT_THAT(answers, ElementsAre("ErrorNoInternetConnection", "none", "found"));
}

TEST_F(WeakReferences, ReadyBundlesAnswerInsideTheCallAndFailuresNameTheStatus) {
    FakeBundles bundles;
    bundles.status = FakeBundles::Status::Cached;
    BundleProvider::Set(&bundles);
    WeakReferenceController::Init();
    std::vector<std::string> answers;
    WeakReferenceController::LoadBundleAsync("kit", [&answers] { answers.push_back("ready"); });
    // No frame has passed, so the callback must have run inside LoadBundleAsync. Callers must be
    // prepared for that and have their state ready before the call.
    EXPECT_THAT(answers, ElementsAre("ready"));

    bundles.status = FakeBundles::Status::Downloading;
    WeakReferenceController::LoadBundleAsync(
        "kit", [&answers] { answers.push_back("late"); },
        [&answers](const std::string& error) { answers.push_back(error); });
    // While the download lasts neither callback runs. When the status turns into a failure, the
    // next frame passes its name to the error callback, and "late" is dropped for good.
    StepFrames(2);
    EXPECT_EQ(answers.size(), 1U);
    bundles.status = FakeBundles::Status::ErrorDownloadFailed;
    Step();
    EXPECT_THAT(answers, ElementsAre("ready", "ErrorDownloadFailed"));

    // Once the manager the controller took is gone, it takes the one set now.
    {
        FakeBundles replaced;
        BundleProvider::Set(&replaced);
        WeakReferenceController::Init();
        EXPECT_TRUE(WeakReferenceController::IsValid());
    }
    // The controller was valid inside the block and is not after it, which shows that Init had
    // switched to the replacement and that the end of a provider's life is noticed.
    EXPECT_FALSE(WeakReferenceController::IsValid());
    BundleProvider::Set(&bundles);
    bundles.status = FakeBundles::Status::Cached;
    // No Init this time: the load itself picks up the provider that is set now.
    WeakReferenceController::LoadBundleAsync("kit", [&answers] { answers.push_back("again"); });
    EXPECT_EQ(answers.back(), "again");
}

TEST_F(WeakReferences, LoadsNeedNoCallbacks) {
    FakeBundles bundles;
    bundles.status = FakeBundles::Status::Downloading;
    BundleProvider::Set(&bundles);
    // Unloading comes first on purpose, while nothing has been loaded yet.
    WeakReferenceController::UnloadAssets(false);
    WeakReferenceController::LoadBundleAsync("kit");
    WeakReferenceController::LoadAssetAsync<TextAsset>("kit", "Note");
    // The asset is set before the status, so it is in place by the time the pending request finds
    // the bundle ready.
    bundles.asset = CreateAsset<TextAsset>("found");
    bundles.status = FakeBundles::Status::Cached;
    StepFrames(2);

    // What the request without a callback loaded is what the next load of that place is given.
    bundles.asset = nullptr;
    // With the provider's asset empty and its status back to downloading, the provider could not
    // answer this load. An answer of "found" inside the call can come only from the cache.
    bundles.status = FakeBundles::Status::Downloading;
    std::string answer;
    WeakReferenceController::LoadAssetAsync<TextAsset>(
        "kit", "Note", [&answer](const Ref<TextAsset>& text) { answer = text ? text->Text() : "none"; });
    EXPECT_EQ(answer, "found");
}

TEST_F(WeakReferences, AnAssetLoadedOnceIsServedFromTheCacheUntilUnloaded) {
    FakeBundles bundles;
    bundles.status = FakeBundles::Status::Cached;
    bundles.asset = CreateAsset<TextAsset>("first");
    BundleProvider::Set(&bundles);
    const auto reference = FromJson<WeakReferenceObject>(
        JsonValue::Object({{"referencePath", "kit"}, {"referenceType", "Bundle"}, {"assetName", "Note"}}));
    EXPECT_EQ(reference.ReferencePath(), "kit");
    EXPECT_EQ(reference.AssetName(), "Note");
    EXPECT_EQ(reference.GetAssetReference<TextAsset>()->Text(), "first");
    // The provider now offers another asset, yet the reference still yields the first one, so a
    // repeated read does not go back to the bundle.
    bundles.asset = CreateAsset<TextAsset>("second");
    EXPECT_EQ(reference.GetAssetReference<TextAsset>()->Text(), "first");
    // The cached object is a TextAsset. Asking for the same place as another type throws instead
    // of returning an empty reference.
    EXPECT_THROW(WeakReferenceController::LoadAssetSync<AudioClip>("kit", ReferenceType::Bundle, "Note"),
                 InvalidCastError);
    // Emptying the cache is what makes the replaced asset visible to a reference that was already
    // in use.
    WeakReferenceController::UnloadAssets(false);
    EXPECT_EQ(reference.GetAssetReference<TextAsset>()->Text(), "second");
    // A reference that names nothing gives an empty result without throwing.
    EXPECT_FALSE(WeakReferenceObject{}.GetAssetReference<TextAsset>());
}

TEST_F(WeakReferences, AnAsyncReferenceIsReadyExactlyWhenTheBundleItNamesIs) {
    FakeBundles bundles;
    BundleProvider::Set(&bundles);
    const auto reference = FromJson<WeakReferenceObjectAsync>(
        JsonValue::Object({{"referencePath", "kit"}, {"referenceType", "Bundle"}, {"assetName", "Note"}}));
    bundles.status = FakeBundles::Status::Downloading;
    EXPECT_FALSE(reference.IsReady());
    bundles.status = FakeBundles::Status::Cached;
    EXPECT_TRUE(reference.IsReady());
    // One question for each IsReady call, asked with the bundle's path and not the asset's name.
    // The answer is not kept, so it may change from one call to the next.
    EXPECT_THAT(bundles.asked, ElementsAre("kit", "kit"));
}

using MusicPlayer = EngineTest;

TEST_F(MusicPlayer, ANewTrackFadesInWhileTheLastFadesOut) {
    const Ref<AudioClip> clip = Resources::Load<AudioClip>("Sounds/click");
    Music::Play(clip, 0.5F, 0, 0);
    // Music alternates between two sources: the first track runs on index 1 and the next on index
    // 0. Both tracks here use the same clip, so the index is what tells them apart.
    const auto sources = Music::Instance()->GetComponents<AudioSource>();
    EXPECT_FLOAT_EQ(sources[1]->Volume(), 0.65F);
    EXPECT_TRUE(Music::IsPlayingMusic(clip));
    StepSeconds(1);

    Music::Play(clip, 0.5F, 1, 0);
    StepSeconds(0.76F);
    // The full volume is 0.65. At this moment the old track is halfway down, at 0.325, while the
    // new one is about a quarter of the way up, near 0.16. The tolerances absorb the length of a
    // frame.
    EXPECT_NEAR(sources[1]->Volume(), 0.325, 0.02);
    EXPECT_NEAR(sources[0]->Volume(), 0.16, 0.03);
    StepSeconds(3);
    // A track that has faded out also lets go of its clip, which leaves the source free for the
    // next track.
    EXPECT_FALSE(sources[1]->Clip());
    EXPECT_TRUE(sources[0]->IsPlaying());
    // The set volume multiplies the full one: 0.65 * 0.5 = 0.325. It reaches the playing source
    // without waiting for a frame.
    Music::SetVolume(0.5F);
    EXPECT_FLOAT_EQ(sources[0]->Volume(), 0.325F);
    // A stop with 0 takes effect inside the call, as no frame runs before the check.
    Music::Stop(0);
    EXPECT_FALSE(sources[0]->IsPlaying() || Music::IsPlayingMusic(clip));
}

// A fade asked for while another still waits its turn on a source takes that turn from it: the last asked for decides
// the volume, rather than the first and the last fighting over it while the one between waits.
TEST_F(MusicPlayer, TheLastFadeAskedForOnASourceDecidesItsVolume) {
    const Ref<AudioClip> clip = Resources::Load<AudioClip>("Sounds/click");
    Music::Play(clip, 0.5F, 0, 0);
    const auto sources = Music::Instance()->GetComponents<AudioSource>();
    StepSeconds(1);
    // The fade to 0.2 is under way, the one to 0.9 waits behind it, and the one to 0.4 takes the
    // waiting place, so 0.9 must not show at any time.
    Music::FadeVolume(0.2F, 1);
    Music::FadeVolume(0.9F, 1);
    Music::FadeVolume(0.4F, 1);
    for (int step = 0; step < 8; ++step) {
        StepSeconds(0.5F);
        SCOPED_TRACE(step);
        // Every step of the fades runs from the volume it started at towards 0.4 or 0.2; never up towards 0.9.
        EXPECT_LE(sources[1]->Volume(), 0.65F + 1e-4F);
    }
    // Both sources end at 0.4, the idle one included, so a track that starts on the other source
    // later does not bring back the old volume.
    EXPECT_FLOAT_EQ(sources[0]->Volume(), 0.4F);
    EXPECT_FLOAT_EQ(sources[1]->Volume(), 0.4F);
    EXPECT_TRUE(sources[1]->IsPlaying());
}

// A track started without a fade-in keeps playing: the fade-out that the stop began on its own source gives way.
TEST_F(MusicPlayer, ATrackStartedWithoutAFadeInOutlivesTheFadeOutOfItsSource) {
    const Ref<AudioClip> clip = Resources::Load<AudioClip>("Sounds/click");
    Music::Play(clip, 0.5F, 0, 0);
    const auto sources = Music::Instance()->GetComponents<AudioSource>();
    StepSeconds(1);
    // A negative third argument asks for no fade-in at all. The new track is at the full 0.65 a
    // second later, and the source of the old one has stopped.
    Music::Play(clip, 0.5F, -1, 0);
    StepSeconds(1);
    EXPECT_TRUE(sources[0]->IsPlaying());
    EXPECT_FLOAT_EQ(sources[0]->Volume(), 0.65F);
    EXPECT_FALSE(sources[1]->IsPlaying());
    EXPECT_TRUE(Music::IsPlayingMusic(clip));
}

TEST_F(MusicPlayer, AOneShotPlaysOnlyWithTheSoundSwitchOnAndFromAListThatHasOne) {
    const Ref<AudioClip> clip = Resources::Load<AudioClip>("Sounds/click");
    AudioSource& source = SceneObject::Create("Speaker").AddComponent<AudioSource>();
    // An empty list is accepted and plays nothing, so callers need not check for it.
    AudioSourceExtensions::PlayOneShot(source, std::vector<AudioClipInfo>{});
    EXPECT_FALSE(source.IsPlaying());
    // With the switch off, both the overload for one clip and the one for a list stay silent. It
    // has to be on again before the last call, which is the one expected to play.
    SoundSwitch::Set(false);
    AudioSourceExtensions::PlayOneShot(source, AudioClipInfo(clip));
    AudioSourceExtensions::PlayOneShot(source, std::vector<AudioClipInfo>{AudioClipInfo(clip)});
    EXPECT_FALSE(source.IsPlaying());
    SoundSwitch::Set(true);
    AudioSourceExtensions::PlayOneShot(source, std::vector<AudioClipInfo>{AudioClipInfo(clip, 0.5F)});
    EXPECT_TRUE(source.IsPlaying(*clip));
}

using Overlay = EngineTest;

TEST_F(Overlay, FadesInRealTimeAndBlocksTouchesWhileDark) {
    const Ref<ScreenOverlay> overlay = Instantiate(Resources::Load<ScreenOverlay>("ScreenOverlay"));
    const Ref<Widget> blocker = overlay->GetTransform().Find("Blocker")->GetComponent<Widget>();
    // A time scale of 0 freezes game time. The fades below still progress, so they must run on
    // unscaled time and work while the game is paused.
    Time::SetTimeScale(0);
    overlay->FadeToBlack();
    EXPECT_TRUE(blocker->Enabled());
    StepSeconds(0.16F);
    // This fits a fade of 0.3 seconds: 0.16 / 0.3 = 0.53. The next 0.2 seconds go past its end.
    EXPECT_NEAR(overlay->GetColor().a, 0.53, 0.05);
    StepSeconds(0.2F);
    EXPECT_FALSE(overlay->IsFading());
    EXPECT_EQ(overlay->GetColor(), Color::Black);

    overlay->FadeFromBlack(0.5F);
    // The blocker follows the request, not the picture: it goes on as soon as the fade to black is
    // asked for, and off as soon as the way back is, while the screen is still black.
    EXPECT_FALSE(blocker->Enabled());
    StepSeconds(0.48F);
    // The argument is a wait before the fade and not its length: after 0.48 seconds the screen is
    // still fully black, and at 0.88 the fade that began at 0.5 is over.
    EXPECT_EQ(overlay->GetColor().a, 1);
    StepSeconds(0.4F);
    EXPECT_EQ(overlay->GetColor().a, 0);
    EXPECT_THAT(LoggedErrors(), ::testing::IsEmpty());
}

TEST_F(Overlay, CoversTheWholeScreenFromItsFirstRunWhateverItsImageWasGiven) {
    const Ref<ScreenOverlay> overlay = Instantiate(Resources::Load<ScreenOverlay>("ScreenOverlay"));
    RectTransform& veil = *overlay->GetTransform().Find("Veil")->GetComponent<RectTransform>();
    // The veil is made a small box in the middle before the first frame. The overlay has to
    // stretch it during that frame, whatever the template or a caller gave it.
    veil.SetAnchors({0.5F, 0.5F}, {0.5F, 0.5F});
    veil.SetSize({10, 10});
    Step();
    EXPECT_EQ(veil.Size(), Canvas::ScreenSizeInUnits());
}

using SceneHelpers = EngineTest;

TEST_F(SceneHelpers, ACopiedObjectGoesUnderItsParentAtItsOriginAndACopiedComponentStaysWhereItWas) {
    AddResource("TestSpark", R"({"Spark": {}})");
    const Ref<Spark> original = Resources::Load<Spark>("TestSpark");
    SceneObject& parent = SceneObject::Create("Parent");
    parent.GetTransform().SetPosition({5, 0, 0});
    // The parent's offset and scale are chosen to tell the overloads apart: a position read in
    // world space, or a scale handled differently, would give other numbers below.
    parent.GetTransform().SetLocalScale({2, 2, 2});
    const Component& script = parent.AddComponent<Spark>();

    const Ref<SceneObject> object =
        KarvexUtils::Instantiate(script, Ref(&original->GetSceneObject()), &parent.GetTransform());
    EXPECT_EQ(object->GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(object->GetTransform().Position(), (Vector3{5, 0, 0}));
    // Without a pose the copy keeps a local scale of one, so it appears at twice its size under
    // this parent.
    EXPECT_EQ(object->GetTransform().LocalScale(), Vector3::One);

    const Ref<SceneObject> placed = KarvexUtils::Instantiate(script, Ref(&original->GetSceneObject()), {1, 0, 0},
                                                             Quaternion::Identity, &parent.GetTransform());
    // The position is read in the parent's space: 5 + 2 * 1 = 7. Here the local scale becomes 1 /
    // 2.
    EXPECT_EQ(placed->GetTransform().Position(), (Vector3{7, 0, 0}));
    EXPECT_EQ(placed->GetTransform().LocalScale(), (Vector3{0.5F, 0.5F, 0.5F})) << "the parenting keeps its world size";

    const Ref<Spark> component = KarvexUtils::Instantiate(script, original, &parent.GetTransform());
    EXPECT_NE(component, original);
    EXPECT_FALSE(component->GetTransform().Parent()) << "only a copied object is placed";
    KarvexUtils::ClearLog();
}

TEST_F(SceneHelpers, CompactingEngineObjectsLeavesOutTheDestroyedAndTheMissing) {
    SceneObject& kept = SceneObject::Create("Kept");
    SceneObject& gone = SceneObject::Create("Gone");
    const std::vector<Ref<SceneObject>> objects{&kept, nullptr, &gone};
    // Destroyed after the list was built, so the list holds both kinds of missing entry: one empty
    // from the start and one whose object has gone since.
    DestroyImmediate(gone);
    std::vector<Ref<SceneObject>> live;
    for (const Ref<SceneObject>& object : KarvexUtils::CompactEngineObjects(objects)) live.push_back(object);
    EXPECT_THAT(live, ElementsAre(Ref(&kept)));
}

TEST_F(SceneHelpers, AWorldRectangleReadsBackAsItWasSet) {
    // The pivot sits in a corner on purpose. With a centred one, a helper that ignored the pivot
    // would pass as well.
    AddResource("TestCard", R"({"Rect": {"anchor": "center", "size": [10, 10], "pivot": [0, 1]}})");
    const Ref<RectTransform> card =
        Instantiate(Resources::Load<RectTransform>("TestCard"), Canvas::Create().GetTransform());
    Step();
    ExtensionMethods::SetWorldRect(*card, {100, 200, 60, 40});
    Step();
    const Rect rect = ExtensionMethods::GetWorldRect(*card);
    // The errors in corner and size are added, so together they must stay below a hundredth of a
    // unit.
    EXPECT_LT(Vector2::Distance(rect.Min(), {100, 200}) + Vector2::Distance(rect.Size(), {60, 40}), 0.01);
}

// A pivot off the centre by less than the engine's tolerance for equal vectors is taken for the centre; one just
// beyond it moves the position by its share of the size.
TEST_F(SceneHelpers, AWorldPositionAllowsForThePivotOnlyWhenItIsOffTheCentre) {
    AddResource("TestCard", R"({"Rect": {"size": [1000, 1000]}})");
    const Ref<RectTransform> card =
        Instantiate(Resources::Load<RectTransform>("TestCard"), Canvas::Create().GetTransform());
    // The offsets are about 0.0000038 and 0.00012. For a height of 1000 they would move the
    // position by about 0.004 and 0.12, both far above the 1e-4 allowed below, so a shift made or
    // left out wrongly is seen. The last case moves it by half the height.
    const std::pair<float, bool> cases[] = {{0.5F + 0x1p-18F, false}, {0.5F + 0x1p-13F, true}, {1, true}};
    for (const auto& [pivotY, shifted] : cases) {
        card->SetPivot({0.5F, pivotY});
        Step();
        const float height = ExtensionMethods::GetWorldSize(*card).y;
        ExtensionMethods::SetWorldPos(*card, {100, 200});
        const float expectedY = 200 + (shifted ? (pivotY - 0.5F) * height : 0);
        EXPECT_NEAR(card->GetTransform().Position().y, expectedY, 1e-4) << pivotY;
        // The horizontal pivot stays at the centre in every case, so x must come out exactly as
        // asked.
        EXPECT_EQ(card->GetTransform().Position().x, 100) << pivotY;
    }
}

TEST_F(SceneHelpers, ComponentsSortByTheirDistanceFromTheMainCamera) {
    SceneObject& scene = Spawn(R"({"children": {
        "Eye": {"tag": "MainCamera", "position": [0, 0, 0], "Camera": {}},
        "Far": {"position": [0, 0, 9]}, "Near": {"position": [2, 0, 0]}, "Middle": {"position": [0, -5, 0]}}})");
    Step();
    std::vector<Ref<Transform>> placed;
    for (const char* name : {"Far", "Near", "Middle"}) placed.emplace_back(scene.GetTransform().Find(name));
    const SortByDistance<Transform> byDistance;
    // Index 0 is Far, 1 is Near and 2 is Middle. The nearer one compares as smaller, and an object
    // is equal to itself.
    EXPECT_EQ(byDistance.Compare(placed[1], placed[0]), -1);
    EXPECT_EQ(byDistance.Compare(placed[0], placed[1]), 1);
    EXPECT_EQ(byDistance.Compare(placed[2], placed[2]), 0);
    SortComponentByDistance(placed);
    std::vector<std::string> order;
    for (const Ref<Transform>& transform : placed) order.push_back(transform->GetSceneObject().Name());
    EXPECT_EQ(order, (std::vector<std::string>{"Near", "Middle", "Far"}));
}

TEST(PrimitiveExtensions, RoundHalvesToTheEvenNeighbourAndInfinitiesToTheSmallestInteger) {
    using namespace PrimitiveExtensions;
    const std::pair<float, int> rounded[] = {{0.5F, 0}, {1.5F, 2}, {-1.5F, -2}, {1.49F, 1}, {2.5F, 2}, {3.5F, 4}};
    for (const auto& [value, whole] : rounded) EXPECT_EQ(RoundToInt(value), whole) << value;
    EXPECT_EQ(FloorToInt(-0.5F), -1);
    EXPECT_EQ(CeilToInt(0.25F), 1);
    // Converting an infinite float to int is undefined in C++, so the helpers have to give this
    // case a fixed result. Both signs yield the smallest integer, the positive one too.
    for (const float infinite : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(RoundToInt(infinite), std::numeric_limits<int>::min());
        EXPECT_EQ(FloorToInt(infinite), std::numeric_limits<int>::min());
        EXPECT_EQ(CeilToInt(infinite), std::numeric_limits<int>::min());
    }
    const std::vector<int> none;
    // Add returns a new list and leaves its argument alone, whereas Swap works in place and
    // returns the list it was given.
    EXPECT_EQ(Add(none, 7), std::vector<int>{7});
    EXPECT_TRUE(none.empty());
    std::vector<int> list = {1, 2, 3};
    EXPECT_EQ(&Swap(list, 0, 2), &list);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}

TEST(ExtensionMethods, GradientKeysAreSpreadEvenlyFromZeroToOneAndAnEmptyListIsRefused) {
    Gradient gradient;
    EXPECT_EQ(&ExtensionMethods::SetColors(gradient, {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}}), &gradient);
    ASSERT_EQ(gradient.keys.size(), 3);
    // The time of a key is its index divided by the last index: 0 / 2, 1 / 2 and 2 / 2. Colour
    // bytes are divided by 255, so an alpha of 128 becomes about 0.502.
    const std::pair<float, float> timeAndAlpha[] = {{0, 1}, {0.5F, 128.0F / 255}, {1, 0}};
    for (std::size_t key = 0; key < 3; ++key) {
        EXPECT_FLOAT_EQ(gradient.keys[key].time, timeAndAlpha[key].first) << key;
        EXPECT_FLOAT_EQ(gradient.keys[key].color.a, timeAndAlpha[key].second) << key;
    }
    EXPECT_FLOAT_EQ(gradient.keys[1].color.g, 1);

    // With a single colour the last index is 0 and the division would have no value, so the key
    // must be placed at time 0. The call also replaces the three earlier keys instead of adding to
    // them. The red value is 51 / 255 = 0.2.
    ExtensionMethods::SetColors(gradient, {{51, 0, 0, 255}});
    ASSERT_EQ(gradient.keys.size(), 1);
    EXPECT_FLOAT_EQ(gradient.keys[0].time, 0);
    EXPECT_FLOAT_EQ(gradient.keys[0].color.r, 0.2F);
    // The message is checked as well as the type, so it must match character for character.
    // ADD_FAILURE reports the case in which nothing is thrown.
    try {
        ExtensionMethods::SetColors(gradient, {});
        ADD_FAILURE() << "an empty list was taken";
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "The colors array lenght is 0");
    }
}

TEST_F(SceneHelpers, BoxesEncloseTheOriginAndTheNearestIsTheFirstAmongEquals) {
    SceneObject& scene = Spawn(R"({"children": {
        "Far": {"position": [10, 0, 0], "BoxCollider": {"size": [2, 2, 2]}},
        "Twin": {"position": [3, 0, 0], "BoxCollider": {}},
        "Near": {"position": [-3, 0, 0], "BoxCollider": {}}}})");
    Step();
    const auto part = [&](const char* name) { return scene.GetTransform().Find(name); };
    const auto collider = [&](const char* name) { return part(name)->GetComponent<Collider>(); };
    const Bounds far = ColliderExtensions::Bound({collider("Far")});
    // The box itself spans x from 9 to 11. Taking in the origin stretches the lower end to 0,
    // while y and z stay at -1 to 1.
    EXPECT_EQ(far.Min(), (Vector3{0, -1, -1}));
    EXPECT_EQ(far.Max(), (Vector3{11, 1, 1}));
    const Bounds none = ColliderExtensions::Bound({});
    EXPECT_EQ(none.center, Vector3::Zero);
    EXPECT_EQ(none.extents, Vector3::Zero);
    // Twin and Near are as far from the origin; Twin is listed first.
    EXPECT_EQ(ColliderExtensions::Closest({collider("Far"), collider("Twin"), collider("Near")}, Vector3::Zero),
              (Vector3{3, 0, 0}));
    // With no colliders the answer is zero and not the point asked about, which is why the point
    // here is not the origin. Callers cannot tell this from a collider that stands at the origin.
    EXPECT_EQ(ColliderExtensions::Closest({}, Vector3::One), Vector3::Zero);

    const Transform& origin = scene.GetTransform();
    // The distances are 5, 1 and 1, and the first of the equal ones wins, at index 1.
    EXPECT_EQ(TransformExtensions::ClosestIndex(origin, {{5, 0, 0}, {1, 0, 0}, {-1, 0, 0}}), 1);
    // An empty list also gives 0, which is no valid index into it, so callers must check for
    // emptiness before using the result.
    EXPECT_EQ(TransformExtensions::ClosestIndex(origin, {}), 0);
    // Near and Twin are equally far, and this time Near is listed first. Unlike the collider
    // version, this one throws on an empty list.
    EXPECT_EQ(TransformExtensions::Closest(origin, {part("Far"), part("Near"), part("Twin")}), part("Near"));
    EXPECT_THROW(TransformExtensions::Closest(origin, {}), OutOfRangeError);
}

// `GetBounds` starts at the world's origin, takes in the renderers not on a masked layer (the object's own, the active
// children's), and its centre is then read as a point of the object: a model away from the origin gets a box that
// reaches back to the origin. So the model views measure theirs with `BoundsOfRenderers`: the active renderers alone,
// whatever their layer, and for a model with nothing drawn an empty box where it stands.
TEST_F(SceneHelpers, ABoxOfRenderersReachesBackToTheOriginAndLeavesOutMaskedLayersUnlessItIsTheModelsOwn) {
    // Spare is inactive and placed 30 units up, so counting it by mistake would show at once in
    // the height of the box.
    SceneObject& model = Spawn(R"({"position": [0, 2, 0], "layer": "UI", "MeshRenderer": {"mesh": "Meshes/Box"},
        "children": {
        "Barrel": {"position": [10, 0, 0], "layer": "Default", "MeshRenderer": {"mesh": "Meshes/Box"}},
        "Stock": {"position": [0, 0, -6], "layer": "UI", "MeshRenderer": {"mesh": "Meshes/Box"}},
        "Spare": {"active": false, "position": [0, 30, 0], "MeshRenderer": {"mesh": "Meshes/Box"}}}})");
    SceneObject& bare = Spawn(R"({"position": [3, -80, 5], "children": {"Empty": {"position": [1, 1, 1]}}})");
    Step();
    struct Case {
        const char* name;
        LayerMask mask;
        Vector3 center;
        Vector3 size;
    };
    // Unit boxes at (0, 2, 0), (10, 2, 0) and (0, 2, -6), with the origin; the centre then moves up by the model's 2.
    const Case cases[] = {
        // x -0.5 to 10.5, y 0 to 2.5, z -6.5 to 0.5
        {"no layer left out", 0, {5, 1.25F + 2, -3}, {11, 2.5F, 7}},
        // the barrel and the origin: x 0 to 10.5, y 0 to 2.5, z -0.5 to 0.5
        {"the UI layer left out", LayerMask::Of(Layers::Ui), {5.25F, 1.25F + 2, 0}, {10.5F, 2.5F, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bounds bounds = KarvexUtils::GetBounds(model, c.mask);
        EXPECT_EQ(bounds.center, c.center);
        EXPECT_EQ(bounds.Size(), c.size);
    }

    // The three boxes alone: x -0.5 to 10.5, y 1.5 to 2.5, z -6.5 to 0.5.
    const Bounds own = KarvexUtils::BoundsOfRenderers(model);
    EXPECT_EQ(own.center, (Vector3{5, 2, -3}));
    EXPECT_EQ(own.Size(), (Vector3{11, 1, 7}));
    const Bounds empty = KarvexUtils::BoundsOfRenderers(bare);
    // The empty box stands at the model's position and not at that of its child, which is at an
    // offset of one on each axis.
    EXPECT_EQ(empty.center, (Vector3{3, -80, 5}));
    EXPECT_EQ(empty.Size(), Vector3::Zero);
}

TEST_F(SceneHelpers, TaggedObjectsAreVisitedDepthFirstAndSelfActiveChildrenAreListedUnderAnInactiveParent) {
    SceneObject& scene = Spawn(R"({"tag": "Player", "BoxCollider": {}, "children": {
        "A": {"active": false, "children": {
            "A1": {"tag": "Player", "BoxCollider": {}}, "A2": {"active": false}, "A3": {}}},
        "B": {"tag": "Player"},
        "C": {"tag": "Player", "BoxCollider": {}}}})");
    Step();
    const auto found = SceneObjectExtensions::GetComponentsInChildrenWithTag<Collider>(scene, "Player");
    const auto part = [&](const char* path) { return scene.GetTransform().Find(path); };
    ASSERT_EQ(found.size(), 4);
    EXPECT_EQ(found[0], scene.GetComponent<Collider>());
    // A1 is listed although its parent is inactive, and it comes before B because the children of
    // A are visited before its siblings.
    EXPECT_EQ(found[1], part("A/A1")->GetComponent<Collider>());
    // The result has one entry for each tagged object, in visiting order, and the entry is empty
    // where the component is missing. Callers must check each entry before use.
    EXPECT_FALSE(found[2]) << "B is tagged but has no collider";
    EXPECT_EQ(found[3], part("C")->GetComponent<Collider>());

    // A child counts by its own flag and not by whether it is active in the scene: A2 is switched
    // off itself and is left out, while A1 and A3 are listed under the inactive A.
    EXPECT_THAT(TransformExtensions::GetSelfActiveChildren(*part("A")), ElementsAre(part("A/A1"), part("A/A3")));
}

TEST_F(SceneHelpers, AHiddenTargetCoversNoneOfTheView) {
    SceneObject& scene = Spawn(R"({"children": {
        "Eye": {"tag": "MainCamera", "Camera": {}}, "Target": {"position": [0, 0, 5], "MeshRenderer": {}}}})");
    const Camera& eye = *scene.GetTransform().Find("Eye")->GetComponent<Camera>();
    const SceneElement& target = *scene.GetTransform().Find("Target");
    // The renderer of the target names no mesh. Both measures answer 0 for it, with and without
    // the extra flag.
    EXPECT_EQ(CameraExtensions::VisibleWorldSizeToViewport(eye, target), 0);
    EXPECT_EQ(CameraExtensions::VisibleWorldSizeToViewport(eye, target, true), 0);
    EXPECT_EQ(CameraExtensions::WorldSizeToViewport(eye, target), 0);
}

TEST_F(SceneHelpers, AWiggleStaysWithinItsRangeAndItsStopPutsThePositionBack) {
    Transform& wiggled = Spawn(R"({"position": [1, 2, 3]})").GetTransform();
    // A fixed seed makes the random legs the same on every run, so a failure can be repeated.
    Random::Seed(7);
    const std::function<void()> stop = TransformExtensions::WiggleLocalPosition(wiggled, 4, 0.5F);
    bool moved = false;
    for (int frame = 0; frame < 30; ++frame) {
        Step(0.1F);
        const Vector3 at = wiggled.LocalPosition();
        // The range is measured from the starting position: x stays within 0.5 to 1.5 and y within
        // 1.5 to 2.5, with a small margin for rounding.
        EXPECT_LE(std::abs(at.x - 1), 0.5F + 1e-4F);
        EXPECT_LE(std::abs(at.y - 2), 0.5F + 1e-4F);
        // Gathered over all the frames, because a single frame could happen to find the object at
        // its start.
        moved = moved || at != Vector3{1, 2, 3};
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR(wiggled.LocalPosition().z, 0, 1e-4) << "each leg heads for the plane of z = 0";
    // The caller has to keep the returned function: calling it ends the movement and restores all
    // three axes, z included, which had drifted from 3 to 0.
    stop();
    EXPECT_EQ(wiggled.LocalPosition(), (Vector3{1, 2, 3}));
    Step(1);
    EXPECT_EQ(wiggled.LocalPosition(), (Vector3{1, 2, 3})) << "no leg runs after the stop";
}

TEST_F(SceneHelpers, FollowSortAndFit) {
    SceneObject& root = Spawn(R"({"children": {
        "b": {"position": [1, 2, 3], "FollowTransform": {"_source": "C", "_positionMask": {"Y": true}}},
        "C": {"position": [7, 8, 9]}, "a": {}}})");
    Step();
    SceneObjectExtensions::SortChildrenByName(root);
    EXPECT_EQ(root.GetTransform().GetChild(0).Name(), "a");
    // The sort ignores case: by character codes C would come before both a and b. The object b
    // follows C on y only, so it takes the 8 and keeps its own 1 and 3.
    EXPECT_EQ(root.GetTransform().GetChild(1).Position(), (Vector3{1, 8, 3}));
    // The ratios are 8 / 4 = 2 and 1 / 2 = 0.5. The smaller one scales all axes, which gives (2,
    // 1, 0.5). The 0 on z means no limit there; counted as a ratio it would shrink everything to
    // nothing.
    EXPECT_EQ(KarvexUtils::ResizeToFit({4, 2, 1}, {8, 1, 0}), (Vector3{2, 1, 0.5F}));
}

// With the animated reload on (as it is without a word from the server) the hands go under their target at the
// offset; with it off they stay where the scene put them.
TEST_F(SceneHelpers, AConstraintAttachesAtItsOffsetOnlyWhileTheAnimatedReloadIsOn) {
    for (const char* config : {"{}", R"({"Reload": {"animated": true}})", R"({"Reload": {"animated": false}})"}) {
        // The setting must be in place before the scene is spawned, because the hands are already
        // attached, or left alone, when Spawn returns.
        ASSERT_TRUE(remoteconfig::RemoteConfig::UpdateLocalConfig(config));
        const bool animated = std::string_view(config).find("false") == std::string_view::npos;
        SceneObject& scene = Spawn(R"({"children": {
            "Rig": {"position": [10, 0, 0], "scale": [2, 2, 2]},
            "Hands": {"position": [1, 2, 3], "ConstraintTo": {"target": "Rig", "deltaPosition": [0.5, 0, 0],
                      "deltaRotation": [0, 90, 0]}}}})");
        const Transform& hands = *scene.GetTransform().FindDescendant("Hands");
        if (animated) {
            EXPECT_EQ(hands.ParentPointer(), scene.GetTransform().Find("Rig").Get()) << config;
            // The offset is in the space of the target. With the rig at x = 10 and a scale of 2,
            // the hands stand at world x = 11.
            EXPECT_LT(Vector3::Distance(hands.LocalPosition(), {0.5F, 0, 0}), 1e-5F) << config;
            EXPECT_LT(Vector3::Distance(hands.LocalEulerAngles(), {0, 90, 0}), 1e-3F) << config;
        } else {
            EXPECT_EQ(hands.ParentPointer(), &scene.GetTransform()) << config;
            EXPECT_EQ(hands.Position(), (Vector3{1, 2, 3})) << config;
        }
        // Removed at once, so that the next round does not find a second object named Rig.
        DestroyImmediate(Ref<Object>(&scene));
    }
}

TEST_F(SceneHelpers, AFollowerTakesTheTargetPoseOnlyBeyondItsDeadZones) {
    SceneObject& scene = Spawn(R"({"children": {
        "Target": {"position": [1.5, 0, 0]},
        "Follower": {"kelvarin::FollowTransform": {"Target": "Target", "FollowPosition": true, "FollowRotation": true,
                     "DeltaPositionThreshold": 2, "DeltaAngleThreshold": 0.1}}}})");
    Step();
    Transform& target = *scene.GetTransform().Find("Target");
    Transform& follower = *scene.GetTransform().Find("Follower");
    // Created at the origin, it took the target's pose once; from there the target must move 2 away to be followed.
    EXPECT_EQ(follower.Position(), (Vector3{1.5F, 0, 0}));
    // The target is now 1.5 away from the follower, less than the threshold of 2. At 3.5 it is
    // exactly 2 away and is followed, so the limit itself counts as far enough.
    target.SetPosition({3, 0, 0});
    Step();
    EXPECT_EQ(follower.Position(), (Vector3{1.5F, 0, 0}));
    target.SetPosition({3.5F, 0, 0});
    Step();
    EXPECT_EQ(follower.Position(), (Vector3{3.5F, 0, 0}));

    // Turns of less than about a sixth of a degree count as none, whatever the threshold.
    target.SetRotation(Quaternion::Euler(0, 0.12F, 0));
    Step();
    EXPECT_EQ(follower.Rotation(), Quaternion::Identity);
    target.SetRotation(Quaternion::Euler(0, 1, 0));
    Step();
    EXPECT_LT(Quaternion::Angle(follower.Rotation(), target.Rotation()), 0.01F);
}

TEST_F(SceneHelpers, ASmoothedFollowerJumpsWhenItsStepExceedsTheWholeWay) {
    SceneObject& scene = Spawn(R"({"children": {
        "Target": {},
        "Follower": {"kelvarin::FollowTransform": {"Target": "Target", "FollowPosition": true, "SmoothPosition": true,
                     "SmoothPositionFactor": 10}}}})");
    Step(0.2F);
    scene.GetTransform().Find("Target")->SetPosition({4, 0, 0});
    // The factor times the step is 10 * 0.2 = 2, twice the whole way. Used as it is, it would
    // carry the follower to x = 8, so the share must be limited to 1, which lands it on the
    // target.
    Step(0.2F);
    EXPECT_EQ(scene.GetTransform().Find("Follower")->Position(), (Vector3{4, 0, 0}));
}

class Ticker : public Component {
public:
    // Counts once before the first wait, so starting the routine already ticks. The counter is
    // owned by the caller and must outlive the routine, which has no end of its own.
    Routine Tick(int* ticks) {
        for (;;) {
            ++*ticks;
            co_await NextFrame();
        }
    }
};
KARVEX_COMPONENT(Ticker);

TEST_F(SceneHelpers, ComponentExtensionsRestartRoutinesAndSkipWhatIsGoneOrInactive) {
    auto& ticker = Add<Ticker>();
    int ticks = 0;
    RoutineHandle handle;
    // The second start stops the first, so one routine ticks once a frame.
    SafeStartRoutine(ticker, handle, ticker.Tick(&ticks));
    SafeStartRoutine(ticker, handle, ticker.Tick(&ticks));
    // Each start ran up to its first wait and ticked once, which makes 2 without a frame passing.
    // Three frames with one routine give 5; had the first kept running, it would be 8.
    EXPECT_EQ(ticks, 2);
    StepFrames(3);
    EXPECT_EQ(ticks, 5);
    // Stopping leaves the caller's handle, stopped; a handle that holds nothing stops nothing.
    SafeStopRoutine(ticker, handle);
    EXPECT_TRUE(handle);
    EXPECT_FALSE(handle.IsRunning());
    StepFrames(2);
    EXPECT_EQ(ticks, 5);
    RoutineHandle none;
    SafeStopRoutine(ticker, none);

    SceneObject& child = CreateChild(ticker, "Child");
    EXPECT_EQ(child.GetTransform().Parent().Get(), &ticker.GetTransform());
    // One of the two calls adds the collider and the other finds it, so both give the same
    // address. The search by base type below confirms that there is only one.
    EXPECT_EQ(&GetOrAddComponent<BoxCollider>(child), &GetOrAddComponent<BoxCollider>(child));
    EXPECT_EQ(GetInterfaces<Collider>(child).size(), 1U);

    SceneObject& scene = Spawn(R"({"children": {
        "Box": {"BoxCollider": {}},
        "Hidden": {"active": false, "BoxCollider": {}}}})");
    // The call reaches active objects only: the collider on Hidden keeps its state, so it is still
    // enabled if that object is activated later.
    EnabledAll<Collider>(scene, false);
    EXPECT_FALSE(scene.GetTransform().Find("Box")->GetComponent<Collider>()->Enabled());
    EXPECT_TRUE(scene.GetTransform().Find("Hidden")->GetComponent<Collider>()->Enabled());

    const Ref<SceneElement> box = scene.GetTransform().Find("Box")->GetComponent<Collider>();
    // After this the reference points at a destroyed element. SetActive must ignore it, just as it
    // ignores one that was empty from the start.
    DestroyImmediate(scene);
    SetActive(box, false);
    SetActive(Ref<SceneElement>(), true);
}

}  // namespace
}  // namespace karvex::core

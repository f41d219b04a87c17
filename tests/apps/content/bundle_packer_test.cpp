/*
 * Packs a small folder of sources three times and reads the results back through the manifest,
 * whose checksum is needed to open a bundle.
 */
#include "content/bundle_packer.h"

#include <gmock/gmock.h>

#include "base/files.h"
#include "game/bundles/manifest.h"
#include "support/engine/engine_test.h"

namespace karvex::content {
namespace {

using Packing = EngineTest;

TEST_F(Packing, ListsEveryBundleAndRewritesOnlyWhatChanged) {
    const PackJob job{.sources = DataPath() / "sources",
                      .requiredNames = {"Empty"},
                      .plan = {.downloaded = {"Far"}, .included = {"Locked"}},
                      .includedFolder = DataPath() / "shipped",
                      .downloadsFolder = DataPath() / "downloads"};
    WriteFileAtomically(job.sources / "FarScenes/scenes/Harbour.json", "{}");
    WriteFileAtomically(job.sources / "FarLocked/pictures/Gate.png", "picture");
    // Three are written: FarScenes, FarLocked and the required Empty, which has no source folder.
    // The second call finds nothing changed and writes none.
    EXPECT_EQ(PackBundles(job), 3);
    EXPECT_EQ(PackBundles(job), 0);

    bundles::Manifest manifest = bundles::Manifest::Parse(ReadFile(job.includedFolder / "Manifest"));
    EXPECT_TRUE(manifest.BundleExists("Empty"));
    EXPECT_TRUE(manifest.FindBundleAsset("Gate")->Included);
    const bundles::ManifestBundle& scenes = *manifest.FindBundleScene("Harbour");
    EXPECT_FALSE(scenes.Included);
    EXPECT_THAT(AssetBundle::LoadFromFile(job.downloadsFolder / "FarScenes", scenes.Crc)->SceneNames(),
                testing::ElementsAre("Harbour"));

    // The new picture is as long as the old one, so only its content tells them apart. The count
    // of 1 leaves out the bundle that is removed.
    WriteFileAtomically(job.sources / "FarLocked/pictures/Gate.png", "PICTURE");
    std::filesystem::remove_all(job.sources / "FarScenes");
    EXPECT_EQ(PackBundles(job), 1);
    EXPECT_FALSE(FileExists(job.downloadsFolder / "FarScenes"));
}

}  // namespace
}  // namespace karvex::content

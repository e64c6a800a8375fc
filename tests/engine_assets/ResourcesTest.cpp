#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "engine/assets/FontAsset.h"
#include "engine/assets/Material.h"
#include "engine/assets/ResourcePath.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"

namespace assets_test {
namespace {

TEST(ResourcePathTest, RefusesPathsThatLeaveTheRoot) {
    // Dots count only when they make up a whole segment: "a.b/c..d" splits into "a.b" and "c..d",
    // neither of which is "." or "..", so it is accepted.
    for (const char* good : {"ObjectPartSettings", "SplashScreen/SplashScreen", "a.b/c..d"}) {
        EXPECT_TRUE(IsValidResourcePath(good)) << good;
    }
    // Refusal goes by form, not by where the path would end up: "a/./b" stays inside the root and
    // is still refused. A leading, doubled or trailing slash leaves an empty segment, and the
    // backslash case would pass as one odd name if only forward slashes were considered.
    for (const char* bad : {"", "/etc/passwd", "../secret", "Chunks/../../x", "a/./b", "a//b", "a/",
                            "..", "a\\..\\b"}) {
        EXPECT_FALSE(IsValidResourcePath(bad)) << bad;
    }
}

using ResourcesTest = AssetTest;

TEST_F(ResourcesTest, CacheReturnsTheSamePointer) {
    auto first = Resources::Load<Prefab>("Prefabs/house");
    ASSERT_TRUE(first) << Errors();
    // Shared pointers compare by address, so an equal prefab that had been parsed a second time
    // would fail here.
    EXPECT_EQ(first, Resources::Load<Prefab>("Prefabs/house"));
    EXPECT_EQ(first->ResourcePath(), "Prefabs/house");
    // The prefab's mesh was loaded through the cache too.
    auto mover = first->Root().GetComponent<Mover>();
    EXPECT_EQ(mover->mesh, Resources::Load<Mesh>("Meshes/quad"));
}

TEST_F(ResourcesTest, WrongTypeIsNullAndLogged) {
    // A wrong type must give null instead of a pointer to the wrong object, and the message has to
    // name both the type found and the type asked for.
    EXPECT_EQ(Resources::Load<Mesh>("Prefabs/house"), nullptr);
    EXPECT_TRUE(HasError({"'Prefabs/house' is a engine::Prefab, not a engine::Mesh"})) << Errors();
    errors.clear();
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/none"), nullptr);
    EXPECT_TRUE(HasError({"no asset at resource path 'Meshes/none'"})) << Errors();
}

TEST_F(ResourcesTest, UnloadUnusedAssetsDropsWhatNothingHolds) {
    auto prefab = Resources::Load<Prefab>("Prefabs/house");
    auto text = Resources::Load<TextAsset>("Text/hello");
    ASSERT_TRUE(prefab && text);
    // Held weakly, so the test does not count as a user of the mesh. A shared_ptr here would keep
    // it loaded and the second unload would drop one asset, not two.
    std::weak_ptr<Mesh> mesh = prefab->Root().GetComponent<Mover>()->mesh;
    // Three assets come from two loads: the prefab, the mesh it refers to, and the text.
    EXPECT_EQ(Resources::CachedCount(), 3u);

    // Everything is held: the text by us, the mesh by the prefab.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0u);
    // The mesh becomes unused only once the prefab has gone, yet a single call has to drop both,
    // so unloading must carry on until nothing more is freed.
    prefab.reset();
    // The prefab goes, and then the mesh it held.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2u);
    EXPECT_TRUE(mesh.expired());
    EXPECT_EQ(Resources::CachedCount(), 1u);
    EXPECT_EQ(Resources::Load<TextAsset>("Text/hello"), text);
}

// The path alone does not identify an asset: "UI/coin" names both a sprite and a texture, and the
// requested type decides which one is returned.
TEST_F(ResourcesTest, OnePathCanHoldSeveralKinds) {
    auto sprite = Resources::Load<Sprite>("UI/coin");
    auto texture = Resources::Load<Texture>("UI/coin");
    ASSERT_TRUE(sprite && texture) << Errors();
    EXPECT_EQ(sprite->texture, texture);
    // The rect starts at x 1 and is 2 wide on a texture 4 wide and 2 high, so U runs from 1/4 to
    // 3/4 and V covers the full 0 to 1. A size of 1 by 1 for 2 by 2 pixels means two pixels to the
    // unit.
    EXPECT_EQ(sprite->rect, (SpriteRect{1, 0, 2, 2}));
    EXPECT_EQ(sprite->pivot, Vector2(0.5f, 0.0f));
    EXPECT_EQ(sprite->Size(), Vector2(1.0f, 1.0f));
    EXPECT_EQ(sprite->UvMin(), Vector2(0.25f, 0.0f));
    EXPECT_EQ(sprite->UvMax(), Vector2(0.75f, 1.0f));
}

TEST_F(ResourcesTest, TextureIsRgbaRowsFromTheTop) {
    auto texture = Resources::Load<Texture>("UI/coin");
    ASSERT_TRUE(texture) << Errors();
    ASSERT_EQ(texture->width, 4);
    ASSERT_EQ(texture->height, 2);
    // Four pixels of four bytes each, all opaque: red, green, blue, white.
    const std::vector<std::uint8_t> topRow = {255, 0, 0,   255, 0,   255, 0,   255,
                                              0,   0, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(std::vector<std::uint8_t>(texture->pixels.begin(), texture->pixels.begin() + 16),
              topRow);
    // A row takes 4 * 4 = 16 bytes, so byte 19 is the alpha of the first pixel in the second row,
    // which is fully transparent.
    EXPECT_EQ(texture->pixels[16 + 3], 0);
}

// The windowed game keeps only the encoded files of its textures: the pixels come back the
// same on demand, and pixels changed by hand are never let go.
TEST_F(ResourcesTest, TextureWithoutDecodedPixelsDecodesTheSameOnes) {
    auto kept = Resources::Load<Texture>("UI/coin");
    ASSERT_TRUE(kept) << Errors();
    const std::vector<std::uint8_t> decoded = kept->pixels;
    kept.reset();
    Resources::ClearCache();
    Resources::SetKeepDecodedPixels(false);
    // One texture gone before the frame ends, one held: what the load decoded serves the
    // frame's upload, and after the frame the pixels go.
    Resources::Load<Texture>("UI/coin");
    Resources::ClearCache();
    auto texture = Resources::Load<Texture>("UI/coin");
    ASSERT_TRUE(texture) << Errors();
    EXPECT_EQ(texture->pixels, decoded);
    Resources::ReleaseFreshPixels();
    Resources::SetKeepDecodedPixels(true);
    EXPECT_EQ(texture->width, 4);
    EXPECT_EQ(texture->height, 2);
    EXPECT_TRUE(texture->pixels.empty());
    ASSERT_TRUE(texture->RestorePixels());
    EXPECT_EQ(texture->pixels, decoded);
    EXPECT_TRUE(texture->ReleasePixels());

    ASSERT_TRUE(texture->RestorePixels());
    texture->pixels[0] = 7;
    texture->MarkChanged();
    EXPECT_FALSE(texture->ReleasePixels());
    EXPECT_EQ(texture->pixels[0], 7);
}

TEST_F(ResourcesTest, MeshMaterialTextAndFont) {
    auto mesh = Resources::Load<Mesh>("Meshes/quad");
    ASSERT_TRUE(mesh) << Errors();
    EXPECT_EQ(mesh->VertexCount(), 4u);
    // Two triangles in separate submeshes share the four vertices, meeting along the edge from 0
    // to 2.
    EXPECT_EQ(mesh->subMeshes, (std::vector<std::vector<std::uint32_t>>{{0, 1, 2}, {0, 2, 3}}));
    EXPECT_EQ(mesh->colors[3], Color(1, 1, 1, 0.5f));
    EXPECT_EQ(mesh->uvs[2], Vector2(1, 1));
    // Bounds come from the positions, not from the file.
    EXPECT_EQ(mesh->GetBounds().Min(), Vector3(0, 0, -3));
    EXPECT_EQ(mesh->GetBounds().Max(), Vector3(2, 1, 0));

    auto material = Resources::Load<Material>("Materials/part");
    ASSERT_TRUE(material) << Errors();
    EXPECT_EQ(material->shader, "Part");
    EXPECT_TRUE(material->transparent);
    EXPECT_EQ(material->GetFloat("_Factor"), 0.25f);
    EXPECT_EQ(material->GetColor("_UnFilledColor"), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(material->GetTexture("_MainTex"), Resources::Load<Texture>("UI/coin"));

    auto text = Resources::Load<TextAsset>("Text/hello");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "first line\nsecond line\n");

    auto font = Resources::Load<FontAsset>("Fonts/Tiny");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->File(), FIXTURES / "Fonts/Tiny.ttf");
}

TEST_F(ResourcesTest, SettingsAssetLoadsItsFields) {
    auto settings = Resources::Load<TestSettings>("ObjectPartSettings");
    ASSERT_TRUE(settings) << Errors();
    EXPECT_EQ(settings->TypeName(), "TestSettings");
    EXPECT_FLOAT_EQ(settings->bounceScale, 1.2f);
    EXPECT_FLOAT_EQ(settings->fill.delay, 0.1f);
    EXPECT_FLOAT_EQ(settings->fill.duration, 0.5f);
    EXPECT_EQ(settings->mesh, Resources::Load<Mesh>("Meshes/quad"));
    EXPECT_EQ(settings->paths, (std::vector<std::string>{"Chunks/a", "Chunks/b"}));
    // Found again "among the loaded objects of that type".
    EXPECT_EQ(Resources::FindLoaded<TestSettings>(),
              (std::vector<std::shared_ptr<TestSettings>>{settings}));
    // A base class serves as the wanted type.
    EXPECT_EQ(Resources::Load<SettingsAsset>("ObjectPartSettings"), settings);
}

TEST_F(ResourcesTest, RegisteredLoaderPlugsIn) {
    TempFolder folder("plug-in");
    folder.Write("Sounds/beep.wav", "RIFF");
    Resources::SetRoot(folder.Path());
    std::vector<std::string> seen;
    // The loader keeps a reference to the local list, so it can be used only while this test runs;
    // Reset below forgets it.
    Resources::RegisterLoader(".wav", [&](const AssetFile& file) -> std::shared_ptr<Asset> {
        seen.push_back(file.resourcePath);
        return std::make_shared<TextAsset>("sound");
    });
    ASSERT_TRUE(Resources::Load<TextAsset>("Sounds/beep"));
    ASSERT_TRUE(Resources::Load<TextAsset>("Sounds/beep"));
    // Two loads but one entry: the second was served from the cache. The loader is given the path
    // without its extension.
    EXPECT_EQ(seen, std::vector<std::string>{"Sounds/beep"});

    // Reset forgets loaders, cache and root.
    Resources::Reset();
    EXPECT_FALSE(Resources::HasLoader(".wav"));
    EXPECT_EQ(Resources::CachedCount(), 0u);
    EXPECT_EQ(Resources::Root(), Resources::DefaultRoot());
}

}  // namespace
}  // namespace assets_test

/*
 * Builds shader programs against a folder of kept program binaries and checks when a build comes
 * from the folder and when it compiles. The fixture gives each test its own folder and cache, and
 * its builds share one program name and so one file. Tests build once to fill that file, then
 * alter the file or the source and build again, asking FromBinary which way was taken. Damaged
 * files and an unusable folder must still give a working program and log no error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "RenderFixture.h"
#include "engine/render/ContextRef.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"
#include "support/LogCapture.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

class ProgramCache : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the device is used.
        if (IsSkipped()) {
            return;
        }
        // The process id and test name keep test processes that run side by side out of each
        // other's folders.
        folder = fs::temp_directory_path() /
                 ("pw-programs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        cache = std::make_unique<ProgramBinaryCache>(folder);
        if (!cache->Usable()) {
            GTEST_SKIP() << "this driver keeps no program binaries";
        }
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when there may be no device. The empty path
        // ends the use of a folder that is about to be deleted.
        if (device) {
            device->SetProgramCacheFolder({});
        }
        std::error_code error;
        fs::remove_all(folder, error);
    }

    std::unique_ptr<ShaderProgram> Build(std::string_view fragment = shaders::UNLIT_FRAGMENT) {
        return ShaderProgram::Build(ContextRef(device->Context()), "Unlit", shaders::UNLIT_VERTEX,
                                    fragment, cache.get());
    }

    std::string Kept() const {
        std::ifstream in(cache->FileFor("Unlit"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Keep(const std::string& bytes) const {
        std::ofstream(cache->FileFor("Unlit"), std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path folder;
    std::unique_ptr<ProgramBinaryCache> cache;
};

TEST_F(ProgramCache, SecondBuildComesFromTheKeptBinaryWithItsUniforms) {
    auto compiled = Build();
    ASSERT_NE(compiled, nullptr);
    EXPECT_FALSE(compiled->FromBinary());
    EXPECT_TRUE(fs::exists(cache->FileFor("Unlit")));

    auto kept = Build();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->FromBinary());
    // Both programs are still alive here, so equal ids would mean that no second program was made.
    EXPECT_NE(kept->Id(), compiled->Id());
    EXPECT_GE(kept->Location("uViewProjection"), 0);
    EXPECT_GE(kept->Location("_MainTex"), 0);
    EXPECT_EQ(kept->Location("uNoSuchUniform"), -1);
}

TEST_F(ProgramCache, RendererWithKeptProgramsDrawsAsOneThatCompiled) {
    const UiQuad quad{.rect = {10, 10, 30, 20}, .color = {0.2f, 0.6f, 1.0f, 0.5f}};
    auto draw = [&](Renderer& with) {
        auto target = MakeTarget(50, 40);
        with.Clear(*target, Color::Black());
        with.RenderUI(*target, std::span(&quad, 1));
        return target->ReadPixels();
    };
    // Set before either renderer is created: the first fills the folder and the second finds it
    // filled. Both must match the fixture's renderer pixel for pixel.
    device->SetProgramCacheFolder(folder);
    auto first = Renderer::Create(*device);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(fs::exists(folder / "Lit.glbin"));
    auto second = Renderer::Create(*device);
    ASSERT_NE(second, nullptr);
    const Image expected = draw(*renderer);
    EXPECT_EQ(draw(*second).pixels, expected.pixels);
    EXPECT_EQ(draw(*first).pixels, expected.pixels);
}

struct Damage {
    const char* name;
    std::string (*apply)(std::string kept);
};

const Damage DAMAGES[] = {
    {"Empty", [](std::string) { return std::string(); }},
    {"HeaderCut", [](std::string kept) { return kept.substr(0, 10); }},
    {"PayloadCut", [](std::string kept) { return kept.substr(0, kept.size() - 7); }},
    {"WrongMagic",
     [](std::string kept) {
         kept[0] = 'X';
         return kept;
     }},
    {"PayloadByteFlipped",
     [](std::string kept) {
         // XOR with a nonzero value changes the byte whatever it was, and the file keeps its
         // length.
         kept[kept.size() / 2] ^= 0x5a;
         return kept;
     }},
    {"TrailingBytes", [](std::string kept) { return kept + "more"; }},
};

class ProgramCacheDamage : public ProgramCache, public ::testing::WithParamInterface<Damage> {};

TEST_P(ProgramCacheDamage, IsCompiledAgainAndKeptAfresh) {
    ASSERT_NE(Build(), nullptr);
    const std::string good = Kept();
    Keep(GetParam().apply(good));
    testing_support::LogCapture log;
    auto rebuilt = Build();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FALSE(rebuilt->FromBinary());
    EXPECT_TRUE(log.errors.empty());
    EXPECT_GE(rebuilt->Location("uViewProjection"), 0);
    // A third build from the binary shows that the second one replaced the damaged file.
    auto next = Build();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->FromBinary());
}

INSTANTIATE_TEST_SUITE_P(Files, ProgramCacheDamage, ::testing::ValuesIn(DAMAGES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramCache, OtherSourcesUnderTheSameNameAreCompiled) {
    ASSERT_NE(Build(), nullptr);
    // A trailing comment leaves the shader's meaning alone, so it is the source text that decides
    // whether the kept binary fits.
    const std::string other = std::string(shaders::UNLIT_FRAGMENT) + "\n// changed\n";
    auto changed = Build(other);
    ASSERT_NE(changed, nullptr);
    EXPECT_FALSE(changed->FromBinary());
}

TEST_F(ProgramCache, FolderThatCannotBeWrittenOnlyCostsTheCache) {
    // A file where the folder should be: nothing can be kept.
    fs::create_directories(folder.parent_path());
    std::ofstream(folder) << "not a folder";
    testing_support::LogCapture log;
    auto first = Build();
    ASSERT_NE(first, nullptr);
    auto second = Build();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->FromBinary());
    EXPECT_TRUE(log.errors.empty());
    fs::remove(folder);
}

}  // namespace
}  // namespace engine::test

/*
 * Tests two ways of showing words. String3D builds a row of glyph meshes centred on a parent
 * object; SetString does the whole layout at once, so most of its tests read positions without
 * stepping the engine. Announcer picks a random phrase, writes it to all its texts at once and
 * then fades their colours over time, so its tests advance the engine with Run(). Both fixtures
 * own an engine that lives as long as the test, and the expected numbers follow from the widths,
 * delays and durations set in their constructors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Mesh.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiText.h"
#include "game/presentation/text/Announcer.h"
#include "game/presentation/text/String3D.h"

namespace game::test {
namespace {

using engine::Vector3;
constexpr float STEP = 0.1f;

// A glyph asset: a mesh width wide on a root of the given scale and z angle.
std::shared_ptr<engine::Prefab> Glyph(const std::string& name, float meshWidth,
                                      Vector3 scale = Vector3(1.0f), float zAngle = 0.0f) {
    auto mesh = std::make_shared<engine::Mesh>();
    // The x values run from -meshWidth / 2 to +meshWidth / 2, so the bounds are exactly meshWidth
    // wide. They have to be recalculated, because the positions are filled in by hand.
    mesh->positions = {{-meshWidth / 2, 0, 0}, {meshWidth / 2, 1, 0}, {0, 0, 0.5f}};
    mesh->subMeshes = {{0, 1, 2}};
    mesh->RecalculateBounds();
    auto root = std::make_unique<engine::SceneObject>(name);
    root->SetLocalScale(scale);
    root->SetLocalEulerAngles({0.0f, 0.0f, zAngle});
    root->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    root->AddComponent<engine::MeshRenderer>();
    return std::make_shared<engine::Prefab>(std::move(root));
}

// Sets up a word whose parent stands away from the origin, so a layout that ignored the parent's
// position would fail. The half advance of an unturned glyph is coefficient x scale x x mesh
// width, here 1 x 1 x 0.5 for A and B and 1 for W. The second entry for A is far wider, so using
// it by mistake would show.
class String3DTest : public ::testing::Test {
  protected:
    String3DTest() {
        parent = engine::SceneObject::Create("Word");
        parent->SetPosition({3.0f, 1.0f, -2.0f});
        text = engine::SceneObject::Create("String3D")->AddComponent<String3D>();
        text->meshParentTransform = parent;
        text->charScaleCoefficient = 1.0f;
        text->distanceBetweenChars = 0.2f;
        text->defaultMaterial = std::make_shared<engine::Material>();
        // Half advance 0.5 each: mesh width 0.5 at scale 1.
        text->allChars = {{u'A', Glyph("A", 0.5f)},
                          {u'B', Glyph("B", 0.5f)},
                          {u'W', Glyph("W", 1.0f)},
                          {u'A', Glyph("second A", 3.0f)}};
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& glyph : text->ExistedMeshs()) {
            // Instances carry "(Clone)" after the asset name. Without that suffix find gives npos
            // and substr keeps the whole name.
            std::string name = glyph->Name();
            names.push_back(name.substr(0, name.find("(Clone)")));
        }
        return names;
    }
    // World positions from left to right in layout order; the parent's x of 3 is still included.
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (const auto& glyph : text->ExistedMeshs()) {
            xs.push_back(glyph->Position().x);
        }
        return xs;
    }

    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    engine::Handle<engine::SceneObject> parent;
    engine::Handle<String3D> text;
};

TEST_F(String3DTest, OneGlyphStandsExactlyOnTheParentPoint) {
    text->SetString("A");
    ASSERT_EQ(text->ExistedMeshs().size(), 1u);
    const auto& glyph = text->ExistedMeshs()[0];
    EXPECT_EQ(glyph->Position(), parent->Position());
    EXPECT_EQ(glyph->Parent(), parent);
    // The first entry for a character wins.
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
    EXPECT_EQ(glyph->GetComponent<engine::MeshRenderer>()->SharedMaterial(), text->defaultMaterial);
}

TEST_F(String3DTest, TwoGlyphsAreSpacedAndCentredOnlyAlongX) {
    text->SetString("AB");
    // s = 0.5 + 0.5 + 0.2 + 0.5 + 0.5 = 2.2: glyphs at -0.6 and +0.6 from the parent.
    const std::vector<float> xs = Xs();
    ASSERT_EQ(xs.size(), 2u);
    // The row starts at -s / 2 = -1.1. The first centre lies half an advance further, at -0.6, and
    // the second another 0.5 + 0.2 + 0.5 = 1.2 on, at +0.6.
    EXPECT_NEAR(xs[0], 3.0f - 0.6f, 1e-5f);
    EXPECT_NEAR(xs[1], 3.0f + 0.6f, 1e-5f);
    for (const auto& glyph : text->ExistedMeshs()) {
        EXPECT_FLOAT_EQ(glyph->Position().y, 1.0f);
        EXPECT_FLOAT_EQ(glyph->Position().z, -2.0f);
    }
}

TEST_F(String3DTest, WiderGlyphsTakeMoreRoomAndTheWordIsSymmetric) {
    text->SetString("AWB");
    // w = 0.5, 1, 0.5; s = 1 + 0.2 + 2 + 0.2 + 1 = 4.4.
    const std::vector<float> xs = Xs();
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0] - 3.0f, 0.5f - 2.2f, 1e-5f);
    // From the left end at -2.2, A takes 1.0, the gap 0.2 and the first half of W 1.0, which puts
    // W exactly on the parent.
    EXPECT_NEAR(xs[1] - 3.0f, 0.0f, 1e-5f);
    EXPECT_NEAR(xs[2] - 3.0f, 2.2f - 0.5f, 1e-5f);
}

TEST_F(String3DTest, InverseLaysTheCharactersOutInReverse) {
    text->SetIsInverse(true);
    text->SetString("AB");
    // Only the order of the characters turns round. Positions still grow from left to right, so B
    // stands on the left.
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A"}));
    const std::vector<float> xs = Xs();
    EXPECT_LT(xs[0], xs[1]);
}

TEST_F(String3DTest, ScaleFactorScalesGlyphsAndTheirAdvance) {
    text->charScaleCoefficient = 2.0f;
    text->allChars = {{u'S', Glyph("S", 0.5f, {1.5f, 1.0f, 1.0f})}};
    text->SetString("SS");
    // w = 2 x 1.5 x 0.5 = 1.5: s = 6.2, glyphs at -/+ (1.5 + 0.1).
    const std::vector<float> xs = Xs();
    ASSERT_EQ(xs.size(), 2u);
    // The centres are 1.5 + 0.2 + 1.5 apart: the coefficient widens the glyphs but not the gap
    // between them.
    EXPECT_NEAR(xs[1] - xs[0], 3.2f, 1e-5f);
    // The coefficient multiplies the asset's own scale on each axis, 2 x (1.5, 1, 1), and doesn't
    // replace it.
    EXPECT_EQ(text->ExistedMeshs()[0]->LocalScale(), Vector3(3.0f, 2.0f, 2.0f));
}

// For a turned glyph the half advance is coefficient x scale y x cos(z angle). With 0.5 and 4 this
// gives 1 at 60 degrees, 0 at 90 and -2 at 180, so a glyph turned upside down has a negative
// advance.
TEST_F(String3DTest, ARotatedGlyphTakesItsWidthFromScaleYAndTheCosine) {
    struct Case {
        float zAngle;
        float expectedHalfAdvance;
    };
    for (const Case& c :
         std::vector<Case>{{60.0f, 0.5f * 4.0f * 0.5f}, {90.0f, 0.0f}, {180.0f, -0.5f * 4.0f}}) {
        // Mesh width 10 would give 5; a turned glyph ignores it.
        auto asset = Glyph("R", 10.0f, {3.0f, 4.0f, 1.0f}, c.zAngle);
        EXPECT_NEAR(String3D::HalfAdvance(asset->Root(), 0.5f), c.expectedHalfAdvance, 1e-4f)
            << c.zAngle;
    }
    // Without a turn, scale x and the mesh width count and scale y does not: 0.5 x 3 x 10 = 15.
    EXPECT_NEAR(String3D::HalfAdvance(Glyph("U", 10.0f, {3.0f, 4.0f, 1.0f})->Root(), 0.5f), 15.0f,
                1e-4f);
}

TEST_F(String3DTest, EachCallReplacesTheOldWordAndAnEmptyStringShowsNothing) {
    text->SetString("AB");
    // A copy of the handles, because the next SetString empties the list they come from. The old
    // glyphs are destroyed only during the following Step, after which their handles test false.
    const auto old = text->ExistedMeshs();
    text->SetString("");
    EXPECT_TRUE(text->ExistedMeshs().empty());
    engine->Step(STEP);
    for (const auto& glyph : old) {
        EXPECT_FALSE(glyph) << "destroyed at the end of the frame";
    }
    EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(String3DTest, CharactersWithoutAGlyphAreLeftOut) {
    text->SetString("A?B");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    const std::vector<float> xs = Xs();
    // The unknown character takes no room either: A stands where it does in "AB", without a second
    // gap.
    EXPECT_NEAR(xs[0], 3.0f - 0.6f, 1e-5f);
}

TEST_F(String3DTest, AnotherMaterialGoesToEveryGlyphOfThatWord) {
    auto red = std::make_shared<engine::Material>();
    // The second argument replaces defaultMaterial for this word.
    text->SetString("AB", red);
    for (const auto& glyph : text->ExistedMeshs()) {
        EXPECT_EQ(glyph->GetComponent<engine::MeshRenderer>()->SharedMaterial(), red);
    }
}

class AnnouncerTest : public ::testing::Test {
  protected:
    AnnouncerTest() {
        engine->AddSystem(std::make_unique<engine::TweenSystem>());
        // A fixed seed makes the drawn phrases the same in every run.
        engine::Random::InitState(7);
        auto object = engine::SceneObject::Create("Announcer");
        // The object stays inactive until every field is set, so the announcer starts with its
        // texts, timings and colours in place.
        object->SetActive(false);
        for (int i = 0; i < 2; ++i) {
            texts.push_back(
                engine::SceneObject::Create("Text", object)->AddComponent<engine::UiText>());
        }
        announcer = object->AddComponent<Announcer>();
        announcer->texts = {"GREAT!", "SUPER!", "WOW!"};
        announcer->showAnimationInfo.duration = 0.5f;
        announcer->hideAnimationInfo.delay = 0.3f;
        announcer->hideAnimationInfo.duration = 0.5f;
        // Each entry holds a text, its hidden colour and its shown colour. The second text fades
        // to the half-transparent shadow colour, so the two must not share one target.
        announcer->announcerGraphicInfos = {{texts[0], hidden, shown}, {texts[1], hidden, shadow}};
        object->SetActive(true);
    }
    // Steps until the time is covered, rounded up to whole steps. The small margin keeps float
    // rounding from adding one: Run(0.2f) makes exactly two steps.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += STEP) {
            engine->Step(STEP);
        }
    }

    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    std::vector<engine::Handle<engine::UiText>> texts;
    engine::Handle<Announcer> announcer;
    engine::Color hidden{1, 1, 1, 0};
    engine::Color shown{1, 0.8f, 0.2f, 1};
    engine::Color shadow{0, 0, 0, 0.5f};
};

TEST_F(AnnouncerTest, StartsHiddenShowsAPhraseInEveryTextAndFadesBack) {
    // Activation alone has already put on the hidden colour; neither Show nor Hide has been
    // called.
    EXPECT_EQ(texts[0]->color, hidden);
    EXPECT_EQ(texts[1]->color, hidden);
    announcer->Show();
    const std::string phrase = announcer->CurrentText();
    EXPECT_NE(std::find(announcer->texts.begin(), announcer->texts.end(), phrase),
              announcer->texts.end());
    EXPECT_EQ(texts[0]->text, phrase);
    EXPECT_EQ(texts[1]->text, phrase);
    // 0.2 s into a fade of 0.5 s, so alpha must lie strictly between the two ends. The next Run
    // brings the total to 0.6 s, past the end.
    Run(0.2f);
    EXPECT_GT(texts[0]->color.a, 0.0f);
    EXPECT_LT(texts[0]->color.a, 1.0f);
    Run(0.4f);
    EXPECT_EQ(texts[0]->color, shown);
    EXPECT_EQ(texts[1]->color, shadow);

    announcer->Hide();
    Run(0.3f);
    EXPECT_EQ(texts[0]->color, shown) << "the hide waits for its delay";
    // The hide ends at 0.3 + 0.5 = 0.8 s; this brings the total to 0.9 s.
    Run(0.6f);
    EXPECT_EQ(texts[0]->color, hidden);
    EXPECT_EQ(texts[1]->color, hidden);
    EXPECT_EQ(texts[0]->text, phrase) << "hiding leaves the text";
}

TEST_F(AnnouncerTest, PhrasesAreDrawnFromTheWholeListAndMayRepeat) {
    std::set<std::string> seen;
    bool repeated = false;
    std::string last;
    // No time passes between the calls, so Show must pick a new phrase even while its last fade is
    // unfinished. last starts empty, which no phrase is, so the first draw can't count as a
    // repeat.
    for (int i = 0; i < 40; ++i) {
        announcer->Show();
        repeated = repeated || announcer->CurrentText() == last;
        last = announcer->CurrentText();
        seen.insert(last);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(repeated);
}

TEST_F(AnnouncerTest, DestructionStopsItsFades) {
    announcer->Show();
    Run(0.2f);
    const engine::Color midway = texts[0]->color;
    auto textObject = texts[0]->GameObject();
    // The text is a child of the announcer and would be destroyed with it. Detached, it survives
    // and shows whether a fade still writes to it.
    textObject->SetParent(nullptr);
    engine::DestroyImmediate(announcer->GameObject());
    // Longer than the rest of the fade, so a tween left running would have changed the colour.
    Run(1.0f);
    ASSERT_TRUE(texts[0]);
    EXPECT_EQ(texts[0]->color, midway);
}

}  // namespace
}  // namespace game::test

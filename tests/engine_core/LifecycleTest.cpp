/*
 * Pins down the order in which the engine calls component hooks and what handles do once their
 * object is gone. Recorder components append each hook they receive to a shared journal; the
 * fixture points that journal at its own log, the tests drive frames with engine.Step, and Take
 * hands over the steps since the last look. Further tests use the same fixture for activation,
 * parenting, cloning and searching across scenes. Exact sequences are compared, so a change in
 * hook order shows up here even when each hook still runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"

using namespace engine;

namespace {

// Points at the running test's log and is null between tests, when Note drops what it is given.
// Recorders have no other link to the fixture.
std::vector<std::string>* journal = nullptr;

// Writes every life-cycle call into the journal as "<name>.<step>".
class Recorder : public Component {
    PW_COMPONENT(Recorder)
  public:
    std::string label = "r";
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;

    // Only the label is visited, so a copy made by Instantiate carries the label but neither of
    // the callbacks.
    void Visit(FieldVisitor& v) override { v.Field("label", label); }

  protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) {
            onAwake(*this);
        }
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* step) {
        if (journal) {
            journal->push_back(label + "." + step);
        }
    }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }

    // AddComponent on an active object runs Awake and OnEnable before it returns, so those two
    // steps are logged under the default label "r" and later ones under the given label. Tests
    // that don't care about them call Take first. Without a parent the object becomes a root.
    Handle<Recorder> Make(const std::string& label, Handle<SceneObject> parent = nullptr) {
        auto object = SceneObject::Create(label, parent);
        auto recorder = object->AddComponent<Recorder>();
        recorder->label = label;
        return recorder;
    }

    // Leaves the log empty but in place, so journal keeps pointing at a live vector and each call
    // returns only the steps since the previous one.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    // Declared before log and therefore destroyed after it. By then TearDown has cleared journal,
    // so a hook that runs while the engine shuts down can't write into the dead log.
    Engine engine;
    std::vector<std::string> log;
};

using Steps = std::vector<std::string>;

}  // namespace

TEST_F(LifecycleTest, OrderOfOneFrame) {
    auto object = SceneObject::Create("a");
    auto recorder = object->AddComponent<Recorder>();
    // The label is set after Awake and OnEnable ran with the default label.
    recorder->label = "a";
    EXPECT_EQ(Take(), (Steps{"r.Awake", "r.OnEnable"}));
    // Start waits for the first frame after creation and runs once; the second Step below no
    // longer has it.
    engine.Step(0.1f);
    EXPECT_EQ(Take(), (Steps{"a.Start", "a.Update", "a.LateUpdate"}));
    engine.Step(0.1f);
    EXPECT_EQ(Take(), (Steps{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateStartsNextFrame) {
    auto maker = Make("maker");
    Handle<Recorder> made;
    maker->onUpdate = [&](Recorder& self) {
        if (!made) {
            made = Make("made");
        }
        self.onUpdate = nullptr;
    };
    engine.Step(0.1f);
    // The new object wakes inside the maker's Update, at the point where it is created, but gets
    // no Start, Update or LateUpdate in this frame.
    EXPECT_EQ(Take(), (Steps{"r.Awake", "r.OnEnable", "maker.Start", "maker.Update", "r.Awake",
                             "r.OnEnable", "maker.LateUpdate"}));
    engine.Step(0.1f);
    // Start comes right before the component's own first Update, after maker.Update, and not in a
    // separate pass ahead of all updates.
    EXPECT_EQ(Take(), (Steps{"maker.Update", "made.Start", "made.Update", "maker.LateUpdate",
                             "made.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
    auto victim = Make("victim");
    auto killer = Make("killer");
    Take();
    Handle<SceneObject> victimObject = victim->GameObject();
    // Destroy only marks the object here. The victim was created first, so its Update has already
    // run when the killer's does, and the disable and destroy hooks follow after the last
    // LateUpdate.
    killer->onUpdate = [&](Recorder&) { Destroy(victimObject); };
    engine.Step(0.1f);
    // The victim still runs its LateUpdate in the frame it was destroyed.
    EXPECT_EQ(Take(), (Steps{"victim.Start", "victim.Update", "killer.Start", "killer.Update",
                             "victim.LateUpdate", "killer.LateUpdate", "victim.OnDisable",
                             "victim.OnDestroy"}));
    EXPECT_FALSE(victimObject);
    EXPECT_FALSE(victim);
    // A handle to a destroyed object throws on access, so stale use doesn't read freed memory.
    EXPECT_THROW(victim->label, MissingObjectError);
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateSkipsLaterCallbacks) {
    auto first = Make("first");
    auto second = Make("second");
    Take();
    Handle<SceneObject> secondObject = second->GameObject();
    first->onUpdate = [&](Recorder&) { DestroyImmediate(secondObject); };
    engine.Step(0.1f);
    // Unlike Destroy, this runs OnDisable and OnDestroy on the spot, in the middle of the first
    // component's Update. The second component had not had its turn yet, so neither its Start nor
    // its Update appears.
    EXPECT_EQ(Take(), (Steps{"first.Start", "first.Update", "second.OnDisable", "second.OnDestroy",
                             "first.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildren) {
    auto parent = Make("parent");
    auto child = Make("child", parent->GameObject());
    Take();
    DestroyImmediate(parent->GameObject());
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    // The whole tree is disabled before anything in it is destroyed, parent ahead of child in both
    // passes. An OnDisable hook can therefore still reach the other objects of the tree.
    EXPECT_EQ(Take(), (Steps{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy",
                             "child.OnDestroy"}));
}

TEST_F(LifecycleTest, ActivationAndEnabling) {
    auto parent = SceneObject::Create("parent");
    parent->SetActive(false);
    auto child = SceneObject::Create("child", parent);
    // Awake is held back while an ancestor is inactive, although the child's own flag is on. It
    // runs when the parent is activated below.
    auto recorder = child->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty()) << "no Awake while inactive in hierarchy";
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Steps{"r.Awake", "r.OnEnable"}));
    // Disabled before the first frame, so Start is still owed. It comes in the first frame after
    // the component is enabled again.
    recorder->SetEnabled(false);
    engine.Step(0.1f);
    EXPECT_EQ(Take(), (Steps{"r.OnDisable"})) << "disabled components neither start nor update";
    recorder->SetEnabled(true);
    engine.Step(0.1f);
    EXPECT_EQ(Take(), (Steps{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Steps{"r.OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Steps{"r.OnEnable"})) << "Awake runs once";
}

TEST_F(LifecycleTest, HandlesKnowWhenTheObjectIsGone) {
    Handle<SceneObject> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty->Name(), MissingObjectError);
    try {
        (void)empty->Name();
    } catch (const MissingObjectError& error) {
        // The type as written, not the compiler's mangled name ("N6engine11SceneObjectE").
        EXPECT_STREQ(error.what(), "the object of type engine::SceneObject is not set");
    }
    auto object = SceneObject::Create("x");
    // Both handles refer to one object, so destroying it through either makes the other compare
    // equal to nullptr as well.
    Handle<SceneObject> copy = object;
    EXPECT_TRUE(copy == object);
    EXPECT_FALSE(copy == nullptr);
    DestroyImmediate(object);
    EXPECT_TRUE(copy == nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
}

TEST_F(LifecycleTest, ParentingKeepsOrResetsWorldPlacement) {
    auto parent = SceneObject::Create("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    auto child = SceneObject::Create("child");
    child->SetPosition({10, 0, 2});

    // With true the world placement is kept and the local one is recomputed: the offset (0, 0, 2)
    // lies along the parent's -x, and its scale of 2 halves it to (-1, 0, 0).
    child->SetParent(parent, true);
    EXPECT_TRUE(Math::Approximately(child->Position(), {10, 0, 2}));
    EXPECT_TRUE(Math::Approximately(child->LossyScale(), {1, 1, 1}));
    // +z of the parent points along world +x, so world +z is the parent's -x.
    EXPECT_TRUE(Math::Approximately(child->LocalPosition(), {-1, 0, 0}));

    // With false the local values are kept instead, so without a parent the local (-1, 0, 0)
    // becomes the world position. Attaching again in the same way brings back (10, 0, 2).
    child->SetParent(nullptr, false);
    EXPECT_TRUE(Math::Approximately(child->Position(), {-1, 0, 0}));
    child->SetParent(parent, false);
    EXPECT_TRUE(Math::Approximately(child->Position(), {10, 0, 2}));
    // The local z step is doubled by the scale and turned onto world +x: 10 + 2 = 12.
    EXPECT_TRUE(Math::Approximately(parent->TransformPoint({0, 0, 1}), {12, 0, 0}));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    auto inactive = SceneObject::Create("inactive");
    inactive->SetActive(false);
    auto recorder = Make("moved");
    Take();
    recorder->GameObject()->SetParent(inactive);
    // Moving under an inactive parent counts as deactivation: the component is disabled but not
    // destroyed.
    EXPECT_EQ(Take(), (Steps{"moved.OnDisable"}));
}

namespace {
class Linker : public Component {
    PW_COMPONENT(Linker)
  public:
    Handle<SceneObject> target;
    Handle<Recorder> recorder;
    std::vector<Handle<SceneObject>> list;
    int runtimeOnly = 0;
    // runtimeOnly is left out on purpose: Instantiate copies what is visited, so the field must
    // hold its default 0 in a copy.
    void Visit(FieldVisitor& v) override {
        v.Field("target", target);
        v.Field("recorder", recorder);
        v.Field("list", list);
    }
};
}  // namespace

TEST_F(LifecycleTest, InstantiateRemapsReferencesIntoTheCopy) {
    auto outside = SceneObject::Create("outside");
    auto root = SceneObject::Create("root");
    auto child = SceneObject::Create("child", root);
    child->SetLocalPosition({1, 2, 3});
    auto recorder = child->AddComponent<Recorder>();
    recorder->label = "original";
    auto linker = root->AddComponent<Linker>();
    linker->target = child;
    linker->recorder = recorder;
    // One entry inside the copied tree, one outside it and one null, since each is treated
    // differently: the first is redirected to the copied child, the second still names the
    // original object, the third stays empty.
    linker->list = {child, outside, nullptr};
    linker->runtimeOnly = 7;
    Take();

    auto copy = Instantiate(*root);
    EXPECT_EQ(copy->Name(), "root(Clone)");
    auto copiedLinker = copy->GetComponent<Linker>();
    ASSERT_TRUE(copiedLinker);
    Handle<SceneObject> copiedChild = copy->GetChild(0);
    EXPECT_TRUE(copiedLinker->target == copiedChild);
    EXPECT_TRUE(copiedLinker->recorder == copiedChild->GetComponent<Recorder>());
    EXPECT_EQ(copiedLinker->recorder->label, "original");
    ASSERT_EQ(copiedLinker->list.size(), 3u);
    EXPECT_TRUE(copiedLinker->list[0] == copiedChild);
    EXPECT_TRUE(copiedLinker->list[1] == outside) << "outside references are kept";
    EXPECT_FALSE(copiedLinker->list[2]);
    EXPECT_EQ(copiedLinker->runtimeOnly, 0) << "only editor-set fields are copied";
    EXPECT_TRUE(Math::Approximately(copiedChild->LocalPosition(), {1, 2, 3}));
    // The copy's life cycle ran before Instantiate returned; fields were set before Awake.
    EXPECT_EQ(Take(), (Steps{"original.Awake", "original.OnEnable"}));
}

TEST_F(LifecycleTest, FindObjectsAcrossScenes) {
    // Creating a scene doesn't make it the active one, so the objects made before SetActiveScene
    // go into the first scene and only "c" into the second. Results come in scene order, and
    // inactive objects are left out unless true is passed.
    Scene& second = engine.CreateScene("second");
    auto a = Make("a");
    auto b = SceneObject::Create("b");
    b->SetParent(nullptr);
    auto inactive = Make("inactive");
    inactive->GameObject()->SetActive(false);
    engine.SetActiveScene(second);
    auto c = Make("c");
    auto found = engine.FindObjectsOfType<Recorder>();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0] == a);
    EXPECT_TRUE(found[1] == c);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>(true).size(), 3u);
}

TEST_F(LifecycleTest, HandleOfDestroyedObjectNeverEqualsALaterOne) {
    auto first = SceneObject::Create("first");
    Handle<SceneObject> old = first;
    DestroyImmediate(first);
    // Allocate until an object lands at the freed address (or give up).
    std::vector<Handle<SceneObject>> made;
    // None of these objects is destroyed during the loop, so each has its own address and one may
    // land where the first object was. Equality must not rest on the address alone.
    for (int i = 0; i < 64; ++i) {
        made.push_back(SceneObject::Create("later"));
        EXPECT_FALSE(made.back() == old);
    }
}

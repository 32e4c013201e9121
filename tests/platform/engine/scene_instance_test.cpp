/*
 * Covers the per-type lookup that answers with the current instance of a component. A component
 * joins when it wakes, the earliest woken one still alive answers, and destroying it passes the
 * answer to the next in waking order. An adopted component is the exception and answers before its
 * Awake.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.hpp"

using namespace engine;

namespace {

class Keeper : public SceneInstance<Keeper> {
  public:
    std::string tag;
    // What the accessor answered while this one woke: already itself.
    Keeper* seenInAwake = nullptr;
    void Awake() override { seenInAwake = Instance(); }
};

class OnDemand : public SceneInstance<OnDemand> {
  public:
    // Adopt makes the new component the instance at once, so a second Get before it wakes finds it
    // and does not build another object.
    static OnDemand* Get() {
        if (auto* o = Instance()) return o;
        return Adopt(CreateGameObject("on demand")->AddComponent<OnDemand>());
    }
};

Keeper* MakeKeeper(const std::string& tag, bool active = true) {
    // Holds back waking until the function returns, so the tag and the active state are set before
    // Awake can run.
    ConstructionScope scope;
    auto* go = CreateGameObject(tag);
    go->SetActive(active);
    auto* k = go->AddComponent<Keeper>();
    k->tag = tag;
    return k;
}

class SceneInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        SceneManager::ClearRegistry();
    }
    void TearDown() override { Runtime::Reset(); }
};

}  // namespace

TEST_F(SceneInstanceTest, TheEarliestWokenOneStillThereAnswers) {
    EXPECT_EQ(Keeper::Instance(), nullptr);
    Keeper* sleeper = MakeKeeper("sleeper", false);
    EXPECT_EQ(Keeper::Instance(), nullptr) << "a component that never woke is not there yet";
    Keeper* a = MakeKeeper("a");
    EXPECT_EQ(Keeper::Instance(), a);
    EXPECT_EQ(a->seenInAwake, a);
    // Created first but woken second, so the order is now a, sleeper, b.
    sleeper->gameObject()->SetActive(true);
    Keeper* b = MakeKeeper("b");
    EXPECT_EQ(Keeper::Instance(), a);

    a->gameObject()->SetActive(false);
    EXPECT_EQ(Keeper::Instance(), a) << "a hidden instance stays the instance";
    Destroy(a->gameObject());
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(Keeper::Instance(), sleeper);
    // Removes just the component and leaves its object; that is enough to lose the place.
    Destroy(sleeper);
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(Keeper::Instance(), b);
    Runtime::DestroyImmediate(b->gameObject());
    EXPECT_EQ(Keeper::Instance(), nullptr);
}

TEST_F(SceneInstanceTest, ASceneChangeHandsOverToTheNewScenesInstance) {
    SceneManager::Register(0, "One", [] { MakeKeeper("one"); });
    SceneManager::Register(1, "Two", [] { MakeKeeper("two"); });
    SceneManager::Register(2, "Empty", [] {});
    // Returning to "One" checks that a scene visited again answers with its newly built instance.
    for (auto [scene, tag] : {std::pair{"One", "one"}, {"Two", "two"}, {"One", "one"}}) {
        SceneManager::LoadScene(scene);
        Runtime::Frame(1.0 / 60);
        ASSERT_NE(Keeper::Instance(), nullptr) << scene;
        EXPECT_EQ(Keeper::Instance()->tag, tag);
    }
    SceneManager::LoadScene("Empty");
    Runtime::Frame(1.0 / 60);
    EXPECT_EQ(Keeper::Instance(), nullptr);
    MakeKeeper("left");
    Runtime::Reset();
    EXPECT_EQ(Keeper::Instance(), nullptr) << "a reset frees every instance";
}

TEST_F(SceneInstanceTest, AnInstanceMadeOnDemandAnswersBeforeItWakes) {
    OnDemand* first = nullptr;
    {
        ConstructionScope scope;  // inside a scene build its wake waits
        first = OnDemand::Get();
        EXPECT_EQ(OnDemand::Get(), first);
    }
    EXPECT_EQ(OnDemand::Get(), first);
    // A count of one proves that the repeated calls to Get created a single object.
    EXPECT_EQ(Runtime::ObjectCount(), 1u);
}

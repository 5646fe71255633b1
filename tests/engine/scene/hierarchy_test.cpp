/*
 * Checks the tree of scene objects: moving an object to another parent, ordering siblings, finding
 * descendants by name and refusing cycles. The tests build small trees with SceneObject::Create,
 * change them and read back names, indexes and rectangles. The harness is a member of the fixture,
 * so it is set up before a test body creates objects. An object created without a parent becomes a
 * root of the scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "support/engine_harness.h"

namespace engine::scene {
namespace {

using math::Vector2;
using ::testing::ElementsAre;

// Lists the children in sibling order, inactive ones included, which the order tests rely on.
std::vector<std::string> ChildNames(const SceneObject& parent) {
    std::vector<std::string> names;
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        names.push_back(parent.Child(i).Name());
    }
    return names;
}

class HierarchyTest : public ::testing::Test {
protected:
    engine::testing::EngineHarness harness;
};

TEST_F(HierarchyTest, ReparentingKeepsLocalValuesAndAppendsAsLastChild) {
    SceneObject& left = SceneObject::Create("left");
    left.Transform().SetPivot({0, 0});
    left.Transform().SetSizeDelta({100, 100});
    SceneObject& right = SceneObject::Create("right");
    right.Transform().SetPivot({0, 0});
    right.Transform().SetAnchoredPosition({500, 0});
    right.Transform().SetSizeDelta({300, 50});
    SceneObject::Create("existing", &right);

    SceneObject& item = SceneObject::Create("item", &left);
    RectTransform& t = item.Transform();
    // With anchors at the parent's corners, the size is the parent's size plus the size delta:
    // under left that is 100 - 10 by 100 - 20, so 90 by 80.
    t.SetAnchors({0, 0}, {1, 1});
    t.SetPivot({0.25f, 0.75f});
    t.SetAnchoredPosition({3, 4});
    t.SetSizeDelta({-10, -20});
    t.SetLocalRotation(15);
    t.SetLocalScale(Vector2{2, 3});
    // Taken before the move, as it is compared with the rectangle under the new parent.
    math::Rect before = t.WorldRect();

    item.SetParent(&right);
    EXPECT_EQ(item.Parent(), &right);
    EXPECT_THAT(ChildNames(right), ElementsAre("existing", "item"));
    EXPECT_EQ(left.ChildCount(), 0u);
    EXPECT_EQ(t.AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(t.AnchorMax(), Vector2(1, 1));
    EXPECT_EQ(t.Pivot(), Vector2(0.25f, 0.75f));
    EXPECT_EQ(t.AnchoredPosition(), Vector2(3, 4));
    EXPECT_EQ(t.SizeDelta(), Vector2(-10, -20));
    EXPECT_EQ(t.LocalRotation(), 15);
    EXPECT_EQ(t.LocalScale(), math::Vector3(2, 3, 1));
    // Same local values in a different parent: elsewhere on screen, another size.
    EXPECT_NE(t.WorldRect(), before);
    // The parent is now 300 by 50, and the delta of (-10, -20) leaves 290 by 30.
    EXPECT_EQ(t.Rect().Size(), Vector2(290, 30));

    item.SetParent(nullptr);
    EXPECT_EQ(item.Parent(), nullptr);
    // Leaving a parent appends the object to the roots, just as entering one appends it to the
    // children.
    EXPECT_EQ(item.SiblingIndex(), Scene::Instance().RootCount() - 1);
    EXPECT_EQ(t.Rect().Size(), Vector2(-10, -20));  // a root's parent rect is empty
}

TEST_F(HierarchyTest, SiblingOrderCountsInactiveChildrenAndClamps) {
    SceneObject& list = SceneObject::Create("list");
    for (const char* name : {"a", "b", "c", "d"}) {
        SceneObject::Create(name, &list);
    }
    // This is "b". It keeps its place in the order, and the moves below count it like the others.
    list.Child(1).SetActive(false);
    SceneObject& c = list.Child(2);
    EXPECT_EQ(c.SiblingIndex(), 2u);

    c.SetAsFirstSibling();
    EXPECT_THAT(ChildNames(list), ElementsAre("c", "a", "b", "d"));
    c.SetAsLastSibling();
    EXPECT_THAT(ChildNames(list), ElementsAre("a", "b", "d", "c"));
    // The index is the position after the move: from a, b, d, c the object goes to 1 and pushes b
    // and d back.
    c.SetSiblingIndex(1);
    EXPECT_THAT(ChildNames(list), ElementsAre("a", "c", "b", "d"));
    // There are four children, so 99 is clamped to the last index, 3.
    list.Child(0).SetSiblingIndex(99);
    EXPECT_THAT(ChildNames(list), ElementsAre("c", "b", "d", "a"));
    EXPECT_EQ(list.Child(1).SiblingIndex(), 1u);  // the inactive one counts

    // The version tells whether the tree has changed. Setting the index an object already has must
    // leave it alone, while a real move must change it.
    uint64_t version = Scene::Instance().HierarchyVersion();
    c.SetSiblingIndex(0);  // already there
    EXPECT_EQ(Scene::Instance().HierarchyVersion(), version);
    c.SetSiblingIndex(2);
    EXPECT_NE(Scene::Instance().HierarchyVersion(), version);
}

TEST_F(HierarchyTest, FindWalksPathsOfChildNamesAndFindDeepSearchesDepthFirst) {
    SceneObject& root = SceneObject::Create("root");
    SceneObject& panel = SceneObject::Create("panel", &root);
    SceneObject& button = SceneObject::Create("button", &panel);
    SceneObject& label = SceneObject::Create("label", &button);
    SceneObject& otherLabel = SceneObject::Create("label", &root);
    panel.SetActive(false);  // inactive objects are found too

    struct Case {
        const char* path;
        SceneObject* expected;
    };
    // Every part of a path must name a direct child of the object found so far. An empty path or
    // an empty part between two slashes matches nothing.
    const Case cases[] = {
        {"panel", &panel},
        {"panel/button", &button},
        {"panel/button/label", &label},
        {"label", &otherLabel},
        {"button", nullptr},  // not a direct child
        {"panel/missing", nullptr},
        {"panel//button", nullptr},
        {"", nullptr},
        {"panel/button/label/deeper", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(root.Find(c.path), c.expected);
    }
    EXPECT_EQ(root.FindDeep("label"), &label);  // depth first: panel's subtree comes first
    EXPECT_EQ(root.FindDeep("button"), &button);
    EXPECT_EQ(root.FindDeep("root"), nullptr);  // descendants only
}

using HierarchyDeathTest = HierarchyTest;

TEST_F(HierarchyDeathTest, AnObjectCannotBecomeItsOwnDescendant) {
    SceneObject& a = SceneObject::Create("a");
    SceneObject& b = SceneObject::Create("b", &a);
    SceneObject& c = SceneObject::Create("c", &b);
    // Being a child here includes deeper levels: c is two steps below a.
    EXPECT_TRUE(c.IsChildOf(a));
    EXPECT_FALSE(a.IsChildOf(c));
    // Accepting this parent would close a ring of a, b and c that no longer hangs on any root.
    // Passing the object itself is refused with its own message.
    EXPECT_DEATH(a.SetParent(&c), "descendant");
    EXPECT_DEATH(a.SetParent(&a), "itself");
}

}  // namespace
}  // namespace engine::scene

// Hierarchy: searches, copies with remapped handles, re-parenting and rectangle transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using eng::Ref;
using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

// Compares each axis with a tolerance, since positions that went through rotations and scales
// carry rounding errors.
void expectNear(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

struct Tag : eng::Component {};

// Turns found components into the names of their objects, so one comparison checks both which were
// found and in what order.
std::vector<std::string> names(const std::vector<Tag*>& tags) {
    std::vector<std::string> out;
    for (Tag* t : tags) out.push_back(t->object().name());
    return out;
}

TEST(Search, DescendantsInPreOrderSkippingInactiveSubtreesUnlessAsked) {
    eng::World world;
    auto& a = world.createObject("A");
    auto& b = world.createObject("B", &a);
    auto& c = world.createObject("C", &b);
    auto& d = world.createObject("D", &a);
    for (SceneObject* o : {&a, &b, &c, &d}) o->addComponent<Tag>();
    // C stays active in itself but is inactive in the hierarchy through B, which is why searches
    // from A lose both.
    b.setActive(false);

    using Names = std::vector<std::string>;
    EXPECT_EQ(names(a.componentsInChildren<Tag>()), (Names{"A", "D"}));
    EXPECT_EQ(names(a.componentsInChildren<Tag>(true)), (Names{"A", "B", "C", "D"}));
    EXPECT_EQ(b.componentInChildren<Tag>(), b.component<Tag>());  // the start object is always included
    // C is inactive through its parent, yet the search still answers with the object it starts
    // from.
    EXPECT_EQ(c.componentInParent<Tag>(), c.component<Tag>());
    // Going up, the nearest object comes first, so the order is the reverse of the path from the
    // root.
    EXPECT_EQ(names(c.componentsInParent<Tag>(true)), (Names{"C", "B", "A"}));
    // B is left out for being inactive, but the search does not stop there: A above it is still
    // found.
    EXPECT_EQ(names(c.componentsInParent<Tag>()), (Names{"C", "A"}));

    d.component<Tag>()->setEnabled(false);  // disabled components are still found
    EXPECT_EQ(world.findComponent<Tag>(), a.component<Tag>());
    EXPECT_EQ(names(d.componentsInChildren<Tag>()), (Names{"D"}));

    // A path asked of an object starts at its children, while one asked of the world starts with
    // the name of a root. Both reach C although it is inactive.
    EXPECT_EQ(a.find("B/C"), &c);
    EXPECT_EQ(world.find("A/B/C"), &c);
    EXPECT_EQ(a.find("B/X"), nullptr);
    EXPECT_EQ(world.findObject("C"), nullptr);  // inactive
    EXPECT_EQ(world.findObject("C", true), &c);
    EXPECT_EQ(a.findDescendant("D"), &d);
}

TEST(Search, ComponentQueriesMatchBaseTypesAndInterfaces) {
    struct Clickable {
        virtual ~Clickable() = default;
    };
    struct Graphic : eng::Component {};
    // Clickable is no component and comes as a second base, so its part of the object can lie at
    // another address than the component itself. A query for it has to convert the pointer, not
    // just reinterpret it.
    struct Picture : Graphic, Clickable {};
    eng::World world;
    auto& o = world.createObject("O");
    auto& p = o.addComponent<Picture>();
    EXPECT_EQ(o.component<Graphic>(), &p);
    // The cast yields the address of the Clickable part, which is what the query must return.
    EXPECT_EQ(o.component<Clickable>(), static_cast<Clickable*>(&p));
    EXPECT_EQ(world.createObject("Q").component<Clickable>(), nullptr);
    EXPECT_EQ(o.component<Tag>(), nullptr);
    EXPECT_EQ(o.components<eng::Component>().size(), 1u);
    // The answers are remembered per pair of types: asked again, and asked
    // of the base type alone, they stay what they were the first time.
    auto& g = world.createObject("G").addComponent<Graphic>();
    // The first round fills in the answers and the second reads them back. Negative answers count
    // too: that a Graphic is no Clickable must not spread to Picture, which derives from it.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(g.object().component<Clickable>(), nullptr);
        EXPECT_EQ(g.object().component<Picture>(), nullptr);
        EXPECT_EQ(g.object().component<Graphic>(), &g);
        EXPECT_EQ(o.component<Clickable>(), static_cast<Clickable*>(&p));
        EXPECT_EQ(o.component<Picture>(), &p);
    }
}

// --- copies -----------------------------------------------------------------

std::vector<std::string> copyEvents;

// Test component with one field of each kind that a copy has to handle: plain values, handles to
// objects, a handle to a component and a list of handles. The fields named in describe() are the
// ones that get copied, and the hooks write to copyEvents so that the order of a copy's life cycle
// can be checked.
struct Linker : eng::Component {
    static void describe(eng::FieldList& f) {
        // The third argument is the declared default, which replaces the member initializer's 0
        // when the component is added.
        f.add("strength", &Linker::strength, 1.0f);
        f.add("label", &Linker::label);
        f.add("inside", &Linker::inside);
        f.add("outside", &Linker::outside);
        f.add("peer", &Linker::peer);
        f.add("list", &Linker::list);
    }
    float strength = 0;
    std::string label;
    Ref<SceneObject> inside;
    Ref<SceneObject> outside;
    Ref<Linker> peer;
    std::vector<Ref<SceneObject>> list;
    int runtimeCounter = 0;  // not authored: a copy starts at the constructed value

protected:
    void awake() override { copyEvents.push_back(object().name() + ".awake"); }
    void onEnable() override { copyEvents.push_back(object().name() + ".enable"); }
    void start() override { copyEvents.push_back(object().name() + ".start"); }
};

TEST(Instantiate, CopiesAuthoredStateAndRemapsHandlesInsideTheTree) {
    eng::World world;
    auto& outsider = world.createObject("Outsider");
    auto& original = world.createObject("Template");
    auto& child = world.createObject("Child", &original);
    auto& hidden = world.createObject("Hidden", &original);
    hidden.setActive(false);
    original.transform().setLocalPosition({3, 4, 0});
    child.transform().setLocalScale({2, 2, 1});

    auto& rootLink = original.addComponent<Linker>();
    auto& childLink = child.addComponent<Linker>();
    rootLink.strength = 7;
    rootLink.label = "root";
    rootLink.inside = child;
    rootLink.outside = outsider;
    // Root and child point at each other, so remapping works only if handles are resolved after
    // both copies exist.
    rootLink.peer = childLink;
    // Mixes targets inside and outside the tree in one list, so each entry has to be decided on
    // its own.
    rootLink.list = {child.ref(), outsider.ref(), hidden.ref()};
    rootLink.runtimeCounter = 42;
    // A disabled component on an active object is still awakened, but gets neither enable nor
    // start. The copy must carry this state over.
    childLink.setEnabled(false);
    childLink.peer = rootLink;

    // Drops the events of the original, so that only those of the copy are compared.
    copyEvents.clear();
    SceneObject& copy = world.instantiate(original);
    // Awakened and enabled before the call returns, names unchanged.
    EXPECT_EQ(copyEvents, (std::vector<std::string>{"Template.awake", "Template.enable", "Child.awake"}));
    EXPECT_EQ(copy.name(), "Template");
    ASSERT_EQ(copy.childCount(), 2u);
    SceneObject& copyChild = *copy.child(0);
    SceneObject& copyHidden = *copy.child(1);
    EXPECT_EQ(copyChild.name(), "Child");
    EXPECT_FALSE(copyHidden.activeSelf());
    EXPECT_EQ(copyChild.transform().localScale(), (Vec3{2, 2, 1}));
    expectNear(copy.transform().position(), {3, 4, 0});
    EXPECT_EQ(copy.parent(), nullptr);

    auto* link = copy.component<Linker>();
    auto* linkChild = copyChild.component<Linker>();
    // The pointers are dereferenced below, so the test has to stop here if either is missing.
    ASSERT_TRUE(link && linkChild);
    EXPECT_NE(link, &rootLink);
    EXPECT_FLOAT_EQ(link->strength, 7);
    EXPECT_EQ(link->label, "root");
    EXPECT_EQ(link->runtimeCounter, 0);
    EXPECT_EQ(link->inside.get(), &copyChild);   // inside the tree: the copy
    EXPECT_EQ(link->outside.get(), &outsider);   // outside: the same target
    // Handles to components are remapped like those to objects, in both directions: root to child
    // and child to root.
    EXPECT_EQ(link->peer.get(), linkChild);
    EXPECT_EQ(linkChild->peer.get(), link);
    ASSERT_EQ(link->list.size(), 3u);
    EXPECT_EQ(link->list[0].get(), &copyChild);
    EXPECT_EQ(link->list[1].get(), &outsider);
    // An inactive child is copied like any other, so handles to it move to its copy as well.
    EXPECT_EQ(link->list[2].get(), &copyHidden);
    EXPECT_FALSE(linkChild->enabled());
    // The original is untouched.
    EXPECT_EQ(rootLink.inside.get(), &child);

    copyEvents.clear();
    // Start waits for the next frame, unlike awake and enable, which ran inside instantiate().
    world.runFrame(0.01f);
    // The original and the copy start; both disabled children wait.
    EXPECT_EQ(copyEvents, (std::vector<std::string>{"Template.start", "Template.start"}));
}

TEST(Instantiate, UnderAParentKeepsLocalPlacementOrWorldPlacementOnRequest) {
    eng::World world;
    auto& parent = world.createObject("Parent");
    parent.transform().setLocalPosition({100, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    auto& original = world.createObject("Original");
    original.transform().setLocalPosition({10, 20, 0});

    // Local values are taken over unchanged, so in the world this copy lands at 100 + 2 * 10 = 120
    // on x and 40 on y.
    SceneObject& local = world.instantiate(original, &parent);
    expectNear(local.transform().localPosition(), {10, 20, 0});
    EXPECT_EQ(parent.child(0), &local);
    // With the flag set the world placement wins: the parent's scale of 2 is made up for by a
    // local scale of 0.5.
    SceneObject& kept = world.instantiate(original, &parent, true);
    expectNear(kept.transform().position(), {10, 20, 0});
    expectNear(kept.transform().localScale(), {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(kept.siblingIndex(), 1);
}

TEST(Instantiate, InactiveTemplateGivesADormantCopy) {
    eng::World world;
    auto& original = world.createObject("Dormant");
    // Switched off before the component is added, so the original is never awakened either.
    original.setActive(false);
    original.addComponent<Linker>();
    copyEvents.clear();
    SceneObject& copy = world.instantiate(original);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_TRUE(copyEvents.empty());
    // The first activation delivers the awake that was held back, followed by enable.
    copy.setActive(true);
    EXPECT_EQ(copyEvents, (std::vector<std::string>{"Dormant.awake", "Dormant.enable"}));
}

// --- re-parenting and sibling order ----------------------------------------

TEST(Reparent, KeepsWorldPlacementAndBecomesTheLastChild) {
    eng::World world;
    auto& p = world.createObject("P");
    p.transform().setLocalPosition({10, 0, 0});
    p.transform().setLocalScale({2, 2, 2});
    p.transform().setLocalEulerAngles({0, 0, 90});
    world.createObject("Existing", &p);
    auto& o = world.createObject("O");
    o.transform().setLocalPosition({10, 8, 0});
    o.transform().setLocalEulerAngles({0, 0, 30});

    // O is (0, 8) away from P. Undoing P's turn of 90 degrees makes that (8, 0), and undoing its
    // scale of 2 makes it (4, 0).
    ASSERT_TRUE(o.setParent(&p));
    expectNear(o.transform().position(), {10, 8, 0});
    expectNear(o.transform().localPosition(), {4, 0, 0});  // rotated by -90 and halved
    expectNear(o.transform().localScale(), {0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(o.transform().eulerAngles().z, 30, 1e-3);
    // 30 degrees in the world under a parent turned by 90 is -60 locally, reported as 300.
    EXPECT_NEAR(o.transform().localEulerAngles().z, 300, 1e-3);
    EXPECT_EQ(o.siblingIndex(), 1);

    // Because the local values stay, the old local position (4, 0, 0) now reads as the world
    // position and the object jumps.
    ASSERT_TRUE(o.setParent(nullptr, false));  // local values stay
    expectNear(o.transform().position(), {4, 0, 0});
    EXPECT_EQ(world.roots().back(), &o);
}

TEST(Reparent, RefusesCyclesAndUpdatesActivity) {
    eng::World world;
    auto& a = world.createObject("A");
    auto& b = world.createObject("B", &a);
    auto& off = world.createObject("Off");
    off.setActive(false);
    eng::LogCapture capture;
    // B is a child of A, so this would close a loop; the call reports false and leaves both
    // parents as they were. An object under itself is refused in the same way.
    EXPECT_FALSE(a.setParent(&b));
    EXPECT_FALSE(a.setParent(&a));
    EXPECT_TRUE(capture.contains(eng::LogLevel::Error, "descendants"));
    EXPECT_EQ(b.parent(), &a);

    // B's own flag stays on throughout; its activity in the hierarchy is worked out anew from each
    // parent it gets.
    b.setParent(&off);
    EXPECT_FALSE(b.activeInHierarchy());
    b.setParent(&a);
    EXPECT_TRUE(b.activeInHierarchy());
}

TEST(Reparent, SiblingOrderFirstLastAndIndex) {
    eng::World world;
    auto& p = world.createObject("P");
    auto& a = world.createObject("A", &p);
    auto& b = world.createObject("B", &p);
    auto& c = world.createObject("C", &p);
    // Joins the children's names into one string, so that a whole order can be compared at once.
    const auto order = [&] {
        std::string s;
        for (SceneObject* o : p.children()) s += o->name();
        return s;
    };
    c.setFirstSibling();
    EXPECT_EQ(order(), "CAB");
    c.setLastSibling();
    EXPECT_EQ(order(), "ABC");
    // The index counts in the finished list: with A taken out of ABC, position 1 of BC lies
    // between them, which gives BAC.
    a.setSiblingIndex(1);
    EXPECT_EQ(order(), "BAC");
    b.setSiblingIndex(99);  // clamped
    EXPECT_EQ(order(), "ACB");
    EXPECT_EQ(b.siblingIndex(), 2);
}

// --- rectangle transforms ----------------------------------------------------

struct RectTest : ::testing::Test {
    // The body runs after the members below are initialized, so both objects exist by now. The
    // parent is 1000 by 500 around the origin and therefore spans -500 to 500 and -250 to 250, the
    // numbers the tests start from.
    RectTest() {
        parent.transform().makeRect();
        parent.transform().setSizeDelta({1000, 500});
        child.transform().makeRect();
    }
    // Keep this order of members: they are initialized from top to bottom, the objects need the
    // world, and the child needs its parent.
    eng::World world;
    SceneObject& parent = world.createObject("Parent");
    SceneObject& child = world.createObject("Child", &parent);
};

TEST_F(RectTest, StretchedChildFillsTheParent) {
    auto& t = child.transform();
    t.setAnchors({0, 0}, {1, 1});
    // With anchors on opposite corners the size delta is added to the parent's size, so zero means
    // exactly as large as the parent.
    t.setSizeDelta({0, 0});
    EXPECT_EQ(t.rect(), parent.transform().rect());
    EXPECT_EQ(t.rect(), (eng::Rect{{-500, -250}, {1000, 500}}));
    expectNear(t.localPosition(), {0, 0, 0});
}

TEST_F(RectTest, CornerAnchoredChildSitsAtTheAnchoredOffset) {
    auto& t = child.transform();
    // Both anchors sit on the parent's lower left corner, (-500, -250). With the pivot in the
    // child's own lower left corner, the offset (10, 20) puts that corner at (-490, -230).
    t.setAnchors({0, 0}, {0, 0});
    t.setPivot({0, 0});
    t.setSizeDelta({100, 50});
    t.setAnchoredPosition({10, 20});
    // The corners run from the lower left to the upper left, upper right and lower right.
    const auto corners = t.worldCorners();
    expectNear(corners[0], {-490, -230, 0});
    expectNear(corners[1], {-490, -180, 0});
    expectNear(corners[2], {-390, -180, 0});
    expectNear(corners[3], {-390, -230, 0});

    // Resizing the parent keeps the anchoring: the child follows the corner.
    parent.transform().setSizeDelta({2000, 500});
    // The parent's left edge is now at -1000, and the offset of 10 from it is kept.
    expectNear(t.worldCorners()[0], {-990, -230, 0});
}

// World placement is kept between reads: every change above a transform
// (placement, rectangle, re-parenting) must reach the kept result below it.
TEST_F(RectTest, KeptWorldPlacementFollowsEveryChangeAbove) {
    // Stays a plain transform at the child's pivot, so at first its position is simply where the
    // child's pivot ends up.
    SceneObject& grandchild = world.createObject("Grandchild", &child);
    SceneObject& other = world.createObject("Other");
    auto& c = child.transform();
    c.setAnchors({1, 1}, {1, 1});  // the parent's top-right corner
    c.setSizeDelta({100, 100});
    auto& g = grandchild.transform();
    struct Case {
        const char* change;
        std::function<void()> apply;
        Vec3 expected;
    };
    // The cases build on each other, so their order matters. With the parent at 10 and 2000 wide,
    // the right edge is at 10 + 1000 = 1010. A scale of 2 makes it 10 + 2000 = 2010, the left
    // anchor gives 10 - 2000 = -1990, and the grandchild's 5 counts double for -1980. Under the
    // other parent, which is not scaled, only that 5 is left.
    const std::vector<Case> cases = {
        {"as built", [] {}, {500, 250, 0}},
        {"parent moved", [&] { parent.transform().setLocalPosition({10, 0, 0}); }, {510, 250, 0}},
        {"parent resized", [&] { parent.transform().setSizeDelta({2000, 500}); }, {1010, 250, 0}},
        {"parent scaled", [&] { parent.transform().setLocalScale({2, 1, 1}); }, {2010, 250, 0}},
        {"child re-anchored", [&] { c.setAnchors({0, 1}, {0, 1}); }, {-1990, 250, 0}},
        {"grandchild moved", [&] { g.setLocalPosition({5, 0, 0}); }, {-1980, 250, 0}},
        {"child under another parent", [&] { child.setParent(&other, false); }, {5, 0, 0}},
        {"new parent moved", [&] { other.transform().setLocalPosition({0, 7, 0}); }, {5, 7, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        k.apply();
        // Reading in every round matters: it leaves a kept result behind that the next change has
        // to invalidate.
        expectNear(g.position(), k.expected);
        expectNear(g.localToWorld().transformPoint({}), k.expected);  // read twice: kept and still right
    }
}

TEST_F(RectTest, PivotRotationAndSettingThePosition) {
    auto& t = child.transform();
    t.setSizeDelta({100, 100});
    // The rectangle is measured from the pivot: 0.2 of 100 lies to the left and below, 0.8 to the
    // right and above.
    t.setPivot({0.2f, 0.2f});
    EXPECT_EQ(t.rect(), (eng::Rect::fromMinMax({-20, -20}, {80, 80})));

    t.setSizeDelta({200, 100});
    t.setLocalEulerAngles({0, 0, 90});
    // The box is aligned with the world axes, so a quarter turn swaps the sides: 200 by 100
    // becomes 100 wide and 200 high.
    const eng::Rect box = t.worldBox();
    EXPECT_NEAR(box.width(), 100, 1e-3);
    EXPECT_NEAR(box.height(), 200, 1e-3);

    t.setPosition({30, 40, 0});  // places the pivot
    expectNear(t.position(), {30, 40, 0});
    // The anchors are in the middle of a parent centred on the origin, so the anchored position
    // equals the world position here.
    EXPECT_NEAR(t.anchoredPosition().x, 30, 1e-4);
}

TEST_F(RectTest, ReparentingKeepsAnchorsAndSizeAndRecomputesTheAnchoredPosition) {
    auto& other = world.createObject("Other", &parent);
    other.transform().makeRect();
    other.transform().setSizeDelta({400, 400});
    other.transform().setAnchoredPosition({100, 0});
    auto& t = child.transform();
    t.setAnchors({0, 0}, {0, 0});
    t.setSizeDelta({50, 60});
    // Puts the child's pivot right on the parent's lower left corner, at x = -500.
    t.setAnchoredPosition({0, 0});
    const Vec3 before = t.position();
    child.setParent(&other);
    expectNear(t.position(), before);
    EXPECT_EQ(t.anchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(t.sizeDelta(), (Vec2{50, 60}));
    // The anchor is now the lower left corner of the new parent, whose left edge is at 100 - 200 =
    // -100. From there to the unchanged -500 is -400.
    EXPECT_NEAR(t.anchoredPosition().x, -500 - (100 - 200), 1e-3);
}

}  // namespace

namespace {

TEST(Fields, DeclarationsExposeTypesDefaultsAndTypeSafeHandleStores) {
    eng::World world;
    // The declarations belong to the component type, not to an instance, so address() and the
    // assign functions below take the component to work on.
    const eng::FieldList& fields = eng::componentType<Linker>().fields;
    ASSERT_NE(fields.find("strength"), nullptr);
    EXPECT_EQ(fields.find("strength")->type, eng::FieldType::Float);
    EXPECT_EQ(fields.find("peer")->type, eng::FieldType::ComponentRef);
    EXPECT_EQ(fields.find("list")->type, eng::FieldType::ObjectRefList);
    EXPECT_EQ(fields.find("runtimeCounter"), nullptr);

    auto& a = world.createObject("A");
    auto& link = a.addComponent<Linker>();
    EXPECT_FLOAT_EQ(link.strength, 1.0f);  // the declared default, not the constructor's 0
    *static_cast<float*>(fields.find("strength")->address(link)) = 3;
    EXPECT_FLOAT_EQ(link.strength, 3);

    auto& other = world.createObject("B");
    auto& tag = other.addComponent<Tag>();
    auto& peer = other.addComponent<Linker>();
    // The handle arrives as a general component handle, so the type is checked at run time, and a
    // mismatch leaves the field without a target.
    fields.find("peer")->assignComponents(link, {Ref<eng::Component>(tag)});
    EXPECT_FALSE(link.peer);  // a Tag is no Linker
    fields.find("peer")->assignComponents(link, {Ref<eng::Component>(peer)});
    EXPECT_EQ(link.peer.get(), &peer);
    // The whole list is replaced in the order given.
    fields.find("list")->assignObjects(link, {other.ref(), a.ref()});
    ASSERT_EQ(link.list.size(), 2u);
    EXPECT_EQ(link.list[1].get(), &a);
    // A component field has no way to assign objects, so this function is empty and callers must
    // test it before calling.
    EXPECT_FALSE(fields.find("peer")->assignObjects);
}

}  // namespace

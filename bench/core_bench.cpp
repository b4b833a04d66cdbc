/*
 * Times four basic engine costs: a vector interpolation, a frame of a large world, copying and
 * destroying an object tree, and reading handles. The last three build their world before the
 * timed loop and fill it with the same small component, which turns its object each frame and
 * carries one handle. They report iterations times objects handled, so their rates are per object.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/math/vec.h"

static void BM_Math_Vec3Lerp(benchmark::State& state) {
    eng::Vec3 a{1, 2, 3}, b{4, 5, 6};
    float t = 0;
    for (auto _ : state) {
        // A new t each pass keeps the interpolation from being folded into a constant; it passes 1
        // after about a thousand passes.
        t += 0.001f;
        benchmark::DoNotOptimize(eng::lerp(a, b, t));
    }
}
BENCHMARK(BM_Math_Vec3Lerp);

namespace {

struct Spinner : eng::Component {
    static void describe(eng::FieldList& f) {
        f.add("speed", &Spinner::speed, 90.0f);
        f.add("target", &Spinner::target);
    }
    float speed = 90;
    eng::Ref<eng::SceneObject> target;

protected:
    void update() override {
        auto& t = transform();
        // The angle is read back from the transform, so no turn is stored here: at 90 degrees per
        // second a step of 1/60 s adds 1.5.
        t.setLocalEulerAngles({0, 0, t.localEulerAngles().z + speed * world().time().deltaTime()});
    }
};

}  // namespace

// One frame of a world with a thousand updating components in a shallow tree.
static void BM_Core_UpdateThousandComponents(benchmark::State& state) {
    eng::World world;
    auto& root = world.createObject("Root");
    for (int i = 0; i < 1000; ++i) world.createObject("Item", &root).addComponent<Spinner>();
    // One untimed frame keeps first-frame work out of the measurement.
    world.runFrame(1.0f / 60);
    for (auto _ : state) world.runFrame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Core_UpdateThousandComponents);

// Copying a 111-object template (1 + 10 + 100) with internal handles, then
// removing the copy again.
static void BM_Core_InstantiateTree(benchmark::State& state) {
    eng::World world;
    auto& original = world.createObject("Template");
    original.setActive(false);
    auto& top = original.addComponent<Spinner>();
    for (int i = 0; i < 10; ++i) {
        auto& branch = world.createObject("Branch", &original);
        branch.addComponent<Spinner>().target = original;
        for (int j = 0; j < 10; ++j) world.createObject("Leaf", &branch).addComponent<Spinner>().target = branch;
    }
    // Set after the loop because child(3) exists only once four branches do. Handles now point
    // both down and up the tree.
    top.target = *original.child(3);
    for (auto _ : state) {
        eng::SceneObject& copy = world.instantiate(original);
        benchmark::DoNotOptimize(copy.childCount());
        world.destroyImmediate(copy);
    }
    state.SetItemsProcessed(state.iterations() * 111);
}
BENCHMARK(BM_Core_InstantiateTree);

// Resolving handles, the cost every cross-frame reference pays on use.
static void BM_Core_ResolveHandles(benchmark::State& state) {
    eng::World world;
    std::vector<eng::Ref<Spinner>> refs;
    for (int i = 0; i < 1000; ++i) refs.emplace_back(world.createObject("O").addComponent<Spinner>());
    for (auto _ : state) {
        float sum = 0;
        for (const auto& r : refs)
            if (const Spinner* s = r.get()) sum += s->speed;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Core_ResolveHandles);

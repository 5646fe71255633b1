// Costs of the scene's frame machinery, per frame: walking the components, moving a list's
// content (every descendant's world rect recomputed), and resizing a stretched parent (the size
// step checks every descendant). Prints "figure NAME VALUE UNIT" lines, headline last.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/synchronization_context.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_system.h"

namespace {

using namespace engine;
using scene::SceneObject;

constexpr int kObjects = 5000;

class Counter : public scene::Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

class Sized : public scene::Component {
public:
    int changes = 0;

protected:
    void OnRectTransformDimensionsChange() override { ++changes; }
};

void Fresh() {
    scene::Scene::Instance().Clear();
    tween::TweenSystem::Instance().Reset();
    scene::FrameLoop::Instance().Reset();
    core::SynchronizationContext::FrameThread().BindToCurrentThread();
    core::Clock::Instance().Reset();
}

// A list: content with kObjects cards of three objects each (card, picture, label).
SceneObject& BuildList() {
    SceneObject& canvas = SceneObject::Create("canvas");
    canvas.Transform().SetSizeDelta({540, 960});
    SceneObject& content = SceneObject::Create("content", &canvas);
    content.Transform().SetAnchors({0, 1}, {1, 1});
    content.Transform().SetPivot({0.5f, 1});
    for (int i = 0; i < kObjects / 3; ++i) {
        SceneObject& card = SceneObject::Create("card", &content);
        card.Transform().SetAnchors({0, 1}, {1, 1});
        card.Transform().SetSizeDelta({-20, 120});
        card.Transform().SetAnchoredPosition({0, -130.0f * static_cast<float>(i)});
        SceneObject& picture = SceneObject::Create("picture", &card);
        picture.Transform().SetAnchors({0, 0}, {0.4f, 1});
        picture.Transform().SetSizeDelta({0, 0});
        SceneObject& label = SceneObject::Create("label", &card);
        label.Transform().SetAnchors({0.4f, 0}, {1, 1});
        label.Transform().SetSizeDelta({-10, -10});
        label.AddComponent<Sized>();
    }
    return content;
}

// kObjects components whose Update only counts: the cost of the walk itself.
void FrameWithIdleComponents(benchmark::State& state) {
    Fresh();
    SceneObject& root = SceneObject::Create("root");
    for (int i = 0; i < kObjects; ++i) {
        SceneObject::Create("o", &root).AddComponent<Counter>();
    }
    auto& loop = scene::FrameLoop::Instance();
    for (auto _ : state) {
        loop.RunFrame(1.0 / 60);
    }
    Fresh();
}

// Peer: the same number of virtual calls in a plain loop.
void PlainVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<Counter>> counters;
    for (int i = 0; i < kObjects; ++i) {
        counters.push_back(std::make_unique<Counter>());
    }
    for (auto _ : state) {
        for (auto& counter : counters) {
            counter->updates += 1;
            benchmark::DoNotOptimize(counter.get());
        }
    }
}

// A scroll: the content moves by a pixel and every card's world rect is read (as drawing does).
void FrameMovingAListOfObjects(benchmark::State& state) {
    Fresh();
    SceneObject& content = BuildList();
    auto& loop = scene::FrameLoop::Instance();
    float y = 0;
    float sum = 0;
    for (auto _ : state) {
        content.Transform().SetAnchoredPositionY(y += 1);
        loop.RunFrame(1.0 / 60);
        for (size_t i = 0; i < content.ChildCount(); ++i) {
            SceneObject& card = content.Child(i);
            sum += card.Transform().WorldRect().y;
            for (size_t c = 0; c < card.ChildCount(); ++c) {
                sum += card.Child(c).Transform().WorldRect().x;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    Fresh();
}

// A window resize: the stretched content changes width; the size step tells every label.
void FrameResizingAListOfObjects(benchmark::State& state) {
    Fresh();
    SceneObject& content = BuildList();
    SceneObject& canvas = *content.Parent();
    auto& loop = scene::FrameLoop::Instance();
    float width = 540;
    for (auto _ : state) {
        width = width == 540 ? 541 : 540;
        canvas.Transform().SetSizeDelta({width, 960});
        loop.RunFrame(1.0 / 60);
    }
    Fresh();
}

// 1000 two-tween sequences (a page's slide) stepped in one frame, per frame.
void FrameWithThousandSequences(benchmark::State& state) {
    Fresh();
    std::vector<float> values(2000);
    for (int i = 0; i < 1000; ++i) {
        auto sequence = tween::Sequence::Create();
        float* x = &values[2 * i];
        float* y = &values[2 * i + 1];
        sequence->Append(tween::Tween::To([x] { return *x; }, [x](float v) { *x = v; }, 1, 1e9f));
        sequence->Insert(0,
                         tween::Tween::To([y] { return *y; }, [y](float v) { *y = v; }, 1, 1e9f));
    }
    auto& loop = scene::FrameLoop::Instance();
    for (auto _ : state) {
        loop.RunFrame(1.0 / 60);
    }
    benchmark::DoNotOptimize(values.data());
    Fresh();
}

BENCHMARK(FrameWithIdleComponents);
BENCHMARK(PlainVirtualCalls);
BENCHMARK(FrameWithThousandSequences);
BENCHMARK(FrameResizingAListOfObjects);
BENCHMARK(FrameMovingAListOfObjects);

class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            std::printf("figure %s %.1f us\n", run.benchmark_name().c_str(),
                        run.GetAdjustedRealTime() / 1000.0);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

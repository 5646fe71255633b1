// A recycling list of plain cards (a panel and a label) over 100,000 records, headless at
// 540 × 960, flung from the top to the bottom and back with the automation's drag (press, eight
// moves, release, one frame each) and 20 frames of glide between flings. Its peer is the same
// traversal of a 100-record list in the same run.
//
// Measured per frame: the list step (the checker and the attach or detach in the list's
// update, plus the frame's layout pass, which lays the content out again after a change). Also
// the cards ever created, the most attaches/detaches in one frame, the frames on which the
// window showed a gap, and the resident memory after each traversal: the growth from 100 to
// 100,000 records beyond the records themselves.
//
// Prints "figure NAME VALUE UNIT" lines, the headline (99th percentile of the list step) last.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/automation/automation_runner.h"
#include "engine/automation/command_source.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/synchronization_context.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "widgets/scroll_list_scene.h"

namespace {

using engine::scene::FrameLoop;
using engine::scene::FramePhase;
using engine::scene::SceneObject;
using widgets::testing::ListScene;
using widgets::testing::ListSceneOptions;
using widgets::testing::PlainCardList;
using Clock = std::chrono::steady_clock;

constexpr double kFrameTime = 1.0 / 60.0;
constexpr int kDragPixels = 640;
constexpr int kGlideFrames = 20;

// Per-frame costs in 0.1 µs bins up to 20 ms, allocated once before anything is measured, so
// that collecting them does not grow the resident memory being compared.
class Histogram {
public:
    static constexpr double kBinNs = 100;
    Histogram() : _bins(200000, 0) {}
    void Add(int64_t ns) {
        size_t bin = static_cast<size_t>(static_cast<double>(ns) / kBinNs);
        ++_bins[bin < _bins.size() ? bin : _bins.size() - 1];
        ++_count;
    }
    // The value (ms) below which the fraction q of the samples lie.
    double PercentileMs(double q) const {
        const auto wanted = static_cast<uint64_t>(q * static_cast<double>(_count));
        uint64_t seen = 0;
        for (size_t bin = 0; bin < _bins.size(); ++bin) {
            seen += _bins[bin];
            if (seen > wanted) {
                return (static_cast<double>(bin) + 1) * kBinNs / 1e6;
            }
        }
        return static_cast<double>(_bins.size()) * kBinNs / 1e6;
    }
    uint64_t Count() const { return _count; }
    void Clear() {
        std::fill(_bins.begin(), _bins.end(), 0);
        _count = 0;
    }

private:
    std::vector<uint32_t> _bins;
    uint64_t _count = 0;
};

// The list whose update (checker + attach/detach) is timed.
class TimedCardList : public PlainCardList {
public:
    static inline int64_t updateNs = 0;

protected:
    void Update() override {
        const auto start = Clock::now();
        PlainCardList::Update();
        updateNs +=
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    }
};

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

void FreshEngine() {
    engine::scene::Scene::Instance().Clear();
    engine::tween::TweenSystem::Instance().Reset();
    FrameLoop::Instance().Reset();
    engine::ui::UISystem::Reset();
    auto& frameThread = engine::core::SynchronizationContext::FrameThread();
    frameThread.Clear();
    frameThread.BindToCurrentThread();
    engine::core::Clock::Instance().Reset();
}

// A place to press for a fling, inside the list's view: near its bottom (flings toward the end
// of the list, finger moving up) or near its top (back toward the start).
void AddFlingStart(SceneObject& view, const std::string& name, bool isAtBottom) {
    SceneObject& start = SceneObject::Create(name, &view);
    const float edge = isAtBottom ? 0.0f : 1.0f;
    start.Transform().SetAnchors({0.5f, edge}, {0.5f, edge});
    start.Transform().SetSizeDelta({200, 100});
    start.Transform().SetAnchoredPosition({0, isAtBottom ? 200.0f : -200.0f});
}

struct Traversal {
    int frames = 0;
    int flings = 0;
    int uncoveredFrames = 0;
    int cardsCreated = 0;
    int maxChangesInOneFrame = 0;
    double seconds = 0;
    bool isComplete = false;
};

class ListRun {
public:
    // `step` takes the whole list step per frame, `update` and `layout` its two parts.
    ListRun(int itemCount, Histogram& step, Histogram& update, Histogram& layout)
        : _step(step), _update(update), _layout(layout) {
        FreshEngine();
        // Around the UI's layout step: these two are added before and after the canvas installs
        // it, so the phase runs start, layout, stop.
        FrameLoop::Instance().AddPhaseHandler(FramePhase::Layout,
                                              [this] { _layoutStart = Clock::now(); });
        ListSceneOptions options;
        options.itemCount = itemCount;
        _scene = widgets::testing::BuildListScene<TimedCardList>(options);
        FrameLoop::Instance().AddPhaseHandler(FramePhase::Layout, [this] {
            _layoutNs +=
                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - _layoutStart)
                    .count();
        });
        AddFlingStart(*_scene.view, "FlingFromBottom", true);
        AddFlingStart(*_scene.view, "FlingFromTop", false);
    }

    Traversal TopToBottomAndBack() {
        Traversal result;
        const auto start = Clock::now();
        for (int frame = 0; frame < 120; ++frame) {  // the first fill
            RunFrame(result, false);
        }
        const int last = static_cast<int>(_scene.list->DataSource.size()) - 1;
        bool isOk = FlingUntil(result, "drag FlingFromBottom 0 " + std::to_string(kDragPixels),
                               [&] { return IsAtEnd(last); });
        isOk = isOk && FlingUntil(result, "drag FlingFromTop 0 -" + std::to_string(kDragPixels),
                                  [&] { return IsAtStart(); });
        result.isComplete = isOk;
        result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        result.cardsCreated = _scene.list->CardsCreated();
        result.maxChangesInOneFrame = _scene.list->MaxChangesInOneFrame();
        return result;
    }

    const ListScene& Scene() const { return _scene; }

private:
    template <typename Predicate>
    bool FlingUntil(Traversal& result, const std::string& drag, Predicate isDone) {
        for (int fling = 0; fling < 200000 && !isDone(); ++fling) {
            engine::automation::AutomationRunner runner;
            runner.Attach(engine::automation::CommandSource::FromLines(
                {drag, "frames " + std::to_string(kGlideFrames)}));
            if (runner.RunWith([&] { RunFrame(result, true); }, 1000) != 0) {
                std::fprintf(stderr, "list-scroll: %s\n", runner.FailureMessage().c_str());
                return false;
            }
            ++result.flings;
        }
        return isDone();
    }

    bool IsAtEnd(int last) const {
        return _scene.list->LastUsedIndex() == last &&
               _scene.scroll->VerticalNormalizedPosition() <= 0.001f;
    }
    bool IsAtStart() const {
        return _scene.list->FirstIndex() == 0 &&
               _scene.scroll->VerticalNormalizedPosition() >= 0.999f;
    }

    void RunFrame(Traversal& result, bool isMeasured) {
        TimedCardList::updateNs = 0;
        _layoutNs = 0;
        FrameLoop::Instance().RunFrame(kFrameTime);
        ++result.frames;
        if (isMeasured) {
            _step.Add(TimedCardList::updateNs + _layoutNs);
            _update.Add(TimedCardList::updateNs);
            _layout.Add(_layoutNs);
            result.uncoveredFrames += _scene.IsWindowCovered() ? 0 : 1;
        }
    }

    Histogram& _step;
    Histogram& _update;
    Histogram& _layout;
    ListScene _scene;
    Clock::time_point _layoutStart;
    int64_t _layoutNs = 0;
};

void Figure(const char* name, double value, const char* unit) {
    std::printf("figure %s %.6g %s\n", name, value, unit);
}

}  // namespace

int main() {
    engine::core::Log::SetMinimumLevel(engine::core::LogLevel::Error);
    Histogram histogram;
    Histogram update;
    Histogram layout;
    const double baseline = ResidentMegabytes();

    Traversal small;
    double smallMb = 0;
    double smallP50 = 0;
    double smallP99 = 0;
    {
        ListRun run(100, histogram, update, layout);
        small = run.TopToBottomAndBack();
        smallMb = ResidentMegabytes();
        smallP50 = histogram.PercentileMs(0.5);
        smallP99 = histogram.PercentileMs(0.99);
    }
    histogram.Clear();
    update.Clear();
    layout.Clear();

    constexpr int kItems = 100000;
    ListRun run(kItems, histogram, update, layout);
    const double recordsMb = static_cast<double>(run.Scene().list->DataSource.capacity() *
                                                 sizeof(widgets::testing::PlainListItem)) /
                             1048576.0;
    const Traversal large = run.TopToBottomAndBack();
    const double largeMb = ResidentMegabytes();
    if (!small.isComplete || !large.isComplete) {
        std::fprintf(stderr, "list-scroll: a traversal did not reach both ends\n");
        return 1;
    }

    std::printf(
        "# 100 items: %d flings, %d frames in %.2f s; 100,000 items: %d flings, %d frames "
        "in %.2f s\n",
        small.flings, small.frames, small.seconds, large.flings, large.frames, large.seconds);
    Figure("list_step_p50_ms_100_items", smallP50, "ms");
    Figure("list_step_p99_ms_100_items", smallP99, "ms");
    Figure("list_cards_created_100_items", small.cardsCreated, "cards");
    Figure("list_resident_100_items_mb", smallMb - baseline, "MB");
    Figure("list_resident_100000_items_mb", largeMb - baseline, "MB");
    Figure("list_records_mb", recordsMb, "MB");
    Figure("list_max_changes_per_frame", large.maxChangesInOneFrame, "changes");
    Figure("list_uncovered_frames", large.uncoveredFrames + small.uncoveredFrames, "frames");
    Figure("list_frames", static_cast<double>(large.frames), "frames");
    Figure("list_update_p99_ms", update.PercentileMs(0.99), "ms");
    Figure("list_layout_p99_ms", layout.PercentileMs(0.99), "ms");
    Figure("list_step_p50_ms", histogram.PercentileMs(0.5), "ms");
    Figure("list_memory_growth_mb", largeMb - smallMb - recordsMb, "MB");
    Figure("list_cards_created", large.cardsCreated, "cards");
    Figure("list_step_p99_ms", histogram.PercentileMs(0.99), "ms");
    return 0;
}

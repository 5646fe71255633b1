// Costs of the engine core's async building blocks on the frame thread, per operation.
// Prints "figure NAME VALUE UNIT" lines; peers are printed next to each other, headline last.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/delay.h"
#include "engine/core/event.h"
#include "engine/core/synchronization_context.h"
#include "engine/core/task.h"
#include "engine/core/task_completion_source.h"
#include "engine/core/worker_pool.h"

namespace {

using namespace engine::core;

Task<int> AwaitOnce(Task<int> inner) {
    int value = co_await inner;
    co_return value + 1;
}

// Peer of the suspended await: the same coroutine when nothing suspends.
void AwaitCompletedTask(benchmark::State& state) {
    auto done = Task<int>::FromResult(1);
    for (auto _ : state) {
        auto task = AwaitOnce(done);
        benchmark::DoNotOptimize(task.Result());
    }
}

// A coroutine suspends on a completion source and resumes inside SetResult.
void AwaitAndResumeInline(benchmark::State& state) {
    for (auto _ : state) {
        TaskCompletionSource<int> source;
        auto task = AwaitOnce(source.Task());
        source.SetResult(1);
        benchmark::DoNotOptimize(task.Result());
    }
}

// One job to a worker and back through the frame queue.
void WorkerRoundTrip(benchmark::State& state) {
    auto job = [] { return 1; };
    for (auto _ : state) {
        auto work = RunOnWorker(job);
        auto task = AwaitOnce(work);
        WorkerPool::Instance().WaitIdle();
        SynchronizationContext::FrameThread().Drain();
        benchmark::DoNotOptimize(task.Result());
    }
}

// 1000 timers started and fired in one drain, per timer.
void DelayStartAndFire(benchmark::State& state) {
    using namespace std::chrono_literals;
    std::vector<Task<>> waits(1000);
    for (auto _ : state) {
        for (auto& wait : waits) {
            wait = Delay(10ms);
        }
        Clock::Instance().BeginFrame(0.02);
        SynchronizationContext::FrameThread().Drain();
        benchmark::DoNotOptimize(waits.back().IsDone());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

// Raising an event with ten handlers, and its peer: a plain loop over ten std::functions.
void EventRaiseTen(benchmark::State& state) {
    Event<int> event;
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        event.Subscribe([&sum](int v) { sum += v; });
    }
    for (auto _ : state) {
        event.Raise(1);
    }
    benchmark::DoNotOptimize(sum);
}

void PlainCallTen(benchmark::State& state) {
    std::vector<std::function<void(int)>> handlers;
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        handlers.emplace_back([&sum](int v) { sum += v; });
    }
    for (auto _ : state) {
        for (auto& handler : handlers) {
            handler(1);
        }
    }
    benchmark::DoNotOptimize(sum);
}

BENCHMARK(EventRaiseTen);
BENCHMARK(PlainCallTen);
BENCHMARK(WorkerRoundTrip);
BENCHMARK(DelayStartAndFire);
BENCHMARK(AwaitCompletedTask);
BENCHMARK(AwaitAndResumeInline);

class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            double nanoseconds = run.GetAdjustedRealTime();
            std::string name = run.benchmark_name();
            if (name == "DelayStartAndFire") {
                nanoseconds /= 1000;  // per timer
            }
            std::printf("figure %s %.1f ns\n", name.c_str(), nanoseconds);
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

// Benchmarks of one frame pass against a null host, of the same native calls
// replayed bare, and of the ped ledger's memory.
//
//   flintcache_bench [Google Benchmark flags]
//   flintcache_bench --callgrind-passes N   runs N warm passes at 256 peds and
//                                           nothing else (for valgrind)
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bench/null_host.h"
#include "host/host_api.h"
#include "peds/frame_loop.h"
#include "peds/ped_ledger.h"
#include "peds/weapon_list.h"

// Every heap allocation of the program is counted here.
namespace {
std::size_t allocations = 0;
std::size_t liveBytes = 0;
}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    ++allocations;
    liveBytes += malloc_usable_size(p);
    return p;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    if (p != nullptr) {
        liveBytes -= malloc_usable_size(p);
        std::free(p);
    }
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

using bench::RecordedCall;

void warmStreet(int peds) {
    PedLedger.clear();
    WeaponList.clear();
    bench::setUpStreet({peds});
    // The first passes grant and create entries; after them the ledger is warm.
    for (int i = 0; i < 3; ++i) {
        runFramePass();
    }
}

std::vector<RecordedCall> recordOnePass() {
    std::vector<RecordedCall> calls;
    calls.reserve(1 << 16);
    bench::startRecording(&calls);
    runFramePass();
    bench::stopRecording();
    return calls;
}

// The bare call path of the usual invoke<R>(hash, args...) template: init,
// one push per argument, call, read the first result word.
inline std::uint64_t bareInvoke(const RecordedCall& call) {
    nativeInit(call.hash);
    for (std::uint8_t i = 0; i < call.count; ++i) {
        nativePush64(call.words[i]);
    }
    std::uint64_t value;
    std::memcpy(&value, nativeCall(), sizeof value);
    return value;
}

void replay(const std::vector<RecordedCall>& calls) {
    std::uint64_t sink = 0;
    for (const RecordedCall& call : calls) {
        sink += bareInvoke(call);
    }
    benchmark::DoNotOptimize(sink);
    scriptWait(0);
}

// Best time per call of `work` over rounds, in nanoseconds.
template <typename Work>
double bestNanos(Work work, int rounds, int repeats) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < repeats; ++i) {
            work();
        }
        const auto stop = std::chrono::steady_clock::now();
        best = std::min(best,
                        std::chrono::duration<double, std::nano>(stop - start).count() / repeats);
    }
    return best;
}

void BM_FramePass(benchmark::State& state) {
    const int peds = static_cast<int>(state.range(0));
    warmStreet(peds);
    const std::vector<RecordedCall> calls = recordOnePass();

    const std::size_t allocationsBefore = allocations;
    std::int64_t passes = 0;
    for (auto _ : state) {
        runFramePass();
        ++passes;
    }
    const std::size_t allocationsDuring = allocations - allocationsBefore;

    // Pass against baseline, interleaved so that both see the same machine.
    const int repeats = std::max(1, 20000 / (peds + 4));
    double pass = 1e30;
    double base = 1e30;
    for (int round = 0; round < 15; ++round) {
        pass = std::min(pass, bestNanos([] { runFramePass(); }, 1, repeats));
        base = std::min(base, bestNanos([&calls] { replay(calls); }, 1, repeats));
    }
    state.counters["allocs_per_pass"] = static_cast<double>(allocationsDuring) /
                                        static_cast<double>(std::max<std::int64_t>(passes, 1));
    state.counters["baseline_ratio"] = pass / base;
    state.counters["pass_ns"] = pass;
    state.counters["baseline_ns"] = base;
    state.counters["natives_per_pass"] = static_cast<double>(calls.size());
    state.counters["ledger_entries"] = static_cast<double>(PedLedger.size());
}
BENCHMARK(BM_FramePass)->Arg(0)->Arg(16)->Arg(64)->Arg(256);

void BM_Baseline(benchmark::State& state) {
    warmStreet(static_cast<int>(state.range(0)));
    const std::vector<RecordedCall> calls = recordOnePass();
    for (auto _ : state) {
        replay(calls);
    }
    state.counters["natives_per_pass"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_Baseline)->Arg(0)->Arg(16)->Arg(64)->Arg(256);

// Ledger memory: peds with a weapon, a kind and a second weapon each, as a
// street gives them.
void BM_LedgerMemory(benchmark::State& state) {
    const auto entries = static_cast<std::size_t>(state.range(0));
    double bytesPerEntry = 0.0;
    for (auto _ : state) {
        PedLedger.clear();
        PedLedgerTable fresh;
        std::swap(PedLedger, fresh);
        const std::size_t before = liveBytes;
        for (std::size_t i = 0; i < entries; ++i) {
            const auto ped = static_cast<std::int32_t>(i / 3);
            const std::uint32_t key = i % 3 == 0   ? 0xA6FE9435U
                                      : i % 3 == 1 ? 0x1111U
                                                   : 0x1000U + static_cast<std::uint32_t>(i % 7);
            PedLedger[ped][key].granted = true;
        }
        bytesPerEntry =
            static_cast<double>(liveBytes - before) / static_cast<double>(PedLedger.size());
    }
    state.counters["bytes_per_entry"] = bytesPerEntry;
    state.counters["entries"] = static_cast<double>(PedLedger.size());
}
BENCHMARK(BM_LedgerMemory)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(3000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--callgrind-passes") == 0) {
        warmStreet(256);
        const int passes = std::atoi(argv[2]);
        for (int i = 0; i < passes; ++i) {
            runFramePass();
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

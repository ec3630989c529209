#include "tests/common/AllocationCounter.hpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
std::atomic<std::int64_t> gAllocations{0};
std::string* gFirstOffender = nullptr;
}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// The non-throwing forms too (temporary buffers use them), so every allocation meets its free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace benchsupport {

std::int64_t Allocations() { return gAllocations.load(std::memory_order_relaxed); }

void MarkSteadyStateAllocation(const char* what) {
    if (gFirstOffender == nullptr) gFirstOffender = new std::string(what);
}

int AllocationFailureExitCode() {
    if (gFirstOffender == nullptr) return 0;
    std::fprintf(stderr, "a steady-state path allocated on the heap: %s\n", gFirstOffender->c_str());
    return 1;
}

namespace {

// The console report, remembering whether a benchmark stopped with an error, so that a run
// (and its smoke test) fails then instead of printing the error and exiting 0.
class ErrorCountingReporter final : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as the library's own console report does.
    ErrorCountingReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) ++errors;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    int errors = 0;
};

}  // namespace

int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ErrorCountingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.errors > 0) {
        std::fprintf(stderr, "%d benchmark(s) stopped with an error\n", reporter.errors);
        return 1;
    }
    return AllocationFailureExitCode();
}

}  // namespace benchsupport

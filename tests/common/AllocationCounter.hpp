#pragma once
// Counts every heap allocation of the process, so benchmarks can prove that a warm hot path
// allocates nothing. Linking this object replaces the global operator new of the executable.
#include <cstdint>

namespace benchsupport {

// Heap allocations made by the whole process so far.
std::int64_t Allocations();

// Records that a steady-state path allocated; AllocationFailureExitCode() then reports it.
void MarkSteadyStateAllocation(const char* what);

// 0 when nothing was marked, else 1 (after printing what allocated); main returns it.
int AllocationFailureExitCode();

// The main of every benchmark: runs the registered benchmarks, then fails when a steady-state
// path was marked as allocating.
int RunBenchmarks(int argc, char** argv);

}  // namespace benchsupport

#pragma once
// Heap allocations made through C++ operator new since the start of the benchmark
// program (RenderBench.cpp replaces the operator and counts).
#include <cstddef>

size_t BenchNewCalls();

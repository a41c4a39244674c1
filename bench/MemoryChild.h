// The child processes of the memory benchmarks: `piecewise_bench --resident-child level|bare` renders
// the largest level, or holds a bare GL context, and prints its resident memory.
#pragma once
#include <string>

namespace bench {

inline constexpr const char* kResidentChildFlag = "--resident-child";
// Runs the child of `kind`; its exit status.
int RunMemoryChild(const std::string& kind);

}  // namespace bench

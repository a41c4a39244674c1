// How the engine asks the C heap to behave; applied once, when the first Engine is made.
//
// A level is a large tree of small blocks (its template's parsed text, its objects and their parts)
// made together and freed together when the next one comes. The heap's fast bins keep freed small
// blocks unmerged until some later large request sweeps them all, so building the next level would
// walk every block of the last one again, long out of cache. With fast bins off, a freed block
// merges with its free neighbours at once; the heap's per-thread cache still serves the hot sizes.
#pragma once

namespace pw::engine::core {

void ApplyHeapPolicy();

}  // namespace pw::engine::core

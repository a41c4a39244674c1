// A level template of any number of pieces, made in code: what the scaling benchmarks build and
// play. The pieces form a tree (each mounts on the piece numbered (i - 1) / 4, piece 0 is the fixed
// base), assembled on a cube grid and exploded outwards from it; each piece carries what shipped
// pieces carry (mesh, material, trigger box, two trails, a mount sparkle). Groups explode deepest
// first. The result loads through the normal template path (Templates::Instantiate).
#pragma once
#include <nlohmann/json.hpp>

namespace GeneratedLevel {

// The template of a level with `pieces` pieces (at least 1).
nlohmann::json Template(int pieces);

}  // namespace GeneratedLevel

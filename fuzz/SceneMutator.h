// A mutator that knows the scene format: it changes a scene as JSON (adds registered components
// and their fields, objects, children and templates; swaps in edge values, names and
// references; removes parts) so that most mutants get past the JSON parser to the loader.
// One mutation in eight is a plain byte mutation, which keeps the parser itself covered.
#pragma once
#include <cstddef>
#include <cstdint>

namespace fc::fuzz {

// libFuzzer's custom mutator, for a target whose input is a scene file.
size_t MutateScene(uint8_t* data, size_t size, size_t maxSize, unsigned seed);

}  // namespace fc::fuzz

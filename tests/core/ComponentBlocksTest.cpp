// Components of every size are taken from one run of memory, in the order they are made: a
// type that must lie on 16 bytes (it holds SSE vectors) still does, whatever sizes came before.
#include <cstdint>

#include "tests/core/CoreTestSupport.h"

namespace fc::coretest {

class BlockOfForty : public Component {  // 40 bytes: a multiple of 8, not of 16
  FC_COMPONENT(BlockOfForty, Component)
 public:
  char bytes[16] = {};
};
void BlockOfForty::Bind(ClassBuilder<BlockOfForty>&) {}

class BlockOnSixteen : public Component {
  FC_COMPONENT(BlockOnSixteen, Component)
 public:
  alignas(16) float lanes[4] = {};
};
void BlockOnSixteen::Bind(ClassBuilder<BlockOnSixteen>&) {}

namespace {

TEST(ComponentBlocks, AComponentOnSixteenBytesStaysThereAfterSmallerOnes) {
  static_assert(sizeof(BlockOfForty) % 16 != 0 && alignof(BlockOnSixteen) == 16);
  Engine engine;
  GameObject& object = *engine.CreateObject("Blocks");
  // One, two and three odd blocks before each aligned one: every offset a cursor could be at.
  for (int before = 1; before <= 3; before++) {
    for (int i = 0; i < before; i++) object.AddComponent<BlockOfForty>();
    auto* aligned = object.AddComponent<BlockOnSixteen>();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 16, 0u) << "after " << before;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned->lanes) % 16, 0u) << "after " << before;
  }
}

}  // namespace
}  // namespace fc::coretest

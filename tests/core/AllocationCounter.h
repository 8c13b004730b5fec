// Counts every allocation of the test program, for the tests that a steady frame allocates
// nothing. Under AddressSanitizer the sanitizer's own allocator calls a hook for each one, and
// replacing operator new there would hide mismatched new and delete from it. Elsewhere operator
// new is replaced. The replacement is weak, so that another file of the program may bring its
// own; then this one is not linked in, and Counted() says so, so that a test skips
// rather than passing on a counter that never moves.
#pragma once

namespace fc::allocations {

long long SoFar();
bool Counted();

}  // namespace fc::allocations

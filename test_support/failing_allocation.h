#ifndef TEST_SUPPORT_FAILING_ALLOCATION_H_
#define TEST_SUPPORT_FAILING_ALLOCATION_H_

namespace testing_support {

// Allocations that fail on request, for tests of what code does when memory runs out. A test
// program that calls any of these functions gets this library's operator new and operator
// delete in place of the run-time's: they take memory from the C library (malloc and free) and
// throw std::bad_alloc while a failure is armed. Any thread may arm or disarm.

// Every allocation from now on fails, until AllowAllocations.
void FailAllocations();
// The next allocation fails; those after it succeed.
void FailNextAllocation();
// Disarms either.
void AllowAllocations();
// Whether a failure is still armed: FailAllocations was called, or FailNextAllocation and no
// allocation has happened since.
bool AllocationFailureArmed();

}  // namespace testing_support

#endif  // TEST_SUPPORT_FAILING_ALLOCATION_H_

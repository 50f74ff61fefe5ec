// Work that may wait on a drive or share, run on a thread of its own and waited for within a
// bound, so that the thread that waits for it can say that it did not answer.
#pragma once

#include <chrono>
#include <functional>

namespace kelvray {

// Runs `work` on a thread of its own and waits for it at most `bound`: true where it ended
// within it. Otherwise `stop` is called (to keep the work from starting what comes next), its
// synchronous I/O is cancelled (CancelSynchronousIo), and it is left to
// end by itself, so that it must own (hold by value or shared_ptr) all that it touches; without
// a thread of its own (the system is out of resources) it runs on the caller's, unbounded.
bool RunWithin(std::chrono::milliseconds bound, std::function<void()> work,
               const std::function<void()>& stop = {});

}  // namespace kelvray

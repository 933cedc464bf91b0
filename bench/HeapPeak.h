#pragma once
#include <cstddef>

// The most heap the calling thread held at once while a measure ran: every allocation
// of the program goes through counters here (malloc and its kin are wrapped), but only
// the thread that started the measure is counted, so a server thread in the same
// program stays out of the figure.
namespace HeapPeak {

// Counts this thread's allocations from zero.
void start();
// Stops counting; answers the highest count reached since start(), in bytes.
std::size_t stop();

}

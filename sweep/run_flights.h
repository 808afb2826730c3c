#pragma once

#include <cstdint>
#include <functional>

#include "sweep/flight.h"
#include "sweep/sweep_plan.h"

namespace fd {

// Flies the flights [range.first, range.last) of `plan` on `jobs` worker threads, each flight
// on its own simulation. `row` is called on the calling thread for every flight in order of
// its number, as soon as it and all before it are done, so the output is the same whatever
// the number of jobs; `done` is called there too with the count of flights finished.
void run_flights(const SweepPlan& plan, FlightRange range, int jobs, const BatchOptions& options,
                 const std::function<void(std::int64_t index, const FlightResult&)>& row,
                 const std::function<void(std::int64_t done)>& done = nullptr);

}  // namespace fd

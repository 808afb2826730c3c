/*
 * Runs flights on worker threads that claim numbers from an atomic counter and park their results
 * in a map under a mutex. The calling thread takes the results out strictly in number order and
 * hands each one to row.
 */
#include "sweep/run_flights.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace fd {

void run_flights(const SweepPlan& plan, FlightRange range, int jobs, const BatchOptions& options,
                 const std::function<void(std::int64_t index, const FlightResult&)>& row,
                 const std::function<void(std::int64_t done)>& done) {
  std::atomic<std::int64_t> next{range.first};
  std::mutex mutex;
  std::condition_variable finished;
  // Results that wait for an earlier flight; at most about one per worker in practice.
  std::map<std::int64_t, FlightResult> waiting;
  std::int64_t count = 0;

  const auto work = [&] {
    for (std::int64_t i = next++; i < range.last; i = next++) {
      FlightResult result = fly(plan.script(i), plan.collected(), options);
      {
        std::lock_guard lock(mutex);
        waiting.emplace(i, std::move(result));
        ++count;
      }
      finished.notify_one();
    }
  };
  std::vector<std::jthread> workers;
  for (int j = 0; j < jobs; ++j) workers.emplace_back(work);

  for (std::int64_t i = range.first; i < range.last; ++i) {
    std::unique_lock lock(mutex);
    // seen starts at -1, so done is reported before the first wait. After that it is called again
    // only when the finished count has changed, with the lock released so the callback may take
    // its time.
    std::int64_t seen = -1;
    while (!waiting.contains(i)) {
      if (done && seen != count) {
        seen = count;
        lock.unlock();
        done(seen);
        lock.lock();
        continue;
      }
      finished.wait(lock);
    }
    FlightResult result = std::move(waiting.at(i));
    waiting.erase(i);
    const std::int64_t finished_now = count;
    lock.unlock();
    try {
      row(i, result);
    } catch (...) {
      // No further flight starts; those under way land, and the reason goes on up.
      next = range.last;
      throw;
    }
    if (done) done(finished_now);
  }
}

}  // namespace fd

/*
 * Keeps only the newest `kKept` JSON events, numbered from `next_`, so a reader can ask for those
 * after the last number it saw.
 */
#include "classroom/simulator_desk.h"

namespace fd {

void EventLog::add(std::string json) {
  kept_.emplace_back(next_++, std::move(json));
  if (kept_.size() > kKept) kept_.pop_front();
}

std::deque<std::pair<long long, std::string>> EventLog::after(long long seen) const {
  std::deque<std::pair<long long, std::string>> out;
  for (const auto& e : kept_)
    if (e.first > seen) out.push_back(e);
  return out;
}

}  // namespace fd

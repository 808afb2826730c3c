#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sweep/script_template.h"
#include "sweep/sweep_file.h"

namespace fd {

// A template and a sweep file checked against each other: every flight of the sweep, numbered
// 0 to count() - 1, the last placeholder of the sweep file varying fastest.
class SweepPlan {
 public:
  // Throws SweepError, naming the file and line, when the sweep gives a placeholder the template
  // does not use, the template uses one the sweep does not give, or a collected name is not one
  // that `print` accepts.
  SweepPlan(ScriptTemplate script, SweepDefinition definition, const std::string& template_file,
            const std::string& sweep_file);

  std::int64_t count() const { return count_; }
  const std::vector<Placeholder>& placeholders() const { return definition_.placeholders; }
  // The collected names as `print` spells them.
  const std::vector<std::string>& collected() const { return collected_; }

  // The values of the placeholders in flight `index`, in the sweep file's order.
  std::vector<std::string> values(std::int64_t index) const;
  // The script flight `index` runs.
  std::string script(std::int64_t index) const;

 private:
  ScriptTemplate template_;
  SweepDefinition definition_;
  std::vector<std::string> collected_;
  std::int64_t count_ = 1;
};

// The flights [first, last) of part `k` of `n` (1 <= k <= n): consecutive runs of nearly equal
// length, so the parts' tables laid end to end make the whole table.
struct FlightRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
};
FlightRange part_range(std::int64_t count, std::int64_t k, std::int64_t n);

}  // namespace fd

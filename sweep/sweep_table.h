#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/flight.h"
#include "sweep/sweep_plan.h"

namespace fd {

// A sweep read from the texts of its template and sweep file, and the table it makes: a header,
// then one row a flight, whoever flies them (the sweep tool's threads, or a cluster's workers
// through the Python module), so that every way of flying a sweep writes the same table.
struct SweepTable {
  SweepPlan plan;
  // Whether a flight may read a picture; one that cannot draws none.
  bool may_read_pictures = false;

  // The placeholders, the collected names, then `status`.
  std::vector<std::string> header() const;
  // The row of flight `index`: its placeholders' values, what it collected, its status.
  std::vector<std::string> row(std::int64_t index, const FlightResult& result) const;
};

// Throws SweepError naming the file and line of a mistake in either text.
SweepTable read_sweep_table(std::string template_text, const std::string& template_file,
                            const std::string& sweep_text, const std::string& sweep_file);

}  // namespace fd

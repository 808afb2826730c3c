#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "deck/names.h"
#include "deck/sim.h"
#include "panel/plot_series.h"

namespace fd {

// Writes named values to a CSV file at fixed instants of the virtual clock: a header row
// (`time` and the names), a row at once, then one every `every_ms`, each showing the state after
// every event due at that instant, as `print` would after a `run` ending there. The batch tool's
// `trace` and the window's recording use it alike. It keeps the numbers it wrote, thinned to a
// bounded count, for plots.
class Trace {
 public:
  // Throws ScriptError when the file cannot be written.
  Trace(Sim& sim, std::string path, std::int64_t every_ms, std::vector<NamedValue> columns);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  const std::string& path() const { return path_; }
  // Stops sampling and closes the file; false when some row could not be written.
  bool close();
  bool open() const { return sampler_ != 0; }
  // False once a row could not be written.
  bool good() const { return good_; }
  // Pushes the rows written so far to the file, for someone who follows it while it grows;
  // false once a row could not be written.
  bool flush();

  bool has_column(const std::string& name) const;
  // The numbers kept for `name` against time, if this trace has such a numeric column.
  std::optional<PlotLine> series(const std::string& name) const;

  // At most this many rows are kept for plots; beyond it every other one is dropped.
  static constexpr std::size_t kMaxKeptRows = 100'000;

 private:
  void write_row(std::int64_t time);
  void keep(std::int64_t time, const std::vector<Value>& values);

  Sim& sim_;
  std::string path_;
  std::vector<NamedValue> columns_;
  std::ofstream file_;
  int sampler_ = 0;
  bool good_ = true;

  std::vector<double> kept_time_s_;
  std::vector<std::vector<double>> kept_;  // per column; NaN where not a number
  std::size_t stride_ = 1;                 // rows per kept row
  std::size_t rows_ = 0;
};

}  // namespace fd

#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "deck/sim.h"
#include "names/names.h"
#include "panel/plot_series.h"

namespace fd {

// Writes named values to a CSV file at fixed instants of the virtual clock: a header row
// (`time` and the names), a row at once, then one every `every_ms`, each showing the state after
// every event due at that instant, as `print` would after a `run` ending there. The batch tool's
// `trace` and the window's recording use it alike. It keeps the numbers it wrote, thinned to a
// bounded count of cells whatever the number of columns, for plots.
class Trace {
 public:
  // How the file names its columns: by the names as given, values as `print` writes them; or
  // by their plain names with the unit a person reads them in (`altitude [m]`,
  // `speed [km/h]`), values in that unit.
  enum class Header { as_given, plain };

  // Throws ScriptError when the file cannot be written.
  Trace(Sim& sim, std::string path, std::int64_t every_ms, std::vector<NamedValue> columns,
        Header header = Header::as_given);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  const std::string& path() const { return path_; }
  // Whether `path` names the file this trace writes, however it is spelt ("t.csv", "./t.csv",
  // another link to it).
  bool writes_to(const std::string& path) const;
  // Stops sampling and closes the file; false when some row could not be written.
  bool close();
  bool open() const { return sampler_ != 0; }
  // False once a row could not be written; `problem` then says why, when the system said.
  bool good() const { return good_; }
  // Pushes the rows written so far to the file, for someone who follows it while it grows;
  // false once a row could not be written.
  bool flush();
  const std::string& problem() const { return problem_; }

  bool has_column(const std::string& name) const;
  const std::vector<NamedValue>& columns() const { return columns_; }
  // The numbers kept for `name` against time, if this trace has such a numeric column.
  std::optional<PlotLine> series(const std::string& name) const;

  // Stops keeping `name`'s numbers for plots: a later trace holds it, and a plot reads the
  // latest.
  void release(const std::string& name);
  // The numbers it keeps for plots, times included.
  std::size_t kept_values() const;
  // Drops every other kept row, and keeps half as many rows from now on.
  void thin_kept();
  // Told of each row kept for plots, with the numbers it added, so that the traces of a run can
  // keep a bounded count together.
  std::function<void(std::size_t added)> on_kept;

  // At most this many rows, and this many values in all, are kept for plots; beyond it every
  // other row is dropped. A trace of a few columns keeps its 100,000 rows; one of 10,000 columns
  // keeps 400, some 32 MB.
  static constexpr std::size_t kMaxKeptRows = 100'000;
  static constexpr std::size_t kMaxKeptValues = 4'000'000;
  // The traces of one run together keep at most this many (some 64 MB): past it, the trace that
  // keeps the most is thinned.
  static constexpr std::size_t kMaxKeptValuesInAll = 8'000'000;
  // How many rows this trace keeps at most.
  std::size_t max_kept_rows() const;
  std::size_t kept_rows() const { return kept_time_s_.size(); }

 private:
  void write_row(std::int64_t time);
  void keep(std::int64_t time, const std::vector<Value>& values);
  void failed();

  Sim& sim_;
  std::string path_;
  std::vector<NamedValue> columns_;
  std::vector<double> factors_;  // per column: the file's unit per unit held
  std::ofstream file_;
  int sampler_ = 0;
  bool good_ = true;
  std::string problem_;
  // The file's identity once opened, to know it under another name.
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;

  std::vector<double> kept_time_s_;
  std::vector<std::vector<double>> kept_;  // per column; NaN where not a number
  std::vector<bool> keeps_;                // per column: numbers kept for plots
  std::size_t kept_columns_ = 0;
  std::size_t stride_ = 1;  // rows per kept row
  std::size_t rows_ = 0;
};

}  // namespace fd

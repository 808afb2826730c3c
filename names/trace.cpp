/*
 * Writes chosen named values to a CSV file every every_ms of simulated time and keeps a bounded
 * copy of the numeric columns for plots. The constructor opens and truncates the file, records its
 * device and inode, writes a header and a first row, then registers a sampler with the panel's
 * scheduler that calls write_row. Each row reads every column, writes it while the file is good,
 * and hands the values to keep, which thins its store as it fills. close removes the sampler and
 * closes the file, while good_ and problem_ hold the first write failure.
 */
#include "names/trace.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/name_table.h"
#include "core/user_file.h"
#include "deck/script_error.h"

namespace fd {

namespace {

// Doubles and whole numbers plot as numbers; texts, flags, colours and a missing value become NaN,
// which series leaves out.
double plot_number(const Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* w = std::get_if<std::int64_t>(&v)) return static_cast<double>(*w);
  return std::numeric_limits<double>::quiet_NaN();
}

// A column's name in a plain header: its plain name and the unit a person reads it in.
std::string plain_heading(const NamedValue& c, std::string_view unit) {
  const std::string name = plain_spelling(c);
  return unit.empty() ? name : name + " [" + std::string(unit) + "]";
}

}  // namespace

// factors_ start at 1 for every column, and kept_ holds one vector per column, numeric or not, so
// both are indexed by column.
Trace::Trace(Sim& sim, std::string path, std::int64_t every_ms, std::vector<NamedValue> columns,
             Header header)
    : sim_(sim),
      path_(std::move(path)),
      columns_(std::move(columns)),
      factors_(columns_.size(), 1.0),
      kept_(columns_.size()) {
  // Only numbers can be plotted.
  for (const NamedValue& c : columns_)
    keeps_.push_back(c.kind == ValueKind::number || c.kind == ValueKind::whole);
  kept_columns_ = static_cast<std::size_t>(std::count(keeps_.begin(), keeps_.end(), true));
  // Checked before opening, since opening a named pipe for writing blocks until a reader opens it.
  if (pipe_without_reader(path_))
    throw ScriptError("cannot write " + quoted_excerpt(path_) + ": nothing reads that named pipe");
  // errno is cleared so that a failure reports the open's own error, or none when the stream set
  // no errno.
  errno = 0;
  file_.open(path_, std::ios::binary | std::ios::trunc);
  if (!file_) {
    const int e = errno;
    throw ScriptError("cannot write " + quoted_excerpt(path_) +
                      (e != 0 ? std::string(": ") + std::strerror(e) : std::string()));
  }
  struct stat info {};
  // The device and inode let writes_to recognise the same file reached by another path.
  if (::stat(path_.c_str(), &info) == 0) {
    device_ = info.st_dev;
    inode_ = info.st_ino;
  }
  if (header == Header::plain) {
    std::string row = "time [ms]";
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const Reading reading = reading_of(columns_[i].name, columns_[i].unit);
      // Only number columns are scaled into the reading's unit; whole columns keep a factor of 1
      // and print as read.
      if (columns_[i].kind == ValueKind::number) factors_[i] = reading.factor;
      row += ',' + csv_field(plain_heading(columns_[i], reading.unit));
    }
    file_ << row << '\n';
  } else {
    file_ << "time";
    // Names hold no commas, quotes or blanks.
    for (const NamedValue& c : columns_) file_ << ',' << c.shown;
    file_ << '\n';
  }
  Scheduler& timers = sim_.p.timers;
  // A row is written at the start time and the sampler's first call comes every_ms later: started
  // at 1000 with every_ms 250, rows fall at 1000, 1250, 1500 and so on.
  write_row(timers.now());
  sampler_ = timers.add_sampler(timers.now() + every_ms, every_ms,
                                [this](std::int64_t time) { write_row(time); });
}

Trace::~Trace() { close(); }

// True for the same path string, or for a path that stat finds on the same device and inode, such
// as a link to the file.
bool Trace::writes_to(const std::string& path) const {
  if (path == path_) return true;
  struct stat info {};
  return inode_ != 0 && ::stat(path.c_str(), &info) == 0 && info.st_dev == device_ &&
         info.st_ino == inode_;
}

// Resetting sampler_ to 0 makes a second close do nothing but return good_. A close failure is
// recorded only if none was before, so the first problem stands.
bool Trace::close() {
  if (sampler_ != 0) {
    sim_.p.timers.remove_sampler(sampler_);
    sampler_ = 0;
    errno = 0;
    file_.close();
    if (file_.fail() && good_) failed();
  }
  return good_;
}

// After close or a failure, flush does nothing and reports good_.
bool Trace::flush() {
  if (sampler_ != 0 && good_) {
    errno = 0;
    file_.flush();
    if (!file_) failed();
  }
  return good_;
}

// errno is read as the failing stream call left it; when it is zero, problem_ is left as it was.
void Trace::failed() {
  good_ = false;
  if (errno != 0) problem_ = std::strerror(errno);
}

void Trace::write_row(std::int64_t time) {
  std::vector<Value> values;
  values.reserve(columns_.size());
  // Every column is read even after the file has failed, so the kept series keep growing for
  // plots.
  for (const NamedValue& c : columns_) values.push_back(c.read(sim_));
  if (good_) {
    std::string row = std::to_string(time);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const double* number = std::get_if<double>(&values[i]);
      // Only double values are scaled: with factor f, a reading x prints as x * f.
      const Value shown =
          number != nullptr && factors_[i] != 1 ? Value(*number * factors_[i]) : values[i];
      row += ',' + csv_field(plain_value_text(shown));
    }
    row += '\n';
    errno = 0;
    file_ << row;
    if (!file_) failed();
  }
  keep(time, values);
}

std::size_t Trace::max_kept_rows() const {
  // Never fewer than two, so that thinning leaves one and keeps going.
  const std::size_t by_values = kMaxKeptValues / std::max<std::size_t>(columns_.size(), 1);
  return std::clamp<std::size_t>(by_values, 2, kMaxKeptRows);
}

// Keeps the even positions, so times t0 t1 t2 t3 t4 become t0 t2 t4; doubling stride_ makes later
// rows keep that spacing.
void Trace::thin_kept() {
  const auto thin = [](auto& v) {
    for (std::size_t i = 0; 2 * i < v.size(); ++i) v[i] = v[2 * i];
    v.resize((v.size() + 1) / 2);
  };
  thin(kept_time_s_);
  for (auto& column : kept_) thin(column);
  stride_ *= 2;
}

// Each kept row holds its time plus one value per kept column.
std::size_t Trace::kept_values() const { return kept_time_s_.size() * (1 + kept_columns_); }

// Frees the stored values of every column with that name. series then gives nothing for it, and
// kept_values counts one column fewer.
void Trace::release(const std::string& name) {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].name != name || !keeps_[i]) continue;
    keeps_[i] = false;
    --kept_columns_;
    kept_[i].clear();
    kept_[i].shrink_to_fit();
  }
}

void Trace::keep(std::int64_t time, const std::vector<Value>& values) {
  // rows_ counts every row written, and only every stride_-th is kept. With a limit of 4 and
  // stride 1, rows 0 to 3 are kept. Row 4 finds 4 kept, thins them to rows 0 and 2, doubles stride
  // to 2, and keeps itself since 4 is even, giving 0, 2, 4. Row 5 is skipped and row 6 kept.
  if (kept_columns_ == 0 || rows_++ % stride_ != 0) return;
  if (kept_time_s_.size() >= max_kept_rows()) {
    // Thin to every other row and keep half as many from now on: the bound holds for any run.
    thin_kept();
    if ((rows_ - 1) % stride_ != 0) return;
  }
  kept_time_s_.push_back(static_cast<double>(time) / 1000.0);
  for (std::size_t i = 0; i < values.size(); ++i)
    if (keeps_[i]) kept_[i].push_back(plot_number(values[i]));
  // on_kept is told how many values this row added: its time and one per kept column.
  if (on_kept) on_kept(1 + kept_columns_);
}

bool Trace::has_column(const std::string& name) const {
  for (const NamedValue& c : columns_)
    if (c.name == name) return true;
  return false;
}

// Matches by canonical name, and the first column with that name answers.
std::optional<PlotLine> Trace::series(const std::string& name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].name != name) continue;
    // Texts, flags and colours are not numbers; a released column is read from a later trace.
    if (!keeps_[i]) return std::nullopt;
    PlotLine line;
    line.label = name;
    for (std::size_t k = 0; k < kept_time_s_.size(); ++k) {
      if (std::isnan(kept_[i][k])) continue;  // no value yet (a score before capture): left out
      line.time_s.push_back(kept_time_s_[k]);
      line.value.push_back(kept_[i][k]);
    }
    return line;
  }
  return std::nullopt;
}

}  // namespace fd

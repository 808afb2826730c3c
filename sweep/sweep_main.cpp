#include "sweep/sweep_main.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "core/format.h"
#include "core/text_codec.h"
#include "core/user_file.h"
#include "flightdeck_version.h"
#include "script/picture_use.h"
#include "sweep/csv.h"
#include "sweep/progress.h"
#include "sweep/run_flights.h"
#include "sweep/sweep_error.h"
#include "sweep/table_file.h"

namespace fd {

namespace {

constexpr std::string_view kUsage =
    "usage: flightdeck-sweep [-j N] [--part K/N] [-o TABLE.csv] TEMPLATE SWEEP\n"
    "       flightdeck-sweep map [OPTIONS] TABLE.csv X Y VALUE OUT.png\n"
    "       flightdeck-sweep --help | --version\n";

constexpr std::string_view kHelp =
    "Flies every combination of the SWEEP file's placeholder values through the batch script\n"
    "TEMPLATE (${name} stands for a value) and writes one CSV row per flight: the\n"
    "placeholders, the collected values and the status.\n"
    "  -j N, --jobs N          fly N flights at a time, 1 to 1024 (default: one per core)\n"
    "  --part K/N              fly only the K-th of N consecutive chunks of the flights\n"
    "  -o FILE, --output FILE  write the table to FILE instead of standard output\n"
    "  -h, --help              print this help and exit\n"
    "  --version               print the version and exit\n"
    "The map command draws VALUE over the placeholders X and Y of a table into a PNG picture:\n"
    "  --title TEXT            the picture's title (the value's plain name follows it)\n"
    "  --reverse-y             put small Y at the top\n"
    "  --x-title TEXT          the X axis's title (default: the placeholder's name)\n"
    "  --x-origin V            the X value shown as 0 (default 0)\n"
    "  --x-scale F             X axis units per placeholder unit (default 1)\n"
    "  --y-title, --y-origin, --y-scale   the same for Y\n"
    "Exit status 0 once the table or the picture is written, whatever the flights gave; 2 for\n"
    "a mistake on the command line, in the template or in the sweep file.\n";

struct Options {
  bool help = false;
  bool version = false;
  int jobs = 0;
  std::int64_t part = 1;
  std::int64_t parts = 1;
  std::string output;
  std::string template_file;
  std::string sweep_file;
};

std::optional<std::int64_t> whole(std::string_view text) {
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Reads the command line's arguments one by one. An option with a value takes it in any of the
// usual spellings: -j4, -j 4, --jobs=4, --jobs 4.
class Arguments {
 public:
  Arguments(int argc, char** argv) : argc_(argc), argv_(argv) {}
  bool next() { return ++i_ < argc_; }
  std::string_view current() const { return argv_[i_]; }

  // The value when the current argument is the option `short_name` (may be empty) or
  // `long_name`; nothing when it is another argument.
  std::optional<std::string_view> value_of(std::string_view short_name,
                                           std::string_view long_name) {
    const std::string_view a = current();
    if ((!short_name.empty() && a == short_name) || a == long_name) {
      if (i_ + 1 >= argc_) throw SweepError(std::string(a) + " needs a value");
      return std::string_view(argv_[++i_]);
    }
    if (!short_name.empty() && a.size() > short_name.size() && a.starts_with(short_name) &&
        !a.starts_with("--"))
      return a.substr(short_name.size());
    if (a.size() > long_name.size() && a.starts_with(long_name) && a[long_name.size()] == '=')
      return a.substr(long_name.size() + 1);
    return std::nullopt;
  }

 private:
  int argc_;
  char** argv_;
  int i_ = 0;
};

// Throws SweepError for a bad command line.
Options parse_options(int argc, char** argv) {
  Options o;
  std::vector<std::string_view> files;
  Arguments args(argc, argv);
  bool options_done = false;
  while (args.next()) {
    const std::string_view a = args.current();
    if (options_done || a.size() < 2 || a.front() != '-') {
      files.push_back(a);
    } else if (a == "--") {
      options_done = true;
    } else if (a == "-h" || a == "--help") {
      o.help = true;
      return o;
    } else if (a == "--version") {
      o.version = true;
      return o;
    } else if (const auto v = args.value_of("-j", "--jobs")) {
      const auto n = whole(*v);
      if (!n || *n < 1 || *n > 1024)
        throw SweepError("-j takes a number of jobs from 1 to 1024, not " + std::string(*v));
      o.jobs = static_cast<int>(*n);
    } else if (const auto part = args.value_of("", "--part")) {
      const std::string_view p = *part;
      const auto slash = p.find('/');
      const auto k = whole(p.substr(0, slash));
      const auto n = slash == std::string_view::npos ? std::nullopt : whole(p.substr(slash + 1));
      if (!k || !n || *n < 1 || *n > kMaxFlights || *k < 1 || *k > *n)
        throw SweepError("--part takes K/N with 1 <= K <= N, not " + std::string(p));
      o.part = *k;
      o.parts = *n;
    } else if (const auto file = args.value_of("-o", "--output")) {
      if (file->empty()) throw SweepError("-o needs a file name");
      o.output = *file;
    } else {
      throw SweepError("unknown option " + std::string(a));
    }
  }
  if (files.size() != 2) throw SweepError("expected TEMPLATE and SWEEP");
  o.template_file = files[0];
  o.sweep_file = files[1];
  if (o.jobs == 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return o;
}

// A template or a sweep file: read whole before any flight, so bounded, and a regular file only.
std::string read_input(const std::string& path, std::string_view what) {
  FileText file = read_regular_file(path, kMaxSweepInputBytes, what);
  if (!file.reason.empty()) throw SweepError("cannot read " + excerpt(path) + ": " + file.reason);
  return std::move(file.text);
}

// The table must not take the place of what the sweep is made from.
void check_output_is_not_an_input(const Options& o) {
  struct stat out {};
  if (::stat(o.output.c_str(), &out) != 0) return;
  for (const auto& [path, what] :
       {std::pair{o.template_file, "the template"}, std::pair{o.sweep_file, "the sweep file"}}) {
    struct stat in {};
    if (::stat(path.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
      throw SweepError("-o " + excerpt(o.output) + " is " + what +
                       ": the table would overwrite it");
  }
}

struct Sweep {
  SweepPlan plan;
  bool may_read_pictures;
};

Sweep read_sweep(const Options& o) {
  std::string template_text = read_input(o.template_file, "a template");
  const std::string sweep_text = read_input(o.sweep_file, "a sweep file");
  // A value of the sweep file may stand for a word of the template.
  const bool pictures =
      script_may_read_pictures(template_text) || script_may_read_pictures(sweep_text);
  ScriptTemplate script(std::move(template_text), o.template_file);
  std::istringstream sweep(sweep_text);
  SweepDefinition definition = read_sweep_file(sweep, o.sweep_file, &script.placeholders());
  return {SweepPlan(std::move(script), std::move(definition), o.template_file, o.sweep_file),
          pictures};
}

std::vector<std::string> header(const SweepPlan& plan) {
  std::vector<std::string> fields;
  for (const Placeholder& p : plan.placeholders()) fields.push_back(p.name);
  for (const std::string& c : plan.collected()) fields.push_back(c);
  fields.emplace_back("status");
  return fields;
}

int fly_sweep(const Options& o, const BatchOptions& options) {
  const Sweep sweep = read_sweep(o);
  const SweepPlan& plan = sweep.plan;
  // Flights that cannot read a picture draw none, as the headless build's.
  BatchOptions flight_options = options;
  if (!sweep.may_read_pictures) flight_options.surfaces = nullptr;
  // A flight's error names the template's line: a filled line stands where its template line did.
  flight_options.script_name = o.template_file;
  if (!o.output.empty()) check_output_is_not_an_input(o);
  TableFile table(o.output);
  // A table that cannot be written is found before the flights, not after them all.
  table.write(csv_row(header(plan)));

  const FlightRange range = part_range(plan.count(), o.part, o.parts);
  Progress progress(range.last - range.first, isatty(STDERR_FILENO) == 1);
  progress.update(0);
  const std::size_t columns = plan.placeholders().size() + plan.collected().size() + 1;
  run_flights(
      plan, range, o.jobs, flight_options,
      [&](std::int64_t index, const FlightResult& result) {
        std::vector<std::string> fields = plan.values(index);
        for (const std::string& v : result.values) fields.push_back(v);
        fields.resize(columns - 1);
        fields.push_back(result.status);
        // A row that cannot be written stops the sweep there, with the reason.
        table.write(csv_row(fields));
      },
      [&](std::int64_t done) { progress.update(done); });
  progress.finish();
  table.finish();
  return 0;
}

}  // namespace

int sweep_main(int argc, char** argv, const BatchOptions& options) {
  // As in the batch tool: shown texts follow the user's locale, script numbers never do. Set
  // once here, before any flight starts, and only read while they fly.
  std::setlocale(LC_ALL, "");
  use_locale_decimal_separator();
  std::setlocale(LC_NUMERIC, "C");

  try {
    const Options o = parse_options(argc, argv);
    if (o.help) {
      std::cout << kUsage << kHelp;
      return 0;
    }
    if (o.version) {
      std::cout << "flightdeck-sweep " FD_VERSION "\n";
      return 0;
    }
    return fly_sweep(o, options);
  } catch (const SweepError& e) {
    std::cerr << "flightdeck-sweep: " << e.what() << "\n";
    if (argc < 3) std::cerr << kUsage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "flightdeck-sweep: internal error: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace fd

#include "sweep/sweep_main.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "core/format.h"
#include "sweep/csv.h"
#include "sweep/progress.h"
#include "sweep/run_flights.h"
#include "sweep/sweep_error.h"

namespace fd {

namespace {

constexpr std::string_view kUsage =
    "usage: flightdeck-sweep [-j N] [--part K/N] [-o TABLE.csv] TEMPLATE SWEEP\n"
    "       flightdeck-sweep map [--reverse-y] [--title TEXT] TABLE.csv X Y VALUE OUT.png\n"
    "Flies every combination of the SWEEP file's placeholder values through the batch script\n"
    "TEMPLATE (${name} stands for a value), N flights at a time (all cores by default), and\n"
    "writes one CSV row per flight: the placeholders, the collected values, the status.\n"
    "--part K/N flies only the K-th of N consecutive chunks of the flights. The map command\n"
    "draws VALUE over the placeholders X and Y of a table into a PNG picture.\n";

struct Options {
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

// Throws SweepError for a bad command line.
Options parse_options(int argc, char** argv) {
  Options o;
  std::vector<std::string_view> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const auto value = [&](std::string_view what) -> std::string_view {
      if (i + 1 >= argc) throw SweepError(std::string(a) + " needs " + std::string(what));
      return argv[++i];
    };
    if (a == "-j" || a == "--jobs") {
      const std::string_view v = value("a number of jobs");
      const auto n = whole(v);
      if (!n || *n < 1 || *n > 1024)
        throw SweepError("-j takes a number of jobs from 1 to 1024, not " + std::string(v));
      o.jobs = static_cast<int>(*n);
    } else if (a == "--part") {
      const std::string_view v = value("K/N");
      const auto slash = v.find('/');
      const auto k = whole(v.substr(0, slash));
      const auto n = slash == std::string_view::npos ? std::nullopt : whole(v.substr(slash + 1));
      if (!k || !n || *n < 1 || *n > kMaxFlights || *k < 1 || *k > *n)
        throw SweepError("--part takes K/N with 1 <= K <= N, not " + std::string(v));
      o.part = *k;
      o.parts = *n;
    } else if (a == "-o" || a == "--output") {
      o.output = value("a file name");
    } else if (a.size() > 1 && a.front() == '-') {
      throw SweepError("unknown option " + std::string(a));
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) throw SweepError("expected TEMPLATE and SWEEP");
  o.template_file = files[0];
  o.sweep_file = files[1];
  if (o.jobs == 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return o;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SweepError("cannot read " + path + ": " + std::strerror(errno));
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw SweepError("cannot read " + path);
  return text;
}

SweepPlan make_plan(const Options& o) {
  ScriptTemplate script(read_file(o.template_file), o.template_file);
  std::istringstream sweep(read_file(o.sweep_file));
  return SweepPlan(std::move(script), read_sweep_file(sweep, o.sweep_file), o.template_file,
                   o.sweep_file);
}

std::vector<std::string> header(const SweepPlan& plan) {
  std::vector<std::string> fields;
  for (const Placeholder& p : plan.placeholders()) fields.push_back(p.name);
  for (const std::string& c : plan.collected()) fields.push_back(c);
  fields.emplace_back("status");
  return fields;
}

int fly_sweep(const Options& o, const BatchOptions& options) {
  const SweepPlan plan = make_plan(o);
  std::ofstream file;
  if (!o.output.empty()) {
    file.open(o.output, std::ios::binary | std::ios::trunc);
    if (!file) throw SweepError("cannot write " + o.output + ": " + std::strerror(errno));
  }
  std::ostream& out = o.output.empty() ? std::cout : file;
  out << csv_row(header(plan));

  const FlightRange range = part_range(plan.count(), o.part, o.parts);
  Progress progress(range.last - range.first, isatty(STDERR_FILENO) == 1);
  progress.update(0);
  const std::size_t columns = plan.placeholders().size() + plan.collected().size() + 1;
  run_flights(
      plan, range, o.jobs, options,
      [&](std::int64_t index, const FlightResult& result) {
        std::vector<std::string> fields = plan.values(index);
        for (const std::string& v : result.values) fields.push_back(v);
        fields.resize(columns - 1);
        fields.push_back(result.status);
        out << csv_row(fields);
      },
      [&](std::int64_t done) { progress.update(done); });
  progress.finish();
  out.flush();
  if (!out) throw SweepError("cannot write the table" + (o.output.empty() ? "" : " " + o.output));
  return 0;
}

}  // namespace

int sweep_main(int argc, char** argv, const BatchOptions& options) {
  // As in the batch tool: shown texts follow the user's locale, script numbers never do. Set
  // once here, before any flight starts, and only read while they fly.
  std::setlocale(LC_ALL, "");
  use_locale_decimal_separator();
  std::setlocale(LC_NUMERIC, "C");

  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  try {
    return fly_sweep(parse_options(argc, argv), options);
  } catch (const SweepError& e) {
    std::cerr << "flightdeck-sweep: " << e.what() << "\n";
    if (argc < 3) std::cerr << kUsage;
    return 2;
  }
}

}  // namespace fd

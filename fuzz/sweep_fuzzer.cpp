#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "deck/values.h"
#include "fuzz/finite_state.h"
#include "names/names.h"
#include "script/script_runner.h"
#include "sweep/script_template.h"
#include "sweep/sweep_error.h"
#include "sweep/sweep_file.h"
#include "sweep/sweep_plan.h"

namespace {

// An input is a sweep file for this template, or, when it holds a line "%%", a template, that
// line, and a sweep file.
constexpr std::string_view kTemplate =
    "restart ${preset}\n"
    "set wysokosc ${alt}\n"
    "set V ${speed}\n"
    "scroll VScroll1 ${course}\n"
    "run ${ms}\n";
constexpr std::string_view kSplit = "\n%%\n";
// Short flights keep every input quick; the first, middle and last of the sweep are flown.
constexpr std::int64_t kFuzzMaxRunMs = 5'000;
constexpr std::int64_t kFuzzMaxRepeats = 10;
constexpr std::string_view kNonFiniteTexts[] = {"nan", "inf", "NaN", "Infinity"};

void fly(const fd::SweepPlan& plan, std::int64_t index) {
  fd::BatchOptions options;
  options.max_run_ms = kFuzzMaxRunMs;
  options.max_repeats = kFuzzMaxRepeats;
  options.allow_files = false;  // arbitrary paths must not land in the working folder
  std::istringstream script(plan.script(index));
  std::ostringstream out;
  const fd::ScriptEnd end = fd::run_script_to_end(script, out, options, [&](fd::Sim& sim) {
    if (const std::string bad = fd::fuzz::first_non_finite(sim); !bad.empty())
      fd::fuzz::fail("non-finite after a flight", bad);
    for (const std::string& name : plan.collected()) {
      const std::string value = fd::format_value(fd::find_name(name, sim.p).read(sim));
      for (std::string_view bad : kNonFiniteTexts)
        if (value.find(bad) != std::string::npos && !value.starts_with("\""))
          fd::fuzz::fail("non-finite value collected", name + "=" + value);
    }
  });
  if (end.status != 0) fd::fuzz::check_one_safe_line(end.error);
}

}  // namespace

// The sweep's reader must accept a file or refuse it with one short printable line naming the
// file and line; the flights of an accepted sweep must stay finite.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find(kSplit);
  const std::string_view template_text =
      split == std::string_view::npos ? kTemplate : input.substr(0, split + 1);
  const std::string_view sweep_text =
      split == std::string_view::npos ? input : input.substr(split + kSplit.size());
  try {
    fd::ScriptTemplate script{std::string(template_text), "t.fds"};
    std::istringstream sweep{std::string(sweep_text)};
    fd::SweepDefinition definition = fd::read_sweep_file(sweep, "s.sweep", &script.placeholders());
    const fd::SweepPlan plan(std::move(script), std::move(definition), "t.fds", "s.sweep");
    const std::int64_t count = plan.count();
    for (const std::int64_t index : std::set<std::int64_t>{0, count / 2, count - 1})
      fly(plan, index);
  } catch (const fd::SweepError& e) {
    fd::fuzz::check_one_safe_line(e.what());
  }
  return 0;
}

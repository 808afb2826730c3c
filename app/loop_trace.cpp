#include "app/loop_trace.h"

#include <string>
#include <utility>
#include <vector>

#include "core/text_codec.h"
#include "deck/script_error.h"
#include "names/names.h"

namespace fd {

namespace {
// Each loop's setpoint, measurement and output.
constexpr const char* kTracedNames[] = {"predkosc_wartosc_zadana",
                                        "V",
                                        "Wy_reg_predkosci",
                                        "wysokosc_wartosc_zadana",
                                        "wysokosc",
                                        "Vpionowa",
                                        "kurs_wartosc_zadana",
                                        "kurs",
                                        "Wy_reg_kursu",
                                        "kat_natarcia",
                                        "Wy_reg_trymu",
                                        "ster_wysokosci"};
constexpr std::int64_t kTraceEvery_ms = 500;  // the main tick
}  // namespace

LoopTrace::LoopTrace(Sim& sim) : sim_(sim) {}

LoopTrace::~LoopTrace() = default;

std::string LoopTrace::start(const std::string& native) {
  try {
    std::vector<NamedValue> columns;
    for (const char* name : kTracedNames) columns.push_back(find_name(name, sim_.p));
    trace_ = std::make_unique<Trace>(sim_, native, kTraceEvery_ms, std::move(columns));
    // Nothing in the window plots the instructor's trace: it keeps no numbers for plots.
    for (const char* name : kTracedNames) trace_->release(name);
  } catch (const ScriptError& e) {
    // A script quotes the file it names; the command line names it as the shell passed it,
    // as every program's "cannot write FILE: REASON" does.
    std::string message = e.what();
    const std::string quoted = quoted_excerpt(native);
    if (const std::size_t at = message.find(quoted); at != std::string::npos)
      message.replace(at, quoted.size(), excerpt(native));
    return message;
  }
  return {};
}

std::optional<LoopTrace::Failure> LoopTrace::flush() {
  if (!trace_ || trace_->flush()) return std::nullopt;
  return close_failed();
}

std::optional<LoopTrace::Failure> LoopTrace::stop() {
  if (!trace_) return std::nullopt;
  if (!trace_->flush() || !trace_->close()) return close_failed();
  trace_.reset();
  return std::nullopt;
}

LoopTrace::Failure LoopTrace::close_failed() {
  Failure failure{trace_->path(), trace_->problem()};
  trace_->close();
  trace_.reset();
  return failure;
}

}  // namespace fd

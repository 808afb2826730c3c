#include "python/session.h"

#include <sstream>

#include "deck/script_error.h"
#include "deck/startup.h"
#include "flights/flight_format.h"
#include "flights/flight_history.h"
#include "flights/flight_record.h"
#include "script/mistakes.h"
#include "script/script_commands.h"

namespace fd {

Session::Session(std::optional<int> preset, std::optional<std::string_view> flight_text)
    : sim_(std::make_unique<Sim>()) {
  options_.script_name = "python";
  commands_ = std::make_unique<ScriptCommands>(*sim_, out_, options_);
  form_load(*sim_);
  form_activate(*sim_);
  if (flight_text) {
    FlightRecord staged = capture_flight(*sim_);
    const std::string why = read_flight(*flight_text, staged);
    if (!why.empty()) throw ScriptError("not a saved flight: " + why);
    apply_flight(*sim_, staged);
  }
  // The marks a rewind goes back to start here, as the batch tool's do at its start.
  history_ = std::make_unique<FlightHistory>(*sim_, nullptr);
  if (preset) run_line("restart " + std::to_string(*preset));
}

Session::~Session() {
  // The commands close what they opened before the simulation they act on goes.
  try {
    if (commands_) commands_->finish();
  } catch (...) {
  }
}

std::string Session::run_line(std::string_view line) {
  out_.str({});
  out_.clear();
  try {
    commands_->run_line(line, ++line_);
  } catch (const LineError& e) {
    throw ScriptError(e.message());
  }
  return out_.str();
}

void Session::run_for(std::int64_t ms) { commands_->run_for(ms); }

const NamedValue& Session::named(std::string_view name) {
  const auto it = names_.find(name);
  if (it != names_.end()) return it->second;
  // Bounded: a program that reads ever new spellings keeps no more than this many.
  if (names_.size() > 4096) names_.clear();
  return names_.emplace(std::string(name), find_name(name, sim_->p)).first->second;
}

Value Session::value(std::string_view name) {
  const NamedValue& v = named(name);
  // A state variable's number is read in place.
  if (v.field)
    if (const auto number = v.field->number()) return sim_->s.*number;
  return v.read(*sim_);
}

std::string Session::flight_text() const {
  std::ostringstream text;
  write_flight(text, capture_flight(*sim_));
  return text.str();
}

Session::Lines Session::lines() const { return {line_, commands_->conditions_in_force()}; }

void Session::take_lines(const Lines& lines) {
  commands_->reinstate(lines.in_force);
  line_ = lines.read;
}

std::int64_t Session::now_ms() const { return sim_->p.timers.now(); }

const LessonReport& Session::report() const { return commands_->report(); }

}  // namespace fd

/*
 * Runs three script commands, each reading its words from Arguments in order and acting on the
 * Sim. tune and untune check the loop word first and then the parameter, and each lookup turns a
 * miss into a ScriptError that lists the valid names. response reports the latest setpoint step
 * measured for one loop. args.done() is called once the expected words are taken and before the
 * Sim is touched.
 */
#include "script/tune_commands.h"

#include "core/gain_overrides.h"
#include "core/gain_ranges.h"
#include "core/name_table.h"
#include "deck/gain_inputs.h"
#include "deck/script_error.h"
#include "script/mistakes.h"

namespace fd {

namespace {

std::string_view loop_word(const Token& word) {
  // A loop counts as known when param_names_text gives a non-empty list of its parameters, and the
  // word is returned as given.
  if (!param_names_text(word.text).empty()) return word.text;
  throw ScriptError("unknown loop " + excerpt(word.text) + " (the loops are " + loop_names_text() +
                    ")");
}

std::size_t slot_of(std::string_view loop, const Token& param) {
  // find_gain_slot yields an index into gain_slots(), or nothing when the loop has no such
  // parameter.
  if (const auto slot = find_gain_slot(loop, param.text)) return *slot;
  throw ScriptError("the " + std::string(loop) + " loop has no " + excerpt(param.text) +
                    " (it has " + param_names_text(loop) + ")");
}

}  // namespace

void tune_command(Sim& sim, Arguments& args) {
  const std::string_view loop = loop_word(args.next());
  const std::size_t slot = slot_of(loop, args.next());
  const Token& value = args.next();
  args.done();
  const GainSlot& g = gain_slots()[slot];
  const std::string name = std::string(g.loop_name) + " " + std::string(g.param_name);
  // A quoted value is text, so it is refused even when it spells a number.
  if (value.quoted()) throw mistake::holds_number(name);
  const double v = parse_number(value.text);
  // The test is written as a negated inclusive range so that a NaN fails both comparisons and is
  // refused too.
  if (!(v >= g.lowest && v <= g.highest))
    throw mistake::out_of_range(name, gain_range_text(g), value.text);
  // An empty reason means the override was taken, and any other text becomes the script's error.
  const std::string why = operator_tune(sim, slot, v);
  if (!why.empty()) throw ScriptError(why);
}

void response_command(Sim& sim, Arguments& args, std::ostream& out) {
  const Token& word = args.next();
  args.done();
  std::string names;
  // The list of loop names is built before the lookup so the error message can name every loop.
  for (const ResponseLoop& l : response_loops())
    names += (names.empty() ? "" : ", ") + std::string(l.name);
  const auto loop = find_response_loop(word.text);
  if (!loop)
    throw ScriptError("no response is measured for " + excerpt(word.text) + " (the loops are " +
                      names + "; the trim's setpoint never steps)");
  const ResponseLoop& l = response_loops()[*loop];
  const std::string name(l.name);
  const StepMeter* meter = sim.responses.latest(*loop);
  // When no meter exists, the setpoint has not stepped yet, and that is reported as output rather
  // than as an error.
  if (!meter) {
    out << name << ": no step of the setpoint yet\n";
    return;
  }
  const StepFigures& f = meter->figures();
  // The rise and settling times are optional, and an unset one prints "not yet".
  const auto time = [](const std::optional<double>& s) {
    return s ? amount_words(*s, "s") : std::string("not yet");
  };
  // A rise is given an explicit "+". started_ms is in milliseconds, so 2500 is shown as 2.5 s.
  out << name << " step: " << (f.step > 0 ? "+" : "") << amount_words(f.step, l.unit) << " at "
      << amount_words(static_cast<double>(meter->started_ms()) / 1000, "s") << "\n";
  out << name << " rise time (10 to 90 %): " << time(f.rise_time_s) << "\n";
  out << name << " overshoot: " << amount_words(f.overshoot_pct, "%") << "\n";
  out << name << " settling time (within " << amount_words(meter->band(), l.unit)
      << "): " << time(f.settling_time_s) << (f.settled ? "" : ", still measuring") << "\n";
  out << name << " steady-state error: " << amount_words(f.steady_state_error, l.unit) << "\n";
  out << name << " peak output: " << amount_words(f.peak_output, l.output_unit)
      << (f.saturated ? ", saturated" : ", not saturated") << "\n";
}

void untune_command(Sim& sim, Arguments& args) {
  // With no words, an empty loop name goes to operator_untune_loop. With only a loop word, that
  // loop's name goes instead.
  if (!args.more()) return operator_untune_loop(sim, "");
  const std::string_view loop = loop_word(args.next());
  if (!args.more()) return operator_untune_loop(sim, loop);
  const std::size_t slot = slot_of(loop, args.next());
  args.done();
  // No value is passed for the slot, in place of tune's number.
  operator_tune(sim, slot, std::nullopt);
}

}  // namespace fd

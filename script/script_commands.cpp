/*
 * Carries out the batch language's lines over a Sim owned elsewhere. The public run_line strips a
 * byte-order mark, checks the line's bytes, passes the line number to the lesson and the traces,
 * and skips blanks and comments. Impl::run_line then reads the command word and hands it either to
 * the lesson's commands or to carry_out's handlers. Impl keeps every trace a plot may still read:
 * open ones are checked after the clock moves and closed at finish, and the values they keep for
 * plots share one bound. Time passes either directly or through a TimeKeeper handed over once.
 */
#include "script/script_commands.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/name_table.h"
#include "core/presets.h"
#include "core/state_ranges.h"
#include "deck/condition_inputs.h"
#include "deck/inputs.h"
#include "deck/script_error.h"
#include "deck/values.h"
#include "flights/flight_file.h"
#include "flights/flight_history.h"
#include "flights/flight_inputs.h"
#include "names/names.h"
#include "names/trace.h"
#include "panel/model/controls.h"
#include "panel/plot_series.h"
#include "script/arguments.h"
#include "script/command_table.h"
#include "script/debrief_recorder.h"
#include "script/lesson_commands.h"
#include "script/lexer.h"
#include "script/mistakes.h"
#include "script/tune_commands.h"

namespace fd {

class ScriptCommands::Impl {
 public:
  // The lesson is given a callback into run_line, so it can carry out a command line of its own
  // through this same path; the recorder exists only if the options ask for a debrief when the
  // commands are made.
  Impl(Sim& sim, std::ostream& out, const BatchOptions& options)
      : sim_(sim),
        out_(out),
        options_(options),
        lesson(sim, out, options,
               [this](std::string_view command, long long number) { run_line(command, number); }) {
    // Sampling costs the clock a little: only a run that may draw a debrief pays it.
    if (options_.debrief) recorder_ = std::make_unique<DebriefRecorder>(sim_);
  }

  // Set once by ScriptCommands::hand_time_to; while it is set, run_ms and repeat hand their work
  // to it.
  TimeKeeper* keeper = nullptr;  // none: the commands run the clock themselves

  Sim& sim() { return sim_; }
  const std::string& script_name() const { return options_.script_name; }
  const BatchOptions& options() const { return options_; }
  // The clock run as a `run` line runs it.
  void run_clock(std::int64_t ms) { run_ms(ms); }

  void run_line(std::string_view line, long long number) {
    Lexer lexer(line);
    const std::optional<Token> word = lexer.next();
    // A line with no token at all does nothing.
    if (!word) return;
    const Token& first = *word;
    const CommandSpec* command = read_command(lexer, first);
    // A lesson command gets the lexer as it stands, past its command word, so it reads its own
    // arguments and none of the checks below apply to it.
    if (command != nullptr && command->lesson) return lesson.run_line(*command, lexer, number);
    // Every word is read before any is taken, so a malformed one anywhere fails the line first.
    Arguments args(command != nullptr ? command->arguments : std::span<const Argument>(),
                   lexer.words());
    // The quote check comes before the unknown-command check, so a quoted first word is reported
    // as quoted even when no command matched it.
    if (first.quoted()) throw mistake::written_without_quotes("command");
    if (command == nullptr) throw mistake::unknown_command(first);
    if (command->writes_files && !options_.allow_files)
      throw mistake::writes_files(command->word());
    carry_out(command->id, args);
  }

 private:
  // Each command id maps to one handler; the ids listed as the lesson's do nothing if they reach
  // this switch.
  void carry_out(Command id, Arguments& args) {
    switch (id) {
      case Command::run:
        return run(args);
      case Command::step:
        return step(args);
      case Command::tick:
        return tick(args);
      case Command::fire:
        return fire(args);
      case Command::click:
        return click(args);
      case Command::press:
        return press_caption_label(sim_, caption_label(args));
      case Command::release:
        return release_caption_label(sim_, caption_label(args));
      case Command::scroll:
        return scroll(args);
      case Command::set:
        return set(args);
      case Command::print:
        return print(args);
      case Command::dump:
        return dump(args);
      case Command::snapshot:
        return snapshot(args);
      case Command::pixel:
        return pixel(args);
      case Command::save:
        return save(args);
      case Command::load:
        return load(args);
      case Command::restart:
        return restart(args);
      case Command::rewind:
        return rewind(args);
      case Command::trace:
        return trace(args, Trace::Header::as_given);
      case Command::trace_plain:
        return trace(args, Trace::Header::plain);
      case Command::trace_off:
        return trace_off(args);
      case Command::plot:
        return plot(args);
      case Command::tune:
        return tune_command(sim_, args);
      case Command::untune:
        return untune_command(sim_, args);
      case Command::response:
        return response_command(sim_, args, out_);
      case Command::debrief:
        return debrief(args);
      case Command::run_until:
      case Command::expect:
      case Command::when:
      case Command::whenever:
      case Command::say:
      case Command::show:
      case Command::score:
      case Command::limit:
      case Command::if_do:
        break;  // the lesson's
      case Command::wind:
      case Command::turbulence:
      case Command::fail:
      case Command::repair:
        return conditions_line(id, args);
    }
  }

  // The instructor's wind, turbulence and failures: carried out on the state, then told as the
  // line itself, which a recording writes and a rewind carries out again.
  void conditions_line(Command id, Arguments& args) {
    // The line is rebuilt from the command word and each remaining word's text, joined by single
    // spaces, so `wind  10   20` becomes `wind 10 20`; set_condition returns an empty reason on
    // success.
    std::string line(command_spec(id).word());
    while (args.more()) line += " " + std::string(args.next().text);
    if (const std::string why = set_condition(sim_, line); !why.empty()) throw ScriptError(why);
  }

  void run(Arguments& args) {
    // The time must lie within 0 to max_run_ms; run_ms then checks it against the clock's end.
    const std::int64_t ms = parse_whole(args.next().text, 0, options_.max_run_ms, "run time in ms");
    args.done();
    run_ms(ms);
  }

  void run_ms(std::int64_t ms) {
    Scheduler& t = sim_.p.timers;
    // Written as a subtraction so the check cannot overflow: with now at kEndOfTime - 100, a run
    // of 101 ms is refused and one of 100 reaches the end exactly.
    if (ms > Scheduler::kEndOfTime - t.now())
      throw ScriptError("the clock would pass its end, a century of flight (" +
                        std::to_string(Scheduler::kEndOfTime) + " ms)");
    // A rewind into the middle of this line goes on to the end it had.
    const std::int64_t end = lesson.take_resumed_end().value_or(t.now() + ms);
    // The lesson learns the end before the clock moves, and the traces are checked after, so a
    // trace that failed to write during the run fails this line.
    lesson.clock_runs_to(end);
    // With a keeper the remaining time is handed over and may pass later; without one the lesson
    // runs the clock itself, told the current line.
    if (keeper)
      keeper->run(end - t.now());
    else
      lesson.run_for(end - t.now(), line_);
    check_traces();
  }

  // Each step carries out one event through operator_step; when it finds none, the error tells an
  // event due past the clock's end apart from no enabled timer. Traces are checked once after all
  // the steps.
  void step(Arguments& args) {
    const std::int64_t n = count(args);
    args.done();
    repeat({n,
            [this] {
              if (operator_step(sim_)) return;
              if (sim_.p.timers.next_due())
                throw ScriptError(
                    "the next event lies beyond the clock's end, a century of flight");
              throw ScriptError("no timer is enabled, so no event is due");
            },
            [this] { check_traces(); }});
  }

  // With a keeper the whole repeat, its after included, is handed over; otherwise once runs count
  // times and then after, if set, so a count of 0 still runs after.
  void repeat(ScriptCommands::Repeat r) {
    if (keeper) return keeper->repeat(std::move(r));
    for (std::int64_t i = 0; i < r.count; ++i) r.once();
    if (r.after) r.after();
  }

  // No word means 1; otherwise 0 to max_repeats, so a count of 0 is accepted and repeats nothing.
  std::int64_t count(Arguments& args) {
    if (!args.more()) return 1;
    return parse_whole(args.next().text, 0, options_.max_repeats, "count");
  }

  void tick(Arguments& args) {
    const std::int64_t n = count(args);
    args.done();
    // Unlike step, tick and fire give no after, so no trace check follows them.
    repeat({n, [this] { fire_timer(ctl::kMainTickTimer); }, {}});
  }

  // A timer's handler run by hand changes the flight outside the clock: the history hears of it.
  void fire_timer(int timer) {
    // With a history the firing goes through it; otherwise the scheduler fires the timer directly.
    // Observers, if any, are told with the clock's time after the firing.
    if (sim_.history)
      sim_.history->fire_by_hand(timer);
    else
      sim_.p.timers.fire(timer);
    if (!sim_.observers.empty())
      tell_observers(sim_, {.kind = OperatorInput::Kind::fire, .n = timer}, sim_.p.timers.now());
  }

  void fire(Arguments& args) {
    // The timer comes first and the optional count second.
    const int timer = control_number(args.next().text, Control::Timer);
    const std::int64_t n = count(args);
    args.done();
    repeat({n, [this, timer] { fire_timer(timer); }, {}});
  }

  // A name is either a plain control, its kind and number in one word, or a label array's name
  // followed by a member word. A plain name of any kind but SingleLabel looks up its family's
  // array and uses its own number; an array name reads the member from the next word.
  void click(Arguments& args) {
    const std::string& name = args.next().text;
    const auto plain = plain_control(name);
    const LabelArray* array = find_label_array(name);
    if (plain && plain->first != Control::SingleLabel)
      array = find_label_array(family_of(plain->first).name);
    if (array != nullptr) {
      const int n = plain ? plain->second : member_index(*array, sim_.p, args.next().text);
      args.done();
      if (array->control == Control::DisplayWindow)
        click_display_window(sim_, n);
      else if (array->control == Control::CaptionLabel)
        click_caption_label(sim_, n);
      else
        click_preset_label(sim_, n);
      return;
    }
    const auto label =
        plain ? std::optional<int>(plain->second) : numbered_member(Control::SingleLabel, name);
    // Single labels take a click only as the tick interval or clear maps label; a plain control of
    // another kind whose family has no array falls through to the error listing the clickable
    // names.
    if (label && (!plain || plain->first == Control::SingleLabel)) {
      args.done();
      if (*label == ctl::kTickIntervalLabel) return click_label1(sim_);
      if (*label == ctl::kClearMapsLabel) return click_label3(sim_);
      throw ScriptError(name + " takes no clicks");
    }
    const auto family = [](Control c) { return std::string(family_of(c).name) + " N, "; };
    throw ScriptError("unknown control " + excerpt(name) + " (" + family(Control::DisplayWindow) +
                      family(Control::CaptionLabel) + family(Control::PresetLabel) +
                      control_name(Control::SingleLabel, ctl::kTickIntervalLabel) + ", " +
                      control_name(Control::SingleLabel, ctl::kClearMapsLabel) + ")");
  }

  // Accepts a plain caption label, or a caption array's name with a member word; press and release
  // both use it, so both refuse every other control.
  int caption_label(Arguments& args) {
    const std::string& name = args.next().text;
    if (const auto plain = plain_control(name); plain && plain->first == Control::CaptionLabel) {
      args.done();
      return plain->second;
    }
    const LabelArray* array = find_label_array(name);
    if (array == nullptr || array->control != Control::CaptionLabel)
      throw ScriptError("only " + std::string(family_of(Control::CaptionLabel).name) +
                        " N can be pressed, not " + excerpt(name));
    const int n = member_index(*array, sim_.p, args.next().text);
    args.done();
    return n;
  }

  void scroll(Arguments& args) {
    const int n = control_number(args.next().text, Control::Bar);
    const ScrollBar& bar = sim_.p.vscroll.at(n);
    // The bar is found before its value is read, because the allowed range is that bar's own low
    // to high.
    const std::int64_t v = parse_whole(args.next().text, bar.low(), bar.high(),
                                       control_name(Control::Bar, n) + " value");
    args.done();
    operator_scroll(sim_, n, static_cast<int>(v));
  }

  // A name without a field is read-only. A number field takes an unquoted number within its state
  // range; a text field takes quoted text of at most kMaxStateTextBytes that set_text accepts.
  // Each change is noted in the history, if any, and told to observers.
  void set(Arguments& args) {
    const NamedValue name = find_name(args.next().text, sim_.p);
    if (!name.field) throw mistake::not_settable(name.name);
    const Token& value = args.next();
    args.done();
    if (const auto number = name.field->number()) {
      if (value.quoted()) throw mistake::holds_number(name.name);
      const double v = parse_number(value.text);
      // Within these the model stays finite whatever else the state holds.
      if (!in_state_range(name.name, v))
        throw mistake::out_of_range(name.name, state_range_text(name.name), value.text);
      // Written through a pointer to member into the state.
      sim_.s.*number = v;
      if (sim_.history) sim_.history->note_set(*name.field, v);
      // As written: read again, the same text gives the same number.
      tell_observers(sim_,
                     {.kind = OperatorInput::Kind::set, .name = name.name, .text = value.text},
                     sim_.p.timers.now());
    } else {
      if (!value.quoted()) throw mistake::holds_text(name.name);
      if (value.text.size() > kMaxStateTextBytes)
        throw ScriptError(name.name + " holds at most " + std::to_string(kMaxStateTextBytes) +
                          " bytes of text, not " + std::to_string(value.text.size()));
      if (!name.field->set_text(sim_.s, value.text))
        throw ScriptError(name.name + " holds one of " + name.field->choices() + ", not " +
                          shown(value));
      if (sim_.history) sim_.history->note_set(*name.field, value.text);
      // Observers get the text quoted again, so their line reads back as text, while a number is
      // passed as written.
      tell_observers(
          sim_,
          {.kind = OperatorInput::Kind::set, .name = name.name, .text = quote_text(value.text)},
          sim_.p.timers.now());
    }
  }

  // At least one name is required, and all are looked up before any is shown, so an unknown name
  // anywhere prints nothing.
  void print(Arguments& args) {
    std::vector<NamedValue> names;
    names.push_back(find_name(args.next().text, sim_.p));
    while (args.more()) names.push_back(find_name(args.next().text, sim_.p));
    for (const NamedValue& n : names) show(n);
  }

  void dump(Arguments& args) {
    args.done();
    // Every state field in state_fields order, then the clock's time last.
    for (const StateField& f : state_fields()) show(find_name(f.name, sim_.p));
    show(find_name("time", sim_.p));
  }

  void snapshot(Arguments& args) {
    const Token& path = args.next();
    args.done();
    // The size test requires a name before the extension: `.png` alone is refused, `a.png` taken.
    // The name is checked before the snapshot function, so a bad name fails the same way in either
    // build.
    if (path.text.size() < 5 || !path.text.ends_with(".png"))
      throw ScriptError("a snapshot is written to a .png file, not " + quoted_excerpt(path.text));
    if (!options_.snapshot) throw ScriptError("snapshot needs the window build");
    const std::string error = options_.snapshot(sim_, path.text);
    if (!error.empty()) throw ScriptError(error);
  }

  void pixel(Arguments& args) {
    const int n = control_number(args.next().text, Control::Picture);
    Surface& surface = sim_.p.surface(n);
    // Coordinates run 0 to width - 1 and 0 to height - 1; the 1LL keeps the bound's arithmetic in
    // 64 bits.
    const std::int64_t x = parse_whole(args.next().text, 0, surface.width_px() - 1LL, "x");
    const std::int64_t y = parse_whole(args.next().text, 0, surface.height_px() - 1LL, "y");
    args.done();
    const Rgb c = surface.pixel(static_cast<int>(x), static_cast<int>(y));
    out_ << control_name(Control::Picture, n) << "(" << format_value(x) << "," << format_value(y)
         << ")=" << format_value(c) << "\n";
  }

  // A saved flight's file name, quoted or bare.
  std::string flight_path(Arguments& args) {
    const Token& path = args.next();
    args.done();
    // Only the empty text is refused here; anything else goes to the caller as given.
    if (path.text.empty()) throw ScriptError("a saved flight needs a file name");
    return path.text;
  }

  void save(Arguments& args) {
    // save_flight and operator_open report a failure as a non-empty reason.
    const std::string error = save_flight(sim_, flight_path(args));
    if (!error.empty()) throw ScriptError(error);
  }

  void load(Arguments& args) {
    const std::string error = operator_open(sim_, flight_path(args));
    if (!error.empty()) throw ScriptError(error);
  }

  void restart(Arguments& args) {
    std::optional<int> preset;
    // Without a number operator_restart gets no preset; with one it must be 0 to kPresetCount - 1.
    if (args.more())
      preset = static_cast<int>(parse_whole(args.next().text, 0, kPresetCount - 1, "preset"));
    args.done();
    operator_restart(sim_, preset);
  }

  void rewind(Arguments& args) {
    // Any time up to kEndOfTime is read; operator_rewind decides whether the flight can go back
    // there and returns a reason if not. Traces are checked afterwards.
    const std::int64_t ms =
        parse_whole(args.next().text, 0, Scheduler::kEndOfTime, "rewind time in ms");
    args.done();
    const std::string error = operator_rewind(sim_, ms);
    if (!error.empty()) throw ScriptError(error);
    check_traces();
  }

  void trace_off(Arguments& args) {
    // With no file every open trace is closed, and a failure is a ScriptError for this line since
    // at_end is false.
    if (!args.more()) return close_all(false);
    const Token& path = args.next();
    args.done();
    const auto it = std::find_if(open_traces_.begin(), open_traces_.end(),
                                 [&](const OpenTrace& t) { return t.trace->writes_to(path.text); });
    if (it == open_traces_.end()) throw ScriptError("no trace open to " + shown(path));
    // Copied before the erase, which invalidates the iterator; the entry leaves the open list
    // before closing, so a failing close does not leave it listed. The trace itself stays in
    // traces_ for plots.
    const OpenTrace t = *it;
    open_traces_.erase(it);
    close_trace(t, false);
  }

  void trace(Arguments& args, Trace::Header header) {
    const Token& first = args.next();
    if (first.text.size() < 5 || !first.text.ends_with(".csv"))
      throw ScriptError("a trace is written to a .csv file, not " + quoted_excerpt(first.text));
    // By the file, not by its spelling: "t.csv" and "./t.csv" would mix their rows.
    for (const OpenTrace& t : open_traces_)
      if (t.trace->writes_to(first.text))
        throw ScriptError("a trace is already writing " + quoted_excerpt(first.text) +
                          (first.text == t.trace->path()
                               ? std::string()
                               : " (as " + quoted_excerpt(t.trace->path()) + ")"));
    // The interval is at least 1 ms and at most max_run_ms.
    const std::int64_t every =
        parse_whole(args.next().text, 1, options_.max_run_ms, "trace interval in ms");
    std::vector<NamedValue> columns;
    columns.push_back(find_name(args.next().text, sim_.p));
    while (args.more()) columns.push_back(find_name(args.next().text, sim_.p));
    // on_kept reports each addition so the shared bound holds. Shadowed traces are dropped before
    // this one joins traces_, so it never releases its own columns, and it is checked at once so
    // an unwritable file fails this line.
    auto trace = std::make_unique<Trace>(sim_, first.text, every, std::move(columns), header);
    trace->on_kept = [this](std::size_t added) { kept_for_plots(added); };
    forget_shadowed(*trace);
    traces_.push_back(std::move(trace));
    open_traces_.push_back({traces_.back().get(), line_});
    check_traces();
  }

  // A plot reads a name's latest trace: earlier traces need not keep what `newest` holds, and a
  // closed one whose every name it holds is let go.
  void forget_shadowed(const Trace& newest) {
    // Every earlier trace releases each column the newest also has; a trace then goes if it is
    // closed and each of its columns is in the newest. A closed trace of a and b goes when a new
    // one traces a, b and c; a closed one of a and d stays for d.
    std::erase_if(traces_, [&](const std::unique_ptr<Trace>& t) {
      for (const NamedValue& name : newest.columns()) t->release(name.name);
      return !t->open() && std::ranges::all_of(t->columns(), [&](const NamedValue& c) {
        return newest.has_column(c.name);
      });
    });
  }

  // The numbers kept for plots by every trace of the run stay within a bound together.
  void kept_for_plots(std::size_t added) {
    // The running sum only grows by additions, so it can overstate after thinning or releases;
    // past the bound it is recounted exactly before anything is thinned.
    kept_for_plots_ += added;
    if (kept_for_plots_ <= Trace::kMaxKeptValuesInAll) return;
    kept_for_plots_ = 0;
    for (const auto& t : traces_) kept_for_plots_ += t->kept_values();
    // The trace keeping the most is thinned until the total is within the bound.
    while (kept_for_plots_ > Trace::kMaxKeptValuesInAll) {
      Trace& most = **std::max_element(traces_.begin(), traces_.end(), [](auto& a, auto& b) {
        return a->kept_values() < b->kept_values();
      });
      const std::size_t before = most.kept_values();
      most.thin_kept();
      // Stops when the largest trace frees nothing more, so the loop cannot spin; the total may
      // then stay above the bound.
      if (most.kept_values() == before) break;
      kept_for_plots_ -= before - most.kept_values();
    }
  }

  // Every word names a traced value, and `/` starts the next chart: `plot p.png a / b` makes two
  // charts, while a leading, trailing or doubled `/` is refused because the chart before it is
  // empty or no name follows.
  void plot(Arguments& args) {
    const Token& path = args.next();
    if (path.text.size() < 5 || !(path.text.ends_with(".png") || path.text.ends_with(".svg")))
      throw ScriptError("a plot is written to a .png or .svg file, not " +
                        quoted_excerpt(path.text));
    std::vector<PlotChart> charts(1);
    if (!args.more()) throw mistake::missing("name");
    while (args.more()) {
      const std::string& word = args.next().text;
      if (word == "/") {
        if (charts.back().lines.empty() || !args.more())
          throw ScriptError("\"/\" stands between two charts' names");
        charts.emplace_back();
        continue;
      }
      // Named in the user's words, with the unit the panel shows it in, in the legend and on
      // the axes.
      const NamedValue named = find_name(word, sim_.p);
      PlotLine line = traced(named.name);
      const Reading reading = reading_of(named.name, named.unit);
      line.label = named.label;
      line.unit = reading.unit;
      // The traced numbers are scaled by the reading's factor into the unit the panel shows.
      for (double& v : line.value) v *= reading.factor;
      style_line(line, named.name);
      charts.back().lines.push_back(std::move(line));
    }
    arrange_plot(charts);
    // Every name is checked against the traces before the build is, so a missing trace fails the
    // same way in either build.
    if (!options_.plot) throw ScriptError("plot needs the window build");
    const std::string error = options_.plot(charts, path.text);
    if (!error.empty()) throw ScriptError(error);
  }

  // The flight so far with the lesson's kept checks, drawn by the window build.
  void debrief(Arguments& args) {
    const Token& path = args.next();
    args.done();
    if (path.text.size() < 5 || !(path.text.ends_with(".png") || path.text.ends_with(".svg")))
      throw ScriptError("a debrief is written to a .png or .svg file, not " +
                        quoted_excerpt(path.text));
    // The recorder exists only when options_.debrief was set as the commands were made, so setting
    // it later between lines still fails here.
    if (!options_.debrief || !recorder_) throw ScriptError("debrief needs the window build");
    const std::string error = options_.debrief(debrief_data(), path.text);
    if (!error.empty()) throw ScriptError(error);
  }

 public:
  // Empty without a recorder; otherwise the recorded flight plus every check in the lesson's
  // report, passed or not, in report order.
  DebriefData debrief_data() const {
    if (!recorder_) return {};
    DebriefData flight = recorder_->data();
    for (const CheckResult& c : lesson.report().checks) flight.checks.push_back({c.passed, c.what});
    return flight;
  }

  // Closes every trace still open; throws ScriptError when one could not be written.
  void finish() { close_all(true); }

  // The line being carried out, for the traces it opens.
  long long line_ = 0;

 private:
  // A trace still writing, and the line that started it.
  struct OpenTrace {
    // Owned by traces_; forget_shadowed erases only traces that are no longer open.
    Trace* trace;
    long long line;
  };

  // The list is taken and emptied before closing, so a throw from the first failing close leaves
  // nothing listed; the traces after it in the list are not closed by this call.
  void close_all(bool at_end) {
    std::vector<OpenTrace> open = std::move(open_traces_);
    open_traces_.clear();
    for (const OpenTrace& t : open) close_trace(t, at_end);
  }

  // The trace's problem follows a colon when it has one.
  static std::string cannot_write(const Trace& t) {
    return "cannot write " + quoted_excerpt(t.path()) +
           (t.problem().empty() ? std::string() : ": " + t.problem());
  }
  // At the end of the script no line is being carried out: the error names the trace's line.
  void close_trace(const OpenTrace& t, bool at_end) {
    // close returns true on success. At the end the error is a LineError naming the line that
    // opened the trace; otherwise a ScriptError for the current line.
    if (t.trace->close()) return;
    if (at_end) throw LineError(options_.script_name, t.line, cannot_write(*t.trace));
    throw ScriptError(cannot_write(*t.trace));
  }
  void check_traces() const {
    // Only open traces are checked; the first one not good fails the current line.
    for (const OpenTrace& t : open_traces_)
      if (!t.trace->good()) throw ScriptError(cannot_write(*t.trace));
  }

  // The latest trace's numbers for a name.
  PlotLine traced(const std::string& name) const {
    // Newest first, so a name traced twice plots from the latest trace. Failing that, a trace
    // holding the column without a series means the value is not a number.
    for (auto it = traces_.rbegin(); it != traces_.rend(); ++it)
      if (auto line = (*it)->series(name)) return *line;
    for (const auto& t : traces_)
      if (t->has_column(name)) throw ScriptError(name + " is not a number and cannot be plotted");
    throw ScriptError(name + " is not traced: trace it before plotting it");
  }

  // Prints the shown name, `=`, and the value read from the simulation now.
  void show(const NamedValue& n) { out_ << n.shown << "=" << format_value(n.read(sim_)) << "\n"; }

  // The Sim, the stream and the options belong to the caller and must outlive these commands.
  Sim& sim_;
  std::ostream& out_;
  const BatchOptions& options_;
  std::vector<std::unique_ptr<Trace>> traces_;  // the traces a plot may still read
  std::vector<OpenTrace> open_traces_;
  std::size_t kept_for_plots_ = 0;             // at least what the traces keep for plots
  std::unique_ptr<DebriefRecorder> recorder_;  // the flight since the script began

 public:
  LessonCommands lesson;  // run until, expect, when, whenever, say, score
};

ScriptCommands::ScriptCommands(Sim& sim, std::ostream& out, const BatchOptions& options)
    : impl_(std::make_unique<Impl>(sim, out, options)) {}
ScriptCommands::~ScriptCommands() = default;

// The line number reaches Impl and the lesson before the blank check, so a blank or comment line
// still counts as reached.
void ScriptCommands::run_line(std::string_view line, long long number) {
  line = without_byte_order_mark(line, number);
  check_line_bytes(line);
  impl_->line_ = number;
  impl_->lesson.line_begun(number);
  if (is_blank_or_comment(line)) return;
  // What the line changes is the script's doing, whoever hears of it.
  const InputsBy by(impl_->sim(), location(impl_->script_name(), number));
  impl_->run_line(line, number);
}

// The same 0 to max_run_ms range a run line gets from parse_whole, then the same path as run_ms,
// keeper included; no InputsBy is set here.
void ScriptCommands::run_for(std::int64_t ms) {
  if (ms < 0 || ms > impl_->options().max_run_ms)
    throw ScriptError("the run time in ms must lie within 0 to " +
                      std::to_string(impl_->options().max_run_ms) + ", not " + std::to_string(ms));
  impl_->run_clock(ms);
}

std::vector<ConditionInForce> ScriptCommands::conditions_in_force() const {
  return impl_->lesson.in_force();
}

void ScriptCommands::reinstate(const std::vector<ConditionInForce>& lines) {
  // Each condition line is carried out again under its own line number, then lesson.seen_as gives
  // it what it had seen.
  for (const ConditionInForce& line : lines) {
    run_line(line.text, line.line);
    impl_->lesson.seen_as(line);
  }
}

void ScriptCommands::finish() {
  // The conditions are cleared before the traces close, so a throw from a failing close still
  // leaves none in force.
  impl_->lesson.clear_conditions();
  impl_->finish();
}

void ScriptCommands::hand_time_to(TimeKeeper& keeper) {
  if (impl_->keeper) throw std::logic_error("a script's time is handed to one keeper, once");
  // Stored as a pointer, so the keeper must outlive its use here; the lesson is handed it too.
  impl_->keeper = &keeper;
  impl_->lesson.hand_time_to(keeper);
}

void ScriptCommands::end_run_until() { impl_->lesson.end_run_until(); }

const LessonReport& ScriptCommands::report() const { return impl_->lesson.report(); }

DebriefData ScriptCommands::debrief() const { return impl_->debrief_data(); }

std::vector<std::string> ScriptCommands::unplayed_inputs() const {
  return impl_->lesson.unplayed_inputs();
}

bool ScriptCommands::acting() const { return impl_->lesson.acting(); }

void ScriptCommands::follow_rewinds() { impl_->lesson.follow_rewinds(); }

std::optional<ScriptCommands::MovedBack> ScriptCommands::take_moved_back() {
  // Only the line of the lesson's result is passed on.
  const auto back = impl_->lesson.take_moved_back();
  if (!back) return std::nullopt;
  return MovedBack{back->line};
}

long long ScriptCommands::earliest_line(long long now) const {
  return impl_->lesson.earliest_line(now);
}

void ScriptCommands::forget_before(long long line) { impl_->lesson.forget_before(line); }

}  // namespace fd

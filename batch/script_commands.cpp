#include "batch/script_commands.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "batch/names.h"
#include "batch/script_error.h"
#include "batch/tokenizer.h"
#include "batch/values.h"
#include "core/presets.h"
#include "deck/flight_file.h"
#include "deck/inputs.h"
#include "panel/model/controls.h"

namespace fd {

namespace {

constexpr double kMaxSetMagnitude = 1e15;

// The UTF-8 byte order mark, dropped only from the first line of a script.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The words of one line after its command, taken in order.
class Args {
 public:
  explicit Args(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  // True while a word remains unread; next_ only moves forward, so each word is taken once.
  bool more() const { return next_ < tokens_.size(); }
  // Takes the next word, quoted or not, and throws with `what` in the message when the line has
  // run out, e.g. "missing time in ms".
  const Token& any(std::string_view what) {
    if (!more()) throw ScriptError("missing " + std::string(what));
    return tokens_[next_++];
  }
  // A bare word: names, commands and numbers are never quoted.
  const std::string& word(std::string_view what) {
    const Token& t = any(what);
    if (t.quoted) throw ScriptError(std::string(what) + " is written without quotes");
    return t.text;
  }
  // Called after the last expected word: a leftover word is shown quoted again if it was quoted,
  // so the user sees it as written.
  void done() const {
    if (more()) {
      const Token& t = tokens_[next_];
      throw ScriptError("extra argument " + (t.quoted ? quote_text(t.text) : t.text));
    }
  }

 private:
  std::vector<Token> tokens_;
  std::size_t next_ = 0;
};

}  // namespace

class ScriptCommands::Impl {
 public:
  Impl(Sim& sim, std::ostream& out, const BatchOptions& options)
      : sim_(sim), out_(out), options_(options) {}

  // The command word must be bare; the first entry of kCommands with that name runs, with the rest
  // of the tokens still waiting in args.
  void run_line(std::string_view line) {
    Args args(tokenize(line));
    const std::string command = args.word("command");
    for (const Command& c : kCommands)
      if (c.name == command) return (this->*c.run)(args);
    throw ScriptError("unknown command " + command);
  }

  // When set, run hands its checked duration here instead of advancing the timers itself.
  std::function<void(std::int64_t ms)> on_run;

 private:
  using Runner = Impl;
  struct Command {
    std::string_view name;
    void (Runner::*run)(Args&);
  };

  void run(Args& args) {
    const std::int64_t ms =
        parse_whole(args.word("time in ms"), 0, options_.max_run_ms, "run time in ms");
    args.done();
    Scheduler& t = sim_.p.timers;
    // Compares against the maximum minus ms so the sum itself never overflows: with now at the
    // maximum minus 10 and ms at 20 the line is refused, whether or not on_run is set.
    if (t.now() > std::numeric_limits<std::int64_t>::max() - ms)
      throw ScriptError("the clock would overflow");
    if (on_run)
      on_run(ms);
    else
      t.advance(ms);
  }

  // Each repeat moves to the next due timer event through operator_step; a false result stops the
  // line with an error, and the repeats already done stay done.
  void step(Args& args) {
    const std::int64_t n = count(args);
    args.done();
    for (std::int64_t i = 0; i < n; ++i)
      if (!operator_step(sim_)) throw ScriptError("no timer is enabled, so no event is due");
  }

  // The optional repeat count: absent means 1, otherwise 0 to options_.max_repeats, so a count of
  // 0 does nothing.
  std::int64_t count(Args& args) {
    if (!args.more()) return 1;
    return parse_whole(args.word("count"), 0, options_.max_repeats, "count");
  }

  void tick(Args& args) {
    const std::int64_t n = count(args);
    args.done();
    for (std::int64_t i = 0; i < n; ++i) sim_.p.timers.fire(ctl::kMainTickTimer);
  }

  // The word is read by control_number with the Timer name and the range Scheduler::kFirst to
  // Scheduler::kLast.
  void fire(Args& args) {
    const int timer =
        control_number(args.word("timer"), "Timer", Scheduler::kFirst, Scheduler::kLast);
    const std::int64_t n = count(args);
    args.done();
    for (std::int64_t i = 0; i < n; ++i) sim_.p.timers.fire(timer);
  }

  // Label arrays take a member index read against the panel; Label1 and Label3 take none. Label2
  // and Label4 are refused by name, so their message differs from the one for an unknown control.
  void click(Args& args) {
    const std::string& name = args.word("control");
    if (const LabelArray* array = find_label_array(name)) {
      const int n = member_index(*array, sim_.p, args.word("member index"));
      args.done();
      if (name == "Okno_wyswietlania")
        click_display_window(sim_, n);
      else if (name == "Etykietka")
        click_caption_label(sim_, n);
      else
        click_preset_label(sim_, n);
      return;
    }
    if (name == "Label1" || name == "Label3") {
      args.done();
      if (name == "Label1")
        click_label1(sim_);
      else
        click_label3(sim_);
      return;
    }
    if (name == "Label2" || name == "Label4") throw ScriptError(name + " takes no clicks");
    throw ScriptError("unknown control " + name +
                      " (Okno_wyswietlania N, Etykietka N, gotowy_zestaw N, Label1, Label3)");
  }

  // Shared by press and release: the name is checked to be Etykietka first, which is why
  // find_label_array's result can be dereferenced.
  int caption_label(Args& args) {
    const std::string& name = args.word("control");
    if (name != "Etykietka") throw ScriptError("only Etykietka N can be pressed, not " + name);
    const int n = member_index(*find_label_array(name), sim_.p, args.word("member index"));
    args.done();
    return n;
  }
  void press(Args& args) { press_caption_label(sim_, caption_label(args)); }
  void release(Args& args) { release_caption_label(sim_, caption_label(args)); }

  // The value is checked against the bar's own low() to high() before it is cast to int for
  // operator_scroll.
  void scroll(Args& args) {
    const int n = control_number(args.word("scroll bar"), "VScroll", ctl::kFirstBar, ctl::kLastBar);
    const ScrollBar& bar = sim_.p.vscroll.at(n);
    const std::int64_t v = parse_whole(args.word("value"), bar.low(), bar.high(),
                                       "VScroll" + std::to_string(n) + " value");
    args.done();
    operator_scroll(sim_, n, static_cast<int>(v));
  }

  // Only names backed by a state field can be set. The field is either a double or a string member
  // of SimState, and the token's quoting must match that kind.
  void set(Args& args) {
    const NamedValue name = find_name(args.word("name"), sim_.p);
    if (!name.field) throw ScriptError(name.name + " cannot be set: only state variables can");
    const Token& value = args.any("value");
    args.done();
    if (const auto number = std::get_if<double SimState::*>(&name.field->member)) {
      if (value.quoted) throw ScriptError(name.name + " holds a number, written without quotes");
      const double v = parse_number(value.text);
      // Far beyond anything the aircraft holds; keeps the model's squares and products finite.
      if (std::fabs(v) > kMaxSetMagnitude)
        throw ScriptError(name.name + " must lie within -1e15 to 1e15, not " + value.text);
      sim_.s.*(*number) = v;
    } else {
      if (!value.quoted) throw ScriptError(name.name + " holds a text, written in double quotes");
      sim_.s.*std::get<std::string SimState::*>(name.field->member) = value.text;
    }
  }

  // At least one name is required. All names are looked up before any is shown, so an unknown name
  // anywhere in the line prints nothing.
  void print(Args& args) {
    std::vector<NamedValue> names;
    names.push_back(find_name(args.word("name"), sim_.p));
    while (args.more()) names.push_back(find_name(args.word("name"), sim_.p));
    for (const NamedValue& n : names) show(n);
  }

  // Shows every state field in the order of state_fields, then the time, each as name=value.
  void dump(Args& args) {
    args.done();
    for (const StateField& f : state_fields()) show(find_name(f.name, sim_.p));
    show(find_name("time", sim_.p));
  }

  // The size check refuses a bare ".png" with no stem. The name is checked before the build's
  // ability, so a bad name is reported even without the window.
  void snapshot(Args& args) {
    const Token& path = args.any("file name");
    args.done();
    if (path.text.size() < 5 || !path.text.ends_with(".png"))
      throw ScriptError("a snapshot is written to a .png file, not " + quote_text(path.text));
    if (!options_.snapshot) throw ScriptError("snapshot needs the window build");
    const std::string error = options_.snapshot(sim_, path.text);
    if (!error.empty()) throw ScriptError(error);
  }

  // x and y are bounded by the surface's size in pixels, so a picture 640 wide takes x from 0 to
  // 639.
  void pixel(Args& args) {
    const int n =
        control_number(args.word("picture"), "Picture", ctl::kFirstPicture, ctl::kLastPicture);
    Surface& surface = sim_.p.surface(n);
    const std::int64_t x = parse_whole(args.word("x"), 0, surface.width_px() - 1LL, "x");
    const std::int64_t y = parse_whole(args.word("y"), 0, surface.height_px() - 1LL, "y");
    args.done();
    const Rgb c = surface.pixel(static_cast<int>(x), static_cast<int>(y));
    out_ << "Picture" << n << "(" << format_value(x) << "," << format_value(y)
         << ")=" << format_value(c) << "\n";
  }

  // A saved flight's file name, quoted or bare.
  std::string flight_path(Args& args) {
    const Token& path = args.any("file name");
    args.done();
    // A quoted empty word reaches this point as empty text and is refused here.
    if (path.text.empty()) throw ScriptError("a saved flight needs a file name");
    return path.text;
  }

  // save and load turn a non-empty error text into a ScriptError; an empty one means success.
  void save(Args& args) {
    const std::string error = save_flight(sim_, flight_path(args));
    if (!error.empty()) throw ScriptError(error);
  }

  void load(Args& args) {
    const std::string error = operator_open(sim_, flight_path(args));
    if (!error.empty()) throw ScriptError(error);
  }

  // With no argument the preset stays empty; with one, it must lie in 0 to kPresetCount - 1.
  void restart(Args& args) {
    std::optional<int> preset;
    if (args.more())
      preset = static_cast<int>(parse_whole(args.word("preset"), 0, kPresetCount - 1, "preset"));
    args.done();
    operator_restart(sim_, preset);
  }

  void show(const NamedValue& n) { out_ << n.name << "=" << format_value(n.read(sim_)) << "\n"; }

  // The table's order is run_line's search order, and its size of 16 must match the entries
  // listed.
  static constexpr std::array<Command, 16> kCommands{{
      {"run", &Runner::run},
      {"step", &Runner::step},
      {"tick", &Runner::tick},
      {"fire", &Runner::fire},
      {"click", &Runner::click},
      {"press", &Runner::press},
      {"release", &Runner::release},
      {"scroll", &Runner::scroll},
      {"set", &Runner::set},
      {"print", &Runner::print},
      {"dump", &Runner::dump},
      {"snapshot", &Runner::snapshot},
      {"pixel", &Runner::pixel},
      {"save", &Runner::save},
      {"load", &Runner::load},
      {"restart", &Runner::restart},
  }};

  // These are references, not owned copies: the simulation, stream and options given to the
  // constructor must outlive this Impl.
  Sim& sim_;
  std::ostream& out_;
  const BatchOptions& options_;
};

// Impl sits behind a unique_ptr, so the destructor is defaulted here, where Impl is complete.
ScriptCommands::ScriptCommands(Sim& sim, std::ostream& out, const BatchOptions& options)
    : impl_(std::make_unique<Impl>(sim, out, options)) {}
ScriptCommands::~ScriptCommands() = default;

void ScriptCommands::run_line(std::string_view line, long long number) {
  // Dropped only when number is 1, so the mark is not read as part of the first command word.
  if (number == 1 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  check_line_bytes(line);
  // Blank and comment lines still pass the byte check but never reach the command table.
  if (!is_blank_or_comment(line)) impl_->run_line(line);
}

void ScriptCommands::on_run(std::function<void(std::int64_t ms)> handler) {
  impl_->on_run = std::move(handler);
}

}  // namespace fd

/*
 * Carries an instructor's page into the running simulator. Reads go through value and now_ms.
 * Commands are dispatched to the instructor's controls, to set_condition or to the script
 * commands. The status is built by hand as one JSON object. A subscription to the clock's
 * after_events runs look_for_events after each run of the clock; that follows the current lesson's
 * checks and logs changes of the conditions and the moment a touchdown score first appears.
 * conditions_ and touched_down_ hold what was last seen between calls, so an unchanged state adds
 * nothing to the log.
 */
#include "app/classroom_desk.h"

#include "app/conditions_controls.h"
#include "app/instructor_controls.h"
#include "classroom/json_text.h"
#include "core/condition_lines.h"
#include "deck/condition_inputs.h"
#include "deck/script_error.h"
#include "script/script_commands.h"
#include "view/lesson_pane.h"
#include "view/status_line.h"
#include "view/tuning_panel.h"

namespace fd {

namespace {
// Names resolved before are kept, up to this many spellings.
constexpr std::size_t kMostSpellings = 4096;
// The pane's last lines the status carries, for an instructor to see what the student reads.
constexpr int kPaneLines = 20;

// A passed check puts its `what` into the "what" field and a failed one its `message`, so a reader
// of the log finds the text in one place either way.
std::string check_json(const CheckResult& check) {
  return "{\"kind\":\"check\",\"passed\":" + std::string(check.passed ? "true" : "false") +
         ",\"line\":" + std::to_string(check.line) + ",\"at\":" + std::to_string(check.at_ms) +
         ",\"what\":" + json_quoted(check.passed ? check.what : check.message) + "}";
}
}  // namespace

// options_ and printed_ are declared before commands_, so both are already constructed when
// ScriptCommands is given them. conditions_ starts as the present conditions, so only later
// changes are logged.
ClassroomDesk::ClassroomDesk(StationWindow& station, Sim& sim, WallClock& clock,
                             InstructorControls& instructor, EventLog& events)
    : station_(station),
      sim_(sim),
      clock_(clock),
      instructor_(instructor),
      events_(events),
      commands_(std::make_unique<ScriptCommands>(sim, printed_, options_)),
      conditions_(conditions_words(sim.s.conditions)) {
  options_.script_name = "instructor";
  // The callback captures this. clock_heard_ is the last member declared, so it is destroyed
  // first, before the members the callback uses.
  clock_heard_ = clock_.after_events.subscribe([this] { look_for_events(); });
}

ClassroomDesk::~ClassroomDesk() = default;

// A name is resolved with find_name only the first time it is asked for, and the result is kept in
// names_. The cache is emptied whole once it holds more than kMostSpellings entries: at 4097
// entries, the next new name clears it and leaves one. Every call still reads the current value
// from the sim.
Value ClassroomDesk::value(const std::string& name) {
  auto it = names_.find(name);
  if (it == names_.end()) {
    if (names_.size() > kMostSpellings) names_.clear();
    it = names_.emplace(name, find_name(name, sim_.p)).first;
  }
  return it->second.read(sim_);
}

// The sim's own timers, not the wall clock, so times follow pausing, speed and rewinds.
std::int64_t ClassroomDesk::now_ms() const { return sim_.p.timers.now(); }

// Only a change of the lesson pointer re-subscribes. The old subscription is reset first, and a
// new one is taken only when a lesson is present, so each graded check is added to the log as it
// happens.
void ClassroomDesk::follow_lesson() {
  ScriptPlayer* lesson = instructor_.lesson();
  if (lesson == lesson_) return;
  lesson_ = lesson;
  checks_heard_.reset();
  if (lesson_)
    checks_heard_ = lesson_->lesson_events().checked.subscribe(
        [this](const CheckResult& check) { events_.add(check_json(check)); });
}

void ClassroomDesk::look_for_events() {
  follow_lesson();
  const std::string conditions = conditions_words(sim_.s.conditions);
  if (conditions != conditions_) {
    conditions_ = conditions;
    events_.add("{\"kind\":\"conditions\",\"at\":" + std::to_string(now_ms()) +
                ",\"conditions\":" + json_quoted(conditions) + "}");
  }
  // Any score that is not monostate counts as down.
  const Value touchdown = value("score_touchdown_vs");
  const bool down = !std::holds_alternative<std::monostate>(touchdown);
  // Logged only on the step from not down to down, not on every run while the score stays.
  if (down && !touched_down_)
    events_.add("{\"kind\":\"touchdown\",\"at\":" + std::to_string(now_ms()) +
                ",\"vertical_speed\":" + format_value(touchdown) +
                ",\"verdict\":" + json_quoted(plain_value_text(value("score_verdict"))) + "}");
  // Follows the score both ways, so after a restart clears it a later touchdown is logged again.
  touched_down_ = down;
}

// follow_lesson runs here too, so the status shows the current lesson even when the clock has not
// run since it changed.
std::string ClassroomDesk::status_json() {
  follow_lesson();
  std::string out = "{\"time\":" + std::to_string(now_ms());
  out += ",\"speed\":" + std::to_string(clock_.speed());
  out += ",\"paused\":" + std::string(clock_.paused() ? "true" : "false");
  out += ",\"lesson\":";
  if (lesson_ != nullptr) {
    out += "{\"name\":" + json_quoted(lesson_->name().toStdString()) +
           ",\"playing\":" + (lesson_->playing() ? "true" : "false") + ",\"checks\":[";
    bool first = true;
    for (const CheckResult& check : lesson_->report().checks) {
      if (!first) out += ",";
      first = false;
      out += check_json(check);
    }
    out += "],\"failed\":" + std::to_string(lesson_->report().failures()) + "}";
  } else {
    out += "null";
  }
  out += ",\"conditions\":" + json_quoted(conditions_words(sim_.s.conditions));
  out += ",\"tuned\":" + json_quoted(tuning_words(sim_.s.tuning).toStdString());
  out += ",\"pane\":[";
  const QStringList lines = instructor_.lesson_pane().lines();
  // Only the last kPaneLines lines are sent: with 25 lines the loop starts at index 5; with fewer
  // than 20 it starts at 0.
  for (qsizetype i = std::max<qsizetype>(0, lines.size() - kPaneLines); i < lines.size(); ++i)
    out += json_quoted(lines[i].toStdString()) + (i + 1 < lines.size() ? "," : "");
  return out + "]}";
}

void ClassroomDesk::say(const std::string& text) {
  LessonPane& pane = instructor_.lesson_pane();
  // Without a lesson the pane is opened for the instructor's words alone.
  if (pane.isHidden()) {
    pane.start(QStringLiteral("Instructor"));
    station_.show_added(&pane, true);
  }
  pane.add(LessonPane::Tone::said, QStringLiteral("Instructor: ") + QString::fromStdString(text));
  events_.add("{\"kind\":\"said\",\"at\":" + std::to_string(now_ms()) +
              ",\"text\":" + json_quoted(text) + "}");
}

std::string ClassroomDesk::carry_out(const InstructorCommand& command) {
  using Kind = InstructorCommand::Kind;
  switch (command.kind) {
    case Kind::pause:
      // Toggled only when the state differs, so pausing twice leaves the clock paused.
      if (!clock_.paused()) instructor_.toggle_pause();
      return {};
    case Kind::resume:
      if (clock_.paused()) instructor_.toggle_pause();
      return {};
    case Kind::speed:
      instructor_.set_speed(command.speed);
      return {};
    case Kind::restart:
      instructor_.restart(command.preset);
      return {};
    case Kind::rewind:
      // The target is the virtual time minus rewind_ms; when no mark is that far back, the command
      // fails as a script error.
      if (!instructor_.rewind_to(now_ms() - command.rewind_ms))
        throw ScriptError("no mark to rewind to that far back");
      return {};
    case Kind::say:
      say(command.text);
      return {};
    case Kind::script:
      break;
  }
  // The conditions as the dialog sets them; every other line as a script's line, an input at
  // the panel.
  const std::string& line = command.line;
  // The first word runs up to a space or tab; with neither, find_first_of gives npos and the whole
  // line is taken.
  const std::string first = line.substr(0, line.find_first_of(" \t"));
  if (first == "wind" || first == "turbulence" || first == "fail" || first == "repair") {
    if (const std::string error = set_condition(sim_, line); !error.empty())
      throw ScriptError(error);
  } else {
    // str({}) empties the buffer and clear() resets the stream's state flags, so the returned text
    // holds only this line's output.
    printed_.str({});
    printed_.clear();
    // lines_ numbers the instructor's script lines from 1 across the desk's life.
    commands_->run_line(line, ++lines_);
  }
  // Every script or condition line ends with the panel synced, the clock rescheduled and the
  // events looked for, so the change shows at once.
  station_.panel().sync();
  clock_.reschedule();
  look_for_events();
  return printed_.str();
}

void ClassroomDesk::instructors_watching(int count) { instructor_.set_instructors(count); }

}  // namespace fd

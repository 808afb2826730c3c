/*
 * Runs one lesson script at a time in the station window and reports it in a LessonPane under the
 * status line. load replaces any player with a lesson-mode ScriptPlayer, empties and shows the
 * pane, and subscribes to the lesson's events. Spoken words go to the pane, a shown control is
 * framed on the panel view, the latest approach score is kept, and failed checks go to standard
 * error. show_end, called once the player has ended, clears the frame and lists the result, the
 * score, each check and the counts of checks not kept. It then appends a gradebook row when
 * keep_gradebook has given a path.
 */
#include "app/lesson_controls.h"

#include <QLocale>
#include <iostream>
#include <optional>
#include <utility>

#include "core/name_table.h"
#include "core/text_codec.h"
#include "names/control_place.h"
#include "names/names.h"
#include "script/gradebook.h"
#include "script/mistakes.h"
#include "view/debrief_picture.h"
#include "view/loop_charts.h"
#include "view/recording_surface.h"
#include "view/snapshot.h"

namespace fd {

namespace {
// Score numbers keep one decimal: 3.14 reads "3.1", or "3,1" where the locale uses a decimal
// comma.
constexpr int kScoreDecimals = 1;

QString text_of(const std::string& s) { return QString::fromStdString(s); }

// "line 14: stan_auto_reg_ILS_wysokosci == "A"" for a passed check; a failed one says why, with
// the values it found, as the batch tool says it. The pane's title names the file.
QString check_words(const CheckResult& check) {
  // A passed check shows its what, a failed one its message, after the script line it came from.
  return QStringLiteral("line %1: %2")
      .arg(check.line)
      .arg(text_of(check.passed ? check.what : check.message));
}

// An item of the score as a person reads it: a distance to a tenth, in the user's own decimal
// separator; a text as it is.
QString score_words(const Value& value) {
  // Tries double, then string, then bool, and gives anything else to format_value. An empty text
  // comes back empty, and show_end then drops that item from the score.
  if (const double* number = std::get_if<double>(&value))
    return QLocale().toString(*number, 'f', kScoreDecimals);
  if (const std::string* text = std::get_if<std::string>(&value)) return text_of(*text);
  if (const bool* yes = std::get_if<bool>(&value)) return *yes ? QStringLiteral("yes") : "no";
  return text_of(format_value(value));
}
}  // namespace

// The pane belongs to the station and stays hidden until the first lesson loads.
LessonControls::LessonControls(StationWindow& station, Sim& sim, WallClock& clock)
    : station_(station), sim_(sim), clock_(clock), pane_(new LessonPane(&station)) {
  station_.add_under_status(pane_);
  pane_->hide();
}

LessonControls::~LessonControls() = default;

// The old player is stopped first but replaced only once the new one has loaded. A lesson that
// cannot be read leaves the stopped old player and the pane as they were, and returns null with
// the player's failure in error.
ScriptPlayer* LessonControls::load(const std::string& native, std::string& error) {
  if (player_) player_->stop();
  auto player = std::make_unique<ScriptPlayer>(sim_, station_.panel(), clock_, std::cout, std::cerr,
                                               BatchOptions{.surfaces = make_recording_surface,
                                                            .snapshot = snapshot_png,
                                                            .plot = plot_file,
                                                            .debrief = debrief_file},
                                               ScriptPlayer::Mode::lesson);
  if (!player->load(native)) {
    error = player->failure();
    return nullptr;
  }
  player_ = std::move(player);
  // Forgets the last lesson's score, so show_end lists one only if this lesson sends a score.
  score_.reset();
  pane_->start(QStringLiteral("Lesson %1").arg(player_->name()));
  station_.view().set_pointer(std::nullopt);
  if (pane_->isHidden())
    station_.show_added(pane_, true);
  else
    station_.refit_under_panel();  // back to its usual room after a lesson's score
  LessonEvents& events = player_->lesson_events();
  // heard_ keeps only the current player's subscriptions; the earlier ones are dropped here.
  heard_.clear();
  heard_.push_back(events.said.subscribe([this](const std::string& text) {
    pane_->add(LessonPane::Tone::said, text_of(text));
    station_.view().set_pointer(std::nullopt);  // a `show` frame lasts until the next words
  }));
  heard_.push_back(
      events.shown.subscribe([this](const std::string& control) { point_at(control); }));
  heard_.push_back(events.scored.subscribe([this](const ApproachScore& score) { score_ = score; }));
  // A failed check goes to standard error as it is graded, as the batch tool reports it.
  heard_.push_back(events.checked.subscribe([this](const CheckResult& check) {
    if (!check.passed)
      std::cerr << "flightdeck: " << place(player_->path(), check.line) << check.message << "\n";
  }));
  return player_.get();
}

void LessonControls::point_at(const std::string& control) {
  // The lesson checked the name as it read the line.
  const auto c = plain_control(control);
  const std::optional<Placement> place =
      c ? control_place(sim_.p, c->first, c->second) : std::nullopt;
  // A name that is not a plain control, or has no place on this panel, leaves the current frame as
  // it is.
  if (!place) return;
  station_.view().set_pointer(QRect(place->left / kTwipsPerPixel, place->top / kTwipsPerPixel,
                                    place->width / kTwipsPerPixel, place->height / kTwipsPerPixel));
}

QString LessonControls::show_end(ScriptPlayer::End how) {
  station_.view().set_pointer(std::nullopt);
  const QString name = player_->name();
  const LessonReport& report = player_->report();
  const qlonglong total = report.total();
  const qlonglong failed = report.failures();
  QString result;
  switch (how) {
    // With 12 checks and none failed the result reads "all 12 checks passed"; with 3 failed, "3 of
    // 12 checks failed".
    case ScriptPlayer::End::finished:
      result = failed == 0 ? QStringLiteral("all %1 checks passed").arg(total)
                           : QStringLiteral("%1 of %2 checks failed").arg(failed).arg(total);
      break;
    case ScriptPlayer::End::failed:
      result = QStringLiteral("stopped: %1").arg(text_of(player_->failure()));
      break;
    case ScriptPlayer::End::taken_over:
      result = QStringLiteral("stopped at line %1").arg(player_->line());
      break;
  }
  // Kept so that show_from can bring the result row into view once every row has been added.
  QListWidgetItem* const result_row =
      pane_->add(LessonPane::Tone::title, QStringLiteral("Result of %1: %2").arg(name, result));
  // The score right under the result, both in sight without scrolling; the checks follow.
  int score_lines = 0;
  // The score's title and items appear only if the lesson captured an approach or graded one.
  if (score_ && (score_->captured() || score_->grading().graded())) {
    pane_->add(LessonPane::Tone::title, QStringLiteral("Approach score"));
    ++score_lines;
    for (const ScoreItem& item : score_items()) {
      const QString value = score_words(item.read(*score_));
      if (value.isEmpty()) continue;
      const PlainLabel* words = state_label(item.name);
      const QString unit =
          words->unit.empty() ? QString() : " " + text_of(std::string(words->unit));
      pane_->add(LessonPane::Tone::score,
                 QStringLiteral("%1: %2%3").arg(text_of(std::string(words->label)), value, unit));
      ++score_lines;
    }
  }
  for (const CheckResult& check : report.checks)
    pane_->add(check.passed ? LessonPane::Tone::passed : LessonPane::Tone::failed,
               check_words(check));
  // What the report only counted, as the batch tool says it.
  for (const LessonReport::NotKept& n : report.not_kept) {
    const QString count =
        QStringLiteral("%1 more failed checks not shown").arg(static_cast<qlonglong>(n.failed));
    pane_->add(LessonPane::Tone::failed, QStringLiteral("line %1: %2").arg(n.line).arg(count));
    std::cerr << "flightdeck: " << place(player_->path(), n.line) << count.toStdString() << "\n";
  }
  if (report.not_kept_elsewhere > 0) {
    const QString words = QStringLiteral("%1 more failed checks on other lines not shown")
                              .arg(static_cast<qlonglong>(report.not_kept_elsewhere));
    pane_->add(LessonPane::Tone::failed, words);
    std::cerr << "flightdeck: " << words.toStdString() << "\n";
  }
  // The rows kept in sight are the result, the score's title and its items: with four items
  // score_lines is 5 and six rows are asked for, then the layout under the panel is refitted.
  if (score_lines > 0) {
    pane_->show_lines(1 + score_lines);
    station_.refit_under_panel();
  }
  pane_->show_from(result_row);
  // A row is written for a finished lesson or one the user took over, never for one stopped by an
  // error.
  if (!gradebook_.empty() && how != ScriptPlayer::End::failed) write_gradebook_row();
  return QStringLiteral("Lesson %1: %2").arg(name, result);
}

void LessonControls::keep_gradebook(std::string path, std::string student) {
  gradebook_ = std::move(path);
  student_ = std::move(student);
}

void LessonControls::write_gradebook_row() {
  // Without a date no row is written, and only the line on standard error says so.
  const std::optional<std::string> date = gradebook_date();
  if (!date) {
    std::cerr << "flightdeck: SOURCE_DATE_EPOCH must be a whole number of seconds\n";
    return;
  }
  // The row the batch tool writes for the same run.
  GradebookRow row;
  row.lesson = player_->path();
  row.student = student_;
  row.date = *date;
  row.checks = player_->report().checks;
  // The counts and the score come from the simulator; the check list comes from the player's
  // report.
  row.passed = sim_.checks.passed;
  row.failed = sim_.checks.failed;
  row.score = sim_.score;
  // append_to_gradebook returns an error text, which is empty when the row was written.
  if (const std::string error = append_to_gradebook(gradebook_, row); !error.empty())
    std::cerr << "flightdeck: cannot write " << excerpt(gradebook_) << ": " << error << "\n";
}

}  // namespace fd

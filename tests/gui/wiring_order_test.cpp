// The order in which the program builds its parts decides nothing: the panel, the instructor's
// status line and whoever else listens to the clock or to a played script all hear it, however
// they were built, because each subscribes beside the others instead of wrapping them.
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/instructor_controls.h"
#include "app/script_player.h"
#include "station_fixture.h"

namespace fd {
namespace {

enum class Built { listener_first, instructor_first };

class WiringOrder : public testing::StationTest, public ::testing::WithParamInterface<Built> {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    history = std::make_unique<FlightHistory>(*sim, make_recording_surface);
    clock = std::make_unique<WallClock>(*sim, [this] { return wall_ms; });
  }
  void TearDown() override {
    controls.reset();
    clock.reset();
    history.reset();
    StationTest::TearDown();
  }
  // `listen` subscribes the other listener; it and the instructor's controls are built in the
  // order the test's parameter says.
  template <typename Listen>
  void build(Listen listen) {
    if (GetParam() == Built::listener_first) listen();
    controls = std::make_unique<InstructorControls>(*station, *sim, *clock);
    if (GetParam() == Built::instructor_first) listen();
  }
  std::vector<std::string> shown_captions() const {
    std::vector<std::string> shown;
    for (int n = 0; n < static_cast<int>(sim->p.okno.size()); ++n)
      if (const LabelWidget* w = panel().okno(n)) shown.push_back(w->shown().caption);
    return shown;
  }
  std::vector<std::string> model_captions() const {
    std::vector<std::string> model;
    for (int n = 0; n < static_cast<int>(sim->p.okno.size()); ++n)
      if (panel().okno(n) != nullptr) model.push_back(sim->p.okno[n].caption);
    return model;
  }

  std::int64_t wall_ms = 0;
  std::unique_ptr<FlightHistory> history;
  std::unique_ptr<WallClock> clock;
  std::unique_ptr<InstructorControls> controls;
};

// The clock's news reaches the panel (its display windows show the first main tick) and the
// status line (its clock), whichever was wired first.
TEST_P(WiringOrder, ThePanelAndTheStatusLineBothFollowTheClock) {
  Subscription syncing;
  build([&] { syncing = clock->after_events.subscribe([this] { panel().sync(); }); });
  clock->start();
  const std::vector<std::string> before = shown_captions();
  wall_ms = 500;  // the first main tick
  clock->wake();
  EXPECT_EQ(station->status_line().shown().clock_ms, 500);
  EXPECT_NE(model_captions(), before) << "the tick changed what the displays should show";
  EXPECT_EQ(shown_captions(), model_captions());
}

// A played script's end reaches the instructor's status line and another listener alike.
TEST_P(WiringOrder, APlayedScriptsEndReachesEveryListener) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("play.fds").toStdString();
  std::ofstream(path) << "print time\n";
  std::ostringstream out, err;
  ScriptPlayer player(*sim, panel(), *clock, out, err);
  ASSERT_TRUE(player.load(path));
  std::optional<ScriptPlayer::End> heard;
  Subscription ending;
  controls = std::make_unique<InstructorControls>(*station, *sim, *clock);
  const auto listen = [&] {
    ending = player.finished.subscribe([&](ScriptPlayer::End how) { heard = how; });
  };
  if (GetParam() == Built::listener_first) listen();
  controls->follow(player);
  if (GetParam() == Built::instructor_first) listen();
  clock->start();
  player.start();
  EXPECT_EQ(heard, ScriptPlayer::End::finished);
  EXPECT_EQ(station->status_line().message_text(), QStringLiteral("Played play.fds to its end"));
  EXPECT_EQ(out.str(), "time=0\n");
}

// GoogleTest's macro declares locals of its own (`info`, `t`) around the cases and names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
INSTANTIATE_TEST_SUITE_P(BothOrders, WiringOrder,
                         ::testing::Values(Built::listener_first, Built::instructor_first),
                         [](const ::testing::TestParamInfo<Built>& info) {
                           return info.param == Built::listener_first ? "ListenerFirst"
                                                                      : "InstructorFirst";
                         });
#pragma GCC diagnostic pop

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }

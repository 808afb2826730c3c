// The window as an instructor's page reaches it: commands go in through the window's own doors,
// the status line says an instructor watches, and the instructor's words reach the lesson pane.
#include "app/classroom_desk.h"

#include <QListWidget>

#include "classroom/instructor_line.h"
#include "deck/script_error.h"
#include "station_fixture.h"
#include "view/lesson_pane.h"

namespace fd {
namespace {

// Fixture that adds a ClassroomDesk to the instructor station, wired to the station, simulation,
// clock and controls, and logging into this test's own EventLog.
class ClassroomDeskTest : public testing::InstructorStationTest {
 protected:
  void SetUp() override {
    InstructorStationTest::SetUp();
    // Built after the base SetUp, because the station, sim, clock and controls it is given exist
    // only from then on.
    desk = std::make_unique<ClassroomDesk>(*station, *sim, *clock, *controls, events);
  }
  void TearDown() override {
    // The desk goes first, so it never outlives the station and the other objects it was handed
    // when the base tears them down.
    desk.reset();
    InstructorStationTest::TearDown();
  }
  std::string send(const std::string& line) {
    // Parses the line as an instructor's line would be; a line that fails to parse records a test
    // failure with the reader's error, and the desk's reply is returned.
    const InstructorReading r = read_instructor_line(line);
    EXPECT_TRUE(r.command) << line << ": " << r.error;
    return desk->carry_out(*r.command);
  }

  // Declared before `desk`, so it is destroyed after it.
  EventLog events;
  std::unique_ptr<ClassroomDesk> desk;
};

TEST_F(ClassroomDeskTest, TheStatusLineSaysWhenInstructorsWatch) {
  // Nobody watching gives empty text, one gives the singular, and two or more give the count.
  EXPECT_EQ(status().instructor_text(), "");
  desk->instructors_watching(1);
  EXPECT_EQ(status().instructor_text(), "INSTRUCTOR CONNECTED");
  desk->instructors_watching(2);
  EXPECT_EQ(status().instructor_text(), "2 INSTRUCTORS CONNECTED");
  desk->instructors_watching(0);
  EXPECT_EQ(status().instructor_text(), "");
}

TEST_F(ClassroomDeskTest, CommandsGoInAsTheWindowsOwn) {
  send("pause");
  EXPECT_TRUE(clock->paused());
  EXPECT_EQ(status().state_text(), "PAUSED");
  send("resume");
  EXPECT_FALSE(clock->paused());
  send("speed 4");
  EXPECT_EQ(clock->speed(), 4);
  send("set wysokosc 900");
  EXPECT_EQ(sim->s.wysokosc, 900);
  EXPECT_EQ(std::get<double>(desk->value("altitude")), 900);
  send("wind 250 20");
  EXPECT_NE(desk->status_json().find("\"conditions\":\"wind"), std::string::npos);
  // Of all the commands so far, only the wind change has logged an event.
  ASSERT_EQ(events.after(0).size(), 1u);
  EXPECT_NE(events.after(0).front().second.find("\"kind\":\"conditions\""), std::string::npos);
  // A value that is not a number and a rewind asked for before any flight time has passed are both
  // rejected with ScriptError.
  EXPECT_THROW(send("set wysokosc nan"), ScriptError);
  EXPECT_THROW(send("rewind 100000"), ScriptError);
  // 100 steps of 250 ms is 25 s of wall time, which is 100 s of simulated time at ×4.
  for (int i = 0; i < 100; ++i) wall(250);  // 100 s of flight at ×4
  // The rewind pauses the clock and lands the timers on a multiple of 10 000.
  send("rewind 10000");
  EXPECT_TRUE(clock->paused());
  EXPECT_EQ(sim->p.timers.now() % 10'000, 0);
  EXPECT_THROW(desk->value("nothing"), ScriptError);
}

TEST_F(ClassroomDeskTest, TheInstructorsWordsReachTheLessonPane) {
  LessonPane& pane = controls->lesson_pane();
  // The pane stays hidden until the first words arrive.
  EXPECT_TRUE(pane.isHidden());
  send("say \"Gear down now\"");
  EXPECT_FALSE(pane.isHidden());
  EXPECT_TRUE(pane.lines().join("\n").contains("Instructor: Gear down now"));
  EXPECT_NE(desk->status_json().find("Instructor: Gear down now"), std::string::npos);
  ASSERT_EQ(events.after(0).size(), 1u);
  EXPECT_NE(events.after(0).front().second.find("\"kind\":\"said\""), std::string::npos);
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }

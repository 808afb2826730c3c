// Writes the long scenarios that every build's batch tool must answer with the same bytes: an
// hour from each preset under a seeded operator, and a whole ILS approach to the runway.
//
// The operator acts on a simulation of its own, so that it only uses the inputs the panel
// allows at that moment (bar ranges, shown labels), and writes each input as a script line.
// Usage: scenario_scripts OUTDIR
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "core/presets.h"
#include "deck/inputs.h"
#include "deck/sim.h"
#include "deck/startup.h"
#include "panel/model/controls.h"

namespace fd {
namespace {

constexpr std::int64_t kHour_ms = 3'600'000;
constexpr std::int64_t kPrintEvery_ms = 300'000;
constexpr const char* kWatched =
    "print time wysokosc V kurs zapas_paliwa Foporu Fciagu kat_lotu dk stan_auto_reg_kursu "
    "stan_auto_reg_prekosci stan_auto_reg_ILS_wysokosci stan_auto_regulatora_wysokosci "
    "stan_auto_regulatora_opadania zadanie_kursu\n";

// A small generator of its own: the same numbers from every standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  int between(int low, int high) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto span = static_cast<std::uint64_t>(high - low + 1);
    return low + static_cast<int>((state_ >> 33) % span);
  }

 private:
  std::uint64_t state_;
};

class Recorder {
 public:
  Recorder() {
    form_load(sim);
    form_activate(sim);
  }
  void run(int ms) {
    const std::int64_t before = sim.p.timers.now();
    sim.p.timers.advance(ms);
    script += "run " + std::to_string(ms) + "\n";
    if (before / kPrintEvery_ms != sim.p.timers.now() / kPrintEvery_ms) script += kWatched;
  }
  void click(const std::string& control, int n) {
    if (control == "Okno_wyswietlania") click_display_window(sim, n);
    if (control == "Etykietka") click_caption_label(sim, n);
    if (control == "gotowy_zestaw") click_preset_label(sim, n);
    script += "click " + control + " " + std::to_string(n) + "\n";
  }
  void press(int n, bool down) {
    if (down)
      press_caption_label(sim, n);
    else
      release_caption_label(sim, n);
    script += std::string(down ? "press" : "release") + " Etykietka " + std::to_string(n) + "\n";
  }
  void scroll(int bar, int value) {
    operator_scroll(sim, bar, value);
    script += "scroll VScroll" + std::to_string(bar) + " " + std::to_string(value) + "\n";
  }

  Sim sim;
  std::string script;
};

std::string hour_from_preset(int preset) {
  auto r = std::make_unique<Recorder>();
  Random random(1000 + static_cast<std::uint64_t>(preset));
  r->click("gotowy_zestaw", preset);
  r->script += kWatched;
  while (r->sim.p.timers.now() < kHour_ms) {
    const int roll = random.between(0, 99);
    if (roll < 25) {
      const int n = random.between(0, ctl::kDisplayWindowCount - 1);
      if (r->sim.p.okno[n].exists) r->click("Okno_wyswietlania", n);
    } else if (roll < 55) {
      const int bar = random.between(ctl::kFirstBar, ctl::kLastBar);
      const ScrollBar& b = r->sim.p.vscroll[bar];
      r->scroll(bar, random.between(b.low(), b.high()));
    } else if (roll < 70) {
      const int n = random.between(0, ctl::kCaptionLabelCount - 1);
      if (r->sim.p.etykietka[n].exists) r->press(n, random.between(0, 1) == 1);
    } else if (roll < 72) {
      r->click("gotowy_zestaw", random.between(0, kPresetCount - 1));
    }
    r->run(random.between(0, 9) == 0 ? random.between(10'000, 120'000) : random.between(1, 5'000));
  }
  return r->script + "dump\n";
}

// From the start-up, vectored round to the beam, coupled, and down to the runway.
std::string ils_approach() {
  auto r = std::make_unique<Recorder>();
  r->scroll(ctl::kCourseBar, 90);
  r->run(60000);
  r->scroll(ctl::kCourseBar, 180);
  r->scroll(ctl::kAltitudeBar, 800);
  r->run(40000);
  r->scroll(ctl::kCourseBar, 270);
  r->run(60000);
  r->scroll(ctl::kCourseBar, 295);
  r->run(60000);
  r->click("Okno_wyswietlania", ctl::kFlaps40Button);
  r->click("Okno_wyswietlania", ctl::kGearDownButton);
  r->click("Okno_wyswietlania", ctl::kIlsLetter);
  for (int i = 0; i < 40; ++i) r->run(5000);
  return r->script + "dump\n";
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: scenario_scripts OUTDIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  for (int preset = 0; preset < fd::kPresetCount; ++preset)
    std::ofstream(dir / ("preset" + std::to_string(preset) + ".fds"))
        << fd::hour_from_preset(preset);
  std::ofstream(dir / "approach.fds") << fd::ils_approach();
  return 0;
}

#include "panel/line_styles.h"

#include <array>
#include <cstdint>

namespace fd {

namespace {

// One colour per quantity, far enough apart to tell on a light grey background.
constexpr Rgb kAltitude{20, 80, 200};
constexpr Rgb kVerticalSpeed{0, 140, 60};
constexpr Rgb kCourse{130, 50, 170};
constexpr Rgb kBank{230, 120, 0};
constexpr Rgb kSpeed{200, 30, 30};
constexpr Rgb kPower{0, 150, 160};
constexpr Rgb kAngleOfAttack{200, 40, 140};
constexpr Rgb kTrim{140, 90, 40};
constexpr Rgb kElevator{70, 70, 70};

constexpr std::array<Rgb, 6> kSpare = {Rgb{110, 140, 20},  Rgb{30, 160, 220}, Rgb{180, 150, 0},
                                       Rgb{100, 100, 180}, Rgb{220, 90, 80},  Rgb{60, 120, 110}};

struct Styled {
  std::string_view own;
  LineStyle style;
};

// What each window, bar and state variable shows, by its quantity; setpoints beside what they
// set. A bar moves a setpoint.
constexpr Styled kStyles[] = {
    {"wysokosc", {kAltitude}},
    {"Okno_wyswietlania[14]", {kAltitude}},
    {"wysokosc_wartosc_zadana", {kAltitude, true}},
    {"Okno_wyswietlania[13]", {kAltitude, true}},
    {"VScroll6", {kAltitude, true}},
    {"Vpionowa", {kVerticalSpeed}},
    {"Okno_wyswietlania[11]", {kVerticalSpeed}},
    {"opadanie_wartosc_zadana", {kVerticalSpeed, true}},
    {"Okno_wyswietlania[24]", {kVerticalSpeed, true}},
    {"VScroll5", {kVerticalSpeed, true}},
    {"kurs", {kCourse, false, true}},
    {"kurs_wartosc_zadana", {kCourse, true, true}},
    {"VScroll1", {kCourse, true, true}},
    {"dk", {kBank}},
    {"Wy_reg_kursu", {kBank, true}},
    {"V", {kSpeed}},
    {"Vpozioma", {kSpeed}},
    {"Okno_wyswietlania[10]", {kSpeed}},
    {"predkosc_wartosc_zadana", {kSpeed, true}},
    {"Okno_wyswietlania[9]", {kSpeed, true}},
    {"VScroll4", {kSpeed, true}},
    {"VScroll3", {kPower}},
    {"Okno_wyswietlania[8]", {kPower}},
    {"moc_do_wyswietlania", {kPower}},
    {"kat_natarcia", {kAngleOfAttack}},
    {"Wy_reg_trymu", {kTrim}},
    {"ster_wysokosci", {kElevator}},
    {"ster_wysokosci_do_wyswietlania", {kElevator}},
    {"Okno_wyswietlania[23]", {kElevator}},
};

// FNV-1a: a spare colour that depends on the name alone.
std::size_t name_hash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

}  // namespace

LineStyle line_style(std::string_view own) {
  // A control's shown value is drawn as the control.
  for (const std::string_view shown : {".value", ".caption"})
    if (own.ends_with(shown)) own.remove_suffix(shown.size());
  for (const Styled& s : kStyles)
    if (s.own == own) return s.style;
  return {spare_colour(name_hash(own))};
}

Rgb spare_colour(std::size_t n) { return kSpare[n % kSpare.size()]; }

Rgb setpoint_tint(Rgb c) {
  const auto lighter = [](std::uint8_t v) {
    return static_cast<std::uint8_t>(v + (255 - v) * 45 / 100);
  };
  return {lighter(c.r), lighter(c.g), lighter(c.b)};
}

}  // namespace fd

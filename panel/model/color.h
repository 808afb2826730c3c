#pragma once

#include <cstdint>

namespace fd {

// A colour as (red, green, blue), each 0..255.
struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kGrey{100, 100, 100};
inline constexpr Rgb kDullGreen{80, 170, 80};
inline constexpr Rgb kLightGrey{170, 170, 170};
// The system's window background and window text colours.
inline constexpr Rgb kWindowBackground{255, 255, 255};
inline constexpr Rgb kWindowText{0, 0, 0};
inline constexpr Rgb kPanelGrey{64, 64, 64};

}  // namespace fd

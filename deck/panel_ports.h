#pragma once

#include "approach/indicators.h"
#include "autopilot/limiter_display.h"
#include "core/fuel_flaps_gear.h"
#include "panel/model/panel.h"

namespace fd {

// The steps' narrow views of the panel, carried out on its controls. Every operation acts at
// once, so the effects of a step land in the order the step makes them.
class PanelPorts final : public FlapGearMotion,
                         public LimiterDisplay,
                         public SetpointSources,
                         public StallIndicators {
 public:
  explicit PanelPorts(Panel& panel) : p_(panel) {}

  void run_flap_motion(bool running) override;
  void run_gear_motion(bool running) override;
  void show_flaps_at_rest(bool down) override;
  void show_gear_at_rest(bool down) override;

  void show_signs() override;
  void clear_signs() override;

  void mark_local() override;

  void show_stall_warning(bool shown) override;
  void show_speed_window(SpeedWindowLook look) override;
  void hide_verdict() override;
  void show_verdict(const char* verdict) override;

 private:
  Panel& p_;
};

}  // namespace fd

#pragma once

namespace fd {

// The setpoint scroll bars as the steps see them. Moving a bar runs its change path at once,
// which copies the new value into the state, so a step that moves a bar sees the new setpoint
// in its next statement.
enum class Setpoint { Course, BankLimiter, Throttle, Speed, Vertical, Altitude };

class SetpointBars {
 public:
  // The nearest end of the bar's range when `value` lies outside it.
  virtual void move(Setpoint bar, long long value) = 0;
  virtual int position(Setpoint bar) const = 0;

 protected:
  ~SetpointBars() = default;
};

}  // namespace fd

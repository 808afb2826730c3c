#pragma once

namespace fd {

// The climb/descent limiter's "+" and "-" signs beside its bar, drawn by the vertical steps.
class LimiterDisplay {
 public:
  virtual void show_signs() = 0;
  virtual void clear_signs() = 0;

 protected:
  ~LimiterDisplay() = default;
};

}  // namespace fd

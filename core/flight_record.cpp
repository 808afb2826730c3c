/*
 * Copies one moment of a flight out of a simulation and back. capture_flight reads the state, the
 * panel's form and labels, each scroll bar's limits, step and value, each timer's phase, the
 * virtual time and each picture's image. apply_flight writes the same fields back from a record of
 * the same shape.
 */
#include "core/flight_record.h"

namespace fd {

namespace {
// Any number other than 1, 2 or 3 gives label4.
const Label& label_n(const Panel& p, int n) {
  switch (n) {
    case 1:
      return p.label1;
    case 2:
      return p.label2;
    case 3:
      return p.label3;
    default:
      return p.label4;
  }
}
}  // namespace

FlightRecord capture_flight(const Sim& sim) {
  const Panel& p = sim.p;
  FlightRecord r;
  r.s = sim.s;
  r.form = p.form;
  r.okno = p.okno;
  r.etykietka = p.etykietka;
  r.gotowy_zestaw = p.gotowy_zestaw;
  for (int n = 1; n <= 4; ++n) r.label[n] = label_n(p, n);
  // Index 0 of the panel's scroll bars and pictures is skipped, matching the record's unused slot
  // 0.
  for (std::size_t n = 1; n < p.vscroll.size(); ++n) {
    const ScrollBar& b = p.vscroll[n];
    r.vscroll[n] = {b.min(), b.max(), b.large_step(), b.value()};
  }
  for (int n = Scheduler::kFirst; n <= Scheduler::kLast; ++n) r.timer[n] = p.timers.phase(n);
  r.time = p.timers.now();
  for (std::size_t n = 1; n < p.picture.size(); ++n)
    r.picture[n] = p.picture[n].surface->save_image();
  return r;
}

void apply_flight(Sim& sim, const FlightRecord& r) {
  Panel& p = sim.p;
  sim.s = r.s;
  p.form = r.form;
  p.okno = r.okno;
  p.etykietka = r.etykietka;
  p.gotowy_zestaw = r.gotowy_zestaw;
  p.label1 = r.label[1];
  p.label2 = r.label[2];
  p.label3 = r.label[3];
  p.label4 = r.label[4];
  for (std::size_t n = 1; n < p.vscroll.size(); ++n) {
    const FlightRecord::Bar& b = r.vscroll[n];
    p.vscroll[n].restore(b.min, b.max, b.large_step, b.value);
  }
  p.timers.restore_now(r.time);
  for (int n = Scheduler::kFirst; n <= Scheduler::kLast; ++n) p.timers.restore(n, r.timer[n]);
  for (std::size_t n = 1; n < p.picture.size(); ++n)
    p.picture[n].surface->restore_image(r.picture[n]);
}

}  // namespace fd

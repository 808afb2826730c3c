/*
 * Works out the client size a snapshot should have and renders a PanelWindow off screen at that
 * size into a PNG file. snapshot_png reads the size request from the environment, gets the size
 * from snapshot_size, grabs the window, encodes the image in memory and only then writes the file.
 * It returns an error text or an empty string, and the window exists only for the duration of the
 * call.
 */
#include "view/snapshot.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QPixmap>
#include <charconv>

#include "view/look.h"
#include "view/panel_window.h"
#include "view/vector_state.h"

namespace fd {

namespace {
constexpr int kMaxSnapshotSide_px = 8192;

// Accepts only a whole decimal number that fills the text and lies from 1 to kMaxSnapshotSide_px:
// "640" passes, while "640px", "", "0" and "-5" fail.
bool parse_side(std::string_view text, int& side) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), side);
  return ec == std::errc{} && end == text.data() + text.size() && side >= 1 &&
         side <= kMaxSnapshotSide_px;
}
}  // namespace

std::optional<QSize> snapshot_size(const Sim& sim, const std::string& request) {
  const FormWindow& form = sim.p.form;
  const QSize design = to_px(form.client_design).size();
  if (request.empty()) {
    const QSize given(twips_to_px(form.width_twips), twips_to_px(form.height_twips));
    // If the program gave no positive width or height, the snapshot falls back to the whole design
    // area.
    return given.width() > 0 && given.height() > 0 ? given : design;
  }
  if (request == "full") return design;
  // The first 'x' splits the request: "800x600" gives 800 by 600, while "800x600x2" leaves "600x2"
  // for the height, which parse_side rejects.
  const auto x = request.find('x');
  if (x == std::string::npos) return std::nullopt;
  int w = 0;
  int h = 0;
  if (!parse_side(std::string_view(request).substr(0, x), w) ||
      !parse_side(std::string_view(request).substr(x + 1), h))
    return std::nullopt;
  return QSize(w, h);
}

std::string snapshot_png(Sim& sim, const std::string& path) {
  const AfterRasterWork clean;
  const std::string request = qEnvironmentVariable("FLIGHTDECK_SNAPSHOT_SIZE").toStdString();
  const auto size = snapshot_size(sim, request);
  if (!size)
    return "FLIGHTDECK_SNAPSHOT_SIZE must be \"full\" or WIDTHxHEIGHT, not \"" + request + "\"";
  PanelWindow window(sim);
  // With this attribute, show() lays out and paints the window without it appearing, so grab() has
  // pixels to take.
  window.setAttribute(Qt::WA_DontShowOnScreen);
  window.resize(*size);
  window.show();
  const QPixmap image = window.grab();
  // Encoded in memory first: libpng, writing straight to a failing file, would print its own
  // message beside ours.
  QByteArray png;
  QBuffer buffer(&png);
  if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
    return "cannot write " + path;
  QFile file(QFile::decodeName(path.c_str()));
  if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.flush())
    return "cannot write " + path;
  file.close();
  // close() can still fail while it writes out what was buffered, so the error is checked after
  // it.
  return file.error() == QFileDevice::NoError ? std::string{} : "cannot write " + path;
}

}  // namespace fd

#include "batch/batch_main.h"

#ifdef FD_WITH_QT
#include <QApplication>
#include <cstdio>

#include "panel/view/loop_charts.h"
#include "panel/view/raster_surface.h"
#include "panel/view/snapshot.h"

namespace {
// Qt's own notices (a missing runtime directory, font fallbacks) would mix with the script's
// output; only its errors are let through.
void quiet_qt_messages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(text));
}
}  // namespace

int main(int argc, char** argv) {
  // The pictures and snapshots are drawn off screen, whatever display there is.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quiet_qt_messages);
  int qt_argc = 1;  // the arguments are the script's, not Qt's
  QApplication app(qt_argc, argv);
  return fd::batch_main(
      argc, argv,
      {.surfaces = fd::make_raster_surface, .snapshot = fd::snapshot_png, .plot = fd::plot_file});
}
#else
int main(int argc, char** argv) { return fd::batch_main(argc, argv); }
#endif

#include "sweep/pictures.h"

#include <QApplication>
#include <cstdio>
#include <string_view>

#include "sweep/envelope_main.h"
#include "sweep/sweep_main.h"
#include "view/recording_surface.h"

namespace fd {

namespace {
// Qt's own notices would mix with the progress line; only its errors are let through.
void quiet_qt_messages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(text));
}
}  // namespace

int sweep_main_with_pictures(int argc, char** argv) {
  // Pictures are drawn off screen. The application lives on this thread; the flights' surfaces
  // (QImage and QPainter, no widgets) are drawn on the worker threads, and only when a script
  // reads a pixel, as in the batch tool.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quiet_qt_messages);
  int qt_argc = 1;
  QApplication app(qt_argc, argv);
  if (argc >= 2 && std::string_view(argv[1]) == "map") return envelope_main(argc - 1, argv + 1);
  BatchOptions options;
  options.surfaces = make_recording_surface;
  return sweep_main(argc, argv, options);
}

}  // namespace fd

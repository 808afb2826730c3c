#include "batch/pictures.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <memory>

#include "batch/batch_main.h"
#include "view/debrief_picture.h"
#include "view/loop_charts.h"
#include "view/recording_surface.h"
#include "view/snapshot.h"

namespace fd {

namespace {
// Qt's own notices (a missing runtime directory, font fallbacks) would mix with the script's
// output; only its errors are let through.
void quiet_qt_messages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(text));
}
}  // namespace

int batch_main_with_pictures(int argc, char** argv) {
  // A closed standard input stays unreadable: no descriptor Qt opens may take its place.
  if (::fcntl(STDIN_FILENO, F_GETFD) == -1) ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  // The pictures and snapshots are drawn off screen, whatever display there is.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quiet_qt_messages);
  int qt_argc = 1;  // the arguments are the script's, not Qt's
  std::unique_ptr<QApplication> app;
  return batch_main(argc, argv, [&](bool may_read_pictures) -> BatchOptions {
    // A script that cannot read a picture runs as the headless build does, without Qt: its
    // output is the same, and it spares the pictures' drawing every tick.
    if (!may_read_pictures) return {};
    app = std::make_unique<QApplication>(qt_argc, argv);
    // A script seldom reads a picture, so the pictures draw only when one is read.
    return {.surfaces = make_recording_surface,
            .snapshot = snapshot_png,
            .plot = plot_file,
            .debrief = debrief_file};
  });
}

}  // namespace fd

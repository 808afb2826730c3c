#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <string>

namespace {

struct Outcome {
  int exit_code;
  std::string out;
  std::string err;
};

// Runs a program with the display variables removed and `extra` added.
Outcome run(const QString& program, const QStringList& args,
            const QList<std::pair<QString, QString>>& extra) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  for (const auto& [name, value] : extra) env.insert(name, value);
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(FD_SOURCE_DIR);
  process.start(program, args);
  if (!process.waitForStarted() || !process.waitForFinished(60000)) return {-1, "", ""};
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

TEST(App, RunsAndClosesOffscreen) {
  const Outcome r = run(FD_APP_EXE, {"--quit-after", "700"}, {{"QT_QPA_PLATFORM", "offscreen"}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST(App, QuitsOnTimeWhateverTheJoystickDeviceGives) {
  for (const QString device : {"/dev/zero", "/dev/urandom", "/no/such/joystick"}) {
    const Outcome r = run(FD_APP_EXE, {"--joystick", device, "--quit-after", "3000"},
                          {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(r.exit_code, 0) << device.toStdString() << ": " << r.err;
  }
}

TEST(App, WithoutADisplaySaysHowToRunIt) {
  for (const auto& [program, args] :
       {std::pair<QString, QStringList>{FD_APP_EXE, {}},
        std::pair<QString, QStringList>{"scripts/run-panel.sh", {FD_BUILD_DIR}}}) {
    const Outcome r = run(program, args, {});
    EXPECT_EQ(r.exit_code, 1) << program.toStdString();
    EXPECT_NE(r.err.find("xvfb-run make run"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("QT_QPA_PLATFORM=offscreen"), std::string::npos) << r.err;
  }
}

TEST(App, RunPanelStartsTheWindow) {
  const Outcome r = run("scripts/run-panel.sh", {FD_BUILD_DIR, "--quit-after", "300"},
                        {{"QT_QPA_PLATFORM", "offscreen"}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST(App, RejectsUnknownArguments) {
  for (const QStringList& args :
       {QStringList{"--bogus"}, QStringList{"--quit-after"}, QStringList{"--quit-after", "-5"},
        QStringList{"--quit-after", "12x"}, QStringList{"--joystick"}}) {
    const Outcome r = run(FD_APP_EXE, args, {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(r.exit_code, 2) << args.join(' ').toStdString();
    EXPECT_NE(r.err.find("usage: flightdeck"), std::string::npos);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

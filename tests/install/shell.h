/*
 * Helpers for the install tests that run shell commands against an installed tree and compare what
 * it holds. sh changes into a folder, clears the display variables, forces the C locale and runs
 * the command with both output streams sent to files in that folder. It then reads them back into
 * an Outcome and deletes them. ScratchDir owns a fresh temporary folder that can serve as that
 * working folder and is removed with everything in it when the object goes away. installed_files
 * gives the expected paths relative to a prefix, and files_under gathers the real ones from a root
 * in the same relative form, so the two sets can be compared directly.
 */
#pragma once

// Running the system's tools from the install and package tests.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fd::testing {

namespace fs = std::filesystem;

// Result of one sh call: the command's exit code and the full text of its standard output and
// standard error.
struct Outcome {
  int status = -1;  // -1 when killed by a signal
  std::string out;
  std::string err;
};

// Reads the whole file in binary mode, so line endings and bytes come back unchanged; if the file
// cannot be opened nothing is copied and the result is an empty string.
inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Wraps the text in single quotes for the shell, turning each embedded quote into '\'' (close,
// escaped quote, reopen); for example it's becomes 'it'\''s', so the shell sees the text
// literally.
inline std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A scratch folder, removed with its contents at the end.
class ScratchDir {
 public:
  // mkdtemp replaces the XXXXXX in the string's own buffer and creates the folder; if it fails,
  // path_ stays empty, path() returns an empty path and the destructor removes nothing.
  ScratchDir() {
    std::string tmpl = (fs::temp_directory_path() / "fd-install-XXXXXX").string();
    if (mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // Copying is deleted so that two objects can never both remove the same folder.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Runs a shell command line with no display and the C locale, in `dir`.
inline Outcome sh(const std::string& command, const fs::path& dir) {
  // The && chain means a failed cd skips the command entirely, leaving no capture files, so out
  // and err read back empty. The braces make the redirection cover the whole command, even one
  // holding several commands joined by semicolons.
  const std::string line = "cd " + quoted(dir.string()) +
                           " && unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM && export LC_ALL=C"
                           " && { " +
                           command + "; } > .out 2> .err";
  // std::system returns a wait status rather than a plain exit code, which is why it is decoded
  // with WIFEXITED and WEXITSTATUS.
  const int raw = std::system(line.c_str());
  Outcome r;
  // For example, a command ending with exit 3 gives status 3, while one that did not exit
  // normally, such as one killed by a signal, gives -1.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = read_file(dir / ".out");
  r.err = read_file(dir / ".err");
  // The capture files are deleted after reading so they never linger in the folder under test;
  // removing a file that is already gone returns false rather than throwing.
  fs::remove(dir / ".out");
  fs::remove(dir / ".err");
  return r;
}

// Every file an installation holds, relative to its prefix.
inline const std::set<std::string>& installed_files() {
  // Built once on first call and shared afterwards; a sorted, duplicate-free set so it compares
  // directly with files_under. When FD_PYTHON_MODULE is defined, two more entries are added, and
  // the macro must expand to a string literal so it joins the directory prefix by literal
  // concatenation.
  static const std::set<std::string> files = {
      "bin/flightdeck",
      "bin/flightdeck-batch",
      "bin/flightdeck-sweep",
      "share/icons/hicolor/scalable/apps/flightdeck.svg",
      "share/man/man1/flightdeck.1.gz",
      "share/man/man1/flightdeck-batch.1.gz",
      "share/man/man1/flightdeck-sweep.1.gz",
      "share/doc/flightdeck/README.md",
      "share/doc/flightdeck/copyright",
      "share/doc/flightdeck/changelog.gz",
      "share/doc/flightdeck/docs/panel.png",
      "share/doc/flightdeck/docs/charts.png",
      "share/doc/flightdeck/docs/approach.png",
      "share/doc/flightdeck/docs/loops.png",
      "share/doc/flightdeck/docs/classroom.png",
      "share/doc/flightdeck/docs/envelope/approach.fds",
      "share/doc/flightdeck/docs/envelope/approach.sweep",
      "share/doc/flightdeck/docs/envelope/approach.png",
      "share/doc/flightdeck/docs/envelope/score.sweep",
      "share/doc/flightdeck/docs/envelope/glide_path.png",
      "share/doc/flightdeck/docs/lessons/heading.fds",
      "share/doc/flightdeck/docs/lessons/heading-good.fds",
      "share/doc/flightdeck/docs/lessons/heading-poor.fds",
      "share/doc/flightdeck/docs/lessons/climb.fds",
      "share/doc/flightdeck/docs/lessons/climb-good.fds",
      "share/doc/flightdeck/docs/lessons/climb-poor.fds",
      "share/doc/flightdeck/docs/lessons/approach.fds",
      "share/doc/flightdeck/docs/lessons/approach-good.fds",
      "share/doc/flightdeck/docs/lessons/approach-poor.fds",
      "share/doc/flightdeck/docs/lessons/approach-gear-up.fds",
      "share/doc/flightdeck/docs/lessons/approach-late.fds",
      "share/doc/flightdeck/docs/lessons/approach-short.fds",
      "share/doc/flightdeck/docs/lessons/speed.fds",
      "share/doc/flightdeck/docs/lessons/speed-good.fds",
      "share/doc/flightdeck/docs/lessons/speed-poor.fds",
      "share/doc/flightdeck/docs/lessons/altitude.fds",
      "share/doc/flightdeck/docs/lessons/altitude-good.fds",
      "share/doc/flightdeck/docs/lessons/altitude-poor.fds",
      "share/doc/flightdeck/docs/lessons/flaps.fds",
      "share/doc/flightdeck/docs/lessons/flaps-good.fds",
      "share/doc/flightdeck/docs/lessons/flaps-poor.fds",
      "share/doc/flightdeck/docs/lessons/tower.fds",
      "share/doc/flightdeck/docs/lessons/tower-good.fds",
      "share/doc/flightdeck/docs/lessons/tower-poor.fds",
      "share/doc/flightdeck/docs/lessons/stall.fds",
      "share/doc/flightdeck/docs/lessons/stall-good.fds",
      "share/doc/flightdeck/docs/lessons/stall-poor.fds",
      "share/doc/flightdeck/docs/lessons/crosswind.fds",
      "share/doc/flightdeck/docs/lessons/crosswind-good.fds",
      "share/doc/flightdeck/docs/lessons/crosswind-poor.fds",
      "share/doc/flightdeck/docs/lessons/engine-out.fds",
      "share/doc/flightdeck/docs/lessons/engine-out-good.fds",
      "share/doc/flightdeck/docs/lessons/engine-out-poor.fds",
      "share/doc/flightdeck/docs/lessons/tuning.fds",
      "share/doc/flightdeck/docs/lessons/tuning-good.fds",
      "share/doc/flightdeck/docs/lessons/tuning-poor.fds",
      "share/doc/flightdeck/docs/lessons/debrief.png",
      "share/doc/flightdeck/bench/README.md",
      "share/doc/flightdeck/bench/sweep/speedup.sh",
      "share/applications/flightdeck.desktop",
      "share/mime/packages/flightdeck.xml",
      "share/metainfo/org.example.flightdeck.metainfo.xml",
      "share/doc/flightdeck/examples/scripts/demo.fds",
      "share/doc/flightdeck/examples/docs/approach.fds",
      "share/doc/flightdeck/examples/docs/charts.fds",
      "share/doc/flightdeck/examples/docs/envelope/approach.fds",
      "share/doc/flightdeck/examples/docs/envelope/approach.sweep",
      "share/doc/flightdeck/examples/docs/envelope/score.sweep",
      "share/doc/flightdeck/examples/docs/envelope/run.sh",
      "share/doc/flightdeck/examples/docs/lessons/heading.fds",
      "share/doc/flightdeck/examples/docs/lessons/heading-good.fds",
      "share/doc/flightdeck/examples/docs/lessons/heading-poor.fds",
      "share/doc/flightdeck/examples/docs/lessons/climb.fds",
      "share/doc/flightdeck/examples/docs/lessons/climb-good.fds",
      "share/doc/flightdeck/examples/docs/lessons/climb-poor.fds",
      "share/doc/flightdeck/examples/docs/lessons/approach.fds",
      "share/doc/flightdeck/examples/docs/lessons/approach-good.fds",
      "share/doc/flightdeck/examples/docs/lessons/approach-poor.fds",
      "share/doc/flightdeck/examples/docs/lessons/approach-gear-up.fds",
      "share/doc/flightdeck/examples/docs/lessons/approach-late.fds",
      "share/doc/flightdeck/examples/docs/lessons/approach-short.fds",
      "share/doc/flightdeck/examples/docs/lessons/speed.fds",
      "share/doc/flightdeck/examples/docs/lessons/speed-good.fds",
      "share/doc/flightdeck/examples/docs/lessons/speed-poor.fds",
      "share/doc/flightdeck/examples/docs/lessons/altitude.fds",
      "share/doc/flightdeck/examples/docs/lessons/altitude-good.fds",
      "share/doc/flightdeck/examples/docs/lessons/altitude-poor.fds",
      "share/doc/flightdeck/examples/docs/lessons/flaps.fds",
      "share/doc/flightdeck/examples/docs/lessons/flaps-good.fds",
      "share/doc/flightdeck/examples/docs/lessons/flaps-poor.fds",
      "share/doc/flightdeck/examples/docs/lessons/tower.fds",
      "share/doc/flightdeck/examples/docs/lessons/tower-good.fds",
      "share/doc/flightdeck/examples/docs/lessons/tower-poor.fds",
      "share/doc/flightdeck/examples/docs/lessons/stall.fds",
      "share/doc/flightdeck/examples/docs/lessons/stall-good.fds",
      "share/doc/flightdeck/examples/docs/lessons/stall-poor.fds",
      "share/doc/flightdeck/examples/docs/lessons/crosswind.fds",
      "share/doc/flightdeck/examples/docs/lessons/crosswind-good.fds",
      "share/doc/flightdeck/examples/docs/lessons/crosswind-poor.fds",
      "share/doc/flightdeck/examples/docs/lessons/engine-out.fds",
      "share/doc/flightdeck/examples/docs/lessons/engine-out-good.fds",
      "share/doc/flightdeck/examples/docs/lessons/engine-out-poor.fds",
      "share/doc/flightdeck/examples/docs/lessons/tuning.fds",
      "share/doc/flightdeck/examples/docs/lessons/tuning-good.fds",
      "share/doc/flightdeck/examples/docs/lessons/tuning-poor.fds",
      "share/doc/flightdeck/examples/bench/sweep/hour.fds",
      "share/doc/flightdeck/examples/bench/sweep/hour.sweep",
      "share/doc/flightdeck/examples/bench/sweep/speedup.sh",
      "share/doc/flightdeck/names",
      "share/doc/flightdeck/docs/python.md",
      "share/doc/flightdeck/docs/python/first_flight.py",
      "share/doc/flightdeck/docs/python/plot_climb.py",
      "share/doc/flightdeck/docs/python/climb.png",
      "share/doc/flightdeck/docs/python/checkpoint.py",
      "share/doc/flightdeck/docs/python/sweep_dask.py",
      "share/doc/flightdeck/docs/python/gain_study.py",
      "share/doc/flightdeck/docs/python/gain_study.png",
      "share/doc/flightdeck/docs/weather.md",
      "share/doc/flightdeck/docs/weather/track.fds",
      "share/doc/flightdeck/docs/weather/track-still.png",
      "share/doc/flightdeck/docs/weather/track-crosswind.png",
      "share/doc/flightdeck/docs/tuning/step.fds",
      "share/doc/flightdeck/docs/tuning/overshoot.sweep",
      "share/doc/flightdeck/docs/tuning/overshoot.png",
      "share/doc/flightdeck/examples/docs/tuning/step.fds",
      "share/doc/flightdeck/examples/docs/tuning/overshoot.sweep",
      "share/doc/flightdeck/examples/docs/tuning/run.sh",
#ifdef FD_PYTHON_MODULE
      "lib/python3/dist-packages/" FD_PYTHON_MODULE,
      "lib/python3/dist-packages/flightdeck.pyi",
#endif
  };
  // Returns a reference to the function-local static, so callers share one set and must not expect
  // a copy.
  return files;
}

// The three programs.
inline const std::vector<std::string>& programs() {
  // The three program names, in the same order as the bin/ entries of installed_files.
  static const std::vector<std::string> names = {"flightdeck", "flightdeck-batch",
                                                 "flightdeck-sweep"};
  return names;
}

// Walks the tree below root and records every entry that is not a directory as a path relative to
// root, like bin/x, matching the form of installed_files. This overload throws if root cannot be
// read.
inline std::set<std::string> files_under(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  return files;
}

}  // namespace fd::testing

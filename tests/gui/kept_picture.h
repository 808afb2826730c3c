#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>
#include <system_error>

namespace fd::testing {

// Keeps a picture for a look by eye where an environment variable (`variable`, named in the
// messages) asked for it. The folder is made when missing, as a reader of the README expects
// of FD_CHARTS_PNG_DIR=new/folder; a folder that cannot be made or a file that cannot be written
// fails the test instead of leaving the reader with nothing and no word why.
inline void keep_picture(const QImage& image, const std::filesystem::path& path,
                         const char* variable) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    ADD_FAILURE() << variable << ": cannot make the folder " << path.parent_path() << ": "
                  << ec.message();
    return;
  }
  if (!image.save(QString::fromStdString(path.string())))
    ADD_FAILURE() << variable << ": cannot write " << path;
}

}  // namespace fd::testing

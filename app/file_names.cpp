/*
 * Converts between the dialogs' text and the file system's bytes, and wraps the standard file
 * dialogs. native_path encodes the chosen text; when that text holds replacement characters and
 * names nothing, it rebuilds the path part by part from the folders' real entries. shown_path
 * decodes bytes back for display.
 */
#include "app/file_names.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace fd {

namespace {

constexpr QChar kReplacement(0xFFFD);

// The entry of `folder` shown as `part`, when exactly one is.
std::string entry_shown_as(const std::string& folder, const QString& part) {
  // A folder that cannot be read gives no match. So do two entries that decode alike, which leaves
  // the part's encoded bytes in place.
  std::error_code ec;
  std::string found;
  int matches = 0;
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().native();
    if (QFile::decodeName(QByteArray::fromStdString(name)) != part) continue;
    found = name;
    ++matches;
  }
  return matches == 1 ? found : std::string();
}

bool exists(const std::string& path) {
  std::error_code ec;
  // symlink_status counts a link whose target is gone as existing; an error counts as absent.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

std::string native_path(const QString& chosen) {
  const std::string encoded = QFile::encodeName(chosen).toStdString();
  // Text with no replacement character, or whose encoding already names something, is used as is.
  if (!chosen.contains(kReplacement) || exists(encoded)) return encoded;
  std::string path;
  const QStringList parts = chosen.split(QLatin1Char('/'));
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    std::string bytes = QFile::encodeName(part).toStdString();
    // The folder the part lies in: the working folder first, the root after a leading slash.
    const std::string folder = i == 0 ? std::string() : path.empty() ? std::string("/") : path;
    if (i > 0) path += '/';
    // For example, with "/data/X" where X holds a replacement character: "" and "data" are kept,
    // then "/data" is searched for the one entry shown as X.
    if (part.contains(kReplacement) && !exists(path + bytes)) {
      const std::string found = entry_shown_as(folder, part);
      if (!found.empty()) bytes = found;
    }
    path += bytes;
  }
  return path;
}

QString shown_path(const std::string& native) {
  return QFile::decodeName(QByteArray::fromStdString(native));
}

QString with_suffix(const QString& path, const QString& suffix) {
  // An empty path (a cancel) stays empty. "a/b" with png gives "a/b.png"; "a/b.svg" stays as it
  // is.
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + QLatin1Char('.') + suffix;
}

QString ask_save_path(QWidget* parent, const QString& title, const QString& filter,
                      const QString& suffix) {
  QFileDialog dialog(parent, title, {}, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The dialog adds it before it asks whether to replace a file; native dialogs may not.
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return with_suffix(dialog.selectedFiles().front(), suffix);
}

QString ask_open_path(QWidget* parent, const QString& title, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, title, {}, filter);
}

}  // namespace fd

#pragma once

#include <QString>
#include <string>

class QWidget;

namespace fd {

// File names keep their bytes between the system, the dialogs and the files the program writes:
// a name that is not UTF-8 is shown with replacement characters, which name no file, so a path a
// dialog gives is found again on disk, part by part, among the folder's entries.

// The bytes of the file a dialog chose. Each part of the path that names nothing as encoded is
// matched against its folder's entries shown the same way; one match gives its bytes.
std::string native_path(const QString& chosen);
// A path's bytes as text, for messages, titles and the status line.
QString shown_path(const std::string& native);
// `path` with `.SUFFIX` added when its file name has no extension.
QString with_suffix(const QString& path, const QString& suffix);

// The standard file dialogs, as the instructor's controls ask. A file to save gets `suffix`
// when the name typed has no extension; an empty text when the dialog was cancelled.
QString ask_save_path(QWidget* parent, const QString& title, const QString& filter,
                      const QString& suffix);
QString ask_open_path(QWidget* parent, const QString& title, const QString& filter);

}  // namespace fd

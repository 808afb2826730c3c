/*
 * Turns a ScriptPlayer's state into the status line's text: its progress while it plays, then how
 * the play ended.
 */
#include "app/play_status.h"

namespace fd {

QString play_progress(const ScriptPlayer& player) {
  return QStringLiteral("%1: line %2 of %3")
      .arg(player.name())
      .arg(player.line())
      .arg(player.lines());
}

QString play_end(const ScriptPlayer& player, ScriptPlayer::End how) {
  const QString name = player.name();
  switch (how) {
    case ScriptPlayer::End::finished:
      return QStringLiteral("Played %1 to its end").arg(name);
    case ScriptPlayer::End::taken_over:
      return QStringLiteral("Play of %1 stopped at line %2: you took over")
          .arg(name)
          .arg(player.line());
    case ScriptPlayer::End::failed:
      break;
  }
  // A failed play reports the player's failure text as it stands, with its place when a line
  // failed or the read error when loading failed.
  return QString::fromStdString(player.failure());
}

}  // namespace fd

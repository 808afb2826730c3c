#pragma once

#include <QColor>

// The colours of the panes under the panel: the status line, the timeline of marks and a
// lesson's pane. One set, so that they read as one instructor's station beside the panel.
namespace fd::station_palette {

inline constexpr QColor kBackground{30, 32, 36};
inline constexpr QColor kText{226, 228, 232};
inline constexpr QColor kDimText{160, 164, 172};
inline constexpr QColor kDarkText{20, 20, 20};  // on a light badge
inline constexpr QColor kErrorText{255, 110, 100};
// What stands out: the paused badge, the present instant on the timeline.
inline constexpr QColor kAmber{255, 176, 0};

// Status badges.
inline constexpr QColor kRunningBadge{60, 130, 70};
inline constexpr QColor kRecordingBadge{200, 40, 40};
inline constexpr QColor kTracingBadge{40, 100, 170};
inline constexpr QColor kPlayingBadge{120, 70, 160};

// The timeline's empty track.
inline constexpr QColor kTrack{70, 74, 82};

// A lesson's lines: what it says, a check passed, an item of the score. Its title takes kText
// and a failed check kErrorText.
inline constexpr QColor kSaidText{236, 222, 160};
inline constexpr QColor kPassedText{120, 210, 130};
inline constexpr QColor kScoreText{190, 200, 220};

}  // namespace fd::station_palette

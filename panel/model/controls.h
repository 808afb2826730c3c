#pragma once

// The panel's controls by name: the member numbers of the label arrays, the scroll bars, the
// pictures and the timers. The layout, the simulation's steps, the batch tool and the tests all
// reach a control through these names.
namespace fd::ctl {

// Okno_wyswietlania: the display windows.
inline constexpr int kCourseWindow = 0;
inline constexpr int kElevatorSmoothedWindow = 1;
inline constexpr int kCourseSetpointWindow = 2;
inline constexpr int kHalfBankWindow = 3;
inline constexpr int kIlsLetter = 4;
inline constexpr int kVerticalLetter = 5;
inline constexpr int kBankLimiterWindow = 6;
inline constexpr int kSpeedSourceIndicator = 7;
inline constexpr int kThrottlePowerWindow = 8;
inline constexpr int kSpeedSetpointWindow = 9;
inline constexpr int kSpeedWindow = 10;
inline constexpr int kVerticalSpeedWindow = 11;
inline constexpr int kFlaps0Button = 12;
inline constexpr int kAltitudeSetpointWindow = 13;
inline constexpr int kAltitudeWindow = 14;
inline constexpr int kSpeedLetter = 15;
inline constexpr int kCourseSourceIndicator = 16;
inline constexpr int kCourseLetter = 17;
inline constexpr int kAltitudeSourceIndicator = 18;
inline constexpr int kAltitudeLetter = 19;
inline constexpr int kFlaps40Button = 20;
inline constexpr int kLeftEngineWindow = 21;
inline constexpr int kRightEngineWindow = 22;
inline constexpr int kElevatorWindow = 23;
inline constexpr int kVerticalSetpointWindow = 24;
inline constexpr int kBeamCaption = 25;
inline constexpr int kGearUpButton = 27;
inline constexpr int kGearDownButton = 28;
inline constexpr int kExtraProgramme2Caption = 29;
inline constexpr int kExtraProgramme2Letter = 30;
inline constexpr int kExtraProgramme1Letter = 31;
inline constexpr int kExtraProgramme1Caption = 32;
inline constexpr int kLeftOuterAileronWindow = 33;
inline constexpr int kLeftInnerAileronWindow = 34;
inline constexpr int kRightInnerAileronWindow = 35;
inline constexpr int kRightOuterAileronWindow = 36;
inline constexpr int kDisplayWindowCount = 37;  // no member 26

// Etykietka: the caption labels.
inline constexpr int kVerticalColumnCaption = 0;
inline constexpr int kTouchdownVerdict = 1;
inline constexpr int kMeasurementCaption = 2;
inline constexpr int kSetpointCaption = 3;
inline constexpr int kOutputCaption = 4;
inline constexpr int kRollRightLabel = 5;  // "Course [deg]", held to roll right
inline constexpr int kRollLeftLabel = 6;   // "master", held to roll left
inline constexpr int kGearCaption = 8;
inline constexpr int kBankLimiterCaption = 9;
inline constexpr int kSpeedCaption = 10;
inline constexpr int kAltitudeCaption = 11;
inline constexpr int kResponseCaption = 12;
inline constexpr int kPercentCaption = 13;
inline constexpr int kDegreesCaption = 14;
inline constexpr int kAileronCaption = 15;
inline constexpr int kStallWarning = 16;
inline constexpr int kGearIndicator = 17;  // "Three green"
inline constexpr int kTrimCaption = 18;
inline constexpr int kBrakeCaption = 19;
inline constexpr int kFuelCaption = 21;
inline constexpr int kCaptionLabelCount = 22;  // no members 7 and 20

// gotowy_zestaw: one preset label per scenario preset.
inline constexpr int kPresetLabelCount = 10;

// Label1 ... Label4: the single labels.
inline constexpr int kTickIntervalLabel = 1;  // a click toggles the main tick's interval
inline constexpr int kJoystickXLabel = 2;
inline constexpr int kClearMapsLabel = 3;
inline constexpr int kJoystickYLabel = 4;
inline constexpr int kFirstSingleLabel = kTickIntervalLabel;
inline constexpr int kLastSingleLabel = kJoystickYLabel;

// VScroll1 ... VScroll6.
inline constexpr int kCourseBar = 1;
inline constexpr int kBankLimiterBar = 2;
inline constexpr int kThrottleLever = 3;
inline constexpr int kSpeedBar = 4;
inline constexpr int kVerticalBar = 5;  // the vertical-speed setpoint or the limiter
inline constexpr int kAltitudeBar = 6;
inline constexpr int kFirstBar = kCourseBar;
inline constexpr int kLastBar = kAltitudeBar;

// Picture1 ... Picture7.
inline constexpr int kMap = 1;
inline constexpr int kProfile = 2;
inline constexpr int kAttitude = 3;
inline constexpr int kLimiterSigns = 4;
inline constexpr int kDiagnostics = 5;
inline constexpr int kWindowStrip = 6;
inline constexpr int kFuelGauge = 7;
inline constexpr int kFirstPicture = kMap;
inline constexpr int kLastPicture = kFuelGauge;

// Timer2 ... Timer8.
inline constexpr int kMainTickTimer = 2;
inline constexpr int kRollRightTimer = 3;
inline constexpr int kRollLeftTimer = 4;
inline constexpr int kGearTimer = 5;
inline constexpr int kFlapTimer = 6;
inline constexpr int kAutothrottleTimer = 7;
inline constexpr int kJoystickTimer = 8;
inline constexpr int kFirstTimer = kMainTickTimer;
inline constexpr int kLastTimer = kJoystickTimer;

}  // namespace fd::ctl

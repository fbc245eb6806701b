#pragma once

// The import window as it was designed, whichever toolkit draws it: its
// fixed texts, and its sizes in pixels at the design's 96 dpi (each window
// scales them to the screen).

namespace paytrans {

inline constexpr const char* kFormCaption = "Импорт,версия 2.0";
inline constexpr const char* kFormCreatedStatus = "Label1";  // the status label before the run starts
inline constexpr const char* kFormButtonText = "Хорошо!";
inline constexpr int kFormDesignDpi = 96;
inline constexpr int kFormClientWidth = 418;
inline constexpr int kFormClientHeight = 183;
// The window with the rejected documents below the usual area.
inline constexpr int kFormRejectedWidth = 760;
inline constexpr int kFormRejectedHeight = 240;
// The progress bar's steps over the whole run.
inline constexpr int kFormProgressRange = 1000;

}  // namespace paytrans

#pragma once

namespace paytrans {

// The run's status as the window's label and batch mode's output show it.
inline constexpr const char* kStatusWaiting = "Ждите!!!";  // from RunStarted on
inline constexpr const char* kStatusDone = "Готово!!!";    // once the run has finished
inline constexpr const char* kStatusFailed = "Ошибка!!!";  // the window's, once the run has failed

}  // namespace paytrans

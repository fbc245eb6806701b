#pragma once

namespace paytrans {

// The rejection texts written into ERROR, read back by the producer's system.
inline constexpr const char* kBadFacialAccount = "Неверный Л.С.";
inline constexpr const char* kBadTreasuryAccount = "Р/С Казначейства?";
inline constexpr const char* kUnknownRecipient = "Получателя нет в базе";
inline constexpr const char* kBadKvr = "Неверный КВР";
inline constexpr const char* kBadKesr = "Неверный КЭСР";
inline constexpr const char* kBadKvsr = "Неверный КВСР";
inline constexpr const char* kBadKcsr = "Неверный КЦСР";
inline constexpr const char* kBadKfsr = "Неверный КФСР";
// A document whose content an earlier run imported into the target.
inline constexpr const char* kAlreadyImported = "Документ уже загружен";
// Followed by the name of the field whose text the target cannot take.
inline constexpr const char* kUnsendableCharacter = "Недопустимый символ в поле ";

}  // namespace paytrans

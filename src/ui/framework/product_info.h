#pragma once

#include <QtGlobal>

namespace tactivo {

// How the program names itself in captions, menus and the about box.
inline constexpr char16_t kProductName[] = u"Tactivo";
inline constexpr char16_t kProductFullName[] = u"Tactivo Metronome Software";
inline constexpr char16_t kMakerName[] = u"Orvalle Software";
inline constexpr char kLicenceLine[] = QT_TRANSLATE_NOOP(
    "ProductInfo", "Licensed for personal and commercial use. Provided as is, without warranty.");
inline constexpr char kProductFullNameText[] = QT_TRANSLATE_NOOP("ProductInfo", "Tactivo Metronome Software");
// The manual's pages live below this product folder of the help host.
inline constexpr char16_t kHelpProduct[] = u"tactivo";

}  // namespace tactivo

/*
 * Supplies the fallback name for effects that do not override Name.
 */
#include "audio/audio_effect.h"

namespace tactivo {

std::u16string LAudioEffect::Name() const { return u"Unnamed Effect"; }

}  // namespace tactivo

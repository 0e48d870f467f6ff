/*
 * Drops a beep while any transmitter is keyed, otherwise forwards it.
 */
#include "link/AirSafeDialogs.h"

#include "link/DtmfLink.h"

namespace qm740 {

void AirSafeDialogs::Beep() {
    if (!AnyTransmitterKeyed()) boxes_.Beep();
}

}  // namespace qm740

#pragma once

#include "SoakRandom.h"

#include <QString>

namespace rilo::soak {

// Puts the packets a soak run opens into folder: the sample packets, a packet with texts, and
// two packets of one made-up system (the second one is "the next packet") with threads,
// kludge lines, ANSI colours and an attachment. False when one could not be written.
bool writeSoakPackets(SoakRandom& random, const QString& folder);

} // namespace rilo::soak

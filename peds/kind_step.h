#pragma once

#include "host/natives.h"

// Once per ped and kind: when the weapon in hand is a gun, a melee weapon and
// a thrown weapon at once, the ped's weapons are replaced by its kind's
// weapon collection. Every call ends by switching infinite ammunition off.
void applyKindStepOnce(Ped ped);

// The ped's kind key: the default weapon collection of its model.
Hash kindKeyOf(Ped ped);

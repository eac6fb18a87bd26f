/*
 * Turns a ped and key into a stored entry, adding one on first use.
 */
#include "peds/ped_ledger.h"

LedgerEntry& ledgerEntry(PedLedgerTable& ledger, std::int32_t ped, std::uint32_t key) {
    const LedgerKey wanted{ped, key};
    const auto found = ledger.index.find(wanted);
    if (found != ledger.index.end()) {
        return ledger.entries[found->second];
    }
    // Must precede the append: the size now, 0 when empty, is the new entry's position.
    ledger.index.emplace(wanted, static_cast<std::uint32_t>(ledger.entries.size()));
    return ledger.entries.emplace_back();
}

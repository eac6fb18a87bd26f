// The plug-in's memory: for every ped handle and 32-bit key (a weapon hash or
// a kind key, one key space), which one-time steps have been taken. Nothing is
// ever removed; it lives until the module unloads.
//
// Entries sit in a deque, which never moves an element when another is
// appended, so a reference to an entry survives later additions; a hashed
// index maps (ped, key) to the entry's position.
#pragma once

#include <cstdint>
#include <deque>

#include <tsl/robin_map.h>

struct LedgerEntry {
    bool granted = false;
    bool kindStepDone = false;
    std::int32_t grantedAmount = 0;
    bool flagAtGrant = false;
    bool refilled = false;
};

struct LedgerKey {
    std::int32_t ped = 0;
    std::uint32_t key = 0;
    friend bool operator==(const LedgerKey&, const LedgerKey&) = default;
};

struct LedgerKeyHash {
    std::size_t operator()(const LedgerKey& k) const noexcept {
        // The index masks the low bits, so mix the whole pair into them.
        std::uint64_t x =
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.ped)) << 32) | k.key;
        x ^= x >> 33;
        x *= 0xFF51AFD7'ED558CCDULL;  // MurmurHash3's 64-bit finaliser
        x ^= x >> 33;
        return static_cast<std::size_t>(x);
    }
};

struct PedLedgerTable;

// The entries of one ped, indexed by key.
struct PedRecord {
    PedLedgerTable* table;
    std::int32_t ped;
    LedgerEntry& operator[](std::uint32_t key) const;
};

struct PedLedgerTable {
    tsl::robin_map<LedgerKey, std::uint32_t, LedgerKeyHash> index;
    std::deque<LedgerEntry> entries;

    PedRecord operator[](std::int32_t ped) { return PedRecord{this, ped}; }
    std::size_t size() const { return entries.size(); }
    // Only for tests that need a fresh process state.
    void clear() {
        index.clear();
        entries.clear();
    }
};

inline PedLedgerTable PedLedger;

// Finds the entry for (ped, key), creating a zeroed one when missing.
LedgerEntry& ledgerEntry(PedLedgerTable& ledger, std::int32_t ped, std::uint32_t key);

inline LedgerEntry& PedRecord::operator[](std::uint32_t key) const {
    return ledgerEntry(*table, ped, key);
}

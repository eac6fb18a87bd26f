// A host that does the least a host can do: it keeps the first two pushed
// words, answers from a small precomputed table, and records nothing. It
// stands for the game in the benchmarks, so that what is measured is the
// plug-in's own work around the calls.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

struct StreetSetup {
    int peds = 0;
};

// Builds the answers for a street of `peds` armed peds in range: a quarter
// with listed weapons, one in sixteen with a drop burst, the rest with
// ammunition left (the common path once granted).
void setUpStreet(const StreetSetup& setup);

// One recorded native call, for replay: hash, pushed words, result read.
struct RecordedCall {
    std::uint64_t hash;
    std::uint8_t count;
    std::uint64_t words[8];
};

// While recording, every call the host answers is appended here; addresses
// in the words are replaced by that of a scratch slot the host writes to.
void startRecording(std::vector<RecordedCall>* into);
void stopRecording();

}  // namespace bench

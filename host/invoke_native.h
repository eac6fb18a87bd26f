// invokeNative: the one path by which the plug-in calls a game native.
//
// Every argument travels as one 64-bit word: 32-bit integers zero-extended
// (never sign-extended), floats as their 32-bit pattern in the low half,
// pointers whole. The result is copied out of the host's buffer before the
// host is touched again. Nothing here allocates or keeps state, so a call
// site compiles down to the bare host calls.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "host/host_api.h"

// A native's vector result: x, y and z, each in its own 8-byte slot.
struct PaddedVector3 {
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
};

namespace native_detail {

constexpr std::uint64_t argumentWord(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}
constexpr std::uint64_t argumentWord(std::uint32_t value) {
    return value;
}
inline std::uint64_t argumentWord(float value) {
    return std::bit_cast<std::uint32_t>(value);
}
template <typename T>
std::uint64_t argumentWord(T* pointer) {
    return std::bit_cast<std::uintptr_t>(pointer);
}
// A game BOOL is a 32-bit integer: 1 or 0.
constexpr std::uint64_t argumentWord(bool value) {
    return value ? 1U : 0U;
}
// No native takes these: a 64-bit integer or a double in an argument list is a
// mistake at the call site, not something to widen or narrow silently.
std::uint64_t argumentWord(std::int64_t) = delete;
std::uint64_t argumentWord(std::uint64_t) = delete;
std::uint64_t argumentWord(double) = delete;

template <typename R>
R readResult(const std::uint64_t* words) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(words);
    if constexpr (std::is_same_v<R, PaddedVector3>) {
        PaddedVector3 v;
        std::memcpy(&v.x, bytes + 0, sizeof v.x);
        std::memcpy(&v.y, bytes + 8, sizeof v.y);
        std::memcpy(&v.z, bytes + 16, sizeof v.z);
        return v;
    } else {
        static_assert(std::is_same_v<R, std::int32_t> || std::is_same_v<R, std::uint32_t> ||
                          std::is_same_v<R, float>,
                      "a native answers nothing, a 32-bit integer, a float or a PaddedVector3");
        R value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
}

}  // namespace native_detail

template <typename R, typename... Args>
inline R invokeNative(std::uint64_t hash, Args... args) {
    nativeInit(hash);
    (nativePush64(native_detail::argumentWord(args)), ...);
    const std::uint64_t* result = nativeCall();
    if constexpr (!std::is_void_v<R>) {
        return native_detail::readResult<R>(result);
    } else {
        static_cast<void>(result);
    }
}

// Out-parameter slot for natives that write a 32-bit value through a pointer:
// a zeroed 64-bit word, of which the caller reads the first 4 bytes.
struct OutSlot {
    std::uint64_t word = 0;
    std::uint64_t* pointer() { return &word; }
    std::uint32_t value() const {
        std::uint32_t low;
        std::memcpy(&low, &word, sizeof low);
        return low;
    }
};

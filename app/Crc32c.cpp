#include "app/Crc32c.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define MORVANE_CRC32C_HARDWARE 1
#endif

namespace {

constexpr std::uint32_t kPolynomial = 0x82F63B78; // reflected

// ---- Polynomials modulo the CRC's polynomial (bit 31 is x^0), to shift and join checksums ----

// a x b modulo the polynomial; a must not be 0.
std::uint32_t MultiplyModulo(std::uint32_t a, std::uint32_t b) {
    std::uint32_t product = 0;
    for (std::uint32_t bit = 1u << 31;; bit >>= 1) {
        if ((a & bit) != 0) {
            product ^= b;
            if ((a & (bit - 1)) == 0)
                break;
        }
        b = (b & 1) != 0 ? (b >> 1) ^ kPolynomial : b >> 1;
    }
    return product;
}

// x^(2^n) for n = 0 .. 31.
constexpr std::array<std::uint32_t, 32> PowersOfTwoTable() {
    std::array<std::uint32_t, 32> powers{};
    std::uint32_t power = 1u << 30; // x^1
    for (std::size_t n = 0; n < powers.size(); ++n) {
        powers[n] = power;
        // power := power x power, as MultiplyModulo, in a form the compiler can evaluate.
        std::uint32_t product = 0;
        std::uint32_t b = power;
        for (std::uint32_t bit = 1u << 31; bit != 0; bit >>= 1) {
            if ((power & bit) != 0)
                product ^= b;
            b = (b & 1) != 0 ? (b >> 1) ^ kPolynomial : b >> 1;
        }
        power = product;
    }
    return powers;
}
constexpr std::array<std::uint32_t, 32> kPowersOfTwo = PowersOfTwoTable();

// x^(2^shift x n).
std::uint32_t PowerOfX(std::uint64_t n, unsigned shift) {
    std::uint32_t power = 1u << 31; // x^0
    for (unsigned k = shift; n != 0; n >>= 1, ++k)
        if ((n & 1) != 0)
            power = MultiplyModulo(kPowersOfTwo[k & 31], power);
    return power;
}

// x^(8 x bytes): what a register is multiplied by when that many bytes follow.
std::uint32_t ShiftFor(std::uint64_t bytes) { return PowerOfX(bytes, 3); }

// ---- Tables, eight bytes at a time ----

using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Tables MakeTables() {
    Tables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? (crc >> 1) ^ kPolynomial : crc >> 1;
        tables[0][i] = crc;
    }
    for (std::size_t k = 1; k < tables.size(); ++k)
        for (std::size_t i = 0; i < 256; ++i)
            tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
    return tables;
}
constexpr Tables kTables = MakeTables();

std::uint32_t LoadLittleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// The register (the checksum before its final inversion) carried over the bytes.
std::uint32_t TableRegister(std::uint32_t reg, const std::uint8_t* bytes, std::size_t size) {
    for (; size >= 8; bytes += 8, size -= 8) {
        const std::uint32_t low = LoadLittleEndian32(bytes) ^ reg;
        const std::uint32_t high = LoadLittleEndian32(bytes + 4);
        reg = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
              kTables[4][low >> 24] ^ kTables[3][high & 0xFF] ^ kTables[2][(high >> 8) & 0xFF] ^
              kTables[1][(high >> 16) & 0xFF] ^ kTables[0][high >> 24];
    }
    for (; size > 0; ++bytes, --size)
        reg = (reg >> 8) ^ kTables[0][(reg ^ *bytes) & 0xFF];
    return reg;
}

#ifdef MORVANE_CRC32C_HARDWARE

// Three runs of this many bytes go through the processor side by side: one instruction's result
// is needed three cycles later, so a single run would leave the unit idle two cycles in three.
constexpr std::size_t kRun = 8192;

__attribute__((target("sse4.2"))) std::uint32_t HardwareRegister(std::uint32_t reg, const std::uint8_t* bytes,
                                                                 std::size_t size) {
    static const std::uint32_t shiftOverRun = ShiftFor(kRun);
    for (; size >= 3 * kRun; bytes += 3 * kRun, size -= 3 * kRun) {
        std::uint64_t first = reg;
        std::uint64_t second = 0;
        std::uint64_t third = 0;
        for (std::size_t offset = 0; offset < kRun; offset += 8) {
            std::uint64_t words[3];
            std::memcpy(&words[0], bytes + offset, 8);
            std::memcpy(&words[1], bytes + kRun + offset, 8);
            std::memcpy(&words[2], bytes + 2 * kRun + offset, 8);
            first = _mm_crc32_u64(first, words[0]);
            second = _mm_crc32_u64(second, words[1]);
            third = _mm_crc32_u64(third, words[2]);
        }
        // The register is linear in its start and its bytes: the runs' registers, each shifted
        // over the bytes that follow it, add up to the register over the three runs.
        const std::uint32_t firstTwo = MultiplyModulo(shiftOverRun, static_cast<std::uint32_t>(first)) ^
                                       static_cast<std::uint32_t>(second);
        reg = MultiplyModulo(shiftOverRun, firstTwo) ^ static_cast<std::uint32_t>(third);
    }
    std::uint64_t wide = reg;
    for (; size >= 8; bytes += 8, size -= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, 8);
        wide = _mm_crc32_u64(wide, word);
    }
    reg = static_cast<std::uint32_t>(wide);
    for (; size > 0; ++bytes, --size)
        reg = _mm_crc32_u8(reg, *bytes);
    return reg;
}

bool HasHardware() {
    static const bool has = __builtin_cpu_supports("sse4.2") != 0;
    return has;
}

// ---- Folding by carry-less multiplication, 256 bytes at a time ----
//
// The CRC instruction takes eight bytes a cycle at most, which made the checksum of each inverted
// file read a twentieth of a frequency table's time. Sixteen runs of 16 bytes, side by side in
// four 512-bit registers, are instead each multiplied by x^2048 modulo the polynomial (two
// carry-less products of 64 by 32 bits) and added to the 16 bytes 256 further on: the 256 bytes
// so carried along the data are, modulo the polynomial, the data read so far, and the CRC
// instruction over them gives the register over the data.
//
// A 16-byte run as the processor loads it holds x^127 in bit 0 (the first byte's lowest bit): its
// low half is L x^64 and its high half H, each of 64 bits in that order. The carry-less product of
// two such halves is one degree too high in the run's order, hence the powers one below.

constexpr std::size_t kFoldBytes = 256;
constexpr std::size_t kFoldRegisters = kFoldBytes / 64;

// The 64-bit operand of a power below x^32 (bit 31 is x^0), in the halves' order.
std::uint64_t FoldOperand(std::uint32_t power) { return static_cast<std::uint64_t>(power) << 32; }

__attribute__((target("avx512f,vpclmulqdq,sse4.2"))) std::uint32_t FoldingRegister(std::uint32_t reg,
                                                                                    const std::uint8_t* bytes,
                                                                                    std::size_t size) {
    static const std::uint64_t lowFactor = FoldOperand(PowerOfX(8 * kFoldBytes + 63, 0));
    static const std::uint64_t highFactor = FoldOperand(PowerOfX(8 * kFoldBytes - 1, 0));
    const auto low = static_cast<long long>(lowFactor);
    const auto high = static_cast<long long>(highFactor);
    const __m512i factors = _mm512_set_epi64(high, low, high, low, high, low, high, low);
    __m512i runs[kFoldRegisters];
    for (std::size_t r = 0; r < kFoldRegisters; ++r)
        runs[r] = _mm512_loadu_si512(bytes + 64 * r);
    // The register joins the data's first four bytes: the same register over the data from zero.
    runs[0] = _mm512_xor_si512(runs[0], _mm512_castsi128_si512(_mm_cvtsi32_si128(static_cast<int>(reg))));
    bytes += kFoldBytes;
    size -= kFoldBytes;
    for (; size >= kFoldBytes; bytes += kFoldBytes, size -= kFoldBytes)
        for (std::size_t r = 0; r < kFoldRegisters; ++r)
            runs[r] = _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(runs[r], factors, 0x00),
                                                _mm512_clmulepi64_epi128(runs[r], factors, 0x11),
                                                _mm512_loadu_si512(bytes + 64 * r), 0x96);
    alignas(64) std::uint8_t carried[kFoldBytes];
    for (std::size_t r = 0; r < kFoldRegisters; ++r)
        _mm512_store_si512(carried + 64 * r, runs[r]);
    return HardwareRegister(HardwareRegister(0, carried, kFoldBytes), bytes, size);
}

bool HasFolding() {
    static const bool has = __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("vpclmulqdq") != 0 &&
                            HasHardware();
    return has;
}

// Below this, the folding's own cost (its 256 bytes through the CRC instruction) outweighs it.
constexpr std::size_t kLeastFolded = 4096;

#endif

} // namespace

std::uint32_t Crc32c::Extend(std::uint32_t crc, const void* bytes, std::size_t size) {
#ifdef MORVANE_CRC32C_HARDWARE
    if (size >= kLeastFolded && HasFolding())
        return ~FoldingRegister(~crc, static_cast<const std::uint8_t*>(bytes), size);
#endif
    return ExtendWithInstruction(crc, bytes, size);
}

std::uint32_t Crc32c::ExtendWithTables(std::uint32_t crc, const void* bytes, std::size_t size) {
    return ~TableRegister(~crc, static_cast<const std::uint8_t*>(bytes), size);
}

std::uint32_t Crc32c::ExtendWithInstruction(std::uint32_t crc, const void* bytes, std::size_t size) {
    const auto* data = static_cast<const std::uint8_t*>(bytes);
#ifdef MORVANE_CRC32C_HARDWARE
    if (HasHardware())
        return ~HardwareRegister(~crc, data, size);
#endif
    return ~TableRegister(~crc, data, size);
}

std::uint32_t Crc32c::Combine(std::uint32_t first, std::uint32_t second, std::uint64_t secondSize) {
    return MultiplyModulo(ShiftFor(secondSize), first) ^ second;
}

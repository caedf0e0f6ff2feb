#pragma once

#include <cstdint>

// The tables of code page 936 (GBK) that the converter in AnsiCodec reads. They are written at
// build time by src/platform/generator/CodePageTables.cpp from the code page converter of Qt
// itself, so they hold its mapping exactly, without opening that converter when the editor runs.
namespace platform::cp936 {

inline constexpr int FirstLead = 0x81;
inline constexpr int LastLead = 0xFE;
inline constexpr int FirstTrail = 0x40;
inline constexpr int LastTrail = 0xFE;
inline constexpr int TrailCount = LastTrail - FirstTrail + 1;
inline constexpr int PairCount = (LastLead - FirstLead + 1) * TrailCount;

// A noncharacter, which no sequence of the code page decodes to: "this sequence is not valid".
inline constexpr char16_t NoCharacter = 0xFFFF;

// What each single byte decodes to, or NoCharacter.
extern const char16_t SingleBytes[256];
// What each pair decodes to, or NoCharacter, at (lead - FirstLead) * TrailCount + trail -
// FirstTrail.
extern const char16_t Pairs[PairCount];
// What each UTF-16 code unit that is not a surrogate encodes to: a byte (below 0x100), a lead
// byte times 256 plus a trail byte, or Nothing. Characters the code page lacks have Missing.
extern const std::uint16_t Units[0x10000];
// The entry of a character of which nothing is written: the default-ignorable ones (soft hyphen,
// zero-width joiner, direction marks, variation selectors, ...), which the converter drops.
inline constexpr std::uint16_t Nothing = 0xFFFF;
// The byte written for a character the code page lacks, a lone surrogate, or a character outside
// the Basic Multilingual Plane (one byte for the two units of a surrogate pair).
extern const std::uint16_t Missing;
// The characters outside the Basic Multilingual Plane of which nothing is written, as ranges of
// code points, first and last, in order.
extern const char32_t IgnoredAbovePlane0[][2];
extern const int IgnoredAbovePlane0Count;

} // namespace platform::cp936

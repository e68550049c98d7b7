/*
 * Program name and version string, usable in constant expressions anywhere.
 */
#pragma once

namespace tv {
inline constexpr const char* kProgramName = "TVConfig";
inline constexpr const char* kProgramVersion = "1.0.0";
}  // namespace tv

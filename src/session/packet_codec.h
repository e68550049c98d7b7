#pragma once
// The base64 text form in which the configuration packet crosses the line protocol.
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>

namespace tv::packet {

inline constexpr std::string_view kEncodeOnly = "ENCODE ONLY";
inline constexpr std::string_view kBoundary = "_BOUNDARY_";
inline constexpr std::size_t kLineChars = 60;
// decodeStream reads this many characters at a time.
inline constexpr std::size_t kDecodeChunkChars = std::size_t{1} << 20;

// Appends the base64 text form of the source file to dest: 60-character lines each ended by
// CR LF. With an identifier other than "ENCODE ONLY" the header lines come first
// ("Content-Transfer-Encoding: base64", "Content-ID: id" when id is not empty,
// "Content-Description: d" when d is not empty, an empty line). Returns false, writing nothing,
// when the source cannot be opened; false too when dest cannot be written.
bool encodeFile(const std::filesystem::path& source, const std::filesystem::path& dest,
                std::string_view identifier = kEncodeOnly, std::string_view description = {});

// In-memory forms of the same (benchmarks, the simulator, tests): "ENCODE ONLY" lines, and the
// decoding rules of decodeStream with the boundary kBoundary.
std::string encodeText(std::string_view bytes);
std::string decodeText(std::string_view text);

// Decodes lines of `in` (CR LF or LF) until a line beginning with the boundary or the end.
// Empty lines are skipped; within a line decoding stops at the first character outside the
// alphabet ('=' included), dropping incomplete bits; the whole line is decoded whatever its
// length. `output` is made unique first (uniqueOutputPath) and updated to the path used.
// False when the stream is not readable, the name is not valid, or the output cannot be made;
// a read or write failure part way removes the output. An empty boundary ends nothing. The
// reader is left at the start of the boundary line when the stream can seek.
bool decodeStream(std::istream& in, std::string_view boundary, std::filesystem::path& output);

// "Packet.zip" when free, else "Packet1.zip", "Packet2.zip"... (counter appended to the stem).
std::filesystem::path uniqueOutputPath(const std::filesystem::path& wanted);

}  // namespace tv::packet

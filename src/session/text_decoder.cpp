/*
 * Decodes the base64 text form of a packet line by line as pieces arrive. TextDecoder is a
 * three-state machine (line start, base64 run, rest of line) whose state lasts between calls.
 * StreamDecoder keeps what TextDecoder could not judge yet and puts it in front of the next piece,
 * so pieces may be cut anywhere.
 */
#include "session/text_decoder.h"

#include <cstring>

namespace tv::packet {

TextDecoder::Step TextDecoder::feed(std::string_view text, bool last, char*& out) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        switch (at_) {
            case At::LineStart: {
                const std::string_view rest = text.substr(pos);
                if (!boundary_.empty()) {
                    if (rest.starts_with(boundary_)) return {pos, true};
                    // A line start shorter than the boundary that matches its beginning, e.g. "--"
                    // against boundary "--B", cannot be judged yet: pos is returned so the caller
                    // hands it in again. With last it is decoded as text.
                    if (!last && boundary_.starts_with(rest)) return {pos, false};
                }
                run_.reset();
                at_ = At::Run;
                break;
            }
            case At::Run:
                pos += run_.feed(text.substr(pos), out);
                // Stopping before the piece's end means the run met a character outside the
                // alphabet, so the rest of that line is skipped; a run that takes the whole piece
                // stays in Run for the next one.
                if (pos < text.size()) at_ = At::LineRest;
                break;
            case At::LineRest: {
                const auto* eol = static_cast<const char*>(
                    std::memchr(text.data() + pos, '\n', text.size() - pos));
                // No newline in this piece: all of it belongs to the skipped line, and the state
                // stays LineRest.
                if (!eol) return {text.size(), false};
                pos = static_cast<std::size_t>(eol - text.data()) + 1;
                at_ = At::LineStart;
                break;
            }
        }
    }
    return {pos, false};
}

void StreamDecoder::feed(std::string_view piece, bool last, std::string& out) {
    if (atBoundary_) return;
    std::string_view text = piece;
    if (!kept_.empty()) {
        kept_.append(piece);
        text = kept_;
    }
    const std::size_t start = out.size();
    out.resize(start + base64::maxDecodedSize(text.size()));
    char* end = out.data() + start;
    const TextDecoder::Step step = decoder_.feed(text, last, end);
    out.resize(static_cast<std::size_t>(end - out.data()));
    taken_ += step.taken;
    atBoundary_ = step.atBoundary;
    // At most a boundary's length is left over, never after the boundary or the last piece.
    std::string rest(atBoundary_ || last ? std::string_view() : text.substr(step.taken));
    // rest is copied out before the swap because text may point into kept_.
    kept_.swap(rest);
}

}  // namespace tv::packet

#include "session/packet_receiver.h"

#include <system_error>

#include "session/packet_codec.h"

namespace tv::packet {

PacketReceiver::PacketReceiver(const std::filesystem::path& wantedPacket,
                               std::filesystem::path staging)
    : packetFile_(uniqueOutputPath(wantedPacket)), decoder_(kBoundary), unzip_(std::move(staging)) {
    if (!packetFile_.filename().empty()) out_ = openStdio(packetFile_, "wb");
    if (!out_) drop();
}

PacketReceiver::~PacketReceiver() {
    if (!finished_) drop();
}

void PacketReceiver::feed(std::string_view text) {
    write(false, text);
}

bool PacketReceiver::finish() {
    write(true, {});
    if (out_ && !closeStdio(out_)) drop();
    finished_ = !packetFile_.empty();
    return finished_;
}

int PacketReceiver::unpackTo(const std::filesystem::path& folder) {
    return unzip_.finish(packetFile_, folder);
}

void PacketReceiver::write(bool last, std::string_view text) {
    if (!out_ || decoder_.atBoundary()) return;
    bytes_.clear();
    decoder_.feed(text, last, bytes_);
    if (std::fwrite(bytes_.data(), 1, bytes_.size(), out_.get()) != bytes_.size()) {
        drop();
        return;
    }
    unzip_.feed(bytes_);
}

// No half-written packet file is left, nor anything staged.
void PacketReceiver::drop() {
    unzip_.abandon();
    if (out_) out_.reset();
    if (!packetFile_.empty()) {
        std::error_code ec;
        std::filesystem::remove(packetFile_, ec);
    }
    packetFile_.clear();
}

}  // namespace tv::packet

/*
 * Decodes the arriving text into the packet file and hands the same bytes in batches to a thread
 * that feeds StreamingUnzip. handOver queues batches under mutex_ and waits while too many are
 * pending, and unzipLoop takes them off until ended_ is set. A failed write calls drop. drop stops
 * the thread, abandons staging, removes the packet file and empties packetFile_, so finish later
 * reports failure.
 */
#include "session/packet_receiver.h"

#include <system_error>

#include "session/packet_codec.h"

namespace tv::packet {
namespace {

// Decoded bytes go to the extraction thread in batches; the transfer waits while four of them
// wait, which keeps the memory held small whatever the size of the packet.
constexpr std::size_t kBatchBytes = std::size_t{1} << 16;
// Four batches, 256 KiB in all.
constexpr std::size_t kMaxQueuedBytes = 4 * kBatchBytes;

}  // namespace

PacketReceiver::PacketReceiver(const std::filesystem::path& wantedPacket,
                               std::filesystem::path staging)
    : packetFile_(uniqueOutputPath(wantedPacket)), decoder_(kBoundary), unzip_(std::move(staging)) {
    if (!packetFile_.filename().empty()) out_ = openStdio(packetFile_, "wb");
    if (!out_) {
        drop();
        return;
    }
    // The thread starts only once the file is open. After an early drop it never runs, and
    // handOver queues nothing.
    unzipThread_ = std::thread(&PacketReceiver::unzipLoop, this);
}

PacketReceiver::~PacketReceiver() {
    if (!finished_) drop();
}

void PacketReceiver::feed(std::string_view text) {
    write(false, text);
}

bool PacketReceiver::finish() {
    write(true, {});
    handOver();
    joinUnzip(false);
    if (out_ && !closeStdio(out_)) drop();
    // This is true only if no drop emptied packetFile_, and it then stops the destructor from
    // removing the files.
    finished_ = !packetFile_.empty();
    return finished_;
}

int PacketReceiver::unpackTo(const std::filesystem::path& folder) {
    return unzip_.finish(packetFile_, folder);
}

void PacketReceiver::write(bool last, std::string_view text) {
    // Text after the boundary line is ignored. After a drop out_ is null and everything is
    // ignored.
    if (!out_ || decoder_.atBoundary()) return;
    bytes_.clear();
    decoder_.feed(text, last, bytes_);
    if (std::fwrite(bytes_.data(), 1, bytes_.size(), out_.get()) != bytes_.size()) {
        drop();
        return;
    }
    batch_.append(bytes_);
    if (batch_.size() >= kBatchBytes) handOver();
}

void PacketReceiver::handOver() {
    if (batch_.empty() || !unzipThread_.joinable()) return;
    {
        std::unique_lock lock(mutex_);
        // The wait checks space before adding a batch, so the queue can go past kMaxQueuedBytes by
        // up to one batch.
        changed_.wait(lock, [&] { return queuedBytes_ < kMaxQueuedBytes; });
        queuedBytes_ += batch_.size();
        queue_.push_back(std::move(batch_));
    }
    changed_.notify_all();
    batch_.clear();
    // A batch can grow past kBatchBytes before it is handed over, so extra room is reserved.
    batch_.reserve(kBatchBytes + kBatchBytes / 2);
}

void PacketReceiver::unzipLoop() {
    for (;;) {
        std::string piece;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !queue_.empty() || ended_; });
            // A cancel stops the thread even while batches remain. A normal end stops it only once
            // the queue is empty.
            if (cancelled_ || queue_.empty()) return;
            piece = std::move(queue_.front());
            queue_.pop_front();
            queuedBytes_ -= piece.size();
        }
        // Wakes a handOver that is waiting for space.
        changed_.notify_all();
        unzip_.feed(piece);
    }
}

void PacketReceiver::joinUnzip(bool cancel) {
    if (!unzipThread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        cancelled_ = cancel;
    }
    changed_.notify_all();
    unzipThread_.join();
}

// No half-written packet file is left, nor anything staged.
void PacketReceiver::drop() {
    joinUnzip(true);
    unzip_.abandon();
    if (out_) out_.reset();
    if (!packetFile_.empty()) {
        std::error_code ec;
        std::filesystem::remove(packetFile_, ec);
    }
    packetFile_.clear();
}

}  // namespace tv::packet

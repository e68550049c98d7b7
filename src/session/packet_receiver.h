#pragma once
// The downloaded packet decoded and unpacked while its text arrives.
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "session/stdio_file.h"
#include "session/text_decoder.h"
#include "session/zip_stream.h"

namespace tv::packet {

// Decodes the text of the data block into the packet file as it comes and extracts the archive
// on the way (StreamingUnzip), so that the result is what decodeStream on the whole text and
// unzipTo on the packet file would give. Until finish() succeeds the packet file and the
// staging folder are the receiver's: destroying it removes them.
//
// The extraction (inflating, checking, writing the files) runs on a thread of its own so that
// it keeps pace with the transfer. That thread alone uses the StreamingUnzip from its start to
// its join in finish() or when the receiver drops the packet; the two threads share nothing
// else but the queue of decoded bytes, which is guarded by the mutex.
class PacketReceiver {
  public:
    // The packet file is uniqueOutputPath(wantedPacket); the staging folder must not exist.
    PacketReceiver(const std::filesystem::path& wantedPacket, std::filesystem::path staging);
    ~PacketReceiver();
    PacketReceiver(const PacketReceiver&) = delete;
    PacketReceiver& operator=(const PacketReceiver&) = delete;

    // The next characters of the text.
    void feed(std::string_view text);
    // The text is whole: true with the packet file complete; false when it could not be
    // written, nothing being left of it.
    bool finish();
    const std::filesystem::path& packetFile() const { return packetFile_; }
    // After finish(): extracts the archive into folder; unzipTo's result code.
    int unpackTo(const std::filesystem::path& folder);

  private:
    void write(bool last, std::string_view text);
    void handOver();
    void unzipLoop();
    // Waits for the extraction thread; with `cancel` it leaves what is still queued.
    void joinUnzip(bool cancel);
    void drop();

    std::filesystem::path packetFile_;
    StdioFile out_;
    StreamDecoder decoder_;
    StreamingUnzip unzip_;
    std::string bytes_;  // decoded from the current piece
    std::string batch_;  // decoded bytes not yet handed over
    bool finished_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::size_t queuedBytes_ = 0;
    bool ended_ = false;  // nothing more will be queued
    bool cancelled_ = false;
    std::thread unzipThread_;
};

}  // namespace tv::packet

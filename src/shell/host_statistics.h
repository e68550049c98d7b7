#pragma once
// The host's own message counters, as the download brought them in TVSTATS.INI: shown by the
// "Stats" tree and by the queue sheet alike.
#include <filesystem>
#include <string>
#include <vector>

namespace tv {

struct HostStatistic {
    std::string key;    // as the host names it: "MessagesReceived"
    std::string label;  // as the views show it: "Messages received"
    std::string value;
};

// Every key of [Statistics] that holds a value, in the file's order; none without the file.
std::vector<HostStatistic> hostStatistics(const std::filesystem::path& workDir);

}  // namespace tv

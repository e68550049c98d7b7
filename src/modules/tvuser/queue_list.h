#pragma once
// Directories that the server serves at each scheduled queue run, with a queue type (a
// gateway's directory has type 1): [QueueList] of Tervane.ini, numbered keys "Queue0",
// "Queue1", ... each holding "type,directory".
#include <string_view>

namespace tv::tvuser {

// True when the directory is on the list afterwards.
bool addToQueueList(std::string_view directory, int type);
// True when the directory is not on the list afterwards.
bool removeFromQueueList(std::string_view directory, int type);

}  // namespace tv::tvuser

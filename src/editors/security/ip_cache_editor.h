#pragma once
// "IP Cache": the addresses the server uses for domains without looking them up, and the
// domains it always looks up, as two pages over their data files.
#include "shell/editor_context.h"
#include "shell/line_list_file.h"
#include "shell/pair_list_config.h"
#include "shell/string_list_config.h"

namespace tv {

extern const LineListFile kIpCacheFile;
extern const LineListFile kNoCacheFile;

// "domain = IP address" lines, one address per domain.
PairListConfig ipCacheConfig();
// One domain per line.
StringListConfig noCacheConfig();

bool openIpCache(EditorContext& context);

}  // namespace tv

/*
 * Turns pair-list settings into a general two-column list configuration. splitPair parses each
 * line into its two columns and joinPair writes them back. The left column becomes the key only
 * when leftIsKey is set.
 */
#include "shell/pair_list_config.h"

#include "common/strings.h"

namespace tv {

std::vector<std::string> splitPair(std::string_view line) {
    // rfind takes the last '=', so "a=b = c" splits into "a=b" and "c".
    const std::size_t equals = line.rfind('=');
    if (equals == std::string_view::npos) return {trim(line), std::string()};
    return {trim(line.substr(0, equals)), trim(line.substr(equals + 1))};
}

std::string joinPair(const std::vector<std::string>& sides) {
    return sides[0] + " = " + sides[1];
}

ListConfig toListConfig(PairListConfig config) {
    ListConfig list;
    list.columns = {std::move(config.left), std::move(config.right)};
    list.format = {splitPair, joinPair};
    list.rowRules = std::move(config.rowRules);
    if (config.leftIsKey) list.keyColumns = {0};
    list.duplicateRefusal = std::move(config.duplicateRefusal);
    list.unstorableRefusal = std::move(config.equalsRefusal);
    list.order = config.order;
    list.hint = std::move(config.hint);
    list.group = std::move(config.group);
    return list;
}

}  // namespace tv

#include "store/web_rights.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace tv {

namespace {

constexpr std::array kTable{
#define TV_WEB_RIGHT(field, position, label) WebRight{AccountField::field, position, label},
#include "store/web_rights.inc"
#undef TV_WEB_RIGHT
};

}  // namespace

std::span<const WebRight> webRightTable() {
    return kTable;
}

std::size_t webRightPosition(const FieldRef& right) {
    const auto found = std::find_if(kTable.begin(), kTable.end(), [&](const WebRight& r) {
        return right.source == FieldSource::Account && r.field == right.accountField();
    });
    if (found == kTable.end())
        throw std::out_of_range("not a web right: " + std::string(right.name));
    return found->position;
}

}  // namespace tv

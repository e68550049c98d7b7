/*
 * Keeps the use-default-pruning flag apart from the record. read_ caches what the library
 * reported, fetched the first time it is needed, and written_ holds a page's value until store()
 * sends it. Every other field passes to the record's source.
 */
#include "store/domain_pruning_source.h"

#include "platform/profile.h"
#include "store/tvuser_account_api.h"

namespace tv {

namespace {

bool isFlag(const FieldRef& field) {
    return field.source == kUseDefaultPruning.source && field.name == kUseDefaultPruning.name;
}

}  // namespace

bool DomainPruningSource::stored() {
    if (!read_) {
        const TvUserApi& api = users_.api();
        const int account = api.TV_GetByEmail(address_.c_str());
        // A failed lookup still asks the library for the flag, and only a handle of zero or above
        // is freed.
        read_ = api.TV_GetUseDefaultPruning(account) != 0;
        if (account >= 0) api.TV_GetFree(account);
    }
    return *read_;
}

std::string DomainPruningSource::read(const FieldRef& field) {
    if (!isFlag(field)) return record_.read(field);
    // A written value takes precedence over the stored one until store() runs.
    return written_.value_or(stored()) ? "Yes" : "No";
}

void DomainPruningSource::write(const FieldRef& field, std::string_view value) {
    if (!isFlag(field)) return record_.write(field, value);
    written_ = isYes(value);
}

std::string DomainPruningSource::commit() {
    return record_.commit();
}

std::string DomainPruningSource::store() {
    // Nothing is sent when no write happened or when the written value matches the cached one.
    if (!written_ || *written_ == stored()) return {};
    const TvUserApi& api = users_.api();
    const int account = api.TV_GetByEmail(address_.c_str());
    if (account < 0) return users_.messageText(TVUSER_MSG_NO_SUCH_ACCOUNT);
    const bool done = api.TV_SetUseDefaultPruning(account, *written_ ? 1 : 0) == 1;
    api.TV_GetFree(account);
    if (!done) return "The account's use of the domain's pruning settings could not be stored.";
    // After a successful store the cache holds the new value, so another store without a new write
    // does nothing.
    read_ = written_;
    return {};
}

}  // namespace tv

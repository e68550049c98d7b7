/*
 * Implements KeyStoreSource: the first write opens one key store batch, refused writes are noted
 * by file path, and commit closes the batch and merges the paths the store could not write with
 * those noted earlier into one error text. Section fields are read straight from the store with
 * the field's default and length bound; Setting fields go through Settings.
 */
#include "store/key_store_source.h"

#include "platform/profile.h"
#include "store/settings.h"
#include "store/write_failure.h"

#include <algorithm>
#include <cassert>

namespace tv {

// A batch left open by a page that never committed is still written: nothing is dropped
// silently.
KeyStoreSource::~KeyStoreSource() {
    // Failures found here are discarded; only commit reports them.
    if (batching_) (void)store_.commitBatch();
}

std::string KeyStoreSource::read(const FieldRef& field) {
    if (field.source == FieldSource::Section) {
        assert(section_);
        return store_.getString(section_->name, field.name, field.def, field.maxLen,
                                section_->fileId);
    }
    assert(field.source == FieldSource::Setting);
    return Settings(store_).get(field.setting());
}

void KeyStoreSource::write(const FieldRef& field, std::string_view value) {
    beginBatch();
    if (field.source == FieldSource::Section) {
        assert(section_);
        noteFailure(store_.setString(section_->name, field.name, value, section_->fileId),
                    section_->fileId);
        return;
    }
    assert(field.source == FieldSource::Setting);
    Settings settings(store_);
    const SettingDef& def = settingDef(field.setting());
    // A Bool setting takes the page's text through isYes, so it is stored as a flag rather than as
    // typed.
    noteFailure(def.kind == SettingKind::Bool ? settings.setBool(def.id, isYes(value))
                                              : settings.set(def.id, value),
                def.fileId);
}

void KeyStoreSource::change(int fileId, const std::function<bool(KeyStore&)>& edit) {
    beginBatch();
    noteFailure(edit(store_), fileId);
}

void KeyStoreSource::beginBatch() {
    if (batching_) return;
    store_.beginBatch();
    batching_ = true;
}

void KeyStoreSource::noteFailure(bool written, int fileId) {
    // A store without its library names no file; the empty path still fails the commit.
    const std::string path = store_.path(fileId);
    // Each path is listed once, however many writes to that file were refused.
    if (!written && std::find(failed_.begin(), failed_.end(), path) == failed_.end())
        failed_.push_back(path);
}

std::string KeyStoreSource::commit() {
    // Clearing after the move leaves failed_ empty for the next round, since a moved-from vector's
    // contents are unspecified.
    std::vector<std::string> failed = std::move(failed_);
    failed_.clear();
    if (batching_) {
        // Cleared before commitBatch so that the next write opens a fresh batch.
        batching_ = false;
        for (std::string& path : store_.commitBatch())
            if (std::find(failed.begin(), failed.end(), path) == failed.end())
                failed.push_back(std::move(path));
    }
    return failed.empty() ? std::string() : writeFailedText(failed);
}

}  // namespace tv

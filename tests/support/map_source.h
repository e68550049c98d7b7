#pragma once
// A value source over a map, for tests of records and pages without files: values by field
// name, every write recorded, and a commit that fails with `commitError` while that is set.
#include "store/value_source.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tv::test {

class MapSource : public ValueSource {
  public:
    std::string read(const FieldRef& field) override {
        const auto found = values.find(std::string(field.name));
        return found == values.end() ? std::string(field.def) : found->second;
    }
    void write(const FieldRef& field, std::string_view value) override {
        writes.emplace_back(field.name, value);
        values[std::string(field.name)] = value;
    }
    std::string commit() override {
        ++commits;
        return commitError;
    }

    std::map<std::string, std::string> values;
    std::vector<std::pair<std::string, std::string>> writes;
    int commits = 0;
    std::string commitError;
};

// Fields of no keeper in particular, for tables that tests declare themselves.
constexpr FieldRef testField(std::string_view name, std::string_view def, std::size_t maxLen) {
    return FieldRef(FieldSource::List, 0, name, def, maxLen);
}

}  // namespace tv::test

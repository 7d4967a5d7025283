// The table of every record class the program reads and writes. A class that is not
// listed here cannot be read from any file: add new record classes to kRecordClasses.
#include <string>
#include <unordered_map>

#include "model/Record.h"
#include "model/RecordClasses.h"

namespace lumo::RecordRegistry {

namespace {

struct Registry {
    std::vector<const RecordClass*> classes;
    std::unordered_map<std::string_view, const RecordClass*> byName;

    Registry() {
        for (const RecordClass* cls : recordClassTable()) add(cls);
    }
    void add(const RecordClass* cls) {
        if (byName.emplace(cls->name, cls).second) classes.push_back(cls);
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

const RecordClass* find(std::string_view name) {
    auto& byName = registry().byName;
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

const std::vector<const RecordClass*>& all() { return registry().classes; }

void addForTesting(const RecordClass* cls) { registry().add(cls); }

}  // namespace lumo::RecordRegistry

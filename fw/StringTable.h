// The texts of command ids: for each id "status prompt\ntooltip", the form in which the
// program's string resources keep them.
#pragma once

#include <string>
#include <unordered_map>

namespace fw {

class StringTable {
public:
    StringTable() = default;
    StringTable(std::initializer_list<std::pair<const int, std::string>> entries) : texts_(entries) {}

    void add(int id, std::string text) { texts_[id] = std::move(text); }

    // The whole text; empty when the id has none.
    std::string text(int id) const;
    // The part before the first line feed: the status-bar prompt.
    std::string prompt(int id) const;
    // The part after it: the tooltip (empty when there is none).
    std::string tip(int id) const;

private:
    std::unordered_map<int, std::string> texts_;
};

}  // namespace fw

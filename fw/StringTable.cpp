/*
 * Looks texts up by id and cuts them at the first line feed; an unknown id gives an empty string
 * from each lookup.
 */
#include "fw/StringTable.h"

namespace fw {

std::string StringTable::text(int id) const {
    auto it = texts_.find(id);
    return it == texts_.end() ? std::string() : it->second;
}

std::string StringTable::prompt(int id) const {
    std::string t = text(id);
    // Without a line feed find gives npos, and substr then keeps the whole text.
    return t.substr(0, t.find('\n'));
}

std::string StringTable::tip(int id) const {
    std::string t = text(id);
    auto lf = t.find('\n');
    return lf == std::string::npos ? std::string() : t.substr(lf + 1);
}

}  // namespace fw

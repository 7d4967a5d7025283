#include "RecordClasses.h"

namespace lumo {

const std::vector<const RecordClass*>& recordClassTable() {
    static const std::vector<const RecordClass*> table = {
    };
    return table;
}

}  // namespace lumo

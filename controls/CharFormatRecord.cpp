/*
 * Measures text one decoded character at a time against a GBK byte budget.
 */
#include "controls/CharFormatRecord.h"

#include "model/Text.h"

namespace lumo {

std::string truncateGbk(std::string_view utf8, std::size_t maxBytes) {
    std::size_t bytes = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t next = pos;
        decodeUtf8(utf8, next);
        std::size_t size = gbkLength(utf8.substr(pos, next - pos));
        // With a limit of 3, two double-byte characters keep one, since 2 + 2 exceeds 3.
        if (bytes + size > maxBytes) break;
        bytes += size;
        pos = next;
    }
    return std::string(utf8.substr(0, pos));
}

}  // namespace lumo

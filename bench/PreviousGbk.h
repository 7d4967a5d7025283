// The GBK conversions as they were before they were rewritten for speed (see the source).
#pragma once

#include <string>
#include <string_view>

namespace lumo::bench::previous {

std::string gbkToUtf8(std::string_view gbk);
char* writeGbk(char* out, std::string_view utf8);

}  // namespace lumo::bench::previous

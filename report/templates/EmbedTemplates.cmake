# Writes the C++ source that holds the report templates that ship, so the program always has
# the default template of every report data kind; the readable files in this folder are
# their only source.
#   cmake -DOUTPUT=<file.cpp> -DTEMPLATES=<kind-1.json;...;parameters-only.json> -P EmbedTemplates.cmake
set(delimiter "lumo_template")
set(cases "")
set(fallback "")
foreach(path ${TEMPLATES})
  file(READ ${path} text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${path} holds the text )${delimiter}\" that ends the embedded string")
  endif()
  get_filename_component(name ${path} NAME_WE)
  if(name MATCHES "^kind-([0-9]+)$")
    string(APPEND cases "    case ${CMAKE_MATCH_1}:\n        return R\"${delimiter}(${text})${delimiter}\";\n")
  elseif(name STREQUAL "parameters-only")
    set(fallback "    return R\"${delimiter}(${text})${delimiter}\";\n")
  else()
    message(FATAL_ERROR "${path}: a shipped template is named kind-<kind>.json or parameters-only.json")
  endif()
endforeach()
if(fallback STREQUAL "")
  message(FATAL_ERROR "parameters-only.json is missing")
endif()
file(WRITE ${OUTPUT}.new "// Generated from report/templates/*.json by EmbedTemplates.cmake; edit those files.
#include \"report/ShippedTemplates.h\"

namespace report {

std::string_view shippedTemplateSource(int kind) {
    switch (kind) {
${cases}    default:
        break;
    }
${fallback}}

}  // namespace report
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)

# Runs lumo-dump (DUMP) on the fixtures in DIR.
execute_process(COMMAND ${DUMP} ${DIR}/gridsets.objects
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lumo-dump failed on a good file (${status}): ${err}")
endif()
file(READ ${DIR}/gridsets.json expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "lumo-dump printed:\n${out}\nexpected:\n${expected}")
endif()

execute_process(COMMAND ${DUMP} --kind objects ${DIR}/truncated.objects
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "lumo-dump gave ${status} for a damaged file, not 2")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "lumo-dump printed records of a damaged file:\n${out}")
endif()
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(NOT count EQUAL 1 OR NOT err MATCHES "truncated.objects: damaged objects file, read stopped at byte [0-9]+ of 60: 数据在")
  message(FATAL_ERROR "lumo-dump did not name the problem in one line:\n${err}")
endif()

execute_process(COMMAND ${DUMP} ${DIR}/no-such-file.objects RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "无法打开文件")
  message(FATAL_ERROR "lumo-dump gave ${status} for a missing file: ${err}")
endif()

# An option it does not know is named first, as lumo names it, then the usage.
execute_process(COMMAND ${DUMP} --bogus ${DIR}/gridsets.objects
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT out STREQUAL "" OR NOT err MATCHES "^lumo-dump：不认识的选项“--bogus”。\nusage: lumo-dump")
  message(FATAL_ERROR "lumo-dump --bogus gave ${status}:\n${out}\n${err}")
endif()

# Runs lumo-dump (DUMP) on the installed-material table fixtures in DIR: a *.zcb file holds
# one table by its own fields, with no header and nothing after it.
execute_process(COMMAND ${DUMP} ${DIR}/table.zcb
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lumo-dump failed on a good table (${status}): ${err}")
endif()
file(READ ${DIR}/table.json expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "lumo-dump printed:\n${out}\nexpected:\n${expected}")
endif()

execute_process(COMMAND ${DUMP} ${DIR}/table-cut.zcb
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "table-cut.zcb: damaged zcb file")
  message(FATAL_ERROR "lumo-dump on a cut table gave ${status}:\n${out}\n${err}")
endif()

# The same bytes read as plain objects are not a table: the kind comes from the extension.
execute_process(COMMAND ${DUMP} --kind objects ${DIR}/table.zcb
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "lumo-dump read a table as objects (${status})")
endif()

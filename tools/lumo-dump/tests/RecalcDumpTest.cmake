# Runs lumo-dump (DUMP) with and without --recalc on the budget that SAMPLE writes into WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${SAMPLE} ${WORK} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the budget could not be written (${status})")
endif()

# As stored: nothing calculated yet.
execute_process(COMMAND ${DUMP} ${WORK}/calc.lmo RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR out MATCHES "\"hj\": 200")
  message(FATAL_ERROR "lumo-dump without --recalc gave ${status}: ${err}")
endif()

# Recalculated: 线路 is 100 (the item of labour 100; the broken item 0), 合计 is 线路*2 = 200,
# which the project information also receives as the last project's total. The broken
# formula is one line on stderr.
execute_process(COMMAND ${DUMP} ${WORK}/calc.lmo --recalc RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lumo-dump --recalc failed (${status}): ${err}")
endif()
foreach(expected
    "\"mc\": \"线路\",\n      \"hj\": 100,"
    "\"mc\": \"合计\",\n      \"hj\": 200,"
    "\"hj\": 200\n  },\n  \"m_gcInfo\"")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "the recalculated budget lacks ${expected}:\n${out}")
  endif()
endforeach()
if(NOT err STREQUAL "lumo-dump: 线路 / 坏 [计算公式] 1/0: Divisor is zero!\n")
  message(FATAL_ERROR "lumo-dump --recalc reported: ${err}")
endif()

# --recalc is for printing budgets.
execute_process(COMMAND ${DUMP} ${WORK}/calc.lmo --recalc --save ${WORK}/x.lmo RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR EXISTS ${WORK}/x.lmo)
  message(FATAL_ERROR "lumo-dump --recalc --save gave ${status}: ${err}")
endif()

# Runs lumo-dump (DUMP) on a budget that SAMPLE writes into WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${SAMPLE} ${WORK} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the sample budget could not be written (${status})")
endif()

# The whole document: its own fields, its records and the 20 grids, text in UTF-8.
execute_process(COMMAND ${DUMP} ${WORK}/sample.lmo
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "lumo-dump failed on a good budget (${status}): ${err}")
endif()
foreach(expected
    "^{\n  \"class\": \"CVordDoc\",\n  \"m_strVersion\": \"1.0\","
    "\"m_nNextGtId\": 3,"
    "\"gcmc\": \"110kV 示例线路工程\""
    "\"ZXMArray\": \\[\n    {\n      \"class\": \"zxm\""
    "\"m_gtList\": {"
    "\"class\": \"Gt\""
    "\"m_nBatchPageMode\": 1,"
    "\"m_gridSets\": \\[\n    {\n      \"id\": 1,")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "the dump of the budget lacks ${expected}")
  endif()
endforeach()
string(REGEX MATCHALL "\"mc\": \"[^\"]*Grid\"|\"mc\": \"单基明细\"" grids "${out}")
list(LENGTH grids count)
if(NOT count EQUAL 20)
  message(FATAL_ERROR "the dump shows ${count} grids, not 20")
endif()

# An auto-save copy is a budget under a drawn name: it reads without --kind, as the budget.
set(budgetDump "${out}")
file(COPY_FILE ${WORK}/sample.lmo ${WORK}/~xlAbC123.tmp)
execute_process(COMMAND ${DUMP} ${WORK}/~xlAbC123.tmp
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out STREQUAL budgetDump)
  message(FATAL_ERROR "lumo-dump on an auto-save copy gave ${status}: ${err}")
endif()
file(REMOVE ${WORK}/~xlAbC123.tmp)

# --save writes what was read through the document's save: the same bytes.
execute_process(COMMAND ${DUMP} ${WORK}/sample.lmo --save ${WORK}/saved.lmo
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "lumo-dump --save failed (${status}): ${out}${err}")
endif()
file(SHA256 ${WORK}/sample.lmo original)
file(SHA256 ${WORK}/saved.lmo saved)
if(NOT original STREQUAL saved)
  message(FATAL_ERROR "lumo-dump --save did not write the bytes it read")
endif()

# A save that fails says why and leaves nothing, on one line whose sentences end with full stops.
execute_process(COMMAND ${DUMP} --kind budget ${WORK}/saved.lmo --save ${WORK}/sample.lmo/inside.lmo
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "inside.lmo\\]时发生错误: 路径中有一项不是文件夹。文件没有保存。\n$")
  message(FATAL_ERROR "lumo-dump --save into a file gave ${status}: ${err}")
endif()

# A read-only budget is not replaced, though its folder would allow it.
file(COPY_FILE ${WORK}/sample.lmo ${WORK}/protected.lmo)
file(CHMOD ${WORK}/protected.lmo PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
execute_process(COMMAND ${DUMP} ${WORK}/saved.lmo --save ${WORK}/protected.lmo
                RESULT_VARIABLE status ERROR_VARIABLE err)
file(SHA256 ${WORK}/protected.lmo protected)
if(NOT status EQUAL 2 OR NOT err MATCHES "protected.lmo.*文件是只读的" OR NOT protected STREQUAL original)
  message(FATAL_ERROR "lumo-dump --save over a read-only budget gave ${status}: ${err}")
endif()

# A pipe or a device where the budget would go, named or reached through a link, is no file:
# the save is refused with a message and it stays as it was (a device only where this user
# may make one; the model's tests have sockets too).
execute_process(COMMAND mkfifo ${WORK}/pipe.lmo RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mkfifo failed (${status})")
endif()
file(CREATE_LINK pipe.lmo ${WORK}/link.lmo SYMBOLIC)
set(refused "pipe.lmo=-p" "link.lmo=-p")
execute_process(COMMAND mknod ${WORK}/device.lmo c 1 3 RESULT_VARIABLE status ERROR_QUIET)
if(status EQUAL 0)
  list(APPEND refused "device.lmo=-c")
endif()
file(GLOB entries LIST_DIRECTORIES true ${WORK}/*)
foreach(target ${refused})
  string(REPLACE "=" ";" target "${target}")
  list(GET target 0 name)
  list(GET target 1 kind)
  execute_process(COMMAND ${DUMP} ${WORK}/sample.lmo --save ${WORK}/${name}
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  execute_process(COMMAND test ${kind} ${WORK}/${name} RESULT_VARIABLE same)
  file(GLOB after LIST_DIRECTORIES true ${WORK}/*)
  if(NOT status EQUAL 2 OR NOT err MATCHES "${name}.*目标不是普通文件。请另选一个文件名" OR NOT same EQUAL 0
     OR NOT after STREQUAL entries)
    message(FATAL_ERROR "lumo-dump --save onto ${name} gave ${status}: ${err}")
  endif()
endforeach()
file(REMOVE ${WORK}/pipe.lmo ${WORK}/link.lmo ${WORK}/device.lmo)

# A name that holds no budget to read, a FIFO or a device, is refused unread: one line that
# says so, exit 2. The FIFO's writer hands a reader a few bytes and closes, so a dump that did
# open it would read to an end and fail here instead of waiting for ever; a reader that waits
# for nothing (the shell's, opened for reading and writing) lets the writer go afterwards.
execute_process(COMMAND mkfifo ${WORK}/fifo.lmo RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mkfifo failed (${status})")
endif()
foreach(name fifo.lmo /dev/null)
  if(name STREQUAL "/dev/null")
    set(path /dev/null)
  else()
    set(path ${WORK}/${name})
  endif()
  execute_process(COMMAND sh -c "if [ -p \"$1\" ]; then printf 'not a budget' > \"$1\" & fi; \"$2\" --kind budget \"$1\"; status=$?; exec 3<> \"$1\"; wait; exit $status"
                          sh ${path} ${DUMP}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "^lumo-dump: 无法打开文件[^\n]*${name}：不是普通文件\n$")
    message(FATAL_ERROR "lumo-dump on ${name} gave ${status}:\n${out}\n${err}")
  endif()
endforeach()
file(REMOVE ${WORK}/fifo.lmo)

# An empty file name is a usage error, not a dump.
execute_process(COMMAND ${DUMP} ${WORK}/sample.lmo --save ""
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT out STREQUAL "" OR NOT err MATCHES "^usage: lumo-dump")
  message(FATAL_ERROR "lumo-dump --save \"\" gave ${status}: ${out}${err}")
endif()

# A damaged budget: one line, nothing printed or saved.
foreach(args "${WORK}/sample-cut.lmo" "${WORK}/sample-cut.lmo;--save;${WORK}/cut-saved.lmo")
  execute_process(COMMAND ${DUMP} ${args} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines count)
  if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT count EQUAL 1
     OR NOT err MATCHES "sample-cut.lmo: damaged budget file, read stopped at byte")
    message(FATAL_ERROR "lumo-dump ${args} gave ${status}:\n${out}\n${err}")
  endif()
endforeach()
if(EXISTS ${WORK}/cut-saved.lmo)
  message(FATAL_ERROR "lumo-dump saved a damaged budget")
endif()

# --save is for budgets only.
execute_process(COMMAND ${DUMP} --kind objects ${WORK}/sample.lmo --save ${WORK}/x.lmo
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT err MATCHES "budgets and templates only")
  message(FATAL_ERROR "lumo-dump --save of objects gave ${status}: ${err}")
endif()

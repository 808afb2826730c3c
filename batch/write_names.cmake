# Writes OUT from `BATCH --names`: the list of every name, from the one table of names.
execute_process(COMMAND ${BATCH} --names OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BATCH} --names failed: ${status}")
endif()

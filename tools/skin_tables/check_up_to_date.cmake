# Fails when core/component/skin_tables.cpp is not what the generator writes today.
execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "skin_tables_gen failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${COMMITTED} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "core/component/skin_tables.cpp is out of date: run skin_tables_gen core/component/skin_tables.cpp")
endif()

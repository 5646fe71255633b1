# Writes PROGRAM's manual page from its --help and --version with help2man, gzipped:
#   cmake -DHELP2MAN=... -DGZIP=... -DPROGRAM=... -DOUT=page.1 -P man_page.cmake  → page.1.gz
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()
# The page's one-line description is the first line after the usage paragraph.
set(name "")
if(help MATCHES "\n\n([^\n]+)")
  string(REGEX REPLACE "\\.$" "" name "${CMAKE_MATCH_1}")
  string(SUBSTRING "${name}" 0 1 first)
  string(SUBSTRING "${name}" 1 -1 rest)
  string(TOLOWER "${first}" first)
  set(name "${first}${rest}")
endif()
get_filename_component(folder ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(
  COMMAND ${HELP2MAN} --no-info --section=1 --name=${name} --output=${OUT} ${PROGRAM}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${PROGRAM} (${status})")
endif()
execute_process(COMMAND ${GZIP} -9nf ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${OUT} (${status})")
endif()

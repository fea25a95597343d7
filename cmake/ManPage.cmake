# Writes the manual page of tavrion-cli from the program's own --help and --version with
# help2man, gzipped as Debian keeps manual pages. Run with cmake -P:
#   -DPROGRAM=tavrion-cli -DHELP2MAN=help2man -DGZIP=gzip -DOUT=.../tavrion-cli.1.gz
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${rc}")
endif()
# The NAME line is the sentence that follows the usage line.
if(NOT help MATCHES "^[^\n]*\n\n([^\n]+)\n")
  message(FATAL_ERROR "No description line under the usage line of ${PROGRAM} --help")
endif()
string(REGEX REPLACE "\\.$" "" name "${CMAKE_MATCH_1}")
get_filename_component(dir ${OUT} DIRECTORY)
string(REGEX REPLACE "\\.gz$" "" page ${OUT})
file(MAKE_DIRECTORY ${dir})
# help2man knows a usage line by the English word only: it is shown the help with that one word
# changed, so that the line becomes the page's SYNOPSIS.
if(NOT help MATCHES "^Kullanım: ")
  message(FATAL_ERROR "${PROGRAM} --help does not start with its usage line")
endif()
string(REGEX REPLACE "^Kullanım: " "Usage: " help "${help}")
file(WRITE ${dir}/help.txt "${help}")
file(WRITE ${dir}/help2man-input.sh "#!/bin/sh\n[ \"$1\" = --help ] && exec cat '${dir}/help.txt'\nexec '${PROGRAM}' \"$@\"\n")
file(CHMOD ${dir}/help2man-input.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
# The help is UTF-8; in its default locale "C" help2man would turn every Turkish letter into "?".
# The NAME line goes in by a file: help2man would encode a --name given as UTF-8 once more.
file(WRITE ${dir}/name.h2m "[NAME]\ntavrion-cli \\- ${name}\n")
execute_process(COMMAND ${HELP2MAN} --locale=C.UTF-8 --no-info --section=1 --include=${dir}/name.h2m
                        --output=${page} ${dir}/help2man-input.sh
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "help2man failed: ${rc}")
endif()
execute_process(COMMAND ${GZIP} -9nf ${page} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed: ${rc}")
endif()

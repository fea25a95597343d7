# The program's version has one home, src/core/ProgramIdentity.h, where the splash, the captions
# and the database's PROG_SURUM read it. The build takes it from there:
#   TAVRION_VERSION_NUMBERS  "s1.02.08" -> 1.2.8, for project(VERSION)
#   TAVRION_DEB_VERSION      "s1.02.08" with release letter "f" -> 1.02.08f; an 11-character
#                            beta "s1.02.08b03" -> 1.02.08f~beta03, which Debian sorts before
#                            the release itself.
set(identity_file ${CMAKE_CURRENT_LIST_DIR}/../src/core/ProgramIdentity.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${identity_file})
file(STRINGS ${identity_file} version_line REGEX "QString Version = QStringLiteral\\(\"[^\"]*\"\\)")
file(STRINGS ${identity_file} letter_line REGEX "QString ReleaseLetter = QStringLiteral\\(\"[^\"]*\"\\)")
string(REGEX REPLACE ".*QStringLiteral\\(\"([^\"]*)\"\\).*" "\\1" TAVRION_PROGRAM_VERSION "${version_line}")
string(REGEX REPLACE ".*QStringLiteral\\(\"([^\"]*)\"\\).*" "\\1" TAVRION_RELEASE_LETTER "${letter_line}")
if(NOT TAVRION_PROGRAM_VERSION MATCHES "^s([0-9]+)\\.([0-9]+)\\.([0-9]+)(.*)$")
  message(FATAL_ERROR "No version of the form s1.02.08 in ${identity_file}: '${TAVRION_PROGRAM_VERSION}'")
endif()
math(EXPR major "${CMAKE_MATCH_1}")
math(EXPR minor "${CMAKE_MATCH_2}")
math(EXPR patch "${CMAKE_MATCH_3}")
set(TAVRION_VERSION_NUMBERS "${major}.${minor}.${patch}")
string(SUBSTRING "${TAVRION_PROGRAM_VERSION}" 1 7 TAVRION_DEB_VERSION)
string(APPEND TAVRION_DEB_VERSION "${TAVRION_RELEASE_LETTER}")
string(LENGTH "${TAVRION_PROGRAM_VERSION}" version_length)
if(version_length EQUAL 11)
  string(SUBSTRING "${TAVRION_PROGRAM_VERSION}" 9 2 beta)
  string(APPEND TAVRION_DEB_VERSION "~beta${beta}")
endif()

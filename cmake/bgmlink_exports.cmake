# The export table of libbgmlink.so, made from bgmlink/bgm_exports.inc at
# configure time: a version script with exactly the exported names, and a
# linker script that gives each twin name (first letter replaced by "_")
# the address of its plain name.
#   BGMLINK_VERSION_SCRIPT, BGMLINK_TWIN_SCRIPT: the two files
file(STRINGS ${CMAKE_SOURCE_DIR}/bgmlink/bgm_exports.inc _bgm_rows REGEX "^BGM_ENTRY\\(")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bgmlink/bgm_exports.inc)
set(_bgm_names "YukimoriSetBgmFade" "Unnamed2" "_nnamed2")
set(_bgm_twins "Unnamed2 = NT4PlaySound;\n_nnamed2 = NT4PlaySound;\n")
foreach(_row ${_bgm_rows})
  if(NOT _row MATCHES "^BGM_ENTRY\\(([A-Za-z0-9_]+), *[0-9]+, *[A-Z0-9]+, *([A-Z]+)\\)")
    message(FATAL_ERROR "bgm_exports.inc: bad row ${_row}")
  endif()
  set(_name ${CMAKE_MATCH_1})
  set(_kind ${CMAKE_MATCH_2})
  list(APPEND _bgm_names ${_name})
  if(NOT _kind STREQUAL "SOLO")
    string(SUBSTRING ${_name} 1 -1 _rest)
    list(APPEND _bgm_names _${_rest})
    string(APPEND _bgm_twins "_${_rest} = ${_name};\n")
  endif()
endforeach()
list(LENGTH _bgm_names _bgm_count)
if(NOT _bgm_count EQUAL 426)
  message(FATAL_ERROR "bgm_exports.inc gives ${_bgm_count} exported names, not 426")
endif()
set(_bgm_map "{\n  global:\n")
foreach(_name ${_bgm_names})
  string(APPEND _bgm_map "    ${_name};\n")
endforeach()
string(APPEND _bgm_map "  local: *;\n};\n")
set(BGMLINK_VERSION_SCRIPT ${CMAKE_BINARY_DIR}/bgmlink.map)
set(BGMLINK_TWIN_SCRIPT ${CMAKE_BINARY_DIR}/bgmlink_twins.ld)
file(WRITE ${BGMLINK_VERSION_SCRIPT}.new "${_bgm_map}")
file(WRITE ${BGMLINK_TWIN_SCRIPT}.new "${_bgm_twins}")
configure_file(${BGMLINK_VERSION_SCRIPT}.new ${BGMLINK_VERSION_SCRIPT} COPYONLY)
configure_file(${BGMLINK_TWIN_SCRIPT}.new ${BGMLINK_TWIN_SCRIPT} COPYONLY)

# What the music library and the stand-in system library (platform/winmm)
# take from the program: every program that links the music library keeps
# these, whichever archive of the platform defines them (the libraries' own
# references come too late on a link line to pull archive members). The
# list is the two libraries' undefined PLT_ references, written after each
# of them links (scripts/bgmlink_keep.sh) as linker options.
set(BGMLINK_KEEP_FILE ${CMAKE_BINARY_DIR}/bgmlink_keep.rsp)
if(NOT EXISTS ${BGMLINK_KEEP_FILE})
  file(WRITE ${BGMLINK_KEEP_FILE} "")
endif()
set(BGMLINK_KEEP_OPTIONS "@${BGMLINK_KEEP_FILE}")

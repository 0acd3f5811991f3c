# The web edition, configured with emcmake (`make web`): the program linked for the browser with
# the page's back end (src/console/web.cpp) and entry (src/web_main.cpp), and the page around it.
# It writes WAITLINE_WEB_DIR (build/web by default): index.html, waitline.js and waitline.wasm,
# the font and its licence, and waitline.html, one file with all of them inside.
set(WAITLINE_WEB_DIR ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the web edition is written")

# Debian's python3 carries python3-fonttools; a python3 of another installation may not.
find_program(WAITLINE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_program(WAITLINE_PYTHON python3)
execute_process(COMMAND ${WAITLINE_PYTHON} -c "import fontTools.subset, brotli"
                RESULT_VARIABLE fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(fonttools_missing)
  message(FATAL_ERROR "fontTools was not found. Install it with: sudo apt-get install python3-fonttools python3-brotli")
endif()
find_file(WAITLINE_FONT DejaVuSansMono.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT WAITLINE_FONT)
  message(FATAL_ERROR "DejaVu Sans Mono was not found. Install it with: sudo apt-get install fonts-dejavu-core")
endif()

# Boost.Math (header-only, for the queueing figures and the fit tests) is seen, as toml++ is,
# through a folder that holds nothing else of the machine's headers.
find_path(WAITLINE_BOOST_MACHINE_DIR boost/math/special_functions/gamma.hpp
          PATHS /usr/include /usr/local/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT WAITLINE_BOOST_MACHINE_DIR)
  message(FATAL_ERROR "Boost.Math was not found. Install it with: sudo apt-get install libboost-math-dev")
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/boost-alone)
file(CREATE_LINK ${WAITLINE_BOOST_MACHINE_DIR}/boost ${CMAKE_BINARY_DIR}/boost-alone/boost SYMBOLIC)
target_include_directories(waitline_queueing SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/boost-alone)
target_include_directories(waitline_figures SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/boost-alone)
target_include_directories(waitline_longrun SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/boost-alone)

# The page runs the main menu; the layers above it (the command line's batch forms) are not
# built for it.
list(FIND WAITLINE_LAYERS menu menu_index)
list(SUBLIST WAITLINE_LAYERS ${menu_index} -1 menu_and_above)
list(REMOVE_AT menu_and_above 0)
foreach(layer ${menu_and_above})
  set_target_properties(waitline_${layer} PROPERTIES EXCLUDE_FROM_ALL TRUE)
endforeach()

# Key waits and the pace sleep through the browser (Asyncify). Every call path to a sleep runs
# through the program's own routines (main, which the compiler names __original_main and may
# inline the menu into, and namespace waitline), so only they are instrumented: the libraries'
# code (toml++, the C++ library) stays as compact as it was.
# 16 MB of memory is plenty; it may grow for the parse of an opened file that is no data set.
set(WAITLINE_WEB_LINK_OPTIONS -sASYNCIFY -sASYNCIFY_STACK_SIZE=16384
                              "-sASYNCIFY_ONLY=['main','__original_main','waitline::*']" -sENVIRONMENT=web
                              -sINITIAL_MEMORY=16MB -sALLOW_MEMORY_GROWTH=1)
foreach(kind program single)
  add_executable(waitline_web_${kind} ${CMAKE_SOURCE_DIR}/src/web_main.cpp)
  target_compile_options(waitline_web_${kind} PRIVATE ${WAITLINE_WARNINGS})
  target_link_libraries(waitline_web_${kind} PRIVATE waitline_menu waitline_entry)
  target_link_options(waitline_web_${kind} PRIVATE ${WAITLINE_WEB_LINK_OPTIONS})
  set_target_properties(waitline_web_${kind} PROPERTIES SUFFIX ".js")
endforeach()
# The single file holds the WebAssembly as base64 and needs no server to fetch it.
target_link_options(waitline_web_single PRIVATE -sSINGLE_FILE)
set_target_properties(waitline_web_program PROPERTIES OUTPUT_NAME waitline
                      RUNTIME_OUTPUT_DIRECTORY ${WAITLINE_WEB_DIR})

set(font ${WAITLINE_WEB_DIR}/DejaVuSansMono-Waitline.woff2)
add_custom_command(
  OUTPUT ${font}
  COMMAND ${WAITLINE_PYTHON} ${CMAKE_SOURCE_DIR}/web/subset_font.py ${WAITLINE_FONT}
          ${CMAKE_SOURCE_DIR}/src/console/glyphs.h ${font}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/font-licence.txt
          ${WAITLINE_WEB_DIR}/font-licence.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/web/subset_font.py ${CMAKE_SOURCE_DIR}/src/console/glyphs.h
          ${CMAKE_SOURCE_DIR}/web/font-licence.txt
  COMMENT "Cutting DejaVu Sans Mono down to code page 437"
  VERBATIM)
set(page_sources ${CMAKE_SOURCE_DIR}/web/page.html ${CMAKE_SOURCE_DIR}/web/page.css
                 ${CMAKE_SOURCE_DIR}/web/page.js ${CMAKE_SOURCE_DIR}/web/assemble.py)
add_custom_command(
  OUTPUT ${WAITLINE_WEB_DIR}/index.html ${WAITLINE_WEB_DIR}/waitline.html
  COMMAND ${WAITLINE_PYTHON} ${CMAKE_SOURCE_DIR}/web/assemble.py ${CMAKE_SOURCE_DIR}/web
          ${WAITLINE_WEB_DIR} ${font} $<TARGET_FILE:waitline_web_single>
  DEPENDS ${page_sources} ${font} waitline_web_single
  COMMENT "Writing index.html and waitline.html"
  VERBATIM)
add_custom_target(waitline_web ALL
                  DEPENDS ${WAITLINE_WEB_DIR}/index.html waitline_web_program)

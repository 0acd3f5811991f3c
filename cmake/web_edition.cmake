# The web edition, configured with emcmake (`make web`): the program linked for the browser with
# the page's back end (src/console/web.cpp) and entry (src/web_main.cpp), and the page around it.
# It writes WAITLINE_WEB_DIR (build/web by default): index.html, waitline.js and
# waitline.wasm.gz (the program's WebAssembly, gzip-compressed: the page unpacks it), the font and
# its licence, and waitline.html, one file with all of them inside.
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

# CLI11 (header-only, for the batch forms' command lines, which the page calls) is seen the same
# way.
find_path(WAITLINE_CLI11_MACHINE_DIR CLI/CLI.hpp PATHS /usr/include /usr/local/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT WAITLINE_CLI11_MACHINE_DIR)
  message(FATAL_ERROR "CLI11 was not found. Install it with: sudo apt-get install libcli11-dev")
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/cli11-alone)
file(CREATE_LINK ${WAITLINE_CLI11_MACHINE_DIR}/CLI ${CMAKE_BINARY_DIR}/cli11-alone/CLI SYMBOLIC)
# nlohmann-json (header-only, for the batch forms' --json) too.
find_path(WAITLINE_JSON_MACHINE_DIR nlohmann/json.hpp PATHS /usr/include /usr/local/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT WAITLINE_JSON_MACHINE_DIR)
  message(FATAL_ERROR "nlohmann-json was not found. Install it with: sudo apt-get install nlohmann-json3-dev")
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-alone)
file(CREATE_LINK ${WAITLINE_JSON_MACHINE_DIR}/nlohmann ${CMAKE_BINARY_DIR}/json-alone/nlohmann
     SYMBOLIC)
target_include_directories(waitline_batch SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/boost-alone
                                                         ${CMAKE_BINARY_DIR}/cli11-alone
                                                         ${CMAKE_BINARY_DIR}/json-alone)

# The batch forms refuse a command line by throwing (CLI11's parse errors, --solve's refusals)
# and catch it themselves: their layer is compiled with WebAssembly's own exceptions (which every
# current browser runs, and which cost far less code than emulating them in JavaScript), and
# the program is linked with their runtime. The layers below throw nothing, and the program's
# own routines (which sleep through the browser) stay as compact as they were.
target_compile_options(waitline_batch PRIVATE -fwasm-exceptions)
# The long runs' loops and the draws they inline are compiled for speed (about 60 KB more of
# WebAssembly, 20 KB compressed).
set_target_properties(waitline_longrun waitline_maths PROPERTIES WAITLINE_FOR_SPEED ON)
# Key waits and the pace sleep through the browser (Asyncify). Every call path to a sleep runs
# through main (which the compiler names __original_main and may inline the menu into) and the
# routines of the layers the interactive program runs on (the menu and the
# layers it uses), so only they are instrumented (web/asyncify_list.py lists them): the
# libraries' code (toml++, CLI11, the C++ library) and the batch forms with the pure layers only
# they use, which the page calls between key waits and which never sleep, stay as compact as
# they were. 16 MB of memory is plenty; it may grow for the parse of an opened file that is no
# data set.
set(program_layers menu)
set(unseen menu)
while(unseen)
  list(POP_FRONT unseen layer)
  foreach(used IN LISTS WAITLINE_USES_${layer})
    if(NOT used IN_LIST program_layers)
      list(APPEND program_layers ${used})
      list(APPEND unseen ${used})
    endif()
  endforeach()
endwhile()
set(program_libraries "")
foreach(layer IN LISTS program_layers)
  get_target_property(kind waitline_${layer} TYPE)
  if(kind STREQUAL "STATIC_LIBRARY")
    list(APPEND program_libraries $<TARGET_FILE:waitline_${layer}>)
  endif()
endforeach()
# emscripten's own nm (it comes with the emscripten package, as llvm-nm need not).
find_program(WAITLINE_EMNM emnm HINTS ${EMSCRIPTEN_ROOT_PATH} NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(asyncify_list ${CMAKE_BINARY_DIR}/asyncify-only.txt)
add_custom_command(
  OUTPUT ${asyncify_list}
  COMMAND ${WAITLINE_PYTHON} ${CMAKE_SOURCE_DIR}/web/asyncify_list.py ${WAITLINE_EMNM} ${asyncify_list}
          ${program_libraries}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/asyncify_list.py ${program_libraries}
  COMMENT "Listing the routines that may sleep through the browser"
  VERBATIM)
add_custom_target(waitline_asyncify_list DEPENDS ${asyncify_list})
# The page runs a second instance of the program in a Web Worker (for --report and the long
# runs), so the program also starts in a worker.
set(WAITLINE_WEB_LINK_OPTIONS -sASYNCIFY -sASYNCIFY_STACK_SIZE=16384
                              -sASYNCIFY_ONLY=@${asyncify_list} -sENVIRONMENT=web,worker
                              -sINITIAL_MEMORY=16MB -sALLOW_MEMORY_GROWTH=1 -fwasm-exceptions -Oz)
# The one program serves both pages: they hand it its WebAssembly themselves (Module's
# instantiateWasm), so it is linked once, into the build folder, and assemble.py writes what the
# pages serve of it.
add_executable(waitline_web_program ${CMAKE_SOURCE_DIR}/src/web_main.cpp)
target_compile_options(waitline_web_program PRIVATE ${WAITLINE_WARNINGS})
target_link_libraries(waitline_web_program PRIVATE waitline_batch waitline_menu waitline_entry)
# the batch forms' headers it includes name the JSON library's types
target_include_directories(waitline_web_program SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/json-alone)
target_link_options(waitline_web_program PRIVATE ${WAITLINE_WEB_LINK_OPTIONS})
set_target_properties(waitline_web_program PROPERTIES OUTPUT_NAME waitline SUFFIX ".js"
                      LINK_DEPENDS ${asyncify_list}
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web-program)
add_dependencies(waitline_web_program waitline_asyncify_list)

set(font ${WAITLINE_WEB_DIR}/DejaVuSansMono-Waitline.woff2)
add_custom_command(
  OUTPUT ${font}
  # the first of the page's files: the folder may not be there yet on a fresh build
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WAITLINE_WEB_DIR}
  COMMAND ${WAITLINE_PYTHON} ${CMAKE_SOURCE_DIR}/web/subset_font.py ${WAITLINE_FONT}
          ${CMAKE_SOURCE_DIR}/src/console/glyphs.h ${font}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/font-licence.txt
          ${WAITLINE_WEB_DIR}/font-licence.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/web/subset_font.py ${CMAKE_SOURCE_DIR}/src/console/glyphs.h
          ${CMAKE_SOURCE_DIR}/web/font-licence.txt
  COMMENT "Cutting DejaVu Sans Mono down to code page 437"
  VERBATIM)
file(GLOB page_modules CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*.mjs)
set(page_sources ${CMAKE_SOURCE_DIR}/web/page.html ${CMAKE_SOURCE_DIR}/web/page.css
                 ${page_modules} ${CMAKE_SOURCE_DIR}/web/assemble.py ${CMAKE_SOURCE_DIR}/web/help.html)
add_custom_command(
  OUTPUT ${WAITLINE_WEB_DIR}/index.html ${WAITLINE_WEB_DIR}/waitline.html
         ${WAITLINE_WEB_DIR}/waitline.js ${WAITLINE_WEB_DIR}/waitline.wasm.gz
  COMMAND ${WAITLINE_PYTHON} ${CMAKE_SOURCE_DIR}/web/assemble.py ${CMAKE_SOURCE_DIR}/web
          ${WAITLINE_WEB_DIR} ${font} $<TARGET_FILE:waitline_web_program>
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/help.html ${WAITLINE_WEB_DIR}/help.html
  # what an earlier build wrote there: the WebAssembly uncompressed
  COMMAND ${CMAKE_COMMAND} -E rm -f ${WAITLINE_WEB_DIR}/waitline.wasm
  DEPENDS ${page_sources} ${font} waitline_web_program
  COMMENT "Writing index.html and waitline.html"
  VERBATIM)
add_custom_target(waitline_web ALL DEPENDS ${WAITLINE_WEB_DIR}/index.html)

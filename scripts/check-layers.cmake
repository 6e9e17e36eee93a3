# The house's layers, checked from the include lines:
#   engine/         includes nothing from game/ or hosts/, and its headers no SDL header outside
#                   engine/render/sdl/ (the SDL render target, which keeps SDL to itself);
#   game/           includes nothing from hosts/ and no SDL, SQLite or JNI header;
#   game/toolkit/   includes no level (game/levels/) and no menu (game/menus/): game/app wires them;
#   hosts/NAME/     (every host folder) includes nothing from another host's folder: what two
#                   hosts share lives in hosts/common/, which itself includes no host's folder.
#                   The one exception is hosts/web/, the desktop host's game compiled for the
#                   browser: it builds on hosts/desktop/.
# An include is looked up as the compiler would: beside the file, from the top of the tree, and
# from game/ (the game's own include folder).
#
#   cmake -DROOT=<tree> [-DREPORT_ONLY=ON] -P check-layers.cmake
# fails on the first run with any crossing; REPORT_ONLY prints the count and succeeds.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "check-layers: pass -DROOT=<source tree>")
endif()
cmake_path(ABSOLUTE_PATH ROOT NORMALIZE)
string(REGEX REPLACE "/$" "" ROOT "${ROOT}")

# The tree's folder an include lands in (engine, game, hosts/headless, ...), or "" outside it.
function(layer_of path out)
  cmake_path(IS_PREFIX ROOT "${path}" NORMALIZE inside)
  if(NOT inside)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${ROOT}" OUTPUT_VARIABLE rel)
  string(REGEX MATCH "^(engine|game/toolkit|game/levels|game/menus|game|hosts/[^/]+)/" _ "${rel}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

function(resolve file include out)
  cmake_path(GET file PARENT_PATH here)
  foreach(base "${here}" "${ROOT}" "${ROOT}/game")
    set(candidate "${base}/${include}")
    if(EXISTS "${candidate}")
      cmake_path(NORMAL_PATH candidate)
      set(${out} "${candidate}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources LIST_DIRECTORIES false
     "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp" "${ROOT}/game/*.h" "${ROOT}/game/*.cpp"
     "${ROOT}/hosts/*.h" "${ROOT}/hosts/*.cpp")
set(count 0)
foreach(file IN LISTS sources)
  layer_of("${file}" from)
  cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${ROOT}" OUTPUT_VARIABLE shown)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(include "${CMAKE_MATCH_1}")
    resolve("${file}" "${include}" target)
    set(to "")
    if(target)
      layer_of("${target}" to)
    endif()
    set(why "")
    # The game's inner folders count as the game wherever the game's rules apply.
    set(from_area "${from}")
    set(to_area "${to}")
    if(from MATCHES "^game/")
      set(from_area "game")
    endif()
    if(to MATCHES "^game/")
      set(to_area "game")
    endif()
    if(from_area STREQUAL "engine" AND to_area MATCHES "^(game|hosts/)")
      set(why "the engine knows nothing of the game or the hosts")
    elseif(from_area STREQUAL "engine" AND shown MATCHES "\\.h$" AND NOT shown MATCHES "^engine/render/sdl/"
           AND include MATCHES "^(SDL[^/]*/|SDL[_.])")
      set(why "the engine's headers leave SDL to engine/render/sdl")
    elseif(from_area STREQUAL "game" AND to_area MATCHES "^hosts/")
      set(why "the game knows nothing of the hosts")
    elseif(from_area STREQUAL "game" AND include MATCHES "^(SDL[^/]*/|SDL[_.]|sqlite3|jni[._])")
      set(why "the game reaches SDL, SQLite and the JVM only through the engine and the hosts")
    elseif(from STREQUAL "game/toolkit" AND to MATCHES "^game/(levels|menus)$")
      set(why "the toolkit knows no level or menu: the level table's rows are written in game/app")
    elseif(from STREQUAL "hosts/common" AND to MATCHES "^hosts/" AND NOT to STREQUAL "hosts/common")
      set(why "what the hosts share includes no host of its own")
    elseif(from MATCHES "^hosts/" AND to MATCHES "^hosts/" AND NOT to STREQUAL "hosts/common" AND
           NOT from STREQUAL to AND NOT (from STREQUAL "hosts/web" AND to STREQUAL "hosts/desktop"))
      set(why "no host depends on another: what two share lives in hosts/common")
    endif()
    if(why)
      math(EXPR count "${count} + 1")
      message(NOTICE "${shown}: #include ${include}: ${why}")
    endif()
  endforeach()
endforeach()

if(REPORT_ONLY)
  message(NOTICE "layering: ${count} crossings")
elseif(count GREATER 0)
  message(FATAL_ERROR "layering: ${count} include(s) cross the house's layers")
endif()

# A session replays exactly only if the game and the engine take time from the frame count and
# random numbers from the one seeded source (engine/base/random): this fails on any line in
# engine/ or game/ that reads a clock of the machine or a random source of its own.
#
#   cmake -DROOT=<tree> [-DREPORT_ONLY=ON] -P check-determinism.cmake
# fails on the first run with any such line; REPORT_ONLY prints the count and succeeds.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "check-determinism: pass -DROOT=<source tree>")
endif()
cmake_path(ABSOLUTE_PATH ROOT NORMALIZE)
string(REGEX REPLACE "/$" "" ROOT "${ROOT}")

# Each reading with why it breaks a replay. `time(` and `clock()` count as calls of the C
# library only as calls (`time(nullptr)`, `clock() - start`), so the director's frame-counted
# `time()` and its uses (`director.time()`) pass.
set(clock_why "reads the machine's clock, where game time is the director's frame count")
set(random_why "a random source of its own, where all draw from engine/base/random, seeded by the host")
set(portable_why "a draw the standard library works out its own way on each platform, where engine/base/random draws the same everywhere")
set(patterns
  "std::chrono::[a-z_]*clock|${clock_why}"
  "std::(time|clock|timespec_get)[ \t]*\\(|${clock_why}"
  "(^|[^A-Za-z0-9_.>:])time[ \t]*\\([ \t]*(nullptr|NULL|0|&)|${clock_why}"
  "(^|[^A-Za-z0-9_.>:])clock[ \t]*\\([ \t]*\\)[ \t]*[-+*/;,)]|${clock_why}"
  "(^|[^A-Za-z0-9_])(gettimeofday|clock_gettime|timespec_get|ftime|localtime|gmtime)[ \t]*\\(|${clock_why}"
  "SDL_Get(Ticks|Ticks64|PerformanceCounter)|${clock_why}"
  "random_device|${random_why}"
  "(getrandom|arc4random|getentropy)[ \t]*\\(|/dev/u?random|${random_why}"
  "(^|[^A-Za-z0-9_])s?random[ \t]*\\(|(^|[^A-Za-z0-9_])(drand48|lrand48|mrand48|srand48|rand_r)[ \t]*\\(|${random_why}"
  "(^|[^A-Za-z0-9_])s?rand[ \t]*\\(|${random_why}"
  "std::[a-z_]*_distribution|${portable_why}"
  "std::(mt19937|mt19937_64|minstd_rand0?|default_random_engine|ranlux[0-9a-z_]*|knuth_b)|${random_why}")
# Where the one seeded source lives.
set(allowed "engine/base/random.h" "engine/base/random.cpp")

file(GLOB_RECURSE sources LIST_DIRECTORIES false
     "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp" "${ROOT}/game/*.h" "${ROOT}/game/*.cpp")
set(count 0)
foreach(file IN LISTS sources)
  cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${ROOT}" OUTPUT_VARIABLE shown)
  if(shown IN_LIST allowed)
    continue()
  endif()
  file(STRINGS "${file}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # Comments say what they like.
    string(REGEX REPLACE "//.*$" "" code "${line}")
    foreach(entry IN LISTS patterns)
      string(FIND "${entry}" "|" bar REVERSE)
      string(SUBSTRING "${entry}" 0 ${bar} pattern)
      math(EXPR after "${bar} + 1")
      string(SUBSTRING "${entry}" ${after} -1 why)
      if(code MATCHES "${pattern}")
        math(EXPR count "${count} + 1")
        string(STRIP "${code}" code)
        message(NOTICE "${shown}:${number}: ${code}: ${why}")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()

if(REPORT_ONLY)
  message(NOTICE "determinism: ${count} readings")
elseif(count GREATER 0)
  message(FATAL_ERROR "determinism: ${count} line(s) in the game or the engine a replay cannot repeat")
endif()

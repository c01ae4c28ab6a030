# Build helpers. Every folder is globbed (CONFIGURE_DEPENDS), so adding a source file needs no edit here.

add_library(karuvel_options INTERFACE)
target_compile_options(karuvel_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(KARUVEL_WERROR)
  target_compile_options(karuvel_options INTERFACE -Werror)
endif()
if(KARUVEL_SANITIZE)
  target_compile_options(karuvel_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(karuvel_options INTERFACE -fsanitize=address,undefined)
endif()
if(KARUVEL_TSAN)
  # -Wno-tsan: Boost.Asio's headers use fences, which the compiler warns ThreadSanitizer does not model.
  target_compile_options(karuvel_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
  target_link_options(karuvel_options INTERFACE -fsanitize=thread)
endif()
if(KARUVEL_FUZZ)
  # Coverage for libFuzzer, except on targets that set KARUVEL_NO_COVERAGE.
  target_compile_options(karuvel_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         $<$<NOT:$<BOOL:$<TARGET_PROPERTY:KARUVEL_NO_COVERAGE>>>:-fsanitize=fuzzer-no-link>)
  target_link_options(karuvel_options INTERFACE -fsanitize=address,undefined)
endif()
# Debug information is most of a debug binary's size (a test binary is some 300 MB without this);
# compressed at link time, a full set of work trees fits on a developer's disk.
target_link_options(karuvel_options INTERFACE $<$<CONFIG:Debug>:-Wl,--compress-debug-sections=zlib>)
target_compile_definitions(karuvel_options INTERFACE ZX_USE_UTF8 KARUVEL_VERSION="${PROJECT_VERSION}")

function(karuvel_glob out)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# karuvel_platform_module(NAME DIRS d1 d2 DEPS t1 t2): a static library platform_NAME from the .cpp files
# of the folders under src/platform.
function(karuvel_platform_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(dirs)
  foreach(d ${M_DIRS})
    list(APPEND dirs ${PROJECT_SOURCE_DIR}/src/platform/${d})
  endforeach()
  karuvel_glob(srcs ${dirs})
  if(srcs)
    add_library(platform_${name} STATIC ${srcs})
    target_include_directories(platform_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(platform_${name} PUBLIC karuvel_options ${M_DEPS})
  else()
    add_library(platform_${name} INTERFACE)
    target_include_directories(platform_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(platform_${name} INTERFACE karuvel_options ${M_DEPS})
  endif()
endfunction()

# karuvel_test_folder(NAME DIR LIBS ...): one GoogleTest binary for the unit tests of a folder and one for
# its integration tests (files named *IntegrationTest.cpp), each registered with ctest under its label.
function(karuvel_test_folder name dir)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(unit)
  set(integ)
  foreach(f ${all})
    if(f MATCHES "IntegrationTest\\.cpp$")
      list(APPEND integ ${f})
    else()
      list(APPEND unit ${f})
    endif()
  endforeach()
  foreach(kind unit integration)
    if(kind STREQUAL "unit")
      set(files ${unit})
      set(target test_${name})
    else()
      set(files ${integ})
      set(target itest_${name})
    endif()
    if(files)
      add_executable(${target} ${files})
      # main is the one of karuvel_test_support (support/TestMain.cpp): it watches the error log.
      target_link_libraries(${target} PRIVATE karuvel_test_support ${T_LIBS} GTest::gtest GTest::gmock)
      gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                           PROPERTIES LABELS ${kind} TIMEOUT 300)
    endif()
  endforeach()
endfunction()

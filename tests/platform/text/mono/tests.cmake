# The formatter against Mono's: FormatTable.cs is compiled with mcs and run at test time, and
# difftest_platform_text compares its table with ours. Included from tests/CMakeLists.txt.
add_executable(difftest_platform_text ${CMAKE_CURRENT_LIST_DIR}/MonoDifferentialTest.cpp)
target_link_libraries(difftest_platform_text PRIVATE karuvel_platform GTest::gtest)
add_test(NAME platform_text_mono_differential
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run-differential.sh ${CMAKE_CURRENT_LIST_DIR}/FormatTable.cs
                 ${CMAKE_CURRENT_BINARY_DIR}/mono-format $<TARGET_FILE:difftest_platform_text>)
set_tests_properties(platform_text_mono_differential PROPERTIES LABELS unit TIMEOUT 120)

# The stand-in game server's own tests (node's built-in runner), registered with ctest beside the
# GoogleTest binaries. Included from tests/CMakeLists.txt: include(standin-server/tests.cmake)
add_test(NAME standin_server_node COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run-tests.sh)
set_tests_properties(standin_server_node PROPERTIES LABELS integration TIMEOUT 180)

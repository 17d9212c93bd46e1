# indexer_add_test(NAME name SOURCES a_test.cpp ... LIBS lib ... [ENV VAR=value ...])
# Builds one GoogleTest executable, linked with the test-support library (test_support/), and
# registers each of its tests with CTest, with the environment given added to the tests'. A test
# that hangs (a dialog nobody closes) fails after ten minutes instead of holding CI.
function(indexer_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} test_support GTest::gtest GTest::gmock
                        GTest::gtest_main indexer_warnings)
  set(environment "ASAN_OPTIONS=detect_leaks=1" ${T_ENV})
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
endfunction()

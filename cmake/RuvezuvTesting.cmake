find_package(GTest REQUIRED)
include(GoogleTest)

# ruvezuv_add_test(NAME SOURCES... LIBS... [GUI]) : one test executable, its tests discovered by CTest.
# GUI tests run on Qt's offscreen platform so that they need no display.
function(ruvezuv_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ruvezuv_testsupport ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    if(ARG_GUI)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
    endif()
endfunction()

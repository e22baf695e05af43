find_package(GTest REQUIRED)
include(GoogleTest)

# ruvezuv_add_test(NAME SOURCES... LIBS... [GUI]) : one test executable, its tests discovered by CTest.
# GUI tests run on Qt's offscreen platform so that they need no display. Test programs do not sit beside
# the Access reader, so they are told where it is.
function(ruvezuv_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ruvezuv_testsupport ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    if(TARGET ruvezuv-mdb-read)
        add_dependencies(${name} ruvezuv-mdb-read)
    endif()
    set(props ENVIRONMENT_MODIFICATION "RUVEZUV_MDB_READER=set:${RUVEZUV_PROGRAM_DIR}/ruvezuv-mdb-read")
    if(ARG_GUI)
        list(APPEND props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

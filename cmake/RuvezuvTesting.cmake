find_package(GTest REQUIRED)
include(GoogleTest)

# The ThreadSanitizer build exists for the code that starts threads; the test programs that reach it
# are labelled "threads" (`ctest -L threads`), and only those are built there.
add_custom_target(threaded_tests)

# ruvezuv_add_test(NAME SOURCES... LIBS... [GUI] [THREADS]) : one test executable, its tests discovered
# by CTest. GUI tests run on Qt's offscreen platform so that they need no display. THREADS marks a
# program whose tests run code that starts threads. Test programs do not sit beside the Access reader,
# so they are told where it is.
function(ruvezuv_add_test name)
    cmake_parse_arguments(ARG "GUI;THREADS" "" "SOURCES;LIBS" ${ARGN})
    if(RUVEZUV_TSAN AND NOT ARG_THREADS)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ruvezuv_testsupport ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    if(TARGET ruvezuv-mdb-read)
        add_dependencies(${name} ruvezuv-mdb-read)
    endif()
    set(props ENVIRONMENT_MODIFICATION "RUVEZUV_MDB_READER=set:${RUVEZUV_PROGRAM_DIR}/ruvezuv-mdb-read")
    if(ARG_GUI)
        list(APPEND props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
        ruvezuv_precompile(${name} <gtest/gtest.h> <gmock/gmock.h> ${RUVEZUV_QT_PCH} <QTest>)
    elseif(RUVEZUV_PCH)
        # The test support library's precompiled GoogleTest serves every test program without Qt.
        target_precompile_headers(${name} REUSE_FROM ruvezuv_testsupport)
    endif()
    if(ARG_THREADS)
        list(APPEND props LABELS threads)
        add_dependencies(threaded_tests ${name})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# One place for the compile settings every target shares.
add_library(ruvezuv_settings INTERFACE)
target_compile_features(ruvezuv_settings INTERFACE cxx_std_20)
# The version of project(), for --version, the About box and the JSON outputs.
configure_file(${CMAKE_CURRENT_LIST_DIR}/ruvezuv_version.h.in ${CMAKE_BINARY_DIR}/generated/ruvezuv_version.h @ONLY)
target_include_directories(ruvezuv_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
# The order of floating-point operations is part of the model's behaviour: no contraction into
# fused multiply-adds and never -ffast-math, so results are the same bits in every build type.
target_compile_options(ruvezuv_settings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow
    -ffp-contract=off -fno-fast-math)
# GCC 12 at -O3 (Release) reports -Wrestrict for std::string concatenations inside libstdc++ (a known false
# positive of that release); with warnings as errors it would stop a Release build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(ruvezuv_settings INTERFACE $<$<CONFIG:Release>:-Wno-restrict>)
endif()
target_compile_definitions(ruvezuv_settings INTERFACE
    QT_NO_KEYWORDS
    $<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)
if(RUVEZUV_SANITIZE)
    target_compile_options(ruvezuv_settings INTERFACE
        -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined,float-cast-overflow)
    target_compile_definitions(ruvezuv_settings INTERFACE _GLIBCXX_ASSERTIONS)
    target_link_options(ruvezuv_settings INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
if(RUVEZUV_TSAN)
    if(RUVEZUV_SANITIZE)
        message(FATAL_ERROR "RUVEZUV_TSAN and RUVEZUV_SANITIZE cannot be combined")
    endif()
    target_compile_options(ruvezuv_settings INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(ruvezuv_settings INTERFACE -fsanitize=thread)
    # GCC 12 at -O2 with the precompiled headers of scripts/test reports -Warray-bounds and
    # -Wstringop-overflow inside libstdc++'s string concatenation (std::string(dir) + "/demo/"), false
    # positives of that release; the normal build keeps both.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(ruvezuv_settings INTERFACE -Wno-array-bounds -Wno-stringop-overflow)
    endif()
endif()
if(EnzymeEdition)
    target_compile_definitions(ruvezuv_settings INTERFACE RUVEZUV_ENZYME_EDITION=1)
else()
    target_compile_definitions(ruvezuv_settings INTERFACE RUVEZUV_ENZYME_EDITION=0)
endif()

# ruvezuv_library(NAME SOURCES... [LIBS ...]) : a static library of one folder of src/.
function(ruvezuv_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${RUVEZUV_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ruvezuv_settings ${ARG_LIBS})
endfunction()

# ruvezuv_precompile(TARGET HEADER...) : with RUVEZUV_PCH, the target's sources are compiled on these
# headers precompiled. Off by default: a compiler cache does not reuse objects built on a precompiled
# header, and a build without it checks that every source includes what it uses.
function(ruvezuv_precompile target)
    if(RUVEZUV_PCH)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()
# The Qt headers of the windows and their tests.
set(RUVEZUV_QT_PCH <QtWidgets> <QtCharts>)

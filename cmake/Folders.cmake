# One static library per source folder, its files globbed so that parallel work never meets in a list.
function(corvel_folder name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "/src/${name}/${excluded}$")
    endforeach()
    set(target corvel_${name})
    list(TRANSFORM ARG_DEPENDS PREPEND corvel_ OUTPUT_VARIABLE deps)
    if(NOT sources)
        # A folder with no sources yet still gives a library, so that the layering stays the same.
        set(placeholder ${CMAKE_BINARY_DIR}/generated/empty_${name}.cpp)
        file(WRITE ${placeholder} "")
        set(sources ${placeholder})
    endif()
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${target} PUBLIC ${deps})
        if(name STREQUAL "engine")
            # Named as the include path finds it, so that the generated header that includes it is the
            # same text in every clone. It holds only libraries' headers: a precompiled header taken from
            # the cache names each header by its path in the clone that compiled it, so one of this
            # project's, included again by a file of this clone, would be read twice and defined twice.
            target_precompile_headers(${target} PRIVATE [["engine/Precompiled.h"]])
        else()
            target_precompile_headers(${target} REUSE_FROM corvel_engine)
        endif()
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${target} INTERFACE ${deps})
    endif()
    if(EXISTS ${PROJECT_SOURCE_DIR}/cmake/folders/${name}.cmake)
        include(${PROJECT_SOURCE_DIR}/cmake/folders/${name}.cmake)
    endif()
endfunction()

# A test program's own files are compiled unoptimised in the debug build, with a precompiled header that
# holds the test framework (tests/CMakeLists.txt). A test spends its time in the game's code beneath it,
# which stays lightly optimised, while optimising the tests' own files took nearly half of the debug build's
# compiling.
function(corvel_test_program target)
    target_compile_options(${target} PRIVATE ${CORVEL_TEST_COMPILE_OPTIONS})
    target_precompile_headers(${target} REUSE_FROM corvel_tests_pch)
endfunction()

# One test program per folder of tests/, linked with that folder's library and the test support.
# NO_ENTRY leaves the test entries to the caller. NO_SUPPORT leaves out the test support, which brings the
# whole game and the stand-in: the rules' tests need neither, and are built optimised too.
function(corvel_tests name)
    cmake_parse_arguments(ARG "NO_ENTRY;NO_SUPPORT" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
    if(NOT sources)
        return()
    endif()
    set(target corvel-tests-${name})
    add_executable(${target} ${sources})
    if(ARG_NO_SUPPORT)
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
        target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    else()
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} corvel_test_support GTest::gtest GTest::gmock)
    endif()
    corvel_test_program(${target})
    if(ARG_NO_ENTRY)
        return()
    endif()
    add_test(NAME ${name} COMMAND ${target} --gtest_brief=1 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;CORVEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# The tests of this folder run before the journeys, which take minutes each: ctest starts the entries of the
# highest cost first, and the journeys' costs are their seconds. So a failing unit test shows within the
# first minute or two of the tests, not once the journeys are done.
function(corvel_run_before_the_journeys)
    get_property(entries DIRECTORY PROPERTY TESTS)
    if(entries)
        set_tests_properties(${entries} PROPERTIES COST 100000)
    endif()
endfunction()

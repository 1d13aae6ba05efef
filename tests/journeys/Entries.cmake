# Writes one test entry for each suite of the journeys program, so that each suite runs in a process of its
# own beside the others, and a suite that takes long is shared out between processes. Run after the
# program is built (tests/CMakeLists.txt): the suites are read from the program itself.
#
# PROGRAM the journeys program; OUT the file of entries to write; COSTS the file of each suite's seconds in
# a full run; SOURCE the source tree, the entries' working folder.
execute_process(COMMAND ${PROGRAM} --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} could not list its tests")
endif()

# A suite is a line that does not start with a blank; its tests are the indented lines under it.
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
        set(suite ${CMAKE_MATCH_1})
        list(APPEND suites ${suite})
        set(count_${suite} 0)
    elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
        math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
endforeach()

file(STRINGS ${COSTS} cost_lines REGEX "^[^#]")
foreach(line IN LISTS cost_lines)
    if(line MATCHES "^([^ ]+) +([0-9]+)")
        set(cost_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    endif()
endforeach()

# A suite of several tests that takes longer than this is shared out, each process taking every n-th test.
set(longest 40)
set(environment "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;CORVEL_SOURCE_DIR=${SOURCE}")
set(entries "")
foreach(suite IN LISTS suites)
    if(DEFINED cost_${suite})
        set(cost ${cost_${suite}})
    else()
        # A new suite runs among the first until it has a measured cost.
        set(cost 30)
    endif()
    math(EXPR shards "(${cost} + ${longest} - 1) / ${longest}")
    if(shards GREATER count_${suite})
        set(shards ${count_${suite}})
    endif()
    if(shards LESS 1)
        set(shards 1)
    endif()
    string(REPLACE "/" "-" name "journeys-${suite}")
    math(EXPR shard_cost "${cost} / ${shards}")
    math(EXPR last "${shards} - 1")
    foreach(shard RANGE ${last})
        set(entry ${name})
        set(shard_environment "")
        if(shards GREATER 1)
            set(entry ${name}-${shard})
            set(shard_environment ";GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
        endif()
        string(APPEND entries
            "add_test([=[${entry}]=] [=[${PROGRAM}]=] --gtest_brief=1 [=[--gtest_filter=${suite}.*]=])\n"
            "set_tests_properties([=[${entry}]=] PROPERTIES WORKING_DIRECTORY [=[${SOURCE}]=] COST ${shard_cost}"
            " LABELS journey ENVIRONMENT [=[${environment}${shard_environment}]=])\n")
    endforeach()
endforeach()
file(WRITE ${OUT} "${entries}")

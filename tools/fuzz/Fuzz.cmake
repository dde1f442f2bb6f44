# The reader fuzzer: every file reader of both programs fed mutated files in
# process. CI runs a short fixed-seed pass (one test per reader); tools/fuzz.sh
# runs any number of cases on demand. It links the recording stand-in of the
# graphics back-end (never Direct3D), takes the ogg decoder's source from the
# Vox library, and routes the C libraries' allocations through its counting
# hook (--wrap).
# Included by the top CMakeLists.txt (not a subdirectory): the build runs its
# statements in the order they are written, and these sources are among the
# longest to compile, so they should not be left for the end of a build.
set(V2_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(V2_FUZZ_OUT ${CMAKE_BINARY_DIR}/tools/fuzz)
# Both fuzzers share every object but the planted reader below.
add_library(reader_fuzz_objs OBJECT ${V2_FUZZ_DIR}/FuzzMain.cpp ${V2_FUZZ_DIR}/FuzzMutate.cpp
  ${V2_FUZZ_DIR}/FuzzGuard.cpp ${V2_FUZZ_DIR}/FuzzReaders.cpp ${CMAKE_SOURCE_DIR}/foundation/vox/OggDecoder.cpp)
target_link_libraries(reader_fuzz_objs PRIVATE GTest::gtest project_options Vorbis::vorbisfile)
v2_use_test_pch(reader_fuzz_objs)
function(v2_reader_fuzz name)
  add_executable(${name} $<TARGET_OBJECTS:reader_fuzz_objs> ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${V2_FUZZ_OUT})
  target_link_libraries(${name} PRIVATE GTest::gtest project_options
    editor_database ${V2_GAME_PLAY} ${V2_GAME_STUB} model foundation
    Vorbis::vorbisfile Vorbis::vorbisenc
    -Wl,--wrap=malloc -Wl,--wrap=calloc -Wl,--wrap=realloc)
  set_property(GLOBAL APPEND PROPERTY V2_TEST_EXES ${name})
endfunction()

v2_reader_fuzz(reader_fuzz)
# Named after the executable like every other test ("reader_fuzz.Readers/..."):
# ctest lists the cases only when it first reads the tests, and the mutation
# sampler picks a fresh build's tests by that name before any list exists.
gtest_discover_tests(reader_fuzz DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
  TEST_PREFIX reader_fuzz.
  EXTRA_ARGS --project=${V2_PROJECT_DIR} --cases=100
  PROPERTIES LABELS core TIMEOUT 300)

# Evidence that the fuzzer can fail: a test build whose table count is taken
# from the file unchecked (only the negative test is left) must be caught.
v2_reader_fuzz(reader_fuzz_planted ${CMAKE_SOURCE_DIR}/foundation/DataFile.cpp)
v2_use_test_pch(reader_fuzz_planted)
target_compile_definitions(reader_fuzz_planted PRIVATE V2_PLANT_UNCHECKED_COUNT)
add_test(NAME reader_fuzz_finds_planted_unchecked_count
  COMMAND sh -c "\"$0\" \"$1\" --project=\"$2\" --cases=300 --reader=Class_dat > \"$3\" 2>&1; rc=$?; cat \"$3\"; [ $rc -ne 0 ] && grep -q 'FAULT Class_dat seed=1 case=.*above the ceiling' \"$3\""
    ${CMAKE_SOURCE_DIR}/tools/wine-run.sh $<TARGET_FILE:reader_fuzz_planted> ${V2_PROJECT_DIR}
    ${V2_FUZZ_OUT}/planted.log)
set_tests_properties(reader_fuzz_finds_planted_unchecked_count PROPERTIES LABELS core TIMEOUT 300)

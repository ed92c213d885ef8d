# Included by the road's CMake (tests/road/): the road's part compiled from its description, the
# golden reports beside it, and the driver that runs the road's steps 6 and 7 (road_files.sh) on
# that part by itself, opened from its file.
# The road's CMake compiles the part as `road_part` (its file in ${road_part}); alone, this does.
if(NOT TARGET road_part)
  set(road_part ${CMAKE_CURRENT_BINARY_DIR}/road-part.qxo)
  add_custom_command(OUTPUT ${road_part}
    COMMAND opswrite ${CMAKE_CURRENT_LIST_DIR}/road-part.txt ${road_part}
    DEPENDS opswrite ${CMAKE_CURRENT_LIST_DIR}/road-part.txt
    COMMENT "Writing the road's part"
    VERBATIM)
  add_custom_target(road_part ALL DEPENDS ${road_part})
endif()
if(TARGET xcheck)
  add_test(NAME RoadFilesUnderX
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/road_files_x_test.sh $<TARGET_FILE:varenlok> $<TARGET_FILE:xcheck>
                   ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/data/samples ${road_part} ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(RoadFilesUnderX PROPERTIES
    LABELS road
    SKIP_RETURN_CODE 77
    TIMEOUT 300
    RUN_SERIAL TRUE
    ENVIRONMENT "${VL_SANITIZER_ENV}")
endif()

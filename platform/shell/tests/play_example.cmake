# Plays the example session with the built drawshell in a fresh folder, as the main job does,
# and checks that it draws the picture kept in examples/session.svg. Run by CTest in the optimised build, whose
# test executables CI does not build (they all run under the sanitizers).
#   cmake -D DRAWSHELL=... -D SCRIPT=... -D PICTURE=... -D FOLDER=... -P play_example.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/out)
execute_process(COMMAND ${DRAWSHELL} --registry registry ${SCRIPT}
                WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "drawshell ended with ${status} playing ${SCRIPT}:\n${errors}")
endif()
file(READ ${FOLDER}/out/drawing.svg drawn)
file(READ ${PICTURE} expected)
if(NOT drawn STREQUAL expected)
  message(FATAL_ERROR "the example drew ${FOLDER}/out/drawing.svg, which differs from ${PICTURE}")
endif()
message(STATUS "the example session drew its kept picture")

# A recorded session replays to the same frame: recorded at real (uneven) frame times
# from an empty save and from an existing one, each replay must end with the same
# record byte for byte and the same last picture; damaged recordings, recordings of other
# data and a save folder in use are refused with exit code 2.
# -DGAME=... -DDATA=... -DWORK=... -DSCRIPT=...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(COMMON --headless --data ${DATA} --size 640x360)

function(run expect)
  execute_process(COMMAND ${GAME} ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(LAST_ERR "${err}" PARENT_SCOPE)
  if(NOT result EQUAL expect)
    message(FATAL_ERROR "quillmoor ${ARGN}\nended with '${result}', not ${expect}:\n${out}${err}")
  endif()
endfunction()

function(same a b what)
  file(SHA256 ${a} ha)
  file(SHA256 ${b} hb)
  if(NOT ha STREQUAL hb)
    message(FATAL_ERROR "the replay's ${what} differs from the recorded run's (${a}, ${b})")
  endif()
endfunction()

foreach(pass fresh saved)
  run(0 ${COMMON} --scene game --save-dir ${WORK}/save --script ${SCRIPT} --frames 300
      --record ${WORK}/${pass}.replay --screenshot ${WORK}/${pass}-run.png --dump-record ${WORK}/${pass}-run.rec)
  run(0 --headless --data ${DATA} --replay ${WORK}/${pass}.replay
      --screenshot ${WORK}/${pass}-replay.png --dump-record ${WORK}/${pass}-replay.rec)
  same(${WORK}/${pass}-run.rec ${WORK}/${pass}-replay.rec "record (${pass})")
  same(${WORK}/${pass}-run.png ${WORK}/${pass}-replay.png "last picture (${pass})")
endforeach()
file(STRINGS ${WORK}/saved.replay saves REGEX "^save save.db ")
if(NOT saves)
  message(FATAL_ERROR "the second recording should carry the save the first run left")
endif()

# Cut in the middle of the save's bytes.
file(STRINGS ${WORK}/saved.replay lines)
list(SUBLIST lines 0 12 head)
list(JOIN head "\n" cut)
file(WRITE ${WORK}/cut.replay "${cut}\n")
run(2 --headless --data ${DATA} --replay ${WORK}/cut.replay)
if(NOT LAST_ERR MATCHES "cut.replay:[0-9]+: ")
  message(FATAL_ERROR "a damaged recording must be refused with its file and line:\n${LAST_ERR}")
endif()

# Made with other data.
file(READ ${WORK}/fresh.replay text)
string(REGEX REPLACE "\ndata [^\n]*" "\ndata fnv1a64-0000000000000000" text "${text}")
file(WRITE ${WORK}/other.replay "${text}")
run(2 --headless --data ${DATA} --replay ${WORK}/other.replay)
if(NOT LAST_ERR MATCHES "other data")
  message(FATAL_ERROR "a recording of other data must be refused as such:\n${LAST_ERR}")
endif()

# The player's own save is never played over.
run(2 --headless --data ${DATA} --replay ${WORK}/fresh.replay --save-dir ${WORK}/save)

# The first stage of the playthrough, twice with seed 1: the progress records at the end
# must be the same to the byte (with DRAW on, the second run draws every frame). Then
# seed 2 must reach the goal too.
#   cmake -DDRIVER=quillmoor-playthrough -DDATA=<data> -DWORK=<folder> -DDRAW=ON|OFF -P same_every_time.cmake
foreach(var DRIVER DATA WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "same_every_time.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Plays the first stage into WORK/<name>; the record goes to WORK/<name>.record.
function(first_stage name seed)
  set(out ${WORK}/${name})
  execute_process(
    COMMAND ${DRIVER} --until chapter2 --seed ${seed} --data ${DATA} --out ${out}
            --dump-record ${out}.record ${ARGN}
    RESULT_VARIABLE status
    OUTPUT_FILE ${out}.console ERROR_FILE ${out}.errors)
  if(NOT status EQUAL 0)
    set(tail "")
    if(EXISTS ${out}/playthrough.log)
      file(STRINGS ${out}/playthrough.log lines)
      list(LENGTH lines count)
      math(EXPR first "${count} - 30")
      if(first LESS 0)
        set(first 0)
      endif()
      list(SUBLIST lines ${first} -1 lines)
      list(JOIN lines "\n" tail)
      message("the end of ${out}/playthrough.log:\n${tail}")
    endif()
    message(FATAL_ERROR "the first stage with seed ${seed} ${ARGN} failed (${status}); its output is in ${out}.console")
  endif()
  if(NOT EXISTS ${out}.record)
    message(FATAL_ERROR "the first stage with seed ${seed} ${ARGN} wrote no record ${out}.record")
  endif()
endfunction()

first_stage(seed-1 1)
if(DRAW)
  first_stage(seed-1-drawn 1 --draw)
  set(again ${WORK}/seed-1-drawn.record)
else()
  first_stage(seed-1-again 1)
  set(again ${WORK}/seed-1-again.record)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/seed-1.record ${again} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "two runs of the first stage with seed 1 ended on different records: "
                      "${WORK}/seed-1.record and ${again} (compare the logs beside them)")
endif()

first_stage(seed-2 2)

# Runs the pictures tool on one-row tables: a good row must be drawn, and
# each malformed row must fail with a message naming its line and its name.
set(colours "#2E75B6,#1F4E79,#FFFFFF,#30FFFFFF,#70FFFFFF,#70102A47,#BDE0FF")
set(good "good\tcommand\t59\t74\tA\tbook\t${colours}")
set(bad_rows
  "short\tcommand\t59\t74\tA\tbook"
  "kind\tbutton\t59\t74\tA\tbook\t${colours}"
  "size\tcommand\t59\tx\tA\tbook\t${colours}"
  "zero\tcommand\t0\t74\tA\tbook\t${colours}"
  "icon\tcommand\t59\t74\tA\tnosuchglyph\t${colours}"
  "nocaption\tcommand\t59\t74\t-\tbook\t${colours}"
  "count\tcommand\t59\t74\tA\tbook\t#FFFFFF"
  "colour\tcommand\t59\t74\tA\tbook\t#2E75B6,blue,#FFFFFF,#30FFFFFF,#70FFFFFF,#70102A47,#BDE0FF"
  "stem.JPG\tcommand\t59\t74\tA\tbook\t${colours}"
  "twice#.#.jpg\tcommand\t59\t74\tA\tbook\t${colours}"
  "../outside.jpg\ttile\t8\t8\t-\t-\t#FFFFFF,#000000"
  "leaf.jpg\ttree\t16\t16\t-\tfolder\t#FFFFFF,#000000,#FFFFFF")

function(run_row row result_var message_var)
  file(REMOVE_RECURSE ${WORK})
  file(WRITE ${WORK}/table.tsv "# one row\n${row}\n")
  execute_process(COMMAND ${TOOL} ${WORK}/table.tsv ${WORK}/out
    RESULT_VARIABLE result ERROR_VARIABLE message OUTPUT_QUIET)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${message_var} "${message}" PARENT_SCOPE)
endfunction()

run_row("${good}" result message)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK}/out/good3.JPG)
  message(FATAL_ERROR "a good row was not drawn: ${message}")
endif()
# A pattern names the files itself and may lead into a subfolder.
run_row("sub/good#.jpg\tcommand\t59\t74\tA\tbook\t${colours}" result message)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK}/out/sub/good3.jpg)
  message(FATAL_ERROR "a good pattern row was not drawn: ${message}")
endif()

foreach(row IN LISTS bad_rows)
  string(REGEX MATCH "^[^\t]*" name "${row}")
  run_row("${row}" result message)
  if(result EQUAL 0)
    message(FATAL_ERROR "row \"${name}\" was accepted")
  endif()
  string(FIND "${message}" "table.tsv:2: row \"${name}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "row \"${name}\": the message does not name the row: ${message}")
  endif()
endforeach()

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

# The width and height in pixels of a baseline JPEG (its SOF0 segment) or a
# PNG (its IHDR chunk), as "WxH".
function(picture_size path size_var)
  file(READ ${path} hex HEX)
  if(path MATCHES "\\.png$")
    string(SUBSTRING "${hex}" 32 16 dims)
    string(SUBSTRING "${dims}" 0 8 w)
    string(SUBSTRING "${dims}" 8 8 h)
  else()
    string(FIND "${hex}" "ffc0001108" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${path} is not a baseline JPEG")
    endif()
    math(EXPR at "${at} + 10")
    string(SUBSTRING "${hex}" ${at} 8 dims)
    string(SUBSTRING "${dims}" 0 4 h)
    string(SUBSTRING "${dims}" 4 4 w)
  endif()
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  set(${size_var} "${w}x${h}" PARENT_SCOPE)
endfunction()

# Each picture is drawn at its size and, beside it as NAME@2x.EXT, at twice it.
function(expect_sizes path size size2)
  string(REGEX REPLACE "(\\.[^.]*)$" "@2x\\1" path2 "${path}")
  foreach(pair IN ITEMS "${path}=${size}" "${path2}=${size2}")
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 file)
    list(GET pair 1 expected)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${file} was not drawn")
    endif()
    picture_size(${file} actual)
    if(NOT actual STREQUAL expected)
      message(FATAL_ERROR "${file} is ${actual}, expected ${expected}")
    endif()
  endforeach()
endfunction()

run_row("${good}" result message)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a good row was not drawn: ${message}")
endif()
foreach(state 1 2 3)
  expect_sizes(${WORK}/out/good${state}.JPG 59x74 118x148)
endforeach()
# A pattern names the files itself and may lead into a subfolder.
run_row("sub/good#.jpg\tcommand\t59\t74\tA\tbook\t${colours}" result message)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a good pattern row was not drawn: ${message}")
endif()
expect_sizes(${WORK}/out/sub/good3.jpg 59x74 118x148)
run_row("leaf.png\ttree\t16\t16\t-\tfolder\t#FFFFFF,#000000,#FFFFFF" result message)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a good tree row was not drawn: ${message}")
endif()
expect_sizes(${WORK}/out/leaf.png 16x16 32x32)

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

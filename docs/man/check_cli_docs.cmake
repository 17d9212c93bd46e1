# Fails unless the manual page of indexer-cli (its scdoc source) and its bash completion name
# every command that `indexer-cli --help` lists and every option that the help of the program
# and of each command names. Run as:
#   cmake -DCLI=indexer-cli -DMAN_PAGE=indexer-cli.1.scd -DCOMPLETION=indexer-cli
#         -P check_cli_docs.cmake
function(help_of out_var)
  execute_process(COMMAND ${CLI} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "indexer-cli ${ARGN} --help failed (${status})")
  endif()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${MAN_PAGE} man_page)
file(READ ${COMPLETION} completion)
set(missing "")

# The commands: the lines "  NAME  description" between "Commands:" and the next empty line.
help_of(program_help)
string(REGEX MATCH "Commands:\n(([^\n]+\n)+)" commands_block "${program_help}")
string(REGEX MATCHALL "\n  [a-z]+( [a-z]+)?  " command_lines "\n${CMAKE_MATCH_1}")
set(commands "")
foreach(line IN LISTS command_lines)
  string(STRIP "${line}" command)
  list(APPEND commands "${command}")
endforeach()
list(LENGTH commands command_count)
if(command_count LESS 2)
  message(FATAL_ERROR "no commands found in the help of indexer-cli:\n${program_help}")
endif()

set(options "")
foreach(command IN LISTS commands)
  # In the manual page a command is written in bold: *build ej*.
  string(FIND "${man_page}" "*${command}*" at)
  if(at EQUAL -1)
    list(APPEND missing "the command '${command}' in ${MAN_PAGE}")
  endif()
  string(REPLACE " " ";" words "${command}")
  foreach(word IN LISTS words)
    if(NOT completion MATCHES "[ \"]${word}[ \"|)]")
      list(APPEND missing "the word '${word}' of '${command}' in ${COMPLETION}")
    endif()
  endforeach()
  help_of(command_help ${words})
  string(REGEX MATCHALL "--[a-z][a-z-]*" command_options "${command_help}")
  list(APPEND options ${command_options})
endforeach()
string(REGEX MATCHALL "--[a-z][a-z-]*" program_options "${program_help}")
list(APPEND options ${program_options})
list(REMOVE_DUPLICATES options)

foreach(option IN LISTS options)
  string(FIND "${man_page}" "*${option}*" at)
  if(at EQUAL -1)
    list(APPEND missing "the option ${option} in ${MAN_PAGE}")
  endif()
  if(NOT completion MATCHES "[ \"]${option}[ \"|)\n]")
    list(APPEND missing "the option ${option} in ${COMPLETION}")
  endif()
endforeach()

if(missing)
  list(JOIN missing "\n  " missing_text)
  message(FATAL_ERROR "indexer-cli's documentation lacks:\n  ${missing_text}")
endif()
list(LENGTH options option_count)
message(STATUS "the manual page and the completion name the ${command_count} commands and "
               "${option_count} options of the help")

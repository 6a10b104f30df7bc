# What a build folder leaves out for want of a package, said once at configure
# and written down for script/build: a program left out is configured again
# once its package is there, and one that still cannot be built is named with
# the package to install.

# Says that what (a phrase) is left out for want of missing, or, with
# ROTAVEX_REQUIRE_TESTS, stops. The targets named after TARGETS are noted as
# left out, for the list that rotavex_write_target_list() writes.
function(rotavex_leave_out what missing)
  cmake_parse_arguments(PARSE_ARGV 2 left "" "" TARGETS)
  if(ROTAVEX_REQUIRE_TESTS)
    message(FATAL_ERROR "rotavex: not found: ${missing}, needed for ${what}; script/bootstrap test installs it")
  endif()
  message(STATUS "rotavex: left out for want of ${missing}: ${what}")
  foreach(target IN LISTS left_TARGETS)
    set_property(GLOBAL APPEND PROPERTY rotavex_left_out "${target} left out for want of ${missing}")
  endforeach()
endfunction()

# Every target the folder can build, a line each, then the ones left out and
# why: rotavex-targets.txt in the build folder.
function(rotavex_write_target_list)
  set(lines)
  set(directories ${PROJECT_SOURCE_DIR})
  while(directories)
    list(POP_FRONT directories directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(below DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND lines ${targets})
    list(APPEND directories ${below})
  endwhile()
  get_property(left_out GLOBAL PROPERTY rotavex_left_out)
  list(APPEND lines ${left_out})
  list(JOIN lines "\n" text)
  file(WRITE ${PROJECT_BINARY_DIR}/rotavex-targets.txt "${text}\n")
endfunction()

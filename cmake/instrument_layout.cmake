# Where the instrument goes: rotavex-validate, rotavex-bench and rotavex-compare
# beside rotavex in bin/, the programs only they run and the private display
# in libexec/rotavex/, the frame-time recorder in lib/rotavex/preload/, the reference
# images in share/rotavex/ (each as GNUInstallDirs names it). The build folder
# is laid out alike under bin/, so that the programs find one another by the
# same paths relative to their own folder in both trees, and an install may
# move (validate/install_layout.h); build/rotavex stays where it was, with
# build/bin/rotavex a link to it.

set(ROTAVEX_LIBEXEC_DIR ${CMAKE_INSTALL_LIBEXECDIR}/rotavex)
# One folder down: a shared object right in a folder of /usr/lib makes CPack's
# Debian package call ldconfig, which lintian rightly tags, and a private
# folder needs none.
set(ROTAVEX_LIB_DIR ${CMAKE_INSTALL_LIBDIR}/rotavex/preload)
set(ROTAVEX_DATA_DIR ${CMAKE_INSTALL_DATADIR}/rotavex)

# From the bin folder to each of the others, the same after any prefix.
set(full_bin ${CMAKE_INSTALL_FULL_BINDIR})
foreach(kind LIBEXEC LIB DATA)
  set(full ${ROTAVEX_${kind}_DIR})
  if(NOT IS_ABSOLUTE "${full}")
    set(full ${CMAKE_INSTALL_PREFIX}/${full})
  endif()
  file(RELATIVE_PATH ROTAVEX_BIN_TO_${kind} ${full_bin} ${full})
  # The build folder's copy of the folder.
  get_filename_component(ROTAVEX_BUILD_${kind}_DIR ${PROJECT_BINARY_DIR}/bin/${ROTAVEX_BIN_TO_${kind}} ABSOLUTE)
endforeach()
set(ROTAVEX_BUILD_BIN_DIR ${PROJECT_BINARY_DIR}/bin)

file(MAKE_DIRECTORY ${ROTAVEX_BUILD_BIN_DIR})
file(RELATIVE_PATH rotavex_from_bin ${ROTAVEX_BUILD_BIN_DIR} ${PROJECT_BINARY_DIR}/rotavex)
file(CREATE_LINK ${rotavex_from_bin} ${ROTAVEX_BUILD_BIN_DIR}/rotavex SYMBOLIC)
# The private display the commands start, as the scripts do.
configure_file(script/with-xvfb ${ROTAVEX_BUILD_LIBEXEC_DIR}/with-xvfb COPYONLY)
install(PROGRAMS script/with-xvfb DESTINATION ${ROTAVEX_LIBEXEC_DIR})

# Puts each target where its kind goes, in the build folder and in the install.
# An install takes what was built: after script/run, which builds rotavex
# alone, rotavex and its page; after script/build, everything.
function(rotavex_place kind)
  foreach(target IN LISTS ARGN)
    if(kind STREQUAL "LIB")
      set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ROTAVEX_BUILD_LIB_DIR})
      install(TARGETS ${target} LIBRARY DESTINATION ${ROTAVEX_LIB_DIR} OPTIONAL)
      rotavex_strip_comment(${target} ${ROTAVEX_LIB_DIR})
    else()
      set(destination ${ROTAVEX_LIBEXEC_DIR})
      if(kind STREQUAL "BIN")
        set(destination ${CMAKE_INSTALL_BINDIR})
      endif()
      set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ROTAVEX_BUILD_${kind}_DIR})
      install(TARGETS ${target} RUNTIME DESTINATION ${destination} OPTIONAL)
      rotavex_strip_comment(${target} ${destination})
    endif()
  endforeach()
endfunction()

# A command's manual page, gzipped as Debian's policy asks, built with it and installed.
function(rotavex_manual_page name)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${name}.1.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/man/${name}.1 > ${PROJECT_BINARY_DIR}/${name}.1.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/man/${name}.1
    COMMENT "Compressing the manual page of ${name}")
  add_custom_target(${name}_manual ALL DEPENDS ${PROJECT_BINARY_DIR}/${name}.1.gz)
  install(FILES ${PROJECT_BINARY_DIR}/${name}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 OPTIONAL)
endfunction()

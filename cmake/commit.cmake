# Run at each build (cmake -P): writes OUTPUT, a header that names the
# checkout's commit as git describes it (-dirty with changes; "" outside git
# or without it), and rewrites it only when that changes, so that nothing is
# rebuilt for it otherwise. SOURCE_DIR is the checkout.
set(commit "")
find_program(GIT git)
if(GIT AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" describe --always --dirty
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
file(CONFIGURE OUTPUT "${OUTPUT}.new" CONTENT "#define ROTAVEX_COMMIT \"${commit}\"\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")

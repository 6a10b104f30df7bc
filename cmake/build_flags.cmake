# The flags of rotavex's own targets (the program's modules, the tests and the
# measuring tools), given to each through rotavex_target(). GoogleTest, when it is
# built here from its sources, gets none of them, so its warnings stay its own.

# Off for a plain build, so that a newer compiler's new warning does not break
# a packager's build; the project's own scripts and CI turn it on.
option(ROTAVEX_WERROR "Treat compiler warnings as errors" OFF)
option(ROTAVEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ROTAVEX_HARDEN "Build with stack protection, _FORTIFY_SOURCE and full RELRO" ON)

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

# rotavex_unsanitized_flags: all but the sanitizers, for a library preloaded
# into programs that were built without them.
add_library(rotavex_unsanitized_flags INTERFACE)
add_library(rotavex_flags INTERFACE)
target_link_libraries(rotavex_flags INTERFACE rotavex_unsanitized_flags)
# Every rounding happens where the code says: no fused multiply-add, no fast math.
target_compile_options(rotavex_unsanitized_flags INTERFACE -Wall -Wextra -ffp-contract=off -fno-fast-math)

if(ROTAVEX_SANITIZE)
  target_compile_options(rotavex_flags INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all
    # Under the sanitizers GCC 12 warns falsely inside libstdc++'s <regex>.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  target_link_options(rotavex_flags INTERFACE -fsanitize=address,undefined)
endif()

# Hardened as Debian builds its own packages; a packager's own flags still come
# through, and ROTAVEX_HARDEN=OFF leaves everything to them.
if(ROTAVEX_HARDEN)
  check_cxx_compiler_flag(-fstack-protector-strong ROTAVEX_HAS_STACK_PROTECTOR)
  if(ROTAVEX_HAS_STACK_PROTECTOR)
    target_compile_options(rotavex_unsanitized_flags INTERFACE -fstack-protector-strong)
  endif()
  check_linker_flag(CXX "LINKER:-z,relro,-z,now" ROTAVEX_HAS_BIND_NOW)
  if(ROTAVEX_HAS_BIND_NOW)
    target_link_options(rotavex_unsanitized_flags INTERFACE LINKER:-z,relro LINKER:-z,now)
  endif()
  # The checked functions need optimised code (glibc warns without it), a
  # packager's own level stands, and the sanitizers check more closely alone.
  # Decided for each configuration a generator may build, one or several.
  if(CMAKE_CONFIGURATION_TYPES)
    set(configurations ${CMAKE_CONFIGURATION_TYPES})
  else()
    set(configurations ${CMAKE_BUILD_TYPE})
  endif()
  set(fortified)
  foreach(configuration IN LISTS configurations)
    string(TOUPPER "${configuration}" upper)
    set(flags " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${upper}} ")
    if(flags MATCHES " -O([1-3sgz]|fast)? " AND NOT flags MATCHES "_FORTIFY_SOURCE" AND NOT ROTAVEX_SANITIZE)
      list(APPEND fortified ${configuration})
    endif()
  endforeach()
  if(fortified)
    list(JOIN fortified "," fortified)
    target_compile_definitions(rotavex_unsanitized_flags INTERFACE $<$<CONFIG:${fortified}>:_FORTIFY_SOURCE=2>)
  endif()
endif()

# Debian 13's libc++ brings LLVM's libunwind, whose __register_frame takes one
# FDE, where Mesa's llvmpipe hands over a whole .eh_frame as libgcc's does: at
# every start it printed "libunwind: ... bad fde" lines on standard error.
# With libgcc_s needed first, libgcc's unwinder is the one found. On Linux
# only: FreeBSD's libgcc_s is LLVM's unwinder already.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  check_cxx_source_compiles("#include <cstddef>
    #ifndef _LIBCPP_VERSION
    #error not libc++
    #endif
    int main() {}" ROTAVEX_USES_LIBCXX)
  if(ROTAVEX_USES_LIBCXX)
    check_linker_flag(CXX "LINKER:--push-state,--no-as-needed,-lgcc_s,--pop-state" ROTAVEX_CAN_NEED_LIBGCC_S)
    if(ROTAVEX_CAN_NEED_LIBGCC_S)
      target_link_options(rotavex_unsanitized_flags INTERFACE "LINKER:--push-state,--no-as-needed,-lgcc_s,--pop-state")
    endif()
  endif()
endif()

# Gives each target named its flags, and makes its warnings errors when asked.
function(rotavex_target)
  foreach(target IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE rotavex_flags)
    set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ${ROTAVEX_WERROR})
  endforeach()
endfunction()

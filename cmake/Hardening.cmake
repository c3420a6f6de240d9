# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

# Builds every target hardened the way Debian builds its packages: position-independent
# executables, full RELRO with immediate binding, the strong stack protector, fortified
# library calls in optimised builds, and a stack that is never executable. The Debian package's
# build (debian/rules) turns this off and takes the same flags from dpkg-buildflags instead.
option(NUPERA_HARDENING "Build with Debian's hardening flags" ON)

if(NUPERA_HARDENING)
    # Position-independent executables: the code is already position-independent, as Qt
    # requires (-fPIC from its targets); only the link makes the executable PIE. Asking CMake
    # for -fPIE instead would, under link-time optimisation, give copy relocations of Qt's
    # meta-objects and break qobject_cast.
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>)

    add_compile_options(
        -fstack-protector-strong
        -fstack-clash-protection
        -Wformat
        -Werror=format-security)
    # Control-flow protection where the processor has it: an indirect branch may land only on a
    # marked instruction (x86's IBT, ARM's BTI), and on ARM return addresses are signed too. The
    # same flag as Debian 13's dpkg-buildflags gives (its "branch" feature).
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
        add_compile_options(-fcf-protection)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
        add_compile_options(-mbranch-protection=standard)
    endif()
    # _FORTIFY_SOURCE needs the optimiser; a Debug build would only warn about it.
    add_compile_definitions(
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
    add_link_options(
        LINKER:-z,relro
        LINKER:-z,now
        LINKER:-z,noexecstack)
endif()

# Builds every target hardened the way Debian builds its packages: position-independent
# executables, full RELRO with immediate binding, the strong stack protector, fortified
# library calls in optimised builds, and a stack that is never executable.
option(NUPERA_HARDENING "Build with Debian's hardening flags" ON)

if(NUPERA_HARDENING)
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)

    add_compile_options(
        -fstack-protector-strong
        -fstack-clash-protection
        -Wformat
        -Werror=format-security)
    # _FORTIFY_SOURCE needs the optimiser; a Debug build would only warn about it.
    add_compile_definitions(
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
    add_link_options(
        LINKER:-z,relro
        LINKER:-z,now
        LINKER:-z,noexecstack)
endif()

# The libraries whose code is inside the shipped binaries (flintcache.asi
# and flintcache-check.exe), each as "name=packages": the Debian packages it
# is built from on this machine. The first package's copyright file,
# /usr/share/doc/<package>/copyright, is its notice in
# THIRD-PARTY-NOTICES.txt; the others come from the same sources and are
# covered by it. A test derives what each binary holds from its link map and
# the headers its objects were compiled from, and fails for a package that
# no row names.
set(FLINTCACHE_THIRD_PARTY
    "SimpleIni=libsimpleini-dev"
    "tsl::robin_map=robin-map-dev"
    "MinGW-w64 runtime, Windows headers and winpthreads=mingw-w64-x86-64-dev,mingw-w64-common"
    "GCC runtime libraries, libgcc and libstdc++ (GCC Runtime Library Exception)=gcc-mingw-w64-base,gcc-mingw-w64-x86-64-posix,g++-mingw-w64-x86-64-posix"
)

# The version of Debian's CLI11, whose headers CLI11Config.cmake uses.
include(/usr/share/cmake/CLI11/CLI11ConfigVersion.cmake)

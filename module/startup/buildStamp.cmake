# The build stamp of the start-up announcement: a fixed date and time rather than the
# compiler's clock, so that two builds of one commit print the same announcement.
#
# Included by module/CMakeLists.txt, it defines the cache variables TORVEL_BUILD_DATE and
# TORVEL_BUILD_TIME and stops the configuration when either is malformed. Run as a script,
#   cmake -DTORVEL_BUILD_DATE=... -DTORVEL_BUILD_TIME=... -P buildStamp.cmake
# it only checks the two values.

set(TORVEL_BUILD_DATE "Jan 31 2002" CACHE STRING
  "Build date of the start-up announcement, \"Mmm dd yyyy\" (day padded with a blank)")
set(TORVEL_BUILD_TIME "03:24:25" CACHE STRING
  "Build time of the start-up announcement, \"hh:mm:ss\"")

set(_torvel_months "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)")
set(_torvel_days "( [1-9]|[12][0-9]|3[01])")
string(LENGTH "${TORVEL_BUILD_DATE}" _torvel_length)
if(NOT _torvel_length EQUAL 11
   OR NOT TORVEL_BUILD_DATE MATCHES "^${_torvel_months} ${_torvel_days} [0-9][0-9][0-9][0-9]$")
  message(FATAL_ERROR "TORVEL_BUILD_DATE is \"${TORVEL_BUILD_DATE}\"; it must have 11 "
    "characters like \"Jan 31 2002\": English month, blank, day of the month in two "
    "characters (a blank in front of a single digit), blank, four-digit year")
endif()
string(LENGTH "${TORVEL_BUILD_TIME}" _torvel_length)
if(NOT _torvel_length EQUAL 8
   OR NOT TORVEL_BUILD_TIME MATCHES "^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$")
  message(FATAL_ERROR "TORVEL_BUILD_TIME is \"${TORVEL_BUILD_TIME}\"; it must have 8 "
    "characters like \"03:24:25\": hours, minutes and seconds, two digits each")
endif()
unset(_torvel_months)
unset(_torvel_days)
unset(_torvel_length)

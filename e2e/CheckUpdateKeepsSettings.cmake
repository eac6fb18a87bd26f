cmake_policy(VERSION 3.25)
# An update as a player makes it: the zip unpacked into the game folder, the
# settings file made from the zip's copy of the default file and edited,
# then the zip unpacked over it all again, every question of overwriting
# answered yes. The player's kvr.flintcache.ini must come out byte for byte
# as it was, and the unpacked checker must read the edited value from it.
# Usage: cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DVERSION=... -P CheckUpdateKeepsSettings.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseGameFolder.cmake)

set(top ${BUILD_DIR}/update-keeps-settings)
release_game_folder(${top} game)
release_unpack("${game}")

flintcache_zip_name_made_from(source:packaging/kvr.flintcache.ini example)
# The copy made and edited as a player does in a text editor; sed keeps its
# CR LF line ends, which CMake's own file reading would drop.
file(COPY_FILE "${game}/${example}" "${game}/kvr.flintcache.ini")
execute_process(COMMAND sed -i "s/^AmmoMin = 10\r$/AmmoMin = 17\r/"
                        "${game}/kvr.flintcache.ini" RESULT_VARIABLE rc)
file(SHA256 "${game}/${example}" unedited)
file(SHA256 "${game}/kvr.flintcache.ini" edited)
if(NOT rc EQUAL 0 OR edited STREQUAL unedited)
    message(FATAL_ERROR "${example} has no line \"AmmoMin = 10\" to edit")
endif()
file(SHA256 "${game}/kvr.flintcache.ini" before)

release_unpack("${game}")

set(failures "")
file(SHA256 "${game}/kvr.flintcache.ini" after)
if(NOT after STREQUAL before)
    list(APPEND failures "unpacking the zip again changed the player's kvr.flintcache.ini")
endif()
release_check("${game}" failures said
    "  ok    AmmoMin = 17, from line 2 under [Settings]"
    "  ok    AmmoMax = 30, from line 3 under [Settings]")
if(failures)
    list(JOIN failures "\n  " failures)
    message(FATAL_ERROR "an update over edited settings:\n  ${failures}\nflintcache-check.exe said:\n${said}")
endif()
file(REMOVE_RECURSE "${top}")
message(STATUS "unpacked again over kvr.flintcache.ini with AmmoMin = 17: the file stayed as it "
               "was, and flintcache-check.exe read AmmoMin = 17 from it")

# Joins scripts into one, in the order given, each whole and on lines of
# its own, under a line that names them (the web build's page.js, all of
# which runs or is set up as the page starts: its first line has Chromium
# compile it all while it loads, away from the page's main thread; see
# web/compile_hint.js):
#   cmake -DOUTPUT=FILE "-DPARTS=a.js;b.js" -P cmake/SwerveJoinScripts.cmake
if(NOT OUTPUT OR NOT PARTS)
    message(FATAL_ERROR "usage: cmake -DOUTPUT=FILE -DPARTS=a.js;b.js -P SwerveJoinScripts.cmake")
endif()
set(names "")
foreach(part IN LISTS PARTS)
    get_filename_component(name "${part}" NAME)
    list(APPEND names "${name}")
endforeach()
string(REPLACE ";" ", " names "${names}")
set(joined "//# allFunctionsCalledOnLoad\n// swerve's page, joined by the build from web/: ${names}. Change those, not this file.\n")
foreach(part IN LISTS PARTS)
    file(READ "${part}" text)
    get_filename_component(name "${part}" NAME)
    string(APPEND joined "\n// ---- ${name} ----\n${text}")
    if(NOT text MATCHES "\n$")
        string(APPEND joined "\n")
    endif()
endforeach()
# Written only when it changed, so that the site's files keep their dates.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
    if(old STREQUAL joined)
        file(TOUCH_NOCREATE "${OUTPUT}")
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${joined}")

# Warnings are errors everywhere. The game itself is C++98 so that the
# console's gcc 4.x toolchains build it; tests and tools may use C++17.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
add_compile_options(-Wall -Wextra -Werror)

if(SWERVE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Compiles a target of the game's own code as strict C++98 (-pedantic-errors),
# as the console's gcc 4.x toolchains need.
function(swerve_cxx98_code target)
    set_target_properties(${target} PROPERTIES CXX_STANDARD 98 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
    target_compile_options(${target} PRIVATE -pedantic-errors)
endfunction()

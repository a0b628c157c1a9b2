# Read at the end of project() in a static console build (cmake/gp2x.cmake
# names it): from then on find_library, and so pkg-config's libraries, take
# only static archives, even where the library pack also has shared ones.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

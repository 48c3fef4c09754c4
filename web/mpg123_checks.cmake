# mpg123's CMake file calls check_type_size without including its module, and CMake cannot read
# type sizes out of a wasm object anyway; wasm32's are fixed.
include(CheckTypeSize)
set(HAVE_SIZEOF_LONG TRUE CACHE INTERNAL "")
set(SIZEOF_LONG 4 CACHE INTERNAL "")
set(HAVE_SIZEOF_OFF_T TRUE CACHE INTERNAL "")
set(SIZEOF_OFF_T 8 CACHE INTERNAL "")

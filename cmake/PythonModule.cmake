# Python and pybind11 for the Python package's extension module (python/):
# the interpreter scikit-build names when it builds the wheel, else the
# system's, whose modules (numpy, pytest) the tests use. Found before
# pybind11, which then builds for it. Sets pybind11_FOUND.
if(SKBUILD)
  set(Python3_EXECUTABLE ${PYTHON_EXECUTABLE})
elseif(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python3 QUIET COMPONENTS Interpreter Development.Module)
if(Python3_FOUND)
  find_package(pybind11 CONFIG QUIET)
endif()

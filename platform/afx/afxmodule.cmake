# The module-side part of the class library: each module links it and so carries its own
# module state (its own static data) and the DllMain that starts and stops the module.
vex_object_library(afxmodule SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/module/dllmodule.cpp DEPENDS afx)
